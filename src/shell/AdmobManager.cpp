/*
 * Sets up the rewarded-video service from update(), which retries while rewardBasedVideo is null.
 * setUp() installs the listener and asks for a video; ShowAd() plays it, and the service's events
 * pay the reward and reload the scene. Closing the video clears the pointer, which sends update()
 * back to setUp().
 */
#include "shell/AdmobManager.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/RewardedVideo.h"
#include "platform/core/Statics.h"
#include "shell/AdViewTimer.h"
#include "shell/Ads.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/Version.h"

#include <string>

namespace marrowby {

Ref<AdmobManager> AdmobManager::singleton;
RewardedVideo* AdmobManager::rewardBasedVideo = nullptr;

namespace {
// Registers a reset that puts both statics back to their starting values.
const bool staticsRegistered = Statics::add([] {
    AdmobManager::singleton = nullptr;
    AdmobManager::rewardBasedVideo = nullptr;
});
} // namespace

void AdmobManager::start() {
    (void)staticsRegistered;
    if (singleton.get() && singleton.get() != this) {
        element()->setActive(false);
        return;
    }
    singleton = this;
    element()->surviveSceneLoads();
}

void AdmobManager::update() {
    if (rewardBasedVideo) return;
    const int32_t now = Util::NowInSeconds();
    // An attempt at second 100 blocks further ones up to 105, and the next runs at 106. The test
    // for 0 lets the first attempt run at once.
    if (lastConnectedTime != 0 &&
        Util::SecondsBetween(static_cast<int32_t>(lastConnectedTime), now) < RETRY_SECONDS)
        return;
    // Noted before the attempt, so a failed one also counts towards the spacing.
    lastConnectedTime = now;
    setUp();
}

void AdmobManager::setUp() {
    Log::line("INITIALIZING ADMOB");
    RewardedVideo* service = RewardedVideo::installed();
    std::string error;
    if (!service) {
        Log::line("ERROR LOADING AD: no rewarded-video service on this platform");
        rewardBasedVideo = nullptr;
        return;
    }
    if (!service->initialize(Version::AdMobAppID(), error)) {
        Log::line("ERROR LOADING AD: " + error);
        rewardBasedVideo = nullptr;
        return;
    }
    // Set before LoadAd(), which returns early on a null pointer.
    rewardBasedVideo = service;

    // The handlers capture nothing and touch only statics, so they do not depend on this component
    // staying alive.
    RewardedVideo::Listener l;
    l.loaded = [] { Log::line("ADMOB: Video Loaded"); };
    l.failedToLoad = [](const std::string& message) {
        Log::line("ADMOB: Video Failed to Load: " + message);
        Ads::rewardedChips = Ads::NO_ADS_AVAILABLE;
    };
    l.opening = [] { Log::line("ADMOB: Video Opened"); };
    l.started = [] { Log::line("ADMOB: Video Started"); };
    l.rewarded = [] {
        Log::line("ADMOB: Video Rewarded");
        // The outcome is stored before the reload so that the next cashier start finds it.
        Ads::rewardedChips = REWARD_CHIPS;
        Bankroll::AddChips(REWARD_CHIPS, true);
        AdViewTimer::RecordAdViewed();
        SceneStack::ReloadScene();
    };
    l.closed = [] {
        Log::line("ADMOB: Video Closed");
        SceneStack::ReloadScene();
        // The next frame sets up and loads a fresh video, no sooner than the retry spacing.
        rewardBasedVideo = nullptr;
    };
    l.leftApplication = [] { Log::line("ADMOB: User Left Application"); };
    // The listener goes in before the load so that it is there for the load's events.
    service->setListener(std::move(l));
    LoadAd();
}

void AdmobManager::LoadAd() {
    Log::line("ADMOB: LOADING AD");
    if (!rewardBasedVideo || rewardBasedVideo->isLoaded()) return;
    rewardBasedVideo->load(Version::AdMobAdID());
}

void AdmobManager::ShowAd() {
    if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) {
        SceneStack::ReloadScene();
        Ads::rewardedChips = Ads::NO_ADS_AVAILABLE;
        return;
    }
    rewardBasedVideo->show();
    SceneStack::ReloadScene();
}

} // namespace marrowby

// The rewarded video from the service's set-up to the chips: the first frame's attempt and the
// retry spacing, the events' log lines, a watched video paying 200 once over the page's reloads,
// nothing loaded, a background failure, and the count-down to the next reward.
#include "shell/AdmobManager.h"

#include "foundation/Util.h"
#include "platform/core/Settings.h"
#include "shell/AdViewTimer.h"
#include "shell/Ads.h"
#include "shell/Cashier.h"
#include "shell/Version.h"
#include "support/CashierPage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;
using marrowby::testing::CashierPage;

namespace {

class AdsTest : public CashierPage {
protected:
    // Stored in the constructor, so it is in place before a test body loads its first scene.
    AdsTest() { h.prefs().SetInt(Cashier::SEARCH_MARKER, 1); }
};

TEST_F(AdsTest, TheFirstFrameSetsTheServiceUpWithThisBuildsIdsAndAsksForAVideo) {
    const AdIds ids = h.settings().adIdsFor(h.device().package);
    // An unlisted package yields empty ids, and the comparisons below would then prove nothing.
    ASSERT_FALSE(ids.appId.empty());
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    // Compares frame numbers, not just a count: the one set-up must fall on frame 1.
    EXPECT_EQ(h.framesLogged("INITIALIZING ADMOB"), std::vector<int64_t>{1});
    EXPECT_EQ(ads.initializedWith, std::vector<std::string>{ids.appId});
    EXPECT_EQ(ads.loadsFor, std::vector<std::string>{ids.adUnitId});
    EXPECT_TRUE(h.logged("ADMOB: LOADING AD"));
    EXPECT_EQ(AdmobManager::rewardBasedVideo, &ads);

    // The manager lives on through scene loads, and the cashier's own copy stands down.
    openCashier();
    h.runFrames(60);
    EXPECT_EQ(ads.initializedWith.size(), 1u);
    EXPECT_EQ(h.countLogged("INITIALIZING ADMOB"), 1);

    ads.finishLoading();
    EXPECT_TRUE(h.logged("ADMOB: Video Loaded"));
}

TEST_F(AdsTest, ASetUpThatFailsIsLoggedAndTriedAgainNoSoonerThanSixSecondsLater) {
    // Has to be set before the first frame runs, because that frame already makes the attempt.
    ads.initError = "no service";
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    EXPECT_TRUE(h.logged("ERROR LOADING AD: no service"));
    EXPECT_EQ(AdmobManager::rewardBasedVideo, nullptr);

    // Five seconds and thirty frames bring no second attempt; one more second makes six, and the
    // next frame tries again. The spacing goes by the clock, not by frames.
    h.clock().advanceSeconds(5);
    h.runFrames(30);
    EXPECT_EQ(ads.initializedWith.size(), 1u);
    h.clock().advanceSeconds(1);
    h.runFrames(1);
    EXPECT_EQ(ads.initializedWith.size(), 2u);

    // The spacing runs from the latest attempt, failed or not, so the third needs another six
    // seconds.
    ads.initError.clear();
    h.clock().advanceSeconds(6);
    h.runFrames(1);
    EXPECT_EQ(AdmobManager::rewardBasedVideo, &ads);
    h.clock().advanceSeconds(60);
    h.runFrames(1);
    EXPECT_EQ(ads.initializedWith.size(), 3u) << "set up once it worked";
    // Three set-ups but one load: a video is asked for only after a set-up succeeds.
    EXPECT_EQ(ads.loadsFor.size(), 1u);
}

TEST_F(AdsTest, AWatchedVideoAdds200ChipsOnceThoughThePageReloadsTwice) {
    openFromLobby();
    ads.finishLoading();
    // Both baselines are taken with the page already open, so the checks below count only what the
    // video causes.
    const int before = Bankroll::ReturnBankroll();
    const int starts = cashierStarts();

    ASSERT_TRUE(h.tap(*find("Watch a Video")));
    h.runFrames(2);
    EXPECT_EQ(ads.shows, 1);
    EXPECT_TRUE(h.logged("ADMOB: Video Opened"));
    EXPECT_TRUE(h.logged("ADMOB: Video Started"));
    EXPECT_EQ(cashierStarts(), starts + 1) << "reloaded behind the video";

    ads.watchToTheEnd();
    h.runFrames(2);
    EXPECT_TRUE(h.logged("ADMOB: Video Rewarded"));
    EXPECT_TRUE(h.logged("ADMOB: Video Closed"));
    EXPECT_EQ(cashierStarts(), starts + 2);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 200);
    // The moment of the reward is stored in seconds; the count-down on the page is worked out from
    // it.
    EXPECT_EQ(h.prefs().GetInt(AdViewTimer::KEY, 0), Util::NowInSeconds());
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), "200 chips have been added to your bankroll.");
    // Back at zero once paid, which keeps the next reload from paying the same 200 again.
    EXPECT_EQ(Ads::rewardedChips, 0);

    closeDialog(); // the notice reloads the page once more
    h.runFrames(10);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 200);
    EXPECT_FALSE(dialogUp());
    EXPECT_TRUE(shown("Ad Timer"));
    EXPECT_EQ(text("Time"), "60:00");

    // A fresh video is set up no sooner than six seconds after the last attempt.
    EXPECT_EQ(AdmobManager::rewardBasedVideo, nullptr);
    h.clock().advanceSeconds(6);
    h.runFrames(1);
    EXPECT_EQ(ads.loadsFor.size(), 2u);
}

TEST_F(AdsTest, AVideoClosedEarlyPaysNothing) {
    openFromLobby();
    ads.finishLoading();
    const int before = Bankroll::ReturnBankroll();
    ASSERT_TRUE(h.tap(*find("Watch a Video")));
    h.runFrames(2);
    // Closing without the reward event pays nothing and stores no time, so no wait begins either.
    ads.closeEarly();
    h.runFrames(2);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before);
    EXPECT_FALSE(dialogUp());
    EXPECT_FALSE(h.prefs().HasKey(AdViewTimer::KEY));
    ads.leaveApplication();
    EXPECT_TRUE(h.logged("ADMOB: User Left Application"));
}

TEST_F(AdsTest, ShowAdWithNothingLoadedReloadsThePageWithTheNoAdsMessage) {
    openFromLobby();
    const int before = Bankroll::ReturnBankroll();
    const int starts = cashierStarts();
    // finishLoading() was not called, so the tap finds no video to show.
    ASSERT_TRUE(h.tap(*find("Watch a Video")));
    h.runFrames(2);
    EXPECT_EQ(ads.shows, 0);
    EXPECT_EQ(cashierStarts(), starts + 1);
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::NO_ADS_TEXT);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before);
    EXPECT_EQ(Ads::rewardedChips, 0);

    // With no service at all the answer is the same.
    AdmobManager::rewardBasedVideo = nullptr;
    RewardedVideo::install(nullptr);
    // The first notice has to go before asking again, or the message read below could be the old
    // one.
    closeDialog();
    Ads::ViewAd();
    h.runFrames(2);
    EXPECT_EQ(message(), Cashier::NO_ADS_TEXT);
}

TEST_F(AdsTest, AFailedLoadInTheBackgroundIsReportedByTheNextCashierAndNotRetried) {
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    ads.failLoading("no fill");
    EXPECT_TRUE(h.logged("ADMOB: Video Failed to Load: no fill"));
    EXPECT_EQ(Ads::rewardedChips, Ads::NO_ADS_AVAILABLE);
    // Ten times the retry spacing, yet still one load at the end: unlike a failed set-up, a failed
    // load is not repeated.
    h.clock().advanceSeconds(60);
    openCashier();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::NO_ADS_TEXT);
    EXPECT_EQ(ads.loadsFor.size(), 1u);
}

TEST_F(AdsTest, TheTimerCountsDownAsMinutesAndSecondsAndHidesWhenThereIsNothingToWaitFor) {
    // The page shows 3600 minus the seconds gone by: 3001 leaves 599, "09:59", and 3539 leaves 61,
    // "01:01". At exactly 3600 it still shows "00:00"; one second later it is hidden.
    const struct {
        int secondsAgo;    // -1: never
        const char* shows; // nullptr: hidden
    } cases[] = {
        {-1, nullptr},   {0, "60:00"},    {30, "59:30"},   {3000, "10:00"},
        {3001, "09:59"}, {3539, "01:01"}, {3600, "00:00"}, {3601, nullptr},
    };
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        if (c.secondsAgo < 0)
            h.prefs().DeleteKey(AdViewTimer::KEY);
        else
            h.prefs().SetInt(AdViewTimer::KEY, Util::NowInSeconds() - c.secondsAgo);
        openCashier();
        EXPECT_EQ(shown("Ad Timer"), c.shows != nullptr);
        if (c.shows) {
            EXPECT_EQ(text("Time"), c.shows);
        }
        // Leaving the page lets the next case open a new one that reads its own stored time.
        backToLobby();
    }
}

// The package picks the row of the table. With no matching row both ids are empty strings, not
// those of another build.
TEST(Version, TheIdsComeFromTheSettingsTableAndAnUnlistedBuildGetsNone) {
    Harness h;
    h.settings().adIds = {{"org.example.a", {"app-a", "unit-a"}}};
    h.device().package = "org.example.a";
    EXPECT_EQ(Version::AdMobAppID(), "app-a");
    EXPECT_EQ(Version::AdMobAdID(), "unit-a");
    h.device().package = "org.example.other";
    EXPECT_EQ(Version::AdMobAppID(), "");
    EXPECT_EQ(Version::AdMobAdID(), "");
}

} // namespace

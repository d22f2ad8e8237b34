// The desktop's rewarded video behind the real cashier: the house clip covers the window with a
// count-down, the events come in a mobile service's order, only a video watched to the end pays,
// closing early pays nothing, and a clip that cannot play fails to load.
#include "app/DesktopRewardedVideo.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/HeadlessVideoPlayer.h"
#include "platform/headless/ScriptedHttp.h"
#include "shell/Bankroll.h"
#include "shell/Cashier.h"
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// Drives the service through the lobby and the cashier while a headless player stands in for the
// clip, so each test decides when the clip is ready or has failed. The service makes its player
// through a factory that also leaves a pointer in the fixture; a test sets flags on that player,
// and the service acts on them in the next frame. Results are read from the log, the overlay, the
// bankroll and the alert.
class DesktopRewardedVideoTest : public ::testing::Test {
protected:
    DesktopRewardedVideoTest() {
        h.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
        http.answerAllWith(HttpResult::Success(""));
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        RewardedVideo::install(&service);
    }
    // This body runs before the members are destroyed, so the installed pointer is cleared while
    // service still exists and never dangles.
    ~DesktopRewardedVideoTest() override { RewardedVideo::install(nullptr); }

    // The lobby sets the service up and asks for the clip; the clip becomes ready; the cashier.
    void openCashierWithAVideoReady() {
        SceneStack::SwitchToScene(LOBBY_SCENE);
        h.runFrames(2);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->prepares, 1);
        EXPECT_FALSE(h.logged("ADMOB: Video Loaded"));
        // The headless player does not become ready by itself: Loaded is logged only once this
        // flag is set and a frame has run. The texture is what the overlay's Picture shows later.
        player->prepared = true;
        player->picture = std::make_shared<Texture>();
        h.runFrames(1);
        EXPECT_TRUE(h.logged("ADMOB: Video Loaded"));
        SceneSwitcher::OpenCashier();
        h.runFrames(2);
    }
    std::vector<std::string> adEvents() {
        std::vector<std::string> events;
        // The prefix is 13 characters long, so "ADMOB: Video Loaded" becomes "Loaded". The whole
        // log is read, so a repeated event would show up too.
        for (const std::string& line : h.logLines())
            if (line.starts_with("ADMOB: Video ")) events.push_back(line.substr(13));
        return events;
    }
    std::string countDown() {
        // Once the overlay is gone this gives "(none)", so a comparison fails with readable text
        // instead of following a null pointer.
        Element* o = service.overlay();
        return o ? toUtf8(o->findChild("Count-down")->findComponent<Label>()->text) : "(none)";
    }

    ScriptedHttp http;
    Harness h{Harness::WithHttp(&http)};
    // Not owned here: the factory below overwrites it on each call, so use it only while the
    // service still keeps that player.
    HeadlessVideoPlayer* player = nullptr; // the service's current one
    DesktopRewardedVideo service{[this] {
        auto p = std::make_unique<HeadlessVideoPlayer>();
        player = p.get();
        return p;
    }};
};

TEST_F(DesktopRewardedVideoTest, AVideoWatchedToTheEndPays200AfterTheCountDown) {
    openCashierWithAVideoReady();
    const int before = Bankroll::ReturnBankroll();
    ASSERT_TRUE(h.tap(*h.engine().findElement("Watch a Video")));
    ASSERT_NE(service.overlay(), nullptr);
    EXPECT_EQ(player->plays, 1);
    EXPECT_EQ(countDown(), "Reward in 10");
    // Sixty frames make one second, so 300 frames take the count from 10 to 5.
    h.runFrames(60 * 5);
    EXPECT_EQ(countDown(), "Reward in 5");
    EXPECT_NE(service.overlay()->findChild("Picture")->findComponent<RawImage>()->texture, nullptr);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before);

    // The other five seconds, and two frames more for the end of the clip to be handled.
    h.runFrames(60 * 5 + 2);
    EXPECT_EQ(service.overlay(), nullptr);
    EXPECT_EQ(adEvents(),
              (std::vector<std::string>{"Loaded", "Opened", "Started", "Rewarded", "Closed"}));
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 200);
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text),
              "200 chips have been added to your bankroll.");
}

TEST_F(DesktopRewardedVideoTest, ClosingTheVideoEarlyPaysNothing) {
    openCashierWithAVideoReady();
    const int before = Bankroll::ReturnBankroll();
    ASSERT_TRUE(h.tap(*h.engine().findElement("Watch a Video")));
    h.runFrames(60 * 3);
    ASSERT_NE(service.overlay(), nullptr);
    ASSERT_TRUE(h.tap(*service.overlay()->findChild("Close video")));
    // The clip was closed with about seven of its ten seconds left; twenty more would expose a
    // count-down that went on and paid after closing.
    h.runFrames(60 * 20);
    EXPECT_EQ(service.overlay(), nullptr);
    EXPECT_EQ(adEvents(), (std::vector<std::string>{"Loaded", "Opened", "Started", "Closed"}));
    EXPECT_EQ(Bankroll::ReturnBankroll(), before);
}

TEST_F(DesktopRewardedVideoTest, AClipThatCannotPlayFailsToLoadAndTheCashierSaysNoVideo) {
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(2);
    ASSERT_NE(player, nullptr);
    // Set in place of prepared, so the clip fails before it was ever ready.
    player->failed = true;
    h.runFrames(1);
    EXPECT_TRUE(h.logged("ADMOB: Video Failed to Load: the house video cannot be played"));
    SceneSwitcher::OpenCashier();
    h.runFrames(2);
    // Nothing is tapped here: opening the cashier is enough to bring up the alert.
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), Cashier::NO_ADS_TEXT);
}

} // namespace

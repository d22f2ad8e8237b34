// The back key: each press goes back once (presses on several frames in a row go back once per
// frame in which a scene with a back-key component is up; a key held down is one press, the
// window's input test shows its repeats are not reported); a scene's own back actions and
// quitting replace it.
// With a dialog up the key closes the dialog and does nothing else on that frame, in the
// game's own lobby, menu and table as on a bare page.
#include "shell/AndroidBackButton.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/headless/ScriptedHttp.h"
#include "shell/Bankroll.h"
#include "support/ShellScenes.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {
using History = std::vector<std::string>;

class AndroidBackButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.start();
        SceneStack::PushScene("Cashier");
        h.runFrames(1);
        SceneStack::PushScene("Options");
        h.runFrames(1);
        h.clearLog();
    }

    Harness h;
    ShellScenes scenes{h};
};
} // namespace

TEST_F(AndroidBackButtonTest, PressedOnSeveralFramesInARowItGoesBackOncePerPress) {
    const struct {
        const char* active;
        History history;
    } steps[] = {
        {"Cashier", {"Cashier", "Lobby"}},
        {"Lobby", {"Lobby"}},
        {"Lobby", {}},
        {"Lobby", {}},
    };
    for (const auto& step : steps) {
        h.pressBack(); // pressed again on this frame
        EXPECT_EQ(scenes.active(), step.active);
        EXPECT_EQ(SceneStack::scenes, step.history);
    }
    EXPECT_EQ(h.countLogged("BACK/ESCAPE PRESSED"), 4);
    EXPECT_EQ(h.countLogged("POPPING TOP SCENE"), 4);
    EXPECT_EQ(scenes.builds["Lobby"], 2);
}

TEST_F(AndroidBackButtonTest, OnePressGoesBackOnceThoughTheNewSceneStartsOnTheNextFrame) {
    h.pressBack();
    h.runFrames(5);
    EXPECT_EQ(scenes.active(), "Cashier");
    EXPECT_EQ(SceneStack::scenes, (History{"Cashier", "Lobby"}));
    EXPECT_EQ(h.countLogged("POPPING TOP SCENE"), 1);
}

TEST_F(AndroidBackButtonTest, BackActionsReplaceGoingBackAndQuittingReplacesItOnTheBottom) {
    auto* back = scenes.page()->findComponent<AndroidBackButton>();
    int ran = 0;
    back->hasBackEvent = true;
    back->quitApplicationOnBack = true; // the actions win
    back->backEvent = {[&] { ++ran; }, [&] { ran += 10; }};
    h.pressBack();
    EXPECT_EQ(ran, 11);
    EXPECT_EQ(scenes.active(), "Options");
    EXPECT_EQ(h.device().quitCount(), 0);

    back->hasBackEvent = false;
    h.pressBack();
    EXPECT_EQ(h.device().quitCount(), 1);
    EXPECT_EQ(SceneStack::scenes.size(), 3u);

    h.runFrames(3);
    EXPECT_EQ(h.device().quitCount(), 1) << "only a frame with the key acts";
}

TEST_F(AndroidBackButtonTest, WithADialogUpTheKeyClosesItAndTheSceneWaitsForTheNextPress) {
    auto* back = scenes.page()->findComponent<AndroidBackButton>();
    int ran = 0;
    back->hasBackEvent = true;
    back->backEvent = {[&] { ++ran; }};
    Iris* d = Iris::singleton.get();
    ASSERT_NE(d, nullptr);

    // A prompt closes without handing over its text, as by its close box.
    int answered = 0;
    Iris::ShowSingleInput("Name", "Name:", [&](const std::string&) { ++answered; });
    h.runFrames(1);
    h.pressBack();
    EXPECT_FALSE(d->element()->activeSelf());
    EXPECT_FALSE(Iris::alertVisible);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(ran, 0);

    // Shown without a close box the dialog waits for a choice: the key is still its own.
    Iris::SetMessageWithoutTitle("Pick one");
    Iris::AddButton("This one", nullptr);
    Iris::Show(false);
    h.runFrames(1);
    h.pressBack();
    EXPECT_TRUE(d->element()->activeSelf());
    EXPECT_EQ(ran, 0);
    ASSERT_TRUE(h.tap(*d->buttons[0]));

    h.pressBack();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(scenes.active(), "Options");
}

namespace {

// The game's own scenes, opened in the lobby as the game starts.
class BackKeyInTheGame : public ::testing::Test {
protected:
    BackKeyInTheGame() {
        http.answerAllWith(HttpResult::Success(""));
        h.prefs().SetInt(Bankroll::KEY, 1000);
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        SceneStack::SwitchToScene(LOBBY_SCENE);
        h.runFrames(2);
        d = Iris::singleton.get();
    }

    std::string active() { return h.engine().scenes().activeName(); }
    bool dialogUp() const { return d && d->element()->activeSelf(); }
    // The first press closes the dialog only; it is gone for good, in this scene and the next.
    void expectTheFirstPressOnlyCloses(const std::string& scene) {
        ASSERT_TRUE(dialogUp());
        h.pressBack();
        h.runFrames(2);
        EXPECT_FALSE(dialogUp());
        EXPECT_EQ(active(), scene);
        EXPECT_EQ(h.device().quitCount(), 0);
        EXPECT_EQ(h.countLogged("POPPING TOP SCENE"), 0);
    }

    ScriptedHttp http; // outlives the engine
    Harness h{Harness::WithHttp(&http)};
    Iris* d = nullptr;
};

} // namespace

TEST_F(BackKeyInTheGame, InTheLobbyItClosesTheDialogBeforeItQuits) {
    ASSERT_NE(d, nullptr);
    Iris::ShowMessageWithoutTitle("200 chips have been added to your bankroll.");
    h.runFrames(1);
    expectTheFirstPressOnlyCloses(LOBBY_SCENE);
    h.pressBack();
    EXPECT_EQ(h.device().quitCount(), 1);
}

TEST_F(BackKeyInTheGame, InTheMenuItClosesTheRulesBeforeItGoesBack) {
    SceneStack::PushScene("Menu");
    h.runFrames(2);
    Element* rules = h.engine().findElement("Rules of the Game");
    ASSERT_NE(rules, nullptr);
    ASSERT_TRUE(h.tap(*rules));
    h.runFrames(1);
    expectTheFirstPressOnlyCloses("Menu");
    h.pressBack();
    h.runFrames(2);
    EXPECT_EQ(active(), LOBBY_SCENE);
    EXPECT_FALSE(dialogUp());
}

TEST_F(BackKeyInTheGame, AtTheTableItClosesTheBlindIncreaseBeforeItLeaves) {
    Element* table = h.engine().findElement("Table 0");
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(h.tap(*table));
    h.runFrames(2);
    ASSERT_EQ(active(), TableVisit::GAME_BOARD_SCENE);
    Iris::ShowMessageWithoutTitle(TableVisit::BlindIncreaseText());
    h.runFrames(1);
    expectTheFirstPressOnlyCloses(TableVisit::GAME_BOARD_SCENE);
    EXPECT_FALSE(h.logged("LeaveTableImmediately"));

    h.pressBack();
    h.runFrames(2);
    EXPECT_EQ(active(), LOBBY_SCENE);
    EXPECT_FALSE(dialogUp()) << "nothing follows the player back to the lobby";
}

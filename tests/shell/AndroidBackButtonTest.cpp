// The back key: a key reported on several frames in a row goes back once per frame in which a
// scene with a back-key component is up; a scene's own back actions and quitting replace it.
#include "shell/AndroidBackButton.h"
#include "support/ShellScenes.h"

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

TEST_F(AndroidBackButtonTest, HeldForSeveralFramesItGoesBackOncePerFrame) {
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
        h.pressBack(); // the key is reported again on this frame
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

// The scene history: pushes, pops (down to and past the last entry), reloads, and the log lines
// that trace them, with each load checked against the scenes actually built.
#include "shell/SceneStack.h"
#include "shell/SceneSwitcher.h"
#include "support/ShellScenes.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {
using History = std::vector<std::string>;

// SetUp leaves the app in the lobby with a history of that one entry, which the expected histories
// below build on. The scenes refer to the harness, so h has to be declared first: it is then built
// before them and destroyed after them.
class SceneStackTest : public ::testing::Test {
protected:
    void SetUp() override { scenes.start(); }
    // Runs the frame in which a requested load happens.
    void settle() { h.runFrames(1); }

    Harness h;
    ShellScenes scenes{h};
};
} // namespace

TEST_F(SceneStackTest, PushingTwiceAndPoppingOnceReturnsToTheMiddleScene) {
    SceneStack::PushScene("Cashier");
    settle();
    SceneStack::PushScene("Options");
    settle();
    // The newest entry comes first, so the front of the history is the scene that the next pop
    // takes away.
    EXPECT_EQ(SceneStack::scenes, (History{"Options", "Cashier", "Lobby"}));

    SceneStack::PopTopScene();
    settle();
    EXPECT_EQ(scenes.active(), "Cashier");
    EXPECT_EQ(SceneStack::scenes, (History{"Cashier", "Lobby"}));
    EXPECT_EQ(SceneStack::topSceneName, "Cashier");
    // Built once by the push and again by the pop: a covered scene is not kept alive, so whatever
    // a page held in its own elements is lost on the way back.
    EXPECT_EQ(scenes.builds["Cashier"], 2);

    const auto lines = h.logLines();
    // Gives the index of the first line equal to the whole text. A line that is not there gives
    // the number of lines, so a comparison fails when its earlier line is missing.
    auto at = [&](const std::string& s) {
        return std::find(lines.begin(), lines.end(), s) - lines.begin();
    };
    EXPECT_LT(at("SETTING INITIAL SCENE: Lobby False"), at("SWITCHING TO SCENE3: Cashier True"));
    EXPECT_LT(at("SWITCHING TO SCENE3: Options True"), at("POPPING TOP SCENE"));
    // Unlike at, this accepts a part of the line, which goes on with the scene's name.
    EXPECT_EQ(h.countLogged("SETTING INITIAL SCENE"), 1);
}

// Popping the last entry still removes it, but there is nothing below to load. The lobby stays on
// screen and topSceneName keeps its name, although the history no longer holds it.
TEST_F(SceneStackTest, PoppingTheLastEntryEmptiesTheHistoryAndStaysPut) {
    SceneStack::PopTopScene();
    settle();
    EXPECT_TRUE(SceneStack::scenes.empty());
    EXPECT_EQ(scenes.active(), "Lobby");
    EXPECT_EQ(scenes.builds["Lobby"], 1) << "nothing is loaded";
    EXPECT_EQ(SceneStack::topSceneName, "Lobby");

    SceneStack::PopTopScene(); // nothing left: does nothing
    settle();
    EXPECT_TRUE(SceneStack::scenes.empty());

    // A push onto the empty history adds its own scene alone; the lobby, though still on screen,
    // is not entered again.
    SceneStack::PushScene("Menu");
    settle();
    EXPECT_EQ(scenes.active(), "Menu");
    EXPECT_EQ(SceneStack::scenes, (History{"Menu"}));

    // The lobby entry is gone, so leaving the menu loads nothing.
    SceneStack::PopTopScene();
    settle();
    EXPECT_EQ(scenes.active(), "Menu");
    EXPECT_EQ(scenes.builds["Menu"], 1);
    EXPECT_EQ(scenes.builds["Lobby"], 1);
    EXPECT_TRUE(SceneStack::scenes.empty());
}

TEST_F(SceneStackTest, ReloadLoadsTheCurrentSceneAgainAndLeavesTheHistoryAlone) {
    SceneStack::PushScene("Menu");
    settle();
    SceneStack::ReloadScene();
    settle();
    EXPECT_EQ(scenes.active(), "Menu");
    EXPECT_EQ(scenes.builds["Menu"], 2);
    EXPECT_EQ(SceneStack::scenes, (History{"Menu", "Lobby"}));
    EXPECT_TRUE(h.logged("SceneStack.ReloadScene"));
}

TEST_F(SceneStackTest, SwitchingLoadsWithoutTouchingTheHistory) {
    SceneStack::SwitchToScene("Rankings");
    settle();
    EXPECT_EQ(scenes.active(), "Rankings");
    EXPECT_EQ(SceneStack::scenes, (History{"Lobby"}));
    SceneStack::ReloadScene();
    settle();
    // One build from the switch and one from the reload. The front of the history is still the
    // lobby, so reloading goes by the scene last loaded and not by the history.
    EXPECT_EQ(scenes.builds["Rankings"], 2) << "the switched-to scene is the one that reloads";
}

// Both pushes come before the frame that loads, and neither is merged with the other, so one pop
// removes one of the two and leads back to the same scene.
TEST_F(SceneStackTest, TheSameScenePushedTwiceTakesTwoEntries) {
    SceneStack::PushScene("Menu");
    SceneStack::PushScene("Menu");
    settle();
    EXPECT_EQ(SceneStack::scenes, (History{"Menu", "Menu", "Lobby"}));
    SceneStack::PopTopScene();
    settle();
    EXPECT_EQ(scenes.active(), "Menu");
    EXPECT_EQ(SceneStack::scenes, (History{"Menu", "Lobby"}));
}

// Both calls turn the name down before anything changes. Had topSceneName taken it, a later reload
// would ask for a scene that does not exist.
TEST_F(SceneStackTest, AnUnknownSceneIsNeitherPushedNorMadeTheSceneThatReloads) {
    SceneStack::PushScene("Casino");
    SceneStack::SwitchToScene("Casino");
    settle();
    EXPECT_EQ(SceneStack::scenes, (History{"Lobby"}));
    EXPECT_EQ(SceneStack::topSceneName, "Lobby");
    EXPECT_EQ(scenes.active(), "Lobby");
    EXPECT_TRUE(h.logged("NO SCENE NAMED Casino"));
}

TEST_F(SceneStackTest, TheSwitcherOpensEachPageOnTopOfTheHistory) {
    struct Case {
        void (*open)();
        const char* scene;
    };
    const Case cases[] = {
        {SceneSwitcher::OpenMenu, "Menu"},
        {SceneSwitcher::OpenOptions, "Options"},
        {SceneSwitcher::OpenCashier, "Cashier"},
        {SceneSwitcher::OpenRankings, "Rankings"},
    };
    // Grows at the front along with the real history and ends as Rankings, Cashier, Options, Menu,
    // Lobby.
    History expected{"Lobby"};
    for (const Case& c : cases) {
        c.open();
        settle();
        expected.insert(expected.begin(), c.scene);
        EXPECT_EQ(scenes.active(), c.scene);
        EXPECT_EQ(SceneStack::scenes, expected);
    }
}

// Here no SetUp has run. The first switch puts its scene into the history, whereas a later switch
// leaves the history alone; without that entry the last pop would find nothing to return to.
TEST(SceneStackSetUp, AHistorySetUpBeforeAnySceneStartsWithTheFirstSceneSwitchedTo) {
    Harness h;
    ShellScenes scenes(h);
    scenes.add("Lobby");
    scenes.add("Menu");
    SceneStack::SwitchToScene("Lobby");
    h.runFrames(1);
    EXPECT_EQ(SceneStack::scenes, (History{"Lobby"}));
    SceneStack::PushScene("Menu");
    h.runFrames(1);
    SceneStack::PopTopScene();
    h.runFrames(1);
    EXPECT_EQ(scenes.active(), "Lobby");
}

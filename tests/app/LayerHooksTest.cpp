// The layers' wiring: a fresh engine starts without any of a previous run's, and the one call
// at start-up connects a table visit to the bankroll and the scene history.
#include "app/LayerHooks.h"

#include "app/Scenes.h"
#include "engine/PlayerStats.h"
#include "platform/headless/Harness.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;

TEST(LayerHooks, AFreshEngineStartsUnwiredAndOneCallConnectsATableToTheBankroll) {
    {
        Harness earlier;
        InstallLayerHooks();
    }
    Harness h;
    EXPECT_FALSE(TableVisit::Hooks().returnBankroll) << "an earlier run's wiring reaches this one";
    EXPECT_FALSE(Iris::sceneHooks.popTopScene);

    InstallLayerHooks();
    InstallLayerHooks(); // again: changes nothing
    h.prefs().SetInt(Bankroll::KEY, 5000);
    RegisterScenes(h.engine().scenes());
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(2);
    h.clock().advance(TableVisit::DOUBLE_TAP_MS);
    TableVisit::OpenTable(2);
    h.runFrames(3);
    const int buyIn = TableVisit::BuyInForTable(2);
    EXPECT_EQ(h.engine().scenes().activeName(), TableVisit::GAME_BOARD_SCENE);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 5000 - buyIn);
    EXPECT_EQ(TableVisit::ChipsOnTable(), buyIn);
}

TEST(LayerHooks, OnceWiredTheLeaguePointsGoToTheServerInsteadOfOnlyTheLog) {
    Harness h;
    PlayerStats::UpdateUserPoints(30);
    EXPECT_TRUE(h.logged("POINTS NOT REPORTED"));
    h.clearLog();
    InstallLayerHooks();
    PlayerStats::UpdateUserPoints(30);
    EXPECT_FALSE(h.logged("POINTS NOT REPORTED"));
    EXPECT_TRUE(h.logged("NetworkRequest.SendMessage"));
    // This engine has no network: the report fails quietly on the next frame.
    h.runFrames(1);
    EXPECT_TRUE(h.logged("IGNORED NETWORK ERROR"));
    EXPECT_FALSE(h.logged("ShowMessageWithoutTitle"));
}

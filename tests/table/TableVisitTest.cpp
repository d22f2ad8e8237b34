// Table visits from the lobby: the guards of OpenTable (no scene yet, double taps), the
// bankroll gate and the buy-in stored as the table chips, the blinds of the five tables, and
// the blind increases with their cap. Leaving is covered with the real table in
// GameComponentTest.
#include "table/TableVisit.h"

#include "app/GameBoardScene.h"
#include "engine/Game.h"
#include "foundation/Utf.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/support/ShellScenes.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {

// A lobby and a stand-in table page on the real scene history, bankroll and dialog.
struct Lobby {
    explicit Lobby(Harness& h) : h(h), scenes(h) {
        InstallTableVisitHooks();
        scenes.add("Lobby");
        scenes.add(TableVisit::GAME_BOARD_SCENE);
    }
    void open(int bankroll) {
        SceneStack::SwitchToScene("Lobby");
        h.runFrames(1);
        Bankroll::SetBankroll(bankroll);
    }
    Harness& h;
    ShellScenes scenes;
};

class TableVisitTest : public ::testing::Test {
protected:
    TableVisitTest() : lobby(h) {}
    void openLobby(int bankroll) { lobby.open(bankroll); }

    Harness h;
    Lobby lobby;
    ShellScenes& scenes = lobby.scenes;
};

TEST(TableVisit, TheBankrollMustCoverFiftyBigBlinds) {
    struct Case {
        int table, bankroll;
        bool opens;
    };
    for (const Case c : {Case{2, 999, false}, Case{2, 1000, true}, Case{0, 99, false},
                         Case{0, 100, true}, Case{4, 9999, false}, Case{4, 25000, true}}) {
        SCOPED_TRACE("table " + std::to_string(c.table) + ", bankroll " +
                     std::to_string(c.bankroll));
        Harness h;
        Lobby lobby(h);
        lobby.open(c.bankroll);

        TableVisit::OpenTable(c.table);
        h.runFrames(2);

        const int buyIn = 50 * Game::bigBlind;
        if (c.opens) {
            EXPECT_EQ(lobby.scenes.active(), TableVisit::GAME_BOARD_SCENE);
            EXPECT_EQ(Bankroll::ReturnBankroll(), c.bankroll - buyIn);
            EXPECT_EQ(h.prefs().GetInt(TableVisit::CHIPS_ON_TABLE, -1), buyIn);
            EXPECT_FALSE(Iris::alertVisible);
        } else {
            EXPECT_EQ(lobby.scenes.active(), "Lobby");
            EXPECT_EQ(Bankroll::ReturnBankroll(), c.bankroll);
            EXPECT_FALSE(h.prefs().HasKey(TableVisit::CHIPS_ON_TABLE));
            ASSERT_NE(Iris::singleton.get(), nullptr);
            EXPECT_EQ(toUtf8(Iris::singleton->message->text), TableVisit::BANKROLL_TOO_SMALL);
            // Closing the notice reloads the lobby, so a bought bankroll shows at once.
            EXPECT_TRUE(Iris::reloadSceneOnClose);
        }
    }
}

TEST_F(TableVisitTest, EachTableSetsItsBlindsAndOtherNumbersKeepThem) {
    openLobby(100000);
    struct Case {
        int table, small, big;
    };
    for (const Case c : {Case{0, 1, 2}, Case{1, 5, 10}, Case{2, 10, 20}, Case{3, 50, 100},
                         Case{4, 100, 200}, Case{7, 100, 200}, Case{-1, 100, 200}}) {
        SCOPED_TRACE("table " + std::to_string(c.table));
        h.clock().advance(TableVisit::DOUBLE_TAP_MS);
        TableVisit::OpenTable(c.table);
        EXPECT_EQ(Game::smallBlind, c.small);
        EXPECT_EQ(Game::smallBlind0, c.small);
        EXPECT_EQ(Game::bigBlind, c.big);
        EXPECT_EQ(Game::bigBlind0, c.big);
        EXPECT_EQ(TableVisit::tableNum, c.table);
        EXPECT_FALSE(Game::playingOnline);
        h.runFrames(2);
        SceneStack::PopTopScene();
        h.runFrames(2);
    }
}

TEST_F(TableVisitTest, TapsWithinASecondOfTheLastOpeningAreOne) {
    openLobby(5000);
    TableVisit::OpenTable(2);
    h.runFrames(2);
    ASSERT_EQ(scenes.active(), TableVisit::GAME_BOARD_SCENE);
    SceneStack::PopTopScene();
    h.runFrames(2);

    h.clock().advance(TableVisit::DOUBLE_TAP_MS - 1);
    TableVisit::OpenTable(2);
    h.runFrames(2);
    EXPECT_EQ(scenes.active(), "Lobby");
    EXPECT_EQ(Bankroll::ReturnBankroll(), 4000);

    h.clock().advance(1);
    TableVisit::OpenTable(2);
    h.runFrames(2);
    EXPECT_EQ(scenes.active(), TableVisit::GAME_BOARD_SCENE);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 3000);
}

TEST_F(TableVisitTest, NoTableOpensBeforeTheFirstSceneIsUp) {
    ASSERT_FALSE(SceneStack::initialSceneSet);
    h.prefs().SetInt(Bankroll::KEY, 5000);
    TableVisit::OpenTable(3);
    h.runFrames(2);
    EXPECT_EQ(Game::bigBlind, 20);
    EXPECT_EQ(h.prefs().GetInt(Bankroll::KEY), 5000);
    EXPECT_TRUE(h.logged("OPEN TABLE IGNORED"));
}

TEST_F(TableVisitTest, BlindsDoubleEachIntervalAtMostSixTimes) {
    openLobby(5000);
    h.prefs().SetInt(TableVisit::PREFS_BLINDS, 2);
    TableVisit::OpenTable(1);
    h.runFrames(2);
    ASSERT_EQ(Game::bigBlind, 10);

    // Ten minutes per increase; a hand start a second early changes nothing.
    h.clock().advanceSeconds(599);
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());
    EXPECT_EQ(Game::smallBlind, 5);
    EXPECT_TRUE(h.logged("BLINDS DELAY: 599 600"));
    h.clock().advanceSeconds(1);
    EXPECT_TRUE(TableVisit::ApplyBlindIncrease());
    EXPECT_EQ(TableVisit::BlindIncreaseText(), "Blinds increasing to 10/20");
    // At most once per hand start, however long the wait was.
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());

    for (int i = 2; i <= 6; ++i) {
        h.clock().advanceSeconds(600);
        EXPECT_TRUE(TableVisit::ApplyBlindIncrease()) << "increase " << i;
    }
    EXPECT_EQ(Game::smallBlind, 320);
    EXPECT_EQ(Game::bigBlind, 640);
    h.clock().advanceSeconds(600);
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());
    EXPECT_EQ(Game::bigBlind, 640);
    // The base blinds, which decide who keeps a seat, never move.
    EXPECT_EQ(Game::smallBlind0, 5);
    EXPECT_EQ(Game::bigBlind0, 10);

    // A new visit starts over from the table's blinds.
    SceneStack::PopTopScene();
    h.runFrames(2);
    TableVisit::OpenTable(1);
    EXPECT_EQ(TableVisit::blindIncreases, 0);
    EXPECT_EQ(Game::bigBlind, 10);
}

TEST_F(TableVisitTest, WithoutTheBlindsOptionTheBlindsNeverRise) {
    openLobby(5000);
    TableVisit::OpenTable(2);
    h.clock().advanceSeconds(100000);
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());
    h.prefs().SetInt(TableVisit::PREFS_BLINDS, 0);
    EXPECT_FALSE(TableVisit::ApplyBlindIncrease());
    EXPECT_EQ(Game::bigBlind, 20);
}

} // namespace

// Table visits from the lobby: the guards of OpenTable (no scene yet, double taps), the
// bankroll gate and the buy-in stored as the table chips, the blinds of the five tables, and
// the blind increases with their cap; and leaving the real table: at once when nothing in play
// can be lost, after a warning otherwise, with the opponents' per-skew results saved once.
#include "table/TableVisit.h"

#include "app/LayerHooks.h"
#include "engine/Game.h"
#include "foundation/Utf.h"
#include "platform/core/Engine.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "shell/support/ShellScenes.h"
#include "support/GameComponentFixture.h"
#include "table/GameComponent.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::ShellScenes;

namespace {

// A lobby and a stand-in table page on the real scene history, bankroll and dialog.
struct Lobby {
    explicit Lobby(Harness& h) : h(h), scenes(h) {
        InstallLayerHooks();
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

TEST_F(TableVisitTest, TheBuyInLeavesTheBankrollAndReachesTheTableInOneSave) {
    openLobby(5000);
    // Every save is a state an app killed right after it would start from: in each, the chips
    // off and on the table must still add up to the bankroll the user had.
    std::vector<std::pair<int, int>> saved;
    h.prefs().setSaveListener([&](const MemoryPrefs& p) {
        saved.emplace_back(p.GetInt(Bankroll::KEY, -1), p.GetInt(TableVisit::CHIPS_ON_TABLE, 0));
    });
    TableVisit::OpenTable(2);
    h.prefs().setSaveListener({});
    ASSERT_FALSE(saved.empty());
    for (auto [bankroll, onTable] : saved) {
        SCOPED_TRACE("saved bankroll " + std::to_string(bankroll) + ", on the table " +
                     std::to_string(onTable));
        EXPECT_EQ(bankroll + onTable, 5000);
    }
    EXPECT_EQ(saved.back(), std::make_pair(4000, 1000));
    EXPECT_TRUE(h.prefs().pendingKeys().empty());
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

// ---------------------------------------------------------------------------------------------
// Leaving the real table
// ---------------------------------------------------------------------------------------------

using marrowby::testing::ScriptedSignals;
using marrowby::testing::TableFixture;

TEST(TableVisitLeaving, NothingInPlayToLoseLeavesAtOnce) {
    enum class When { BeforeAnyHand, AfterFolding, BeforeActing, BetweenHands };
    for (const When when :
         {When::BeforeAnyHand, When::AfterFolding, When::BeforeActing, When::BetweenHands}) {
        SCOPED_TRACE(static_cast<int>(when));
        TableFixture t;
        t.open();
        t.dealFirstHandFrom(2); // the hero speaks first and posts nothing
        if (when != When::BeforeAnyHand) {
            t.startHand();
            ASSERT_TRUE(t.untilHeroTurn());
        }
        if (when == When::AfterFolding) t.heroFold();
        if (when == When::BetweenHands) {
            t.signals.fn = [](const Game&, int) { return ScriptedSignals::FOLD; };
            t.heroFold();
            ASSERT_TRUE(t.untilHandOver());
        }
        const int stack = Player::chipsInStack;
        t.gc().LeaveTable();
        EXPECT_FALSE(Iris::alertVisible);
        EXPECT_TRUE(t.h.logged("LeaveTableImmediately"));
        t.h.runFrames(2);
        EXPECT_EQ(t.scenes.active(), "Lobby");
        EXPECT_EQ(t.chipsOnTable(), stack);
    }
}

TEST(TableVisitLeaving, ChipsInPlayAreLostOnlyAfterTheWarning) {
    TableFixture t;
    t.open();
    t.dealFirstHandFrom(2);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    t.heroAct(); // calls the big blind
    ASSERT_GE(t.framesUntil([&] { return !t.game().heroTurnPending(); }, 30), 0);
    ASSERT_EQ(Player::chipsInStack, 980);

    t.gc().LeaveTable();
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), GameComponent::LEAVE_WARNING);
    t.h.runFrames(2);
    EXPECT_EQ(t.scenes.active(), TableVisit::GAME_BOARD_SCENE);
    ASSERT_EQ(Iris::singleton->numButtons, 1);
    Element& leave = *Iris::singleton->buttons[0];
    EXPECT_EQ(toUtf8(leave.findComponentInChildren<Label>()->text), GameComponent::LEAVE_ANYWAYS);
    EXPECT_TRUE(t.h.tap(leave));
    t.h.runFrames(2);
    EXPECT_EQ(t.scenes.active(), "Lobby");
    // The 20 in the pot stay there; the stack goes back to the bankroll at the lobby.
    EXPECT_EQ(t.chipsOnTable(), 980);
}

// Presses leave twice within one frame, as two quick taps on the leave button and the
// dialog's would.
struct LeaveTwice : Component {
    void update() override {
        GameComponent* table = GameComponent::singleton.get();
        if (!table) return;
        table->LeaveTable();
        table->LeaveTableImmediately();
        destroy();
    }
};

TEST(TableVisitLeaving, TheOpponentsResultsAreSavedOncePerVisit) {
    TableFixture t;
    t.open();
    t.h.runFrames(10); // the board seats its identities 0.1 s after it starts
    t.game().aiSkews = {101, 102, 103, 104, 105};
    t.h.prefs().SetInt("AI_101", 50);
    t.opponent(0).SetStack(1400);
    t.opponent(1).SetStack(700);
    Element::create("Leaver")->addComponent<LeaveTwice>();
    t.h.runFrames(2);
    EXPECT_EQ(t.scenes.active(), "Lobby");
    EXPECT_EQ(t.h.countLogged("SAVING AI PERF: "), 5);
    EXPECT_EQ(t.h.countLogged("POPPING TOP SCENE"), 1);
    // Each number gains what its identity lost against a buy-in of 50 big blinds.
    const std::array<int, 5> expected{50 - 400, 300, 0, 0, 0};
    for (int v = 0; v < 5; ++v)
        EXPECT_EQ(t.h.prefs().GetInt("AI_" + std::to_string(101 + v), -1), expected[v])
            << "seat " << v + 1;
}

TEST(TableVisitPromotion, OpensTheSiblingAppsStorePage) {
    TableFixture t;
    t.h.settings().siblingAppTable = "com.example.sibling";
    t.open();
    t.gc().crossPromo();
    ASSERT_EQ(t.h.services().opened().size(), 1u);
    EXPECT_EQ(t.h.services().opened()[0], "market://details?id=com.example.sibling");

    t.h.settings().siblingAppTable.clear();
    t.gc().crossPromo();
    EXPECT_EQ(t.h.services().opened().size(), 1u);
}

} // namespace

// The turn driver's decisions over whole hands: who acts, which seats are skipped, when the
// streets come, the showdown, the uncontested award and the end of the hand.
#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::Table;

namespace {

// Passes a player's choices through and notes who was asked in which stage.
class Recorder final : public BotPlayer {
public:
    Recorder(BotPlayer& inner, std::vector<std::pair<int, int>>& turns)
        : inner_(inner), turns_(turns) {}
    BotAction act(const Game& game, int seat) override {
        turns_.emplace_back(game.determineActionsStage, seat);
        return inner_.act(game, seat);
    }

private:
    BotPlayer& inner_;
    // Several recorders can share one list, which then holds the turns of different seats in a
    // single order. Both references are borrowed, so the list and the inner player must outlive
    // the recorder.
    std::vector<std::pair<int, int>>& turns_;
};

// A view that also notes the board cards and the showdown as they come.
class StreetView final : public HeadlessView {
public:
    std::vector<std::string>* events = nullptr;
    void DealCard(int cardIndex, int card) override {
        // The flop brings three cards, at indices 0 to 2, and noting only the last of them gives
        // one entry per street: 2 for the flop, 3 for the turn, 4 for the river.
        if (cardIndex == 2 || cardIndex == 3 || cardIndex == 4)
            events->push_back("street " + std::to_string(cardIndex));
        HeadlessView::DealCard(cardIndex, card);
    }
};

} // namespace

TEST(HandFlow, AllInBeforeTheFlopRunsOutTheBoardWithoutTurns) {
    std::vector<std::pair<int, int>> turns;
    std::vector<std::unique_ptr<ScriptedPlayer>> scripts;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::array<BotPlayer*, 6> players{};
    for (int s = 0; s < 6; ++s) {
        // Raising by 5000 is more than a seat holds, so the raise is cut to an all-in. The pot of
        // 6000 below is six whole stacks of 1000.
        scripts.push_back(
            std::make_unique<ScriptedPlayer>(std::vector<BotAction>{BotAction::raiseBy(5000)}));
        recorders.push_back(std::make_unique<Recorder>(*scripts.back(), turns));
        players[s] = recorders.back().get();
    }
    HandRunner runner({}, players);
    const HandResult& r = runner.playHand();
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(r.showdown);
    EXPECT_EQ(r.pot, 6000);
    EXPECT_EQ(r.paid, 6000);
    for (auto [stage, seat] : turns) EXPECT_EQ(stage, Game::PRE_FLOP) << "seat " << seat;
    EXPECT_EQ(turns.size(), 6u) << "each seat acts once: the first goes all-in, the rest call";
    for (int c : runner.game().publicCards) EXPECT_NE(c, 0);
}

TEST(HandFlow, EveryoneFoldsToTheBigBlind) {
    std::vector<std::unique_ptr<ScriptedPlayer>> scripts;
    std::array<BotPlayer*, 6> players{};
    for (int s = 0; s < 6; ++s) {
        scripts.push_back(
            std::make_unique<ScriptedPlayer>(std::vector<BotAction>{BotAction::fold()}));
        players[s] = scripts.back().get();
    }
    for (int64_t seed = 1; seed <= 6; ++seed) {
        HandRunnerConfig config;
        config.seed = seed;
        HandRunner runner(config, players);
        // The same six scripts serve each of the six runs and hold one action apiece, so they are
        // set back to the start before the hand.
        for (auto& s : scripts) s->rewind();
        const HandResult& r = runner.playHand();
        ASSERT_TRUE(r.finished);
        const Game& g = runner.game();
        const int smallSeat = (r.dealer + 1) % 6;
        // The remainder wraps the seats round the table: dealer 4 gives big blind 0, the hero,
        // whose message is worded differently; dealer 5 gives small blind 0 and big blind 1.
        const int bigSeat = (r.dealer + 2) % 6;
        const std::string expected =
            bigSeat == 0 ? "You take the 30 chip pot"
                         : "Seat " + std::to_string(bigSeat) + " takes the 30 chip pot";
        EXPECT_EQ(r.messages, (std::vector<std::string>{expected}));
        EXPECT_FALSE(r.showdown);
        // The winner paid 20 and takes 10 + 20, so 1000 - 20 + 30 = 1010; the small blind is down
        // its 10.
        EXPECT_EQ(r.stacksAfter[bigSeat], 1010);
        EXPECT_EQ(r.stacksAfter[smallSeat], 990);
        EXPECT_EQ(g.publicCards, (std::array<int, 5>{})) << "no street is dealt";
    }
}

TEST(HandFlow, HeadsUpOrderOverAWholeHand) {
    std::vector<std::pair<int, int>> turns;
    CallingStation station;
    Recorder hero(station, turns), villain(station, turns);
    HandRunnerConfig config;
    config.stacks = {1000, 0, 0, 1000, 0, 0}; // seats without chips are gone at the first deal
    HandRunner runner(config, {&hero, nullptr, nullptr, &villain, nullptr, nullptr});
    const HandResult& r = runner.playHand();
    ASSERT_TRUE(r.finished);
    const int dealer = r.dealer;
    const int other = dealer == 0 ? 3 : 0;
    // Pairs of stage and seat. Nobody raises, so each stage takes two turns; the dealer opens
    // stage 0 only, and the other seat opens the three later ones.
    const std::vector<std::pair<int, int>> expected = {
        {0, dealer}, {0, other}, // the dealer posts small and speaks first
        {1, other},  {1, dealer}, {2, other}, {2, dealer}, {3, other}, {3, dealer},
    };
    EXPECT_EQ(turns, expected);
    EXPECT_TRUE(r.showdown);
}

TEST(HandFlow, StreetsFollowTheBettingAndTheShowdownTurnsOpponentsCards) {
    std::vector<std::string> events;
    StreetView view;
    view.events = &events;
    Statics::resetAll();
    Game game(view);
    game.setLogging(false);
    // Only the view is given stacks, and before Start. Seats 3 to 5 have none and take no turns,
    // which leaves three turns a stage.
    view.chips = {1000, 1000, 1000, 0, 0, 0};
    struct Caller final : SignalSource {
        std::vector<std::string>* events;
        // This fixed answer makes seats 1 and 2 check or call. A fold or a raise would change the
        // count of three turns per stage expected below.
        std::array<double, 2> signalsFor(const Game& g, int seat) override {
            events->push_back("turn " + std::to_string(g.determineActionsStage) + " " +
                              std::to_string(seat));
            return {1, -1};
        }
    } caller;
    caller.events = &events;
    game.setSignalSource(&caller);
    game.Start();
    game.NewHand();
    // The limit turns a hand that stalls into a failed assertion instead of an endless loop.
    // Queued steps run first, and the hero is served only when the queue is empty.
    for (int i = 0; i < 10000 && !game.handOver; ++i) {
        if (!view.queueEmpty()) {
            game.runStep(view.popStep());
        } else if (game.heroTurnPending()) {
            events.push_back("turn " + std::to_string(game.determineActionsStage) + " 0");
            // The hero pays what is missing to the call level, at most the stack: level 20 with 0
            // invested gives 20 and false, while a matched level gives 0 and true, a check.
            game.TakeAction0(std::min(game.callLevel - game.investmentInStage[0], game.stacks[0]),
                             game.callLevel == game.investmentInStage[0]);
        }
    }
    ASSERT_TRUE(game.handOver);
    // Three turns per stage, each stage before its street; the river's turns end the betting.
    std::vector<std::string> order;
    // Six characters keep the stage and drop the seat, as "turn 0 2" becomes "turn 0", so the test
    // does not depend on who the dealer is.
    for (const auto& e : events) order.push_back(e.starts_with("turn") ? e.substr(0, 6) : e);
    const std::vector<std::string> expected = {
        "turn 0", "turn 0", "turn 0", "street 2", "turn 1", "turn 1", "turn 1", "street 3",
        "turn 2", "turn 2", "turn 2", "street 4", "turn 3", "turn 3", "turn 3",
    };
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(game.showdownSeen);
    EXPECT_EQ(view.paidOut, game.currentPot);
}

TEST(HandFlow, OddStackIsRoundedUpToTheChipUnitAtTheDeal) {
    LogCapture log;
    // With dealer 2 moving to 3, seat 0 posts no blind, so its stack of 100 after the deal shows
    // the rounding alone.
    Table t({95, 1000, 1000, 1000, 1000, 1000}, {}, 2);
    t.game.setLogging(true);
    t.game.NewHand0(); // dealer moves to 3: blinds from seats 4 and 5
    EXPECT_EQ(t.game.dealerIndex, 3);
    EXPECT_EQ(t.game.stacks[0], 100);
    EXPECT_EQ(t.view.chips[0], 100) << "the seat view shows the new stack";
    EXPECT_TRUE(log.has("NEW STACKS[0]: 100"));
    EXPECT_TRUE(log.has("DEALER: 3"));
    EXPECT_EQ(t.game.heroChipsAtHandStart, 95);
}

TEST(HandFlow, HeroFoldIsHandedOnByTheWatcher) {
    LogCapture log;
    Table t({1000, 1000, 1000, 1000, 1000, 1000}, {}, 4);
    t.game.setLogging(true);
    t.game.postBlinds(); // seat 5 small, the hero big
    // Seat 1's 100 against the hero's blind of 20 leaves the hero 80 to call, so the driver has to
    // stop for a decision.
    t.game.invest(1, 100, "RAISE");
    t.game.determineActionsN = 0;
    t.game.determinePlayerAction();
    ASSERT_TRUE(t.game.heroTurnPending());
    EXPECT_EQ(t.queued(), 0) << "the hand waits for the hero";
    t.game.folded[0] = true; // the hero view's fold
    // The watcher acts on the tenth Update: nine frames leave the queue empty, the next queues one
    // step and moves the index from 0 to 1.
    for (int frame = 0; frame < 9; ++frame) t.game.Update();
    EXPECT_EQ(t.queued(), 0);
    t.game.Update();
    EXPECT_EQ(t.queued(), 1);
    EXPECT_EQ(t.game.determineActionsN, 1);
    EXPECT_TRUE(log.has("HERO JUST FOLDED"));
    EXPECT_TRUE(log.has("NEXT ACTIVE PLAYER: 1"));
    EXPECT_FALSE(t.game.heroTurnPending());
}

TEST(HandFlow, HeroCheckAndARepeatedPress) {
    Table t({1000, 1000, 1000, 1000, 1000, 1000});
    t.game.determineActionsStage = Game::FLOP;
    t.game.determineActionsN = 0;
    t.game.determinePlayerAction();
    ASSERT_TRUE(t.game.heroTurnPending());
    t.game.TakeAction0(0, true);
    t.game.TakeAction0(0, true); // a second press of the same turn
    EXPECT_TRUE(t.view.saw("sound check_hero"));
    // A plain saw would also pass with two sounds, so the count shows that the second press did
    // nothing. The single queued step confirms it.
    EXPECT_EQ(std::count(t.view.events.begin(), t.view.events.end(), "sound check_hero"), 1);
    EXPECT_EQ(t.queued(), 1);
    EXPECT_TRUE(t.game.acted[0]);
    EXPECT_EQ(t.game.determineActionsN, 1);
}

TEST(HandFlow, DriverSkipsSeatsThatNeedNotAct) {
    Table t({1000, 0, 1000, 1000, 1000, 1000});
    t.game.determineActionsStage = Game::FLOP;
    t.game.folded[2] = true;
    t.game.acted[3] = true;
    struct Never final : SignalSource {
        int asked = 0;
        std::array<double, 2> signalsFor(const Game&, int) override {
            ++asked;
            return {1, -1};
        }
    } never;
    t.game.setSignalSource(&never);
    for (int seat : {1, 3}) { // no chips; acted and matched
        // The index is set anew for each seat, so the second skip does not depend on where the
        // first one left it. From seat 3 it goes on to 4.
        t.game.determineActionsN = seat;
        t.game.determinePlayerAction();
    }
    EXPECT_EQ(never.asked, 0);
    EXPECT_EQ(t.queued(), 2) << "each skip queues the driver again";
    EXPECT_EQ(t.game.determineActionsN, 4);
}

TEST(HandFlow, EndOfHand) {
    struct Case {
        const char* name;
        std::array<int, 6> stacks;
        std::initializer_list<int> gone;
        // With both stacks at 500, fastForwarding alone leads to an auto start, but together with
        // a showdown the new-hand button comes back. heroWon keeps a hero with 10 chips at the
        // table, where the same 10 otherwise ends the game.
        bool heroWon, fastForwarding, showdown;
        const char* expect; // "new hand", "auto start" or the leave-table text
    } cases[] = {
        {"play on", {500, 500, 0, 0, 0, 0}, {2, 3, 4, 5}, false, false, false, "new hand"},
        {"hero below the base big blind",
         {10, 500, 500, 0, 0, 0},
         {3, 4, 5},
         false,
         false,
         true,
         "You've lost.\nTap anywhere to leave the table."},
        {"hero short but just won",
         {10, 500, 0, 0, 0, 0},
         {2, 3, 4, 5},
         true,
         false,
         true,
         "new hand"},
        {"every opponent gone",
         {3000, 0, 0, 0, 0, 0},
         {1, 2, 3, 4, 5},
         true,
         false,
         true,
         "You win!\nTap anywhere to leave the table."},
        // Still seated, but below the big blind: it leaves at the next deal.
        {"the last opponent busted this hand",
         {3000, 10, 0, 0, 0, 0},
         {2, 3, 4, 5},
         true,
         false,
         true,
         "You win!\nTap anywhere to leave the table."},
        {"fast-forwarded hand won without showdown",
         {500, 500, 0, 0, 0, 0},
         {2, 3, 4, 5},
         false,
         true,
         false,
         "auto start"},
        {"fast-forwarded hand that reached the showdown",
         {500, 500, 0, 0, 0, 0},
         {2, 3, 4, 5},
         false,
         true,
         true,
         "new hand"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(c.stacks, c.gone);
        t.game.playerJustWon = c.heroWon;
        t.game.fastForwarding = c.fastForwarding;
        t.game.showdownSeen = c.showdown;
        t.game.EnableTapToStart();
        EXPECT_TRUE(t.game.handOver);
        const std::string expect = c.expect;
        if (expect == "new hand") {
            EXPECT_TRUE(t.view.newHandButtonShown);
            EXPECT_TRUE(t.game.waitingToContinue);
        } else if (expect == "auto start") {
            EXPECT_FALSE(t.view.newHandButtonShown);
            EXPECT_TRUE(t.game.autoStartDisabled);
            ASSERT_FALSE(t.view.queueEmpty());
            EXPECT_EQ(t.view.popStep(), GameStep::NewHand);
        } else {
            EXPECT_TRUE(t.view.saw("leave: " + expect));
            EXPECT_FALSE(t.game.waitingToContinue);
        }
    }
}

TEST(HandFlow, DriverIgnoresCallbacksWhileWaitingToContinue) {
    Table t({1000, 1000, 1000, 1000, 1000, 1000});
    t.game.waitingToContinue = true;
    // Seat 1 has chips and has not acted, so it would be due for a turn; the waiting flag alone
    // makes the driver return with the index and queue untouched.
    t.game.determineActionsN = 1;
    t.game.determinePlayerAction();
    EXPECT_EQ(t.queued(), 0);
    EXPECT_EQ(t.game.determineActionsN, 1);
}

// Betting rules: blinds and order of play, raises and their refusal, an opponent's signals
// turned into actions, and when a betting round is over.
#include "GameTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::Table;

namespace {
// Deep enough that no bet in the tests using it is cut short by a stack.
constexpr std::array<int, 6> kStacks{1000, 1000, 1000, 1000, 1000, 1000};
} // namespace

// Blinds and turns pass over empty seats: with seat 3 gone and dealer 2, the small blind moves to
// seat 4, the big blind to seat 5, and seat 0 opens before the flop. Heads-up, the dealer posts
// the small blind and opens before the flop, but the other seat opens after it.
TEST(GameRules, BlindsAndOrderOfPlay) {
    struct Case {
        const char* name;
        std::initializer_list<int> gone;
        int dealer;
        int smallBlindSeat, bigBlindSeat, firstPreFlop, firstAfterFlop;
    } cases[] = {
        {"six seats, dealer 2", {}, 2, 3, 4, 5, 3},
        {"six seats, dealer 5 wraps to the hero", {}, 5, 0, 1, 2, 0},
        {"seat 3 gone, dealer 2", {3}, 2, 4, 5, 0, 4},
        {"heads-up: the dealer posts small and speaks first", {1, 2, 4, 5}, 3, 3, 0, 3, 0},
        {"heads-up with the hero dealing", {1, 2, 4, 5}, 0, 0, 3, 0, 3},
        {"three seats", {2, 4, 5}, 1, 3, 0, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(kStacks, c.gone, c.dealer);
        t.game.postBlinds();
        std::array<int, 6> expected{};
        expected[c.smallBlindSeat] = 10;
        expected[c.bigBlindSeat] = 20;
        EXPECT_EQ(t.game.investmentInStage, expected);
        EXPECT_EQ(t.game.currentPot, 30);
        EXPECT_EQ(t.game.callLevel, 20);
        EXPECT_EQ(t.game.acted, (std::array<bool, 6>{})) << "posting is not acting";
        EXPECT_EQ(t.game.whoGoesFirst(Game::PRE_FLOP), c.firstPreFlop);
        EXPECT_EQ(t.game.whoGoesFirst(Game::FLOP), c.firstAfterFlop);
    }
}

// With dealer 0 the big blind falls to seat 2, which has 15 of the 20 it should post.
TEST(GameRules, BlindLargerThanStackPostsTheWholeStack) {
    Table t({1000, 1000, 15, 1000, 1000, 1000}, {}, 0);
    t.game.postBlinds();
    EXPECT_EQ(t.game.investmentInStage[2], 15);
    EXPECT_EQ(t.game.stacks[2], 0);
    EXPECT_EQ(t.game.callLevel, 15) << "the short blind sets the level it reached";
}

TEST(GameRules, InvestLogsAmountsAndNewCallLevel) {
    LogCapture log;
    Table t(kStacks);
    t.game.setLogging(true);
    t.game.invest(3, 20, "BET");
    t.game.invest(4, 20, "CALL");
    EXPECT_TRUE(log.has("PLAYER 3 ADDED: 20    INVESTED: 20"));
    EXPECT_TRUE(log.has("NEW CALL LEVEL: 20"));
    // The second investment just matches the level of 20, so it must not announce a new one.
    EXPECT_EQ(std::ranges::count(log.lines(), "NEW CALL LEVEL: 20"), 1);
    EXPECT_EQ(t.game.nonHeroChipsOnTable, 40);
    t.game.invest(0, 50, "RAISE");
    EXPECT_EQ(t.game.nonHeroChipsOnTable, 40) << "the hero's chips are not the opponents'";
    EXPECT_EQ(t.game.currentPot, 90);
    EXPECT_EQ(t.view.chips[0], 950) << "the hero's seat view pushed its chips";
    EXPECT_EQ(t.view.chips[3], 980);
}

// The raise is the amount on top of the call. Seat 1 has bet 40, so a raise of 50 by a seat with
// nothing in costs 90. It must be larger than the last raise, not equal to it, apart from the two
// exceptions the cases show.
TEST(GameRules, RaiseMustBeatTheLargestRaiseUnlessDeepestStackOrTheHerosShortAllIn) {
    struct Case {
        const char* name;
        std::array<int, 6> stacks;
        int seat;
        int raise;
        bool accepted;
    } cases[] = {
        {"40 after 40 is refused", {1000, 1000, 1000, 0, 0, 0}, 0, 40, false},
        {"50 after 40 is accepted", {1000, 1000, 1000, 0, 0, 0}, 0, 50, true},
        {"40 after 40 is accepted when the deepest other stack is 40",
         {1000, 40, 30, 0, 0, 0},
         0,
         40,
         true},
        {"30 after 40 is refused", {1000, 1000, 1000, 0, 0, 0}, 0, 30, false},
        {"the hero's short all-in of 30 over the call is accepted",
         {70, 1000, 1000, 0, 0, 0},
         0,
         30,
         true},
        // The hero's control offers the all-in; the opponents' raises follow the plain rule,
        // and a refused raise becomes their call.
        {"an opponent's short all-in of 30 over the call is refused",
         {1000, 1000, 70, 0, 0, 0},
         2,
         30,
         false},
        {"a stack that only covers the call cannot raise", {40, 1000, 1000, 0, 0, 0}, 0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(c.stacks, {3, 4, 5});
        // The bet is written straight into the fields instead of going through invest, so the
        // stacks keep exactly the numbers of the case.
        t.game.callLevel = 40;
        t.game.lastRaiseAmount = 40;
        t.game.investmentInStage = {0, 40, 0, 0, 0, 0};
        const int before = t.game.stacks[c.seat];
        EXPECT_EQ(t.game.raise(Game::FLOP, c.seat, c.raise), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(t.game.investmentInStage[c.seat], 40 + c.raise);
            EXPECT_EQ(t.game.callLevel, 40 + c.raise);
            // A short all-in does not lower the bar for the next raiser: after the hero's 30 the
            // last raise stays 40, while a raise of 50 lifts it to 50.
            EXPECT_EQ(t.game.lastRaiseAmount, std::max(40, c.raise));
            EXPECT_EQ(t.game.amountRaised[c.seat], c.raise);
        } else {
            // A refusal leaves the stack as it was; raise itself does not turn into a call, which
            // is left to takeAction.
            EXPECT_EQ(t.game.stacks[c.seat], before);
            EXPECT_EQ(t.game.lastRaiseAmount, 40);
        }
    }
}

// Calling 40 and raising 100 would take 140, but the seat has 70. All 70 go in and the call level
// follows the chips to 70, while the raise is remembered at its full 100.
TEST(GameRules, ShortStackRaisesAllInButRecordsTheFullRaise) {
    Table t({1000, 70, 1000, 1000, 1000, 1000});
    t.game.callLevel = 40;
    t.game.lastRaiseAmount = 20;
    ASSERT_TRUE(t.game.raise(Game::FLOP, 1, 100));
    EXPECT_EQ(t.game.stacks[1], 0);
    EXPECT_EQ(t.game.investmentInStage[1], 70);
    EXPECT_EQ(t.game.callLevel, 70);
    EXPECT_EQ(t.game.lastRaiseAmount, 100);
    EXPECT_EQ(t.game.amountRaised[1], 100);
}

TEST(GameRules, RaiseOverNoBetIsABet) {
    Table t(kStacks);
    ASSERT_TRUE(t.game.raise(Game::FLOP, 2, 40));
    EXPECT_TRUE(t.view.saw("2 BET 40"));
    ASSERT_TRUE(t.game.raise(Game::FLOP, 3, 80));
    // The event carries the seat's total put in, 40 to call plus 80 on top, not the size of the
    // raise.
    EXPECT_TRUE(t.view.saw("3 RAISE 120"));
}

TEST(GameRules, RaiseRecordsPlayersStillToActBehindTheRaiser) {
    Table t(kStacks, {}, 2); // flop order: 3 4 5 0 1 2
    t.game.folded[5] = true;
    ASSERT_TRUE(t.game.raise(Game::FLOP, 4, 40));
    EXPECT_EQ(t.game.playersAfterRaiserWhenRaiseMade, 3) << "seats 0, 1 and 2";
    // Seat 2 is last in flop order, so nobody follows it. Behind seat 3 come 4, 0, 1 and 2, with
    // the folded seat 5 left out.
    EXPECT_EQ(t.game.numPlayersAfterPlayer(Game::FLOP, 2), 0);
    EXPECT_EQ(t.game.numPlayersAfterPlayer(Game::FLOP, 3), 4);
}

// The first signal chooses between giving up and going on, and the second between calling and
// raising. A signal of exactly 0 counts as negative, and giving up with nothing owed is a check,
// not a fold.
TEST(GameRules, OpponentSignalsBecomeActions) {
    struct Case {
        const char* name;
        std::array<double, 2> signals;
        bool facingBet;
        const char* expectEvent;
        bool folds;
        int invested; // by seat 2 in this stage after its turn
    } cases[] = {
        {"s0 <= 0 facing a bet folds", {-0.5, 0.3}, true, "fold 2", true, 0},
        {"s0 <= 0 with no bet checks", {0.0, 0.3}, false, "2 shows CHECK", false, 0},
        {"s0 > 0, s1 <= 0 calls", {0.4, -0.1}, true, "2 CALL 40", false, 40},
        {"s0 > 0, s1 <= 0 with no bet checks", {0.4, 0.0}, false, "2 shows CHECK", false, 0},
        // pot 40 + 0.5 * pot = 20 -> the big blind 20 over 40, refused after a raise of 40.
        {"refused raise facing a bet calls", {0.4, 0.5}, true, "2 CALL 40", false, 40},
        {"raise s1 = 4 of a pot of 40 is 160 over the bet",
         {0.4, 4.0},
         true,
         "2 RAISE 200",
         false,
         200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(kStacks);
        if (c.facingBet) {
            t.game.invest(1, 40, "BET");
            // The bet has to count as the last raise too, otherwise the raise of 20 in the refused
            // case would be allowed.
            t.game.lastRaiseAmount = 40;
        }
        // Marks seat 2 as the one whose turn it is, the value from which nextPlayerIsHero works
        // out who follows.
        t.game.determineActionsN = 2;
        t.game.takeAction(Game::FLOP, 2, c.signals, false, false, false, false, 0);
        EXPECT_TRUE(t.view.saw(c.expectEvent));
        EXPECT_EQ(t.game.folded[2], c.folds);
        EXPECT_EQ(t.game.investmentInStage[2], c.invested);
        EXPECT_TRUE(t.game.acted[2]);
        if (c.folds) {
            EXPECT_TRUE(t.view.saw("sound fold_opponent"));
        }
        if (std::string_view(c.expectEvent).ends_with("CHECK")) {
            EXPECT_TRUE(t.view.saw("sound check_opponent"));
        }
        EXPECT_EQ(t.queued(), 1) << "exactly one continuation per resolved turn";
    }
}

// A signal of 0.01 sizes the raise at the big blind of 20, which does not beat the last raise of
// 60. Seat 2 has already matched 60, so the refused raise falls back to a check and no chips move.
TEST(GameRules, RefusedRaiseWithNothingOwedChecks) {
    Table t(kStacks);
    t.game.lastRaiseAmount = 60; // an earlier raise this stage, all called
    t.game.callLevel = 60;
    t.game.investmentInStage = {60, 60, 60, 0, 0, 0};
    t.game.folded = {false, false, false, true, true, true};
    t.game.takeAction(Game::FLOP, 2, {1.0, 0.01}, false, false, false, false, 0);
    EXPECT_TRUE(t.view.saw("2 shows CHECK"));
    EXPECT_EQ(t.game.investmentInStage[2], 60);
    EXPECT_EQ(t.queued(), 1);
}

// The wanted raise is the signal times the pot, at least the big blind, rounded up to whole units
// of 10 by adding 0.999 and cutting off the fraction. A wish of 26 gives 2.6 + 0.999 = 3.599, so 3
// units, while an exact 130 gives 13.999 and stays at 13 units. The result is capped at 1000000000
// so it fits an int.
TEST(GameRules, OpponentRaiseSizing) {
    struct Case {
        double s1;
        int pot;
        int expected;
    } cases[] = {
        {0.5, 130, 70},                           // max(65, 20) / 10 + 0.999 = 7.499 -> 7 units
        {0.01, 130, 20},                          // the big blind, rounded up to the unit
        {1.0, 130, 130},         {0.26, 100, 30}, // 26 rounds up to 30
        {1e30, 100, 1000000000},                  // absurd signals cannot overflow
    };
    for (const auto& c : cases) {
        Table t(kStacks);
        t.game.currentPot = c.pot;
        EXPECT_EQ(t.game.opponentRaiseSize(c.s1), c.expected) << c.s1 << " x " << c.pot;
    }
}

TEST(GameRules, CallForMoreThanTheStackGoesAllInAndCountsAsMatched) {
    Table t({1000, 1000, 30, 1000, 1000, 1000}, {3, 4, 5});
    t.game.invest(1, 100, "BET");
    // The bet came through invest, not takeAction, so the seat must be marked as having acted by
    // hand; the stage cannot end while a seat with chips has yet to act.
    t.game.acted[1] = true;
    t.game.takeAction(Game::FLOP, 2, {0.5, -1}, false, false, false, false, 0);
    EXPECT_EQ(t.game.stacks[2], 0);
    EXPECT_EQ(t.game.investmentInStage[2], 30);
    // The amount called is recorded as the full 100 although 30 went in. The empty stack is what
    // lets the seat count as matched.
    EXPECT_EQ(t.game.amountCalled[2], 100);
    // Once the hero calls the 100, all three seats have acted and none owes anything it could
    // still pay.
    t.game.takeAction(Game::FLOP, 0, {}, true, false, true, false, 0);
    EXPECT_TRUE(t.game.isStageDone());
}

TEST(GameRules, HeroActions) {
    struct Case {
        const char* name;
        bool facingBet;
        bool call0, check0;
        // The amount on top of the call, so 80 over a bet of 40 puts 120 in. With nothing to call
        // it is the whole bet.
        int raise0;
        int invested;
        const char* event;
    } cases[] = {
        {"check", false, false, true, 0, 0, "sound check_hero"},
        {"call", true, true, false, 0, 40, "hero pushes 40"},
        {"raise 80 over a bet of 40", true, false, false, 80, 120, "hero pushes 120"},
        {"bet 60", false, false, false, 60, 60, "hero pushes 60"},
        {"no usable intent facing a bet settles as the call shown", true, false, false, 0, 40,
         "hero pushes 40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(kStacks);
        if (c.facingBet) {
            t.game.invest(1, 40, "BET");
            t.game.lastRaiseAmount = 40;
        }
        // The signals are left empty because the hero's move comes from the call, check and raise
        // arguments.
        t.game.takeAction(Game::FLOP, 0, {}, true, false, c.call0, c.check0, c.raise0);
        EXPECT_EQ(t.game.investmentInStage[0], c.invested);
        EXPECT_TRUE(t.view.saw(c.event));
        EXPECT_EQ(t.queued(), 1);
    }
}

// A stage ends when each seat still in the hand is all-in, or has acted and matched the call
// level. It also ends before anyone acts if at most one seat has chips and that seat owes nothing,
// since no further betting is possible, and at once when folds leave a single player.
TEST(GameRules, StageDone) {
    struct Case {
        const char* name;
        std::array<int, 6> stacks;
        std::array<int, 6> inStage;
        std::array<bool, 6> acted;
        std::array<bool, 6> folded;
        bool done;
    } cases[] = {
        {"nobody has acted", {900, 900, 900, 0, 0, 0}, {}, {}, {0, 0, 0, 1, 1, 1}, false},
        {"all acted and matched",
         {900, 900, 900, 0, 0, 0},
         {40, 40, 40},
         {1, 1, 1},
         {0, 0, 0, 1, 1, 1},
         true},
        {"one acted but owes",
         {900, 900, 900, 0, 0, 0},
         {40, 80, 80},
         {1, 1, 1},
         {0, 0, 0, 1, 1, 1},
         false},
        {"all-in for less counts as matched",
         {0, 900, 900, 0, 0, 0},
         {30, 80, 80},
         {1, 1, 1},
         {0, 0, 0, 1, 1, 1},
         true},
        {"a seat still to act",
         {900, 900, 900, 0, 0, 0},
         {40, 40, 40},
         {1, 1, 0},
         {0, 0, 0, 1, 1, 1},
         false},
        {"everyone but one all-in before anyone acts",
         {0, 0, 900, 0, 0, 0},
         {},
         {},
         {0, 0, 0, 1, 1, 1},
         true},
        {"one player left after folds",
         {900, 900, 900, 0, 0, 0},
         {0, 40, 0},
         {1, 1, 0},
         {1, 0, 1, 1, 1, 1},
         true},
        {"everybody all-in", {0, 0, 0, 0, 0, 0}, {40, 80, 20}, {}, {0, 0, 0, 1, 1, 1}, true},
        // The one player with chips still owes the all-in big blind: it must call or fold.
        {"the one with chips owes the all-in blind",
         {0, 990, 0, 0, 0, 0},
         {20, 10, 0},
         {},
         {0, 0, 1, 1, 1, 1},
         false},
        {"the one with chips covers the all-in small blind",
         {0, 980, 0, 0, 0, 0},
         {5, 20, 0},
         {},
         {0, 0, 1, 1, 1, 1},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(c.stacks);
        t.game.investmentInStage = c.inStage;
        // The level is the highest amount in, so {40, 80, 80} gives 80 and seat 0 owes 40. In the
        // last two cases the level is 20: a seat with 10 in still has to decide, while a seat with
        // 20 in already covers the all-in of 5.
        t.game.callLevel = *std::max_element(c.inStage.begin(), c.inStage.end());
        t.game.acted = c.acted;
        t.game.folded = c.folded;
        EXPECT_EQ(t.game.isStageDone(), c.done);
    }
}

TEST(GameRules, ActivePlayersAndNextSeat) {
    Table t(kStacks, {2});
    t.game.folded[3] = true;
    t.game.folded[2] = true; // a gone seat that also folded is counted once
    // Active counts the seats that are not gone, folded or not: 6 - 1 = 5. In the hand also leaves
    // out the folded seat 3, so seats 0, 1, 4 and 5 remain.
    EXPECT_EQ(t.game.numActivePlayers(), 5);
    EXPECT_EQ(t.game.numInHand(), 4);
    // The search passes over seat 2, which is gone, and seat 3, which folded, and after seat 5 it
    // wraps round to seat 0.
    EXPECT_EQ(t.game.nextActivePlayer(1), 4);
    EXPECT_EQ(t.game.nextActivePlayer(5), 0);
    t.game.determineActionsN = 5;
    EXPECT_TRUE(t.game.nextPlayerIsHero());
}

TEST(GameRules, ClearPlayerDataLoadsStacksAndSeatsOutBustedOpponents) {
    Table t({5, 19, 20, 1000, 0, 300});
    // Leftovers of an earlier hand, put in so that the checks below can see them cleared.
    t.game.investmentInHand = {10, 10, 10, 10, 10, 10};
    t.game.folded[3] = true;
    t.game.clearPlayerData();
    EXPECT_EQ(t.game.stacks, (std::array<int, 6>{5, 19, 20, 1000, 0, 300}));
    // The limit is the base big blind of 20: 19 and 0 leave, exactly 20 stays, and the hero stays
    // even with 5.
    EXPECT_EQ(t.game.playerGone, (std::array<bool, 6>{false, true, false, false, true, false}))
        << "the hero keeps its seat; opponents below the base big blind leave";
    EXPECT_EQ(t.game.investmentInHand, (std::array<int, 6>{}));
    EXPECT_FALSE(t.game.folded[3]);
}

// The seated identity's skew shifts an opponent's signals before they are read: skew 124 adds
// 0.20 to s0 and 0.21 to s1, so a weak fold becomes a call, and its boost (chance 0.16) adds 0.4
// to both, making it a raise.
TEST(GameRules, OpponentSkewShiftsSignalsBeforeTheyAreRead) {
    struct Case {
        const char* name;
        bool boosted;
        const char* expectEvent;
    } cases[] = {{"shift only", false, "2 CALL 40"}, {"shift and boost", true, "2 RAISE 60"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table t(kStacks);
        // The skews are stored for the opponents alone, so seat 2 is found at index 1.
        t.game.aiSkews[1] = 124;
        CryptoUtil decisions;
        // Looks for a seed whose first draw falls on the wanted side of the boost chance. The
        // probe is a copy, so decisions has not been advanced and that same first draw is still
        // ahead when seat 2 acts.
        for (int64_t seed = 1;; ++seed) {
            decisions.setSeed(seed);
            CryptoUtil probe = decisions;
            if ((probe.random0() < 0.16f) == c.boosted) break;
        }
        t.game.setDecisionRandom(decisions);
        // Unlike in the signal cases above, the last raise is not set to 40, so a raise of 20 is
        // allowed here.
        t.game.invest(1, 40, "BET");
        t.game.determineActionsN = 2;
        // The shift alone gives 0.10 and -0.09, which is a call. The boost makes them 0.50 and
        // 0.31; 0.31 of the pot of 40 is 12.4, lifted to the big blind of 20, so the seat puts in
        // 40 + 20 = 60.
        t.game.takeAction(Game::FLOP, 2, {-0.1, -0.3}, false, false, false, false, 0);
        EXPECT_FALSE(t.game.folded[2]);
        EXPECT_TRUE(t.view.saw(c.expectEvent));
    }
}

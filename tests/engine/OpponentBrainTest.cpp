/*
 * Checks how an opponent's decision is made, from the state of the table to the chips it bets. Ten
 * inputs built from Game and the odds go through a committee of networks, which gives two signals;
 * the river rule and the skew may change them before Game::takeAction reads them as a fold, call
 * or raise. The steps are tested singly and then together through signalsFor. Where randomness
 * matters, a twin generator with the same seed shows how many draws were made. Statics are reset
 * around each fixture test because the odds tables and some random streams are shared.
 */
#include "engine/OpponentBrain.h"

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace marrowby;
using marrowby::test::LogCapture;

namespace {
int card(const char* name) {
    return Deck::encodeCard(name);
}

// A committee of one member whose outputs are (s0, s1) whatever the inputs.
PopulationNN constantPopulation(double s0, double s1) {
    PopulationNN pop(1, OpponentBrain::NUM_INPUTS, 2, 2);
    NN& nn = pop.members[0];
    // Row 2 follows the two hidden units and is the bias row. With the other weights at zero, the
    // biases alone are the outputs.
    nn.wHO(2, 0) = s0;
    nn.wHO(2, 1) = s1;
    nn.timesReproduced = 1;
    return pop;
}

// The seed of a generator whose next draw is below 0.5 (or not).
int64_t seedWhoseNextDrawIs(bool below) {
    // The probe is thrown away, so a generator given the returned seed has that draw still ahead
    // of it. The search starts at 1 each time and so finds the same seed on every run.
    for (int64_t seed = 1;; ++seed) {
        CryptoUtil probe;
        probe.setSeed(seed);
        if ((probe.random0() < 0.5) == below) return seed;
    }
}

// A six-seat table at 10/20 set up by hand: dealer 0, everybody in, nothing bet yet.
class OpponentBrainTest : public ::testing::Test {
protected:
    // The view is declared before the game because members are built in that order and the game is
    // constructed from it.
    HeadlessView view;
    Game game{view};

    void SetUp() override {
        Statics::resetAll();
        HandRanking::init();
        game.dealerIndex = 0;
        game.stacks.fill(1000);
        const char* holes[6][2] = {{"2c", "7d"}, {"Ah", "Kd"}, {"9s", "9h"},
                                   {"Qc", "Jc"}, {"5d", "4d"}, {"Th", "3s"}};
        for (int s = 0; s < 6; ++s)
            game.holeCards[static_cast<size_t>(s)] = {card(holes[s][0]), card(holes[s][1])};
    }
    void TearDown() override { Statics::resetAll(); }

    void river(const char* b0, const char* b1, const char* b2, const char* b3, const char* b4) {
        game.publicCards = {card(b0), card(b1), card(b2), card(b3), card(b4)};
        // signalsFor takes no stage argument, so the stage has to be set in the game along with
        // the board.
        game.determineActionsStage = Game::RIVER;
    }
};
} // namespace

TEST_F(OpponentBrainTest, InputsSummariseTheTableForTheSeat) {
    // Flop; seat 2 folded, seat 3 faces a raise to 40 having put in 20 this stage.
    game.folded[2] = true;
    // Seat 3 owes 40 - 20 = 20 chips, which gives the 20/130 below; its 40 raised against 20
    // called gives 40/60. The second odds figure goes in halved, 1.5 as 0.75, and five of six
    // seats are still in the hand.
    game.currentPot = 130;
    game.callLevel = 40;
    game.investmentInStage[3] = 20;
    game.playersAfterRaiserWhenRaiseMade = 2;
    game.amountRaised[3] = 40;
    game.amountCalled[3] = 20;
    const Statistics::Odds odds{0.62, 1.5};
    const OpponentBrain::Inputs in = OpponentBrain::buildInputs(game, 3, Game::FLOP, odds);
    // After seat 3 on the flop (first to act is seat 1): seats 4, 5 and 0.
    const OpponentBrain::Inputs expected = {0.62,    0.75,    5.0 / 6, 20.0 / 130, 130.0 / 6000,
                                            3.0 / 6, 2.0 / 6, 1.0,     1.0 / 3,    40.0 / 60};
    for (int i = 0; i < OpponentBrain::NUM_INPUTS; ++i)
        EXPECT_DOUBLE_EQ(in[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]) << i;

    // With a seat gone the table is five: every share is of five.
    game.playerGone[5] = true;
    // Seat 2 has folded and seat 5 is gone, which leaves four of five in the hand. Input 7 is the
    // size of the table itself and stays a share of six, so it drops from 1 to 5/6.
    const OpponentBrain::Inputs five = OpponentBrain::buildInputs(game, 3, Game::FLOP, odds);
    EXPECT_DOUBLE_EQ(five[2], 4.0 / 5);
    EXPECT_DOUBLE_EQ(five[4], 130.0 / 5000);
    EXPECT_DOUBLE_EQ(five[5], 2.0 / 5); // seats 4 and 0 act after seat 3
    EXPECT_DOUBLE_EQ(five[7], 5.0 / 6);
}

TEST_F(OpponentBrainTest, AnEmptyPotAndAFreshSeatReadAsZeroAndEvenAggression) {
    // With no pot and no raises or calls, the shares would be 0/0. The pot share has to read 0 and
    // the aggression 0.5, because a NaN here would spread through every sum of the network.
    const OpponentBrain::Inputs in =
        OpponentBrain::buildInputs(game, 1, Game::PRE_FLOP, Statistics::Odds{0.5, 1.0});
    EXPECT_EQ(in[3], 0.0);
    EXPECT_EQ(in[4], 0.0);
    EXPECT_EQ(in[8], 0.0);
    EXPECT_EQ(in[9], 0.5);
    for (double v : in) EXPECT_TRUE(std::isfinite(v));
}

TEST_F(OpponentBrainTest, TheBrainAsksTheOddsOfTheSeatsCardsAgainstOneOpponent) {
    MemoryResources assets;
    std::vector<Statistics::Odds> table(Statistics::NUM_PAIRS, {0.25, 0.5});
    // Only this pair differs from the filler entries, so a lookup of the wrong cards would show up
    // as 0.25.
    table[static_cast<size_t>(Statistics::getPairIndex(card("Ah"), card("Kd")))] = {0.66, 1.2};
    for (int m = 1; m <= 5; ++m)
        assets.Add("hole_card_odds_" + std::to_string(m), Statistics::encodeHoleCardOdds(table));
    Statistics::Init(assets);
    const PopulationNN pop = constantPopulation(0.1, 0.1);
    OpponentBrain brain(pop);
    LogCapture log;
    const OpponentBrain::Inputs in = brain.buildInputs(game, 1, Game::PRE_FLOP);
    EXPECT_EQ(in[0], 0.66);
    // Half of the table's 1.2.
    EXPECT_EQ(in[1], 0.6);
    EXPECT_TRUE(log.has("NUM ACTIVE PLAYERS: 6"));
}

TEST_F(OpponentBrainTest, TheRiverRuleForcesAPotBetWithAStrongHand) {
    river("2c", "3c", "4c", "Ks", "Qh");
    // Forcing replaces the second signal alone; the first keeps its 0.3.
    const OpponentBrain::Signals s{0.3, -0.5};
    const OpponentBrain::Signals forced{0.3, 1.0};
    const int64_t below = seedWhoseNextDrawIs(true);
    const int64_t above = seedWhoseNextDrawIs(false);
    // Seat 0 acts last on the river with dealer 0; seat 5 has the hero behind it.
    struct Case {
        // The chance must be strictly above the single-precision 0.9, which is slightly less than
        // the double 0.9; so the double passes and the float itself does not. A seat with nobody
        // behind it is then forced without a draw, while one with players behind is forced only
        // when its draw is below 0.5.
        const char* what;
        int seat, stage;
        double chance;
        int64_t seed;
        OpponentBrain::Signals expected;
        int draws;
    } cases[] = {
        {"last to act", 5, Game::RIVER, 0.95, above, forced, 0},
        {"players behind, low draw", 3, Game::RIVER, 0.95, below, forced, 1},
        {"players behind, high draw", 3, Game::RIVER, 0.95, above, s, 1},
        {"exactly the single-precision 0.9", 5, Game::RIVER, static_cast<double>(0.9f), above, s,
         0},
        {"the double 0.9 exceeds it", 5, Game::RIVER, 0.9, above, forced, 0},
        {"not the river", 5, Game::TURN, 0.99, above, s, 0},
    };
    game.folded[0] = true; // seat 5 is then last to act
    for (const Case& c : cases) {
        CryptoUtil rng, twin;
        rng.setSeed(c.seed);
        twin.setSeed(c.seed);
        // The twin makes the expected number of draws, so equal states afterwards show that the
        // rule made no more and no fewer.
        for (int i = 0; i < c.draws; ++i) twin.random0();
        LogCapture log;
        const OpponentBrain::Signals got =
            OpponentBrain::applyRiverRule(game, c.seat, c.stage, c.chance, s, rng, true);
        EXPECT_EQ(got, c.expected) << c.what;
        EXPECT_EQ(rng.nextRandom, twin.nextRandom) << c.what;
        EXPECT_EQ(log.has("FORCING POT BET"), got == forced) << c.what;
    }
    LogCapture log;
    CryptoUtil rng;
    rng.setSeed(above);
    OpponentBrain::applyRiverRule(game, 5, Game::RIVER, 0.95, s, rng, true);
    // Comparing the whole log also fixes the order of the lines and rules out extra ones.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"CHANCE ON RIVER: 0.95", "FORCING POT BET"}));
}

TEST_F(OpponentBrainTest, SkewsShiftTheSignalsAndSometimesBoostBoth) {
    CryptoUtil rng, twin;
    rng.setSeed(9);
    twin.setSeed(9);
    LogCapture log;
    // Skew 0 changes nothing but still draws.
    EXPECT_EQ(OpponentBrain::applySkew({0.3, -0.2}, 0, rng, true),
              (OpponentBrain::Signals{0.3, -0.2}));
    // The draw is made even when the chance is 0%, so the random stream advances equally whatever
    // the skew.
    twin.random0();
    EXPECT_EQ(rng.nextRandom, twin.nextRandom);
    EXPECT_TRUE(log.has("SKEW: 0 0 0%"));

    OpponentBrain::applySkew({0, 0}, 7, rng, true);
    twin.random0();
    EXPECT_TRUE(log.has("SKEW: 0 -7 8%"));

    // Skew 124: +0.20 and +0.21, and both +0.4 with chance 0.16.
    const double first = static_cast<double>(0.20f), second = static_cast<double>(0.21f);
    const double boost = static_cast<double>(0.4f);
    int boosted = 0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        // The twin draws first and so predicts whether the next call boosts; one draw per call
        // keeps the two in step.
        const double draw = twin.random0();
        const OpponentBrain::Signals got = OpponentBrain::applySkew({0.1, -0.3}, 124, rng, false);
        if (draw < static_cast<double>(0.16f)) {
            ++boosted;
            // From (0.1, -0.3) a draw of 0.10 gives about (0.70, 0.31), and a draw of 0.50 about
            // (0.30, -0.09). The terms are added in this order so that the rounding matches.
            EXPECT_EQ(got, (OpponentBrain::Signals{0.1 + first + boost, -0.3 + second + boost}));
        } else {
            EXPECT_EQ(got, (OpponentBrain::Signals{0.1 + first, -0.3 + second}));
        }
    }
    // The standard error over 20,000 draws is about 0.0026, so the margin is nearly four of them.
    EXPECT_NEAR(boosted / static_cast<double>(kDraws), 0.16, 0.01);
    OpponentBrain::applySkew({0, 0}, 124, rng, true);
    EXPECT_TRUE(log.has("SKEW: 20 21 16%"));
}

TEST_F(OpponentBrainTest, LastToActWithTheNutsOnTheRiverBetsThePot) {
    // Seat 5 holds the royal flush; the hero (seat 0) has folded, so nobody acts after it.
    river("Qs", "Js", "Ts", "2c", "3d");
    game.holeCards[5] = {card("As"), card("Ks")};
    game.folded[0] = true;
    game.currentPot = 300;
    game.determineActionsN = 5;
    // Seats 1 to 4 have acted and seat 5 has not, which makes it the one whose turn is still open.
    for (int s = 1; s <= 5; ++s) game.acted[static_cast<size_t>(s)] = s < 5;
    MemoryResources none;
    Statistics::Init(none);

    const PopulationNN pop = constantPopulation(0.3, -0.5);
    OpponentBrain brain(pop);
    LogCapture log;
    const OpponentBrain::Signals s = brain.signalsFor(game, 5);
    // The committee's -0.5 becomes 1.0 because a certain win is above the river threshold; the log
    // shows the signals in hundredths.
    EXPECT_EQ(s, (OpponentBrain::Signals{0.3, 1.0}));
    EXPECT_TRUE(log.has("CHANCE ON RIVER: 1"));
    EXPECT_TRUE(log.has("5(As Ks)   SIGNAL: 30 100"));

    // With skew 0 the rules read a raise of the pot: 300 over a call level of 0.
    game.takeAction(Game::RIVER, 5, s, false, false, false, false, 0);
    EXPECT_EQ(game.lastRaiseAmount, 300);
    EXPECT_EQ(game.currentPot, 600);
}

TEST_F(OpponentBrainTest, SignalsReadAsFoldCallOrRaiseWithTheRaiseInChipUnits) {
    game.currentPot = 300;
    // (-0.1, 0.5) facing a bet folds; with nothing owed it checks.
    game.callLevel = 40;
    // A negative first signal decides alone; the 0.5 behind it does not turn the fold into a
    // raise.
    game.takeAction(Game::FLOP, 2, {-0.1, 0.5}, false, false, false, false, 0);
    EXPECT_TRUE(game.folded[2]);
    game.callLevel = 0;
    game.takeAction(Game::FLOP, 4, {-0.1, 0.5}, false, false, false, false, 0);
    EXPECT_FALSE(game.folded[4]);
    EXPECT_EQ(game.currentPot, 300);
    // (0.3, 0.02) with pot 300, big blind 20, chip unit 10: max(6, 20) = 20, a raise of 20.
    EXPECT_EQ(game.opponentRaiseSize(0.02), 20);
    // The call level is 0 at this point, so the seat's investment is just the raise of 20.
    game.takeAction(Game::FLOP, 5, {0.3, 0.02}, false, false, false, false, 0);
    EXPECT_EQ(game.lastRaiseAmount, 20);
    EXPECT_EQ(game.investmentInStage[5], 20);
}

TEST_F(OpponentBrainTest, ANonNumberSignalReadsAsZero) {
    PopulationNN pop = constantPopulation(0.3, 0.3);
    // Only the first output's bias is broken, so the second signal must come through unchanged as
    // 0.3.
    pop.members[0].wHO(2, 0) = std::numeric_limits<double>::quiet_NaN();
    MemoryResources none;
    Statistics::Init(none);
    // The zeros are board cards not dealt yet, matching the flop stage set below.
    game.publicCards = {card("7c"), card("8c"), card("Qs"), 0, 0};
    game.determineActionsStage = Game::FLOP;
    OpponentBrain brain(pop);
    LogCapture log;
    EXPECT_EQ(brain.signalsFor(game, 1), (OpponentBrain::Signals{0.0, 0.3}));
    EXPECT_TRUE(log.has("SIGNAL IS NOT A NUMBER: READ AS 0"));

    // A population of another shape gives fold-or-check signals, logged once.
    PopulationNN wrong(1, 4, 2, 2);
    brain.setPopulation(wrong);
    // With inputs that do not fit, the networks' outputs of 0 and 0 are a fixed answer and the
    // mismatch is reported with both shapes.
    EXPECT_EQ(brain.signalsFor(game, 1), (OpponentBrain::Signals{0.0, 0.0}));
    EXPECT_TRUE(log.has("POPULATION DOES NOT FIT: 4 INPUTS AND 2 OUTPUTS, NEEDS 10 AND 2"));
}

TEST_F(OpponentBrainTest, LeavingAddsEachOpponentsLossToItsSkewTotal) {
    MemoryPrefs prefs;
    prefs.SetInt("AI_13", 100);
    prefs.SetInt("AI_7", std::numeric_limits<int32_t>::max() - 10);
    LogCapture log;
    // Each seat adds 1,000 minus its final stack to the total kept for its skew, so a winning
    // opponent lowers it. Skew 13 goes 100 - 400 = -300, then + 0, and skew 124 gets 1000 - 2500 =
    // -1500. Skew 7 would pass the 32-bit limit by 990 and is held there.
    OpponentBrain::saveAiPerformance(prefs, {13, 7, 0, 124, 13}, {1400, 0, 1000, 2500, 1000}, 20);
    // Skew 13 ended with 1,400 at a 1,000 buy-in (-400), and again with 1,000 (+0).
    EXPECT_EQ(prefs.GetInt("AI_13"), -300);
    EXPECT_EQ(prefs.GetInt("AI_7"), std::numeric_limits<int32_t>::max()); // stops at the edge
    EXPECT_EQ(prefs.GetInt("AI_0"), 0);
    EXPECT_EQ(prefs.GetInt("AI_124"), -1500);
    // A total of zero is still written, and the single save covers all five entries.
    EXPECT_TRUE(prefs.HasKey("AI_0"));
    EXPECT_EQ(prefs.saveCount(), 1);
    EXPECT_EQ(log.lines().front(), "SAVING AI PERF: AI_13 -300");
    EXPECT_TRUE(log.has("SAVING AI PERF: AI_124 -1500"));
}

TEST_F(OpponentBrainTest, WorkerBrainsShareOnePopulationAndTouchNoSharedStream) {
    MemoryResources none;
    Statistics::Init(none);
    PopulationNN pop(4, OpponentBrain::NUM_INPUTS, 6, 2);
    CryptoUtil weights;
    weights.setSeed(3);
    for (NN& nn : pop.members) {
        for (double& w : nn.weightsIH) w = weights.random0() - 0.5;
        for (double& w : nn.weightsHO) w = weights.random0() - 0.5;
        nn.timesReproduced = 1;
    }
    // Each thread plays the same spot with its own table, generator and odds. A table's deck
    // shuffles from the shared stream when it is made, and a new generator asks the shared
    // seed source, so both are made here.
    struct Seat {
        // The game refers to its view, so a seat must not move once built; holding seats by
        // unique_ptr keeps their addresses while the vector grows.
        HeadlessView view;
        Game game{view};
        CryptoUtil rng;
        std::vector<OpponentBrain::Signals> signals;
    };
    std::vector<std::unique_ptr<Seat>> seats;
    for (int t = 0; t < 5; ++t) seats.push_back(std::make_unique<Seat>());
    // The snapshots are taken after the seats exist, because making them uses the shared streams.
    const int64_t shared = CryptoUtil::singleton().nextRandom;
    const int64_t table = Game::random().nextRandom;

    // Everything that changes belongs to the seat, and the population is the only thing the runs
    // share. The same seed in each generator makes the signals comparable between threads.
    auto run = [&](Seat& seat) {
        Game& g = seat.game;
        g.holeCards[2] = {card("9s"), card("9h")};
        g.publicCards = {card("7c"), card("8c"), card("Qs"), card("2d"), 0};
        g.determineActionsStage = Game::TURN;
        g.currentPot = 120;
        seat.rng.setSeed(21);
        OddsCalculator odds(seat.rng);
        OpponentBrain brain(pop, odds, seat.rng);
        brain.setLogging(false);
        for (int i = 0; i < 50; ++i) {
            // The call level runs from 0 to 490, so the network sees changing inputs and not one
            // repeated answer.
            g.callLevel = 10 * i;
            seat.signals.push_back(brain.signalsFor(g, 2));
        }
    };
    // The first seat runs alone before any thread starts, which gives a single-threaded result to
    // compare with.
    run(*seats[0]);
    const std::vector<OpponentBrain::Signals>& reference = seats[0]->signals;
    std::vector<std::thread> threads;
    // std::thread copies its arguments, so std::ref is needed to let each thread fill its own seat
    // in place.
    for (int t = 1; t < 5; ++t) threads.emplace_back(run, std::ref(*seats[static_cast<size_t>(t)]));
    // All threads are joined before their signals are read; reading earlier would race with the
    // writes.
    for (std::thread& t : threads) t.join();
    for (int t = 1; t < 5; ++t) EXPECT_EQ(seats[static_cast<size_t>(t)]->signals, reference);
    EXPECT_EQ(CryptoUtil::singleton().nextRandom, shared);
    EXPECT_EQ(Game::random().nextRandom, table);
}

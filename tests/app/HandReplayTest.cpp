// A kept hand turned back into the steps a player saw: the side-pot hand step by step against
// the stacks, bets, pot and board it had, the naming of pots, and records that do not add up
// replayed without harm.
#include "app/HandReplay.h"

#include "HistoryFixtures.h"
#include "engine/HandRunner.h"
#include "history/HandRecorder.h"
#include "platform/core/Statics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace marrowby {
namespace {

using fixtures::SidePotHand;

using fixtures::SIDE_POT_SEATS;

TEST(HandReplay, TheSidePotHandShowsAtEachStepTheChipsAndCardsItHad) {
    const std::vector<fixtures::SidePotStep> expected = fixtures::SidePotSteps();
    const HandReplay replay(SidePotHand());
    ASSERT_EQ(replay.size(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        const ReplayStep& s = replay.step(static_cast<int>(i));
        const fixtures::SidePotStep& e = expected[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + e.caption);
        EXPECT_EQ(s.caption, e.caption);
        for (size_t k = 0; k < SIDE_POT_SEATS.size(); ++k) {
            EXPECT_EQ(s.stacks[SIDE_POT_SEATS[k]], e.stacks[k]) << "seat " << SIDE_POT_SEATS[k];
            EXPECT_EQ(s.bets[SIDE_POT_SEATS[k]], e.bets[k]) << "seat " << SIDE_POT_SEATS[k];
        }
        EXPECT_EQ(s.pot, e.pot);
        EXPECT_EQ(s.boardCards, e.board);
        EXPECT_EQ(s.present, (std::array<bool, 6>{true, false, true, false, true, false}));
        // Only the hero's cards are face up until the hands are shown.
        EXPECT_EQ(s.faceUp[2], i >= 9);
        EXPECT_TRUE(s.faceUp[0]);
    }
    EXPECT_EQ(replay.step(10).won[0], 300);
    EXPECT_EQ(replay.step(11).won[2], 400);
    EXPECT_EQ(replay.step(11).won[0], 0) << "a win shows on the step that pays it only";
    EXPECT_EQ(replay.step(-3).caption, expected.front().caption) << "held to the first step";
    EXPECT_EQ(replay.step(99).caption, expected.back().caption) << "held to the last step";
}

TEST(HandReplay, AHandWonWithoutAShowdownGathersTheBetsAndPaysThem) {
    HandRecord h = SidePotHand();
    h.actions.resize(3); // blinds, then the hero's all-in, and both fold
    h.actions.push_back(fixtures::act(Game::PRE_FLOP, 2, HandActionKind::Fold, 0, 5));
    h.actions.push_back(fixtures::act(Game::PRE_FLOP, 4, HandActionKind::Fold, 0, 10));
    h.board.clear();
    h.showdown = false;
    // The 90 nobody called comes back before the 25 the blinds and the call made.
    h.pots = {HandPot{90, {0}, {90}, true, ""}, HandPot{25, {0}, {25}, false, ""}};
    const HandReplay replay(h);
    const std::vector<ReplayStep>& steps = replay.steps();
    ASSERT_EQ(steps.size(), 8u);
    EXPECT_EQ(steps[4].caption, "Anna folds");
    EXPECT_TRUE(steps[4].folded[2]);
    EXPECT_FALSE(steps[4].folded[4]);
    EXPECT_EQ(steps[6].caption, "90 returned to You");
    EXPECT_EQ(steps[6].pot, 25);
    EXPECT_EQ(steps[7].caption, "You win the pot of 25");
    EXPECT_EQ(steps[7].stacks[0], 115);
    EXPECT_EQ(steps[7].pot, 0);
    for (const ReplayStep& s : steps) EXPECT_EQ(s.boardCards, 0);
}

TEST(HandReplay, PotsAreNamedAsThePlayerCountsThem) {
    auto pots = [](std::vector<bool> returned) {
        HandRecord h;
        for (bool r : returned) h.pots.push_back(HandPot{10, {1}, {10}, r, ""});
        return h;
    };
    const struct {
        std::vector<bool> returned;
        std::vector<std::string> names;
    } cases[] = {
        {{false}, {"the pot"}},
        {{false, false}, {"the main pot", "the side pot"}},
        {{false, false, false}, {"the main pot", "side pot 1", "side pot 2"}},
        {{true, false}, {"", "the pot"}},
        {{false, false, true}, {"the main pot", "the side pot", ""}},
    };
    for (const auto& c : cases) {
        const HandRecord h = pots(c.returned);
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(HandReplay::PotName(h, i), c.names[i]) << "pot " << i;
    }
}

TEST(HandReplay, SplitPotsNameEveryWinner) {
    HandRecord h = SidePotHand();
    h.pots = {HandPot{300, {2, 0}, {150, 150}, false, "Straight, Five high"},
              HandPot{400, {2, 4}, {200, 200}, false, "Straight, Five high"}};
    const HandReplay replay(h);
    const ReplayStep& main = replay.step(replay.size() - 2);
    const ReplayStep& side = replay.step(replay.size() - 1);
    EXPECT_EQ(main.caption, "Anna and you split the main pot of 300 with Straight, Five high");
    EXPECT_EQ(side.caption, "Anna and Bob split the side pot of 400 with Straight, Five high");
    EXPECT_EQ(side.stacks[0], 150);
    EXPECT_EQ(side.stacks[2], 350);
    EXPECT_EQ(side.stacks[4], 400);
}

// A record that does not add up (from a damaged store or an older game) still replays: seats
// and winners out of range are left out, missing shares pay nothing, the pot never goes below 0.
TEST(HandReplay, ARecordThatDoesNotAddUpReplaysWithoutHarm) {
    HandRecord h = SidePotHand();
    h.seats.push_back(HandSeat{9, "Ghost", 100, 0, {}, true, "x"});
    h.actions.push_back(fixtures::act(Game::RIVER + 4, -1, HandActionKind::Bet, 50, 50));
    h.actions.push_back(fixtures::act(Game::RIVER + 4, 4, HandActionKind::Bet, 50, 50));
    h.pots = {HandPot{5000, {0, 7}, {}, false, ""}, HandPot{10, {-2}, {10}, false, ""}};
    h.board.resize(2);
    const HandReplay replay(h);
    ASSERT_GT(replay.size(), 0);
    const ReplayStep& last = replay.step(replay.size() - 1);
    EXPECT_EQ(last.pot, 0);
    EXPECT_EQ(last.stacks[0], 0) << "no share, no chips";
    for (const ReplayStep& s : replay.steps()) EXPECT_LE(s.boardCards, 2);
}

// Hands the rules played and recorded, on short uneven stacks so that all-ins and side pots
// come often: every step keeps every chip on the table, and the last leaves each seat with the
// stack the rules left it, the pot empty and the whole board dealt.
TEST(HandReplay, HandsTheRulesPlayedEndWithTheStacksTheyLeft) {
    Statics::resetAll();
    std::vector<HandRecord> records;
    HandRecorder recorder([&](HandRecord&& h) { records.push_back(std::move(h)); },
                          [] { return int64_t{0}; });
    RandomTable players(20);
    HandRunnerConfig config;
    config.seed = 20;
    config.minStackUnits = 8;
    config.maxStackUnits = 120;
    config.recordMessages = false;
    config.observer = &recorder;
    HandRunner runner(config, players.seats());
    for (int i = 0; i < 300; ++i) runner.playHand();
    ASSERT_GT(records.size(), 250u);

    int sidePots = 0;
    for (const HandRecord& h : records) {
        SCOPED_TRACE("hand at " + std::to_string(&h - records.data()));
        const HandReplay replay(h);
        int chips = 0;
        for (const HandSeat& s : h.seats) chips += s.stack;
        for (const ReplayStep& step : replay.steps()) {
            int onTable = step.pot;
            for (size_t i = 0; i < 6; ++i) onTable += step.stacks[i] + step.bets[i];
            ASSERT_EQ(onTable, chips) << step.caption;
        }
        const ReplayStep& last = replay.step(replay.size() - 1);
        EXPECT_EQ(last.pot, 0);
        EXPECT_EQ(last.boardCards, static_cast<int>(h.board.size()));
        for (const HandSeat& s : h.seats)
            EXPECT_EQ(last.stacks[static_cast<size_t>(s.seat)], s.finalStack) << s.seat;
        int contested = 0;
        for (size_t p = 0; p < h.pots.size(); ++p) contested += h.pots[p].returned ? 0 : 1;
        if (contested > 1) ++sidePots;
    }
    EXPECT_GT(sidePots, 10) << "the run should have covered side pots";
}

} // namespace
} // namespace marrowby

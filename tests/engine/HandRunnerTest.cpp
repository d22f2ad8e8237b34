// The headless runner: repeatable from its seed, a fresh table when a visit ends, the printer,
// and seat views that agree with the rules after every hand.
#include "GameTestSupport.h"

#include <gtest/gtest.h>

using namespace marrowby;

namespace {

std::vector<std::array<int, 6>> play(int64_t seed, int hands) {
    RandomTable table(seed);
    HandRunnerConfig config;
    config.seed = seed;
    HandRunner runner(config, table.seats());
    std::vector<std::array<int, 6>> stacks;
    for (int h = 0; h < hands; ++h) stacks.push_back(runner.playHand().stacksAfter);
    return stacks;
}

} // namespace

TEST(HandRunner, SameSeedPlaysTheSameHands) {
    EXPECT_EQ(play(7, 200), play(7, 200));
    EXPECT_NE(play(7, 200), play(8, 200));
}

TEST(HandRunner, SeatsAFreshTableWhenTheVisitEnds) {
    RandomTable table(3);
    HandRunnerConfig config;
    config.stacks = {200, 100, 100, 100, 100, 100};
    HandRunner runner(config, table.seats());
    int visitsEnded = 0;
    bool nextIsFresh = false;
    for (int h = 0; h < 500; ++h) {
        const HandResult& r = runner.playHand();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.freshTable, nextIsFresh || h == 0) << "hand " << r.hand;
        if (r.freshTable) {
            EXPECT_EQ(r.stacksBefore, config.stacks);
        }
        nextIsFresh = r.visitOver;
        if (!r.visitOver) continue;
        ++visitsEnded;
        // A visit ends when the hero is out of chips or nobody is left to play against.
        int opponentsLeft = 0;
        for (int s = 1; s < 6; ++s) opponentsLeft += r.stacksAfter[s] >= Game::bigBlind0;
        EXPECT_TRUE(r.stacksAfter[0] < Game::bigBlind0 || opponentsLeft == 0);
    }
    EXPECT_GT(visitsEnded, 5);
    EXPECT_EQ(runner.tablesSeated(), visitsEnded + (nextIsFresh ? 0 : 1));
}

TEST(HandRunner, SeatViewsAgreeWithTheRulesAfterEveryHand) {
    RandomTable table(11);
    HandRunnerConfig config;
    config.seed = 11;
    config.minStackUnits = 2;
    config.maxStackUnits = 80;
    HandRunner runner(config, table.seats());
    for (int h = 0; h < 300; ++h) {
        const HandResult& r = runner.playHand();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(runner.game().stacks, r.stacksAfter) << "hand " << r.hand;
        EXPECT_TRUE(runner.view().queueEmpty()) << "nothing is left over from a finished hand";
    }
}

TEST(HandRunner, PrinterShowsTheHandAsItGoes) {
    CallingStation station;
    std::vector<std::string> lines;
    HandRunnerConfig config;
    config.seed = 2;
    HandRunner runner(config, {&station, &station, &station, &station, &station, &station});
    runner.setPrinter([&](std::string_view line) { lines.emplace_back(line); });
    const HandResult& r = runner.playHand();
    ASSERT_TRUE(r.finished);
    auto count = [&](std::string_view part) {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        });
    };
    EXPECT_EQ(lines.front(), "=== Hand 1 (table 1, blinds 10/20) ===");
    EXPECT_EQ(count(": POST 10"), 1);
    EXPECT_EQ(count(": POST 20"), 1);
    EXPECT_EQ(count(" dealt "), 6);
    EXPECT_EQ(count("Flop: "), 1);
    EXPECT_EQ(count("River: "), 1);
    EXPECT_EQ(count(" shows "), 5) << "every opponent in hand turns its cards up";
    ASSERT_FALSE(r.messages.empty());
    EXPECT_EQ(count(r.messages.back()), 1) << "the result message is printed";
}

TEST(HandRunner, HeroRaiseGoesThroughTheHerosControls) {
    ScriptedPlayer hero({BotAction::raiseBy(60)});
    CallingStation others;
    HandRunnerConfig config;
    config.stacks = {1000, 1000, 0, 0, 0, 0}; // heads-up against seat 1
    HandRunner runner(config, {&hero, &others, nullptr, nullptr, nullptr, nullptr});
    const HandResult& r = runner.playHand();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(hero.played(), 1u);
    EXPECT_EQ(runner.game().amountRaised[0], 60);
    // Pre-flop: the call of the blind plus 60, called; afterwards both check down.
    EXPECT_EQ(r.pot, 2 * 80);
}

TEST(HandRunner, AnOpponentsChoiceReachesTheRulesAsChosen) {
    // The signals an opponent's bot is turned into must come back out of the rules as the same
    // action: a raise of whole chips as that many chips, at any pot.
    struct Case {
        BotAction first;
        int raised; // seat 1's raise in the rules afterwards
    };
    for (const Case c : {Case{BotAction::raiseBy(60), 60}, Case{BotAction::raiseBy(20), 20},
                         Case{BotAction::raiseBy(340), 340}, Case{BotAction::checkCall(), 0}}) {
        ScriptedPlayer opponent({c.first});
        CallingStation hero;
        HandRunnerConfig config;
        config.stacks = {1000, 1000, 0, 0, 0, 0};
        HandRunner runner(config, {&hero, &opponent, nullptr, nullptr, nullptr, nullptr});
        const HandResult& r = runner.playHand();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(opponent.played(), 1u);
        EXPECT_EQ(runner.game().amountRaised[1], c.raised) << describe(c.first);
        EXPECT_FALSE(runner.game().folded[1]) << describe(c.first);
    }
    // First to act pre-flop, or facing the hero's raise, the opponent owes chips: it folds.
    ScriptedPlayer folder({BotAction::fold()});
    ScriptedPlayer raiser({BotAction::raiseBy(40)});
    HandRunnerConfig config;
    config.stacks = {1000, 1000, 0, 0, 0, 0};
    HandRunner runner(config, {&raiser, &folder, nullptr, nullptr, nullptr, nullptr});
    ASSERT_TRUE(runner.playHand().finished);
    EXPECT_EQ(folder.played(), 1u);
    EXPECT_TRUE(runner.game().folded[1]);
}

// Thousands of random hands: random legal actions, random stacks in whole chip units, blinds
// that rise, seats that bust and leave, tables that are seated afresh. After every hand no chip
// has appeared or vanished, no stack is negative and the pot has been paid in full.
#include "GameTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace marrowby;

TEST(ChipConservation, RandomHandsNeverCreateOrLoseChips) {
    constexpr int kHandsPerSeed = 2500;
    for (int64_t seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::array<std::unique_ptr<RandomPlayer>, 6> bots;
        std::array<BotPlayer*, 6> players{};
        for (int s = 0; s < 6; ++s) {
            // Different temperaments, so hands end every way: folds, all-ins, showdowns.
            bots[s] =
                std::make_unique<RandomPlayer>(seed * 100 + s, 0.05 + 0.07 * s, 0.1 + 0.08 * s);
            players[s] = bots[s].get();
        }
        HandRunnerConfig config;
        config.seed = seed;
        config.minStackUnits = 1; // below the big blind: seated, then gone at the first deal
        config.maxStackUnits = 150;
        config.recordMessages = false;
        HandRunner runner(config, players);

        int showdowns = 0, sidePots = 0, freshTables = 0, busted = 0;
        std::array<bool, 6> wasGone{};
        for (int h = 0; h < kHandsPerSeed; ++h) {
            // Now and then the blinds double, as a blind increase would; a fresh table resets them.
            if (h % 40 == 39 && Game::bigBlind < 8 * Game::bigBlind0) {
                Game::smallBlind *= 2;
                Game::bigBlind *= 2;
            }
            const HandResult& r = runner.playHand();
            ASSERT_TRUE(r.finished) << "hand " << r.hand;
            ASSERT_EQ(r.chipsAfter(), r.chipsBefore()) << "hand " << r.hand;
            ASSERT_EQ(r.paid, r.pot) << "hand " << r.hand;
            for (int s = 0; s < 6; ++s) {
                ASSERT_GE(r.stacksAfter[s], 0) << "hand " << r.hand << " seat " << s;
                ASSERT_EQ(r.stacksAfter[s] % Game::smallBlind0, 0) << "stacks stay in chip units";
            }
            const Game& g = runner.game();
            if (r.showdown) {
                ++showdowns;
                for (int inv : g.investmentInHand) ASSERT_EQ(inv, 0) << "every layer was paid";
                if (g.isSubpot) ++sidePots;
            }
            freshTables += r.freshTable;
            if (r.freshTable) wasGone = {};
            for (int s = 1; s < 6; ++s) busted += g.playerGone[s] && !wasGone[s];
            wasGone = g.playerGone;
        }
        // The random play really went everywhere the property is about.
        EXPECT_GT(showdowns, kHandsPerSeed / 10);
        EXPECT_GT(sidePots, 20);
        EXPECT_GT(freshTables, 10);
        EXPECT_GT(busted, 50);
    }
}

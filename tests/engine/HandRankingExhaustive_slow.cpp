// Every five- and seven-card hand, counted by category, and a large random sample of seven-card
// hands checked against the reference. Split over threads by the first card.
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/HandRankingReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

using namespace marrowby;

namespace {

using Counts = std::array<int64_t, 10>;

unsigned threadCount() {
    // hardware_concurrency may return 0 when the number is unknown; the bounds then give 2
    // threads, and 8 at most on a large machine.
    return std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
}

// Runs work(first, counts) for every first-card index on a pool of threads and adds up the
// per-thread counts.
template <typename Work> Counts forEachFirstCard(int cards, Work work) {
    // Threads draw the next index when they are free, since the work is uneven: first card 0
    // starts 18,009,460 seven-card hands, card 46 just one and the later ones none.
    std::atomic<int> next{0};
    // Each thread counts in its own slot, so the counts need no lock. The vector has its full size
    // before a thread starts and is read only after the joins.
    std::vector<Counts> partial(threadCount(), Counts{});
    std::vector<std::thread> threads;
    for (size_t t = 0; t < partial.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int first = next++; first < cards; first = next++) work(first, partial[t]);
        });
    }
    for (auto& thread : threads) thread.join();
    Counts total{};
    for (const auto& counts : partial)
        for (size_t c = 0; c < total.size(); ++c) total[c] += counts[c];
    return total;
}

} // namespace

TEST(HandRankingExhaustive, SevenCardCategoryCounts) {
    const auto& deck = Deck::deck0();
    // Indices strictly rise from a to g, so each set of seven cards comes up once, C(52,7) =
    // 133,784,560 in total.
    const Counts counts = forEachFirstCard(52, [&deck](int a, Counts& out) {
        int hand[7];
        hand[0] = deck[a];
        for (int b = a + 1; b < 52; ++b) {
            hand[1] = deck[b];
            for (int c = b + 1; c < 52; ++c) {
                hand[2] = deck[c];
                for (int d = c + 1; d < 52; ++d) {
                    hand[3] = deck[d];
                    for (int e = d + 1; e < 52; ++e) {
                        hand[4] = deck[e];
                        for (int f = e + 1; f < 52; ++f) {
                            hand[5] = deck[f];
                            for (int g = f + 1; g < 52; ++g) {
                                hand[6] = deck[g];
                                ++out[HandRanking::getRankValue(HandRanking::evaluate7(hand))];
                            }
                        }
                    }
                }
            }
        }
    });
    // Slot 0 stays empty because categories start at 1 for high card and end at 9 for straight
    // flush, royal flushes included.
    const Counts expected = {0,       23294460, 58627800, 31433400, 6461620,
                             6180020, 4047644,  3473184,  224848,   41584};
    EXPECT_EQ(counts, expected);
}

TEST(HandRankingExhaustive, FiveCardCategoryCountsAgreeWithTheReference) {
    const auto& deck = Deck::deck0();
    std::atomic<int64_t> mismatches{0};
    const Counts counts = forEachFirstCard(52, [&](int a, Counts& out) {
        int hand[5];
        hand[0] = deck[a];
        for (int b = a + 1; b < 52; ++b) {
            hand[1] = deck[b];
            for (int c = b + 1; c < 52; ++c) {
                hand[2] = deck[c];
                for (int d = c + 1; d < 52; ++d) {
                    hand[3] = deck[d];
                    for (int e = d + 1; e < 52; ++e) {
                        hand[4] = deck[e];
                        const int value = HandRanking::determineHandRank(hand);
                        if (value != HandRankingReference::determineHandRank(hand)) ++mismatches;
                        ++out[HandRanking::getRankValue(value)];
                    }
                }
            }
        }
    });
    EXPECT_EQ(mismatches.load(), 0);
    // These add up to C(52,5) = 2,598,960. The last is ten top ranks times four suits.
    const Counts expected = {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
    EXPECT_EQ(counts, expected);
}

TEST(HandRankingExhaustive, TwoMillionRandomHandsMatchTheReference) {
    constexpr int kChunks = 64;
    constexpr int kHandsPerChunk = 2000000 / kChunks;
    std::atomic<int64_t> mismatches{0};
    // The pool is reused with 64 chunks of 31,250 hands in place of first cards; the counts go
    // unused.
    forEachFirstCard(kChunks, [&](int chunk, Counts&) {
        // The seed comes from the chunk, not the thread, so the same hands are drawn however many
        // threads run.
        std::mt19937_64 rng(7919u * static_cast<unsigned>(chunk) + 1);
        std::array<int, 52> deck = Deck::deck0();
        for (int h = 0; h < kHandsPerChunk; ++h) {
            // Seven steps of a shuffle, each swapping in a card from position i or later, so the
            // first seven are distinct. The deck stays a permutation and needs no reset between
            // hands.
            for (int i = 0; i < 7; ++i) {
                std::uniform_int_distribution<int> pick(i, 51);
                std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(pick(rng))]);
            }
            if (HandRanking::evaluate7(deck.data()) !=
                HandRankingReference::bestOfSeven(deck.data()))
                ++mismatches;
        }
    });
    EXPECT_EQ(mismatches.load(), 0);
}

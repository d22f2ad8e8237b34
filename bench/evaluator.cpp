// Speed of the hand evaluator: the table-driven seven-card evaluation, the memoised
// findBestHandRank on a hit and on a miss, a deck shuffle, and the reference's 21 subsets.
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/HandRankingReference.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <vector>

using namespace marrowby;

namespace {

// Random hands of seven distinct cards, laid out back to back.
std::vector<int> randomHands(size_t count, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::array<int, Deck::SIZE> deck = Deck::deck0();
    std::vector<int> hands;
    hands.reserve(count * 7);
    for (size_t h = 0; h < count; ++h) {
        // A partial Fisher-Yates: the first seven places are a uniform random hand.
        for (int i = 0; i < 7; ++i) {
            std::uniform_int_distribution<int> pick(i, Deck::SIZE - 1);
            std::swap(deck[static_cast<size_t>(i)], deck[static_cast<size_t>(pick(rng))]);
            hands.push_back(deck[static_cast<size_t>(i)]);
        }
    }
    return hands;
}

constexpr size_t kHands = size_t{1} << 20;

const std::vector<int>& sharedHands() {
    static const std::vector<int> hands = randomHands(kHands, 20240601);
    return hands;
}

// The argument is the number of distinct hands cycled through: 64 Ki hands (1.8 MB of card
// ints) stay in the last-level cache, 1 Mi hands (28 MB) stream from main memory.
void BM_Evaluate7Random(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const std::vector<int>& all = sharedHands();
    const std::vector<int> hands(all.begin(), all.begin() + static_cast<ptrdiff_t>(count * 7));
    HandRanking::init();
    for (auto _ : state) {
        int sum = 0;
        const int* end = hands.data() + hands.size();
        for (const int* hand = hands.data(); hand != end; hand += 7)
            sum += HandRanking::evaluate7(hand);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
}
BENCHMARK(BM_Evaluate7Random)->Arg(1 << 16)->Arg(1 << 20);

void BM_FindBestHandRankHit(benchmark::State& state) {
    HandRanking::init();
    const int hole[2] = {243, 227};
    const int board[5] = {48, 96, 161, 224, 99};
    HandRanking::findBestHandRank(hole, board);
    for (auto _ : state) benchmark::DoNotOptimize(HandRanking::findBestHandRank(hole, board));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FindBestHandRankHit);

// Cycling through ten times as many hands as the cache holds makes every call a miss that
// evicts the oldest entry.
void BM_FindBestHandRankMiss(benchmark::State& state) {
    const std::vector<int>& hands = sharedHands();
    HandRanking::init();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandRanking::findBestHandRank(&hands[i], &hands[i + 2]));
        i += 7;
        if (i == hands.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_FindBestHandRankMiss);

void BM_DeckReset(benchmark::State& state) {
    Deck deck;
    for (auto _ : state) {
        deck.reset();
        benchmark::DoNotOptimize(deck.possibleCards().data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DeckReset);

void BM_ReferenceBestOfSeven(benchmark::State& state) {
    const std::vector<int>& hands = sharedHands();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandRankingReference::bestOfSeven(&hands[i]));
        i += 7;
        if (i == hands.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReferenceBestOfSeven);

} // namespace

BENCHMARK_MAIN();

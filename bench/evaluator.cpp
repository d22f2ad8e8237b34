// Speed of the hand evaluator: the table-driven seven-card evaluation, the memoised
// findBestHandRank on a hit and on a miss, a deck shuffle, and the reference's 21 subsets.
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/HandRankingReference.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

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

// Bytes of the largest cache this CPU's first core reads through, from Linux's description of
// its caches; sysconf's answer comes second, as on some virtual machines it adds up the
// caches of other cores' clusters, which no single core can use. 0 when neither knows.
size_t lastLevelCacheBytes() {
    size_t largest = 0;
    for (int index = 0; index < 8; ++index) {
        std::ifstream in("/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) +
                         "/size");
        std::string text;
        if (!(in >> text)) break;
        size_t bytes = std::strtoull(text.c_str(), nullptr, 10);
        if (text.back() == 'K') bytes <<= 10;
        if (text.back() == 'M') bytes <<= 20;
        largest = std::max(largest, bytes);
    }
#ifdef _SC_LEVEL3_CACHE_SIZE
    if (largest == 0) largest = static_cast<size_t>(std::max(0L, sysconf(_SC_LEVEL3_CACHE_SIZE)));
#endif
    return largest;
}

// Enough hands (a power of two) that their card ints fill four times the last-level cache, so
// nearly every hand is read from main memory; 64 MB of cache is assumed where none is known.
int64_t streamedHands() {
    size_t cache = lastLevelCacheBytes();
    if (cache == 0) cache = size_t{64} << 20;
    const size_t handBytes = 7 * sizeof(int);
    return static_cast<int64_t>(std::bit_ceil(4 * cache / handBytes));
}

// The argument is the number of distinct hands cycled through: 64 Ki hands (1.8 MB of card
// ints) stay in the last-level cache; the other size is four times that cache or more (see
// streamedHands), so the hands stream from main memory and the tables compete with them for
// the cache. Every hand is read once per pass, so the prefetcher sees one forward stream.
void BM_Evaluate7Random(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    const std::vector<int>& all = sharedHands();
    // The shared hands repeat as often as needed: a hand's value does not depend on where it is.
    std::vector<int> hands(count * 7);
    for (size_t i = 0; i < hands.size(); i += all.size())
        std::copy_n(all.begin(), std::min(all.size(), hands.size() - i),
                    hands.begin() + static_cast<ptrdiff_t>(i));
    HandRanking::init();
    for (auto _ : state) {
        int sum = 0;
        const int* end = hands.data() + hands.size();
        for (const int* hand = hands.data(); hand != end; hand += 7)
            sum += HandRanking::evaluate7(hand);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count));
    char label[96];
    std::snprintf(label, sizeof label, "%.1f MB of hands, %.1f MB last-level cache",
                  static_cast<double>(hands.size() * sizeof(int)) / (1 << 20),
                  static_cast<double>(lastLevelCacheBytes()) / (1 << 20));
    state.SetLabel(label);
}
BENCHMARK(BM_Evaluate7Random)->Arg(1 << 16)->Arg(streamedHands());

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

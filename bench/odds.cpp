// The odds simulation against its floor. Every trial must make the deck's full 52-draw shuffle,
// so "BareShuffles" (1,000 Deck::reset calls on the same generator) is the cost the whole
// simulation is measured against; run them in the same invocation and compare the times.
//
//   bench_odds --benchmark_filter='BareShuffles|DetermineOdds0/'
#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/Statistics.h"

#include <benchmark/benchmark.h>

using namespace marrowby;

namespace {
int card(const char* name) {
    return Deck::encodeCard(name);
}

struct Spot {
    int hole[2];
    int board[5];
};

// Flop, turn and river spots of one hand; the argument picks one.
Spot spot(int64_t which) {
    Spot s{{card("Ah"), card("Kd")}, {card("7c"), card("8c"), card("Qs"), 0, 0}};
    if (which >= 1) s.board[3] = card("2h");
    if (which >= 2) s.board[4] = card("Kc");
    return s;
}

void BareShuffles(benchmark::State& state) {
    CryptoUtil rng;
    rng.setSeed(1);
    Deck deck;
    for (auto _ : state) {
        for (int t = 0; t < Statistics::TRIALS; ++t) deck.reset(rng);
        benchmark::DoNotOptimize(deck);
    }
}
BENCHMARK(BareShuffles)->Unit(benchmark::kMicrosecond);

// The simulation as worker threads call it (generator and deck of their own).
void DetermineOdds0(benchmark::State& state) {
    HandRanking::init();
    const Spot s = spot(state.range(0));
    CryptoUtil rng;
    rng.setSeed(1);
    Deck deck;
    for (auto _ : state) {
        auto odds = Statistics::determineOdds0(s.hole, s.board, 1, rng, deck);
        benchmark::DoNotOptimize(odds);
    }
}
BENCHMARK(DetermineOdds0)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The obvious version, for comparison (through findBestHandRank and its cache).
void DetermineOdds0Plain(benchmark::State& state) {
    HandRanking::init();
    const Spot s = spot(state.range(0));
    CryptoUtil rng;
    rng.setSeed(1);
    Deck deck;
    for (auto _ : state) {
        auto odds = Statistics::determineOdds0Plain(s.hole, s.board, 1, rng, deck);
        benchmark::DoNotOptimize(odds);
    }
}
BENCHMARK(DetermineOdds0Plain)->Arg(0)->Unit(benchmark::kMicrosecond);

// More opponents (the table generator's questions are pre-flop with up to five).
void DetermineOdds0Opponents(benchmark::State& state) {
    HandRanking::init();
    const int hole[2] = {card("Ah"), card("Ad")};
    const int board[5] = {0, 0, 0, 0, 0};
    CryptoUtil rng;
    rng.setSeed(1);
    for (auto _ : state) {
        auto odds = Statistics::determineOdds0(hole, board, static_cast<int>(state.range(0)), rng);
        benchmark::DoNotOptimize(odds);
    }
}
BENCHMARK(DetermineOdds0Opponents)->DenseRange(1, 5)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();

// One duplicate deal set (5 rotations x 20 hands) at a six-seat table: three seats of a
// ten-member committee through the opponents' decision path, the rest equity bots or calling
// stations. Reports table hands per second on one thread; the trainer runs one such set per
// core.
//
//   bench_selfplay
#include "train/SelfPlay.h"
#include "engine/HandRanking.h"
#include "engine/Statistics.h"
#include "platform/core/Resources.h"
#include "train/Baselines.h"
#include "train/Evolution.h"

#include <benchmark/benchmark.h>

using namespace marrowby;

namespace {

PopulationNN committee() {
    CryptoUtil rng;
    rng.setSeed(4);
    PopulationNN pop(0, Evolution::NUM_INPUTS, 12, Evolution::NUM_OUTPUTS, rng);
    for (int i = 0; i < 10; ++i) {
        pop.members.push_back(Evolution::randomMember(12, rng));
        pop.members.back().timesReproduced = 1;
    }
    return pop;
}

void dealSet(benchmark::State& state, Baseline against) {
    Statistics::Init(FolderResources(MARROWBY_ASSETS_DIR));
    HandRanking::init();
    const PopulationNN pop = committee();
    DealSetConfig config;
    int64_t hands = 0;
    int64_t seed = 1;
    for (auto _ : state) {
        auto hero = makeBaseline(against, seed);
        auto a = makeBaseline(against, seed + 1);
        auto b = makeBaseline(against, seed + 2);
        std::array<TablePlayer, Game::MAX_PLAYERS> players{};
        players[0] = {hero.get(), nullptr, 1};
        players[1] = players[3] = players[5] = {nullptr, &pop, 0};
        players[2] = {a.get(), nullptr, 1};
        players[4] = {b.get(), nullptr, 1};
        DuplicateTable table(config);
        benchmark::DoNotOptimize(table.play(seed++, players));
        hands += table.handsPlayed();
    }
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}

void DealSetVsEquity(benchmark::State& state) {
    dealSet(state, Baseline::Equity);
}
BENCHMARK(DealSetVsEquity)->Unit(benchmark::kMillisecond);

void DealSetVsCallingStation(benchmark::State& state) {
    dealSet(state, Baseline::CallingStation);
}
BENCHMARK(DealSetVsCallingStation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

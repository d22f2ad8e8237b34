// One headless hand at a six-seat table with random players: the unit of work of the simulator
// the opponents' training builds on. Reports hands per second, and heap allocations per hand
// once the runner's buffers are warm (the rule and flow code should need none).
#include "engine/BotPlayers.h"
#include "engine/HandRunner.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

namespace {
std::atomic<long long> gAllocations{0};
} // namespace

// Counting every allocation of the process: the replacements pair malloc with free, which the
// compiler cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using namespace marrowby;

void BM_HeadlessHand(benchmark::State& state) {
    std::array<std::unique_ptr<RandomPlayer>, Game::MAX_PLAYERS> bots;
    std::array<BotPlayer*, Game::MAX_PLAYERS> players{};
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        bots[s] = std::make_unique<RandomPlayer>(s + 1);
        players[s] = bots[s].get();
    }
    HandRunnerConfig config;
    config.recordMessages = state.range(0) != 0;
    HandRunner runner(config, players);
    for (int h = 0; h < 200; ++h) runner.playHand(); // warm the tables and buffers

    const long long before = gAllocations.load();
    long long hands = 0;
    for (auto _ : state) {
        const HandResult& r = runner.playHand();
        benchmark::DoNotOptimize(r.pot);
        ++hands;
    }
    state.SetItemsProcessed(hands);
    state.counters["allocs_per_hand"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(hands);
}
BENCHMARK(BM_HeadlessHand)->Arg(0)->Arg(1)->ArgName("messages");

} // namespace

BENCHMARK_MAIN();

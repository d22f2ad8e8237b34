// What keeping the hand history costs. On the table's thread: a headless hand played with and
// without the recorder hearing it and handing the record to the writer (the difference is the
// history's cost per hand on the frame). On the writer's thread: one hand added to the SQLite
// store in its own transaction, in WAL mode, with the bound trimmed.
#include "engine/HandRunner.h"
#include "history/HandHistoryStore.h"
#include "history/HandHistoryWriter.h"
#include "history/HandRecorder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using namespace marrowby;

// A scratch folder for the store, removed afterwards.
struct Scratch {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("marrowby-bench-history-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    Scratch() { std::filesystem::create_directories(path); }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// range(0): 0 plays without a history, 1 records each hand and hands it to the writer.
void BM_HandOnTheTableThread(benchmark::State& state) {
    Scratch scratch;
    HandHistoryWriter writer(HandHistoryStore::Open(scratch.path / HandHistoryStore::FILE_NAME));
    HandRecorder recorder([&](HandRecord&& h) { writer.submit(std::move(h)); },
                          [] { return int64_t{0}; });
    RandomTable players(5);
    HandRunnerConfig config;
    config.recordMessages = false;
    config.observer = state.range(0) != 0 ? &recorder : nullptr;
    HandRunner runner(config, players.seats());
    for (int h = 0; h < 50; ++h) runner.playHand();
    writer.flush();
    long long hands = 0;
    for (auto _ : state) {
        const HandResult& r = runner.playHand();
        benchmark::DoNotOptimize(r.pot);
        ++hands;
        // The writer keeps up between hands at the table; here it is given the time it needs
        // outside the measurement, so its thread does not share the table's core.
        state.PauseTiming();
        writer.flush();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_HandOnTheTableThread)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One hand kept by the store: what the writer's thread spends per hand.
void BM_StoreAddOnTheWriterThread(benchmark::State& state) {
    Scratch scratch;
    auto store = HandHistoryStore::Open(scratch.path / HandHistoryStore::FILE_NAME);
    std::vector<HandRecord> hands;
    HandRecorder recorder([&](HandRecord&& h) { hands.push_back(std::move(h)); },
                          [] { return int64_t{0}; });
    RandomTable players(9);
    HandRunnerConfig config;
    config.recordMessages = false;
    config.observer = &recorder;
    HandRunner runner(config, players.seats());
    for (int h = 0; h < 200; ++h) runner.playHand();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->add(hands[next]));
        next = (next + 1) % hands.size();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hands_kept"] = store->count();
}
BENCHMARK(BM_StoreAddOnTheWriterThread)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

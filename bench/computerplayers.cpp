// The server's cost of keeping its computer members playing: one tick (a second of its clock)
// with N members in running leagues, each playing a hand every 40 seconds on average, their
// points stored in the tick's one transaction. The leagues are made as people would make them
// (the argument is the number of people: the first of each league brings 23 members, the
// second fills its last place), on SQLite in a temporary folder. Reports the time per tick,
// the members and the hands each tick played (at most 16: past 640 members they fall behind).
#include "server/ComputerPlayers.h"
#include "foundation/Message.h"
#include "foundation/ServiceProtocol.h"
#include "server/Database.h"
#include "server/RateLimiter.h"
#include "server/Schema.h"
#include "server/Services.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace marrowby;
namespace fs = std::filesystem;

void BM_ComputerPlayersTick(benchmark::State& state) {
    const int people = static_cast<int>(state.range(0));
    const fs::path dir =
        fs::temp_directory_path() /
        ("marrowby-bench-computers-" + std::to_string(::getpid()) + "-" + std::to_string(people));
    fs::create_directories(dir);
    const std::string url = "sqlite:" + (dir / "server.sqlite").string();
    std::atomic<int64_t> now{1'800'000'000};
    {
        auto db = Database::open(url);
        Schema::migrate(*db);
        ComputerPlayers::Settings cs;
        cs.handSeconds = 40;
        cs.clock = [&] { return now.load(); };
        std::string error;
        auto computers =
            ComputerPlayers::create(MARROWBY_ASSETS_DIR, Database::open(url), cs, error);
        if (!computers) {
            state.SkipWithError(("no opponents' networks: " + error).c_str());
            return;
        }
        RateLimiter limiter(0);
        Services::Settings ss;
        ss.leagueSeconds = 7 * 24 * 3600;
        ss.clock = cs.clock;
        ss.computerPlayers = computers.get();
        Services services(std::move(db), ss, limiter);
        for (int i = 0; i < people; ++i) {
            const std::string name = "Person" + std::to_string(100 + i);
            Message create;
            create.write2Bytes(protocol::CREATE_USER);
            create.writeString("device-" + name);
            create.writeString(name);
            services.game(create.returnBytes(), "bench");
            Message stats;
            stats.write2Bytes(protocol::LEAGUE_STATS);
            stats.writeString(name);
            services.game(stats.returnBytes(), "bench");
        }
        // A minute of play first: every member has sat down and its first wait is behind it.
        for (int s = 0; s < 60; ++s) {
            ++now;
            computers->tick();
        }
        int64_t hands = 0, ticks = 0;
        for (auto _ : state) {
            ++now;
            hands += computers->tick();
            ++ticks;
        }
        state.counters["members"] = computers->members();
        state.counters["hands_per_tick"] =
            benchmark::Counter(static_cast<double>(hands) / static_cast<double>(ticks));
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_ComputerPlayersTick)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

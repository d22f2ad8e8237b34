// bench_server_load: many concurrent loopback clients against marrowby-server processes, a mix
// of standings requests and points reports, one request per connection as the game sends them.
// Prints requests per second, the latency percentiles and the errors. It starts the servers
// itself (beside it in the build folder, or --server PATH), on SQLite in a temporary folder by
// default, on a throwaway PostgreSQL cluster with --postgres, or on --db URL.
//
//   bench_server_load                                   # SQLite, one server
//   bench_server_load --postgres --servers 2            # PostgreSQL, two servers
#include "foundation/ArgParser.h"
#include "foundation/ServiceProtocol.h"
#include "support/PgCluster.h"
#include "support/Processes.h"
#include "support/TempDir.h"
#include "support/WireClient.h"

#include <csignal>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <thread>

using namespace marrowby;
using namespace marrowby::test;
using Clock = std::chrono::steady_clock;

namespace {

// The defaults quoted here repeat the initial values of the variables at the top of main, so a
// change to one has to be made in both places.
constexpr const char* USAGE = R"(usage: bench_server_load [options]

  --servers N       marrowby-server processes sharing the database (default 1; more than one
                    needs PostgreSQL)
  --postgres        run on a throwaway PostgreSQL cluster made for the run
  --db URL          run on this database instead (sqlite:PATH or postgresql://...)
  --clients N       concurrent clients (default 64)
  --seconds N       length of the measured run (default 5)
  --users N         league users the clients play as (default 500)
  --reports N       percent of the requests that are points reports (default 50)
  --workers N       each server's worker threads (default 4)
  --server PATH     the marrowby-server to run (default: the one beside this program)
)";

// Resolves the running program's own path through Linux's /proc, so the server is found whatever
// the current directory is.
std::string besideMe(const std::string& name) {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / name).string();
}

// The input must already be in ascending order. The index is p times the size, rounded down: with
// 10 samples, 0.50 reads index 5, the sixth smallest. The clamp keeps p = 1 on the last element,
// and no samples give 0.
double percentile(std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * double(sorted.size())));
    return sorted[at];
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int servers = 1, clients = 64, seconds = 5, users = 500, reports = 50, workers = 4;
    bool postgres = false;
    std::string db, serverExe = besideMe("marrowby-server");
    ArgParser parser("bench_server_load", USAGE);
    parser.number("--servers", servers, 1, 16)
        .flag("--postgres", postgres)
        .text("--db", db)
        .number("--clients", clients, 1, 4096)
        .number("--seconds", seconds, 1, 3600)
        .number("--users", users, 1, 1000000)
        .number("--reports", reports, 0, 100)
        .number("--workers", workers, 1, 256)
        .text("--server", serverExe);
    const auto out = [](std::string_view s) { std::cout << s; };
    const auto err = [](std::string_view s) { std::cerr << s; };
    // A value from the parser is the exit status to end with; an empty one means the run goes on.
    if (const auto stop = parser.read(args, out, err)) return *stop;
    // Writing to a connection the peer has closed would otherwise kill the whole process; ignored,
    // it becomes an ordinary write error.
    std::signal(SIGPIPE, SIG_IGN);

    TempDir dir;
    std::string backend = "sqlite";
    // An explicit --db wins: with both options given, no cluster is started.
    if (db.empty() && postgres) {
        PgCluster* cluster = PgCluster::shared();
        if (!cluster) {
            std::cerr << "bench_server_load: PostgreSQL cannot start here: " << PgCluster::why()
                      << "\n";
            return 1;
        }
        db = cluster->newDatabase();
    }
    if (db.empty()) db = "sqlite:" + dir.path() + "/load.sqlite";
    // This only picks the word printed in the result line; whatever lacks the sqlite: prefix is
    // reported as postgresql.
    if (!db.starts_with("sqlite:")) backend = "postgresql";

    std::vector<std::unique_ptr<ServerProcess>> running;
    std::vector<WireClient> targets;
    // Port 0 lets the system choose free ports, so several servers can share the machine; the game
    // port is therefore read only after start() succeeds, and before the process object is moved
    // away.
    for (int i = 0; i < servers; ++i) {
        auto p = std::make_unique<ServerProcess>(
            std::vector<std::string>{serverExe, "--db", db, "--game-port", "0", "--survey-port",
                                     "0", "--no-surveys", "--points-per-minute", "0", "--workers",
                                     std::to_string(workers), "--max-connections", "8192"});
        if (!p->start()) {
            std::cerr << "bench_server_load: " << p->problem() << "\n";
            return 1;
        }
        targets.emplace_back(p->gamePort());
        running.push_back(std::move(p));
    }

    // The users, each in a league, before the clock starts.
    users = std::max(users, clients);
    const int64_t key = protocol::DEFAULT_DAEDALUS_KEY;
    for (int u = 0; u < users; ++u) {
        const std::string name = "Load" + std::to_string(u);
        const WireClient& to = targets[u % targets.size()];
        if (to.send(WireClient::createUser("load-device-" + std::to_string(u), name)).status() !=
                protocol::STATUS_SUCCESS ||
            to.send(WireClient::leagueStats(name)).status() != protocol::STATUS_SUCCESS) {
            std::cerr << "bench_server_load: could not set up user " << name << "\n";
            return 1;
        }
    }

    struct Result {
        std::vector<double> ms;
        int errors = 0;
    };
    // One slot per client, sized before any thread starts and never resized, so each thread writes
    // its own without a lock.
    std::vector<Result> results(clients);
    std::atomic<bool> go{false};
    const auto length = std::chrono::seconds(seconds);
    Clock::time_point start{};
    std::vector<std::thread> threads;
    threads.reserve(clients);
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::mt19937 random(static_cast<unsigned>(c));
            // Each client reports for its own users, so each user's points only grow.
            std::vector<int> points(users, 0);
            while (!go) std::this_thread::yield();
            Result& r = results[c];
            r.ms.reserve(100000);
            // The deadline is checked only between requests, so one already under way is finished
            // and counted.
            for (size_t n = 0; Clock::now() - start < length; ++n) {
                // Clients step through the users in strides of the client count, so no two share a
                // user. With 64 clients and 500 users, 500 / 64 is 7 and client 3 picks from 3, 67
                // and so on up to 387; users 448 to 499 are set up but not played.
                const int u = c + clients * static_cast<int>(random() % (users / clients));
                const std::string name = "Load" + std::to_string(u);
                const bool report = static_cast<int>(random() % 100) < reports;
                // The running total goes up only when a report is built, and before it is sent: a
                // user's first report carries 10 and 10, the next 20 and 10.
                const Message request = report ? WireClient::points(name, points[u] += 10, 10, key)
                                               : WireClient::leagueStats(name);
                const auto t0 = Clock::now();
                // Each client moves to the next server with every request, starting at an offset
                // of its own, so the load is spread evenly and one user's requests can reach
                // different servers.
                const Reply reply = targets[(c + n) % targets.size()].send(request);
                const auto t1 = Clock::now();
                // Failed requests stay in the latency figures as well as in the error count.
                r.ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                if (reply.status() != protocol::STATUS_SUCCESS) ++r.errors;
            }
        });
    }
    // start is a plain variable, so it must be set before go: the atomic store publishes it to the
    // threads spinning on the flag.
    start = Clock::now();
    go = true;
    for (auto& t : threads) t.join();
    // Measured after the last join, so the rate divides by the real time, including requests that
    // outlasted the deadline.
    const double took = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> all;
    int errors = 0;
    for (auto& r : results) {
        all.insert(all.end(), r.ms.begin(), r.ms.end());
        errors += r.errors;
    }
    // Both percentile() and the maximum, taken from the last element, rely on this order.
    std::sort(all.begin(), all.end());
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s, %d server%s x %d workers, %d clients, %d%% points reports: %zu requests in "
                  "%.1f s = %.0f req/s; latency p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.1f "
                  "ms; %d errors\n",
                  backend.c_str(), servers, servers == 1 ? "" : "s", workers, clients, reports,
                  all.size(), took, double(all.size()) / took, percentile(all, 0.50),
                  percentile(all, 0.90), percentile(all, 0.99), all.empty() ? 0.0 : all.back(),
                  errors);
    std::cout << line;
    for (auto& p : running) p->signalAndWait(SIGTERM);
    // A single failed request makes the exit status 1, so a calling script can notice it.
    return errors == 0 ? 0 : 1;
}

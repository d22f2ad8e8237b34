/*
 * Simulates each pre-flop hand class on a pool of threads, checks the pocket aces result, then
 * writes one odds table per opponent count. Workers claim class indices from a shared counter and
 * store their tallies under a mutex, while the calling thread waits on a condition variable and
 * does the printing. The tallies are expanded into tables only after the workers are joined, and
 * the files come last, so a failed check leaves the output folder untouched.
 */
#include "GenOdds.h"

#include "../oddsgen/OddsGenerator.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marrowby {

namespace {

constexpr std::string_view kUsage = "[--seed S] [--trials N] [--threads T] [--out DIR]";

// Published outright-win chances of pocket aces against one, two and three random hands.
constexpr double kAces[3] = {0.849, 0.732, 0.636};
// Absolute difference in probability: against 0.849, a result of 0.8475 passes and 0.8460 is off.
constexpr double kAcesTolerance = 0.002;
// Below this many trials the check above is noise, not a verdict.
constexpr int64_t kCheckedTrials = 1'000'000;

// Rounds to a set number of decimals, so 0.85234 with 4 digits gives "0.8523"; snprintf cuts text
// that would not fit the buffer.
std::string fixed(double value, int digits) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
    return buffer;
}

// Replaces path with bytes through a temporary file, so a failed run leaves the old table.
bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error) {
    // The temporary file sits beside the target, so the rename stays inside one folder.
    const std::filesystem::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out write errors before the rename; a file that failed to open is
        // caught too, as the stream is then already in a failed state.
        if (!out.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    // The stream has been closed by the end of the block above. The error_code form reports a
    // failed rename through the return value instead of throwing.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot replace " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

int genOddsCommand(CliArgs args, CliIo& io) {
    int64_t seed = 1;
    int64_t trials = 4'000'000;
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string outDir = "assets";
    ArgParser p = cliParser(genOddsSubcommand());
    p.number("--seed", seed)
        .number("--trials", trials, int64_t{1}, int64_t{1'000'000'000'000})
        .number("--threads", threads, 1, 1024)
        .text("--out", outDir, "a folder");
    // A value from read is the exit status to stop with, for help or bad arguments; an empty one
    // means carry on.
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    std::error_code ec;
    // Checked before the simulation, so a mistyped folder is refused at once and not after a long
    // run.
    if (!std::filesystem::is_directory(outDir, ec)) {
        io.err(p.errorLine("--out '" + outDir + "' is not a folder"));
        return CLI_BAD_ARGUMENTS;
    }

    HandRanking::init();
    const auto& classes = oddsgen::handClasses();
    io.out("gen-odds: " + std::to_string(classes.size()) + " classes x " + std::to_string(trials) +
           " trials, seed " + std::to_string(seed) + ", " + std::to_string(threads) + " threads\n");
    const auto start = std::chrono::steady_clock::now();

    std::vector<oddsgen::ClassTally> tallies(classes.size());
    // Each next++ hands out a different index, so no class is simulated twice. Every worker stops
    // on its first index past the end: with 169 classes and 8 threads the counter finishes at 177.
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<int> finished; // class indices in the order they completed
    // Made here: a generator made on a worker would ask the shared seed source.
    std::vector<CryptoUtil> generators(static_cast<size_t>(threads));
    std::vector<std::thread> pool;
    pool.reserve(static_cast<size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        // t is copied because the loop changes it while the thread runs. The rest is captured by
        // reference and must outlive the join below.
        pool.emplace_back([&, t] {
            CryptoUtil& random = generators[static_cast<size_t>(t)];
            for (int k = next++; k < static_cast<int>(classes.size()); k = next++) {
                // The long work runs outside the lock, so workers hold each other up only while
                // storing a result.
                oddsgen::ClassTally tally = oddsgen::simulateClass(k, trials, seed, random);
                std::lock_guard lock(mutex);
                // The tally is stored under the same lock as its index, so a reader that finds k
                // in finished also finds its tally filled in.
                tallies[static_cast<size_t>(k)] = tally;
                finished.push_back(k);
                changed.notify_one();
            }
        });
    }
    // Progress from this thread only: the workers never write to io.
    for (size_t shown = 0; shown < classes.size();) {
        std::unique_lock lock(mutex);
        // The predicate covers a notification sent before the wait began as well as a spurious
        // wake-up.
        changed.wait(lock, [&] { return finished.size() > shown; });
        while (shown < finished.size()) {
            const int k = finished[shown++];
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            io.out("  " + std::to_string(shown) + "/" + std::to_string(classes.size()) + " " +
                   classes[static_cast<size_t>(k)].name() + "  win " +
                   fixed(tallies[static_cast<size_t>(k)].odds(1).x, 4) + " vs 1  (" +
                   fixed(seconds, 1) + " s)\n");
        }
    }
    // All results are in by now, but workers may still be leaving their loops; destroying an
    // unjoined thread would end the program.
    for (std::thread& t : pool) t.join();

    const auto tables = oddsgen::expandTables(tallies);
    const int aces = oddsgen::classOf(oddsgen::cardOf(14, 0), oddsgen::cardOf(14, 1));
    bool acesAgree = true;
    std::string check = "pocket aces:";
    for (int m = 1; m <= 3; ++m) {
        const double x = tallies[static_cast<size_t>(aces)].odds(m).x;
        const bool ok = std::abs(x - kAces[m - 1]) <= kAcesTolerance;
        // One miss fails the whole check, yet all three figures are still reported.
        acesAgree &= ok;
        check += " " + fixed(x, 4) + " vs " + fixed(kAces[m - 1], 3) + (ok ? " ok," : " OFF,");
    }
    // Drops the comma left after the last figure.
    check.pop_back();
    io.out(check + "\n");
    // A shorter run still prints OFF for a miss but goes on to write its tables.
    if (!acesAgree && trials >= kCheckedTrials) {
        io.err(
            "marrowby-cli gen-odds: pocket aces disagree with the published figures by more than " +
            fixed(kAcesTolerance, 3) + "; no table written\n");
        return 1;
    }

    for (int m = 1; m <= oddsgen::MAX_OPPONENTS; ++m) {
        // Tables count from 0 and file names from 1, so m = 1 writes tables[0] to the file ending
        // in 1.
        const std::vector<uint8_t> bytes =
            Statistics::encodeHoleCardOdds(tables[static_cast<size_t>(m - 1)]);
        const std::filesystem::path path =
            std::filesystem::path(outDir) /
            (std::string(Statistics::TABLE_RESOURCE) + std::to_string(m));
        std::string error;
        if (!writeFile(path, bytes, error)) {
            io.err("marrowby-cli gen-odds: " + error + "\n");
            return 1;
        }
        io.out("wrote " + path.string() + " (" + std::to_string(bytes.size()) + " bytes)\n");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    io.out("done in " + fixed(seconds, 1) + " s\n");
    return 0;
}

// genOddsCommand builds its parser from this same entry, so the command list and its own help
// share one usage text.
CliSubcommand genOddsSubcommand() {
    return {"gen-odds", kUsage, "writes the pre-flop odds tables hole_card_odds_1 .. _5",
            genOddsCommand};
}

} // namespace marrowby

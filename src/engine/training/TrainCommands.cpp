/*
 * Runs two console commands for the opponents' networks: one evolves a population generation by
 * generation and saves it, the other plays a saved committee against baselines and prints the
 * results. In both, parseOptions splits the arguments into a Parsed, integer range-checks numbers
 * over the config's defaults, and bad reports a refusal. Once arguments and input files are
 * accepted, prepare fills the run-wide tables, evaluator and blinds, which must happen before any
 * hand is played. The exit code is 0 on success, CLI_BAD_ARGUMENTS on a refusal and 1 when
 * training results cannot be written.
 */
#include "engine/training/TrainCommands.h"

#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"
#include "engine/training/Strength.h"
#include "engine/training/Trainer.h"
#include "foundation/FileUtil0.h"
#include "platform/core/Resources.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace marrowby {

namespace {

// When error is not empty, the other two hold just what was read before the mistake, so callers
// test error first.
struct Parsed {
    std::map<std::string, std::string, std::less<>> values;
    std::set<std::string, std::less<>> flags;
    std::string error;
};

// --name value pairs and bare --flags; anything else, a repeated option or a missing value is
// an error.
Parsed parseOptions(CliArgs args, std::span<const std::string_view> valued,
                    std::span<const std::string_view> bare) {
    Parsed p;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool isValued = std::find(valued.begin(), valued.end(), a) != valued.end();
        const bool isBare = std::find(bare.begin(), bare.end(), a) != bare.end();
        if (!isValued && !isBare) {
            p.error = "unknown argument '" + std::string(a) + "'";
            return p;
        }
        if (p.values.count(a) || p.flags.count(a)) {
            p.error = std::string(a) + " given twice";
            return p;
        }
        if (isBare) {
            p.flags.emplace(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            p.error = std::string(a) + " needs a value";
            return p;
        }
        // The value is taken whatever it looks like and skipped by ++i: "--seed -5" works, and
        // "--out --resume" names a file called "--resume".
        p.values.emplace(std::string(a), std::string(args[++i]));
    }
    return p;
}

// The option as an integer within [lo, hi]; unset leaves fallback.
bool integer(const Parsed& p, std::string_view name, int64_t lo, int64_t hi, int64_t& out,
             std::string& error) {
    const auto it = p.values.find(name);
    // An absent option is a success that leaves out alone, so the caller must have put the default
    // there beforehand.
    if (it == p.values.end()) return true;
    const std::string& text = it->second;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars must stop exactly at the end of the text: "12x" stops early and is refused, as
    // are an empty text, a leading '+' or space, and a number too large for 64 bits.
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) {
        error = std::string(name) + " wants a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + text + "'";
        return false;
    }
    out = v;
    return true;
}

int bad(CliIo& io, std::string_view command, const std::string& message) {
    io.err(std::string(command) + ": " + message + "\n");
    return CLI_BAD_ARGUMENTS;
}

std::string assetsFolder(const Parsed& p) {
    // The option wins over the environment variable, and a folder named assets in the working
    // directory comes last. A variable that is set but empty counts as unset.
    if (auto it = p.values.find("--assets"); it != p.values.end()) return it->second;
    if (const char* env = std::getenv(FolderResources::ENV); env && *env) return env;
    return "assets";
}

// The tables and the evaluator, once, before any thread plays; the tables' blinds.
void prepare(const std::string& assets, CliIo& io) {
    FolderResources resources(assets);
    // Init does its work once per process, so a later call with another folder keeps the first
    // tables.
    Statistics::Init(resources);
    HandRanking::init();
    // A missing table is worth a note rather than a refusal because Statistics simulates those
    // questions instead. Entry 0, the one-opponent table, is the one looked at.
    if (Statistics::holeCardOdds[0].empty())
        io.err("note: no pre-flop odds tables under '" + assets +
               "'; pre-flop odds are simulated (slow)\n");
    // These belong to the whole process, so they are set here, before the first hand is played.
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;
}

std::string fixed(double v, int digits) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

} // namespace

int trainCommand(CliArgs args, CliIo& io) {
    static constexpr std::string_view valued[] = {
        "--seed",  "--generations", "--population", "--hidden",  "--survivors",
        "--deals", "--hands",       "--hall",       "--threads", "--max-minutes",
        "--out",   "--checkpoint",  "--assets",     "--field"};
    static constexpr std::string_view bare[] = {"--resume"};
    const Parsed p = parseOptions(args, valued, bare);
    if (!p.error.empty()) return bad(io, "train", p.error);

    TrainerConfig c;
    std::string error;
    int64_t seed = c.seed, generations = c.generations, population = c.populationSize,
            hidden = c.numHidden, survivors = c.survivors, deals = c.dealSets,
            hands = c.handsPerRotation, hall = c.hallOfFame, threads = 0, minutes = 0;
    // The first failing check ends the chain, so error describes the earliest bad option in this
    // order, not in the order typed.
    if (!integer(p, "--seed", INT64_MIN / 2, INT64_MAX / 2, seed, error) ||
        !integer(p, "--generations", 1, 100000, generations, error) ||
        !integer(p, "--population", 2, 10000, population, error) ||
        !integer(p, "--hidden", 1, 256, hidden, error) ||
        !integer(p, "--survivors", 1, 10000, survivors, error) ||
        !integer(p, "--deals", 1, 1000000, deals, error) ||
        !integer(p, "--hands", 1, 10000, hands, error) ||
        !integer(p, "--hall", 1, 1000, hall, error) ||
        !integer(p, "--threads", 0, 1024, threads, error) ||
        !integer(p, "--max-minutes", 0, 100000, minutes, error))
        return bad(io, "train", error);
    if (survivors >= population)
        return bad(io, "train", "--survivors must be smaller than --population");
    const auto out = p.values.count("--out") ? p.values.find("--out")->second
                                             : std::string(PopulationNN::RESOURCE);
    // The checkpoint's name follows --out: "--out nets" gives "nets.checkpoint", so a resumed run
    // needs the same --out, or the --checkpoint it was started with.
    const auto checkpoint = p.values.count("--checkpoint") ? p.values.find("--checkpoint")->second
                                                           : out + ".checkpoint";
    c.seed = seed;
    c.generations = static_cast<int>(generations);
    c.populationSize = static_cast<int>(population);
    c.numHidden = static_cast<int>(hidden);
    c.survivors = static_cast<int>(survivors);
    c.dealSets = static_cast<int>(deals);
    c.handsPerRotation = static_cast<int>(hands);
    c.hallOfFame = static_cast<int>(hall);
    if (auto it = p.values.find("--field"); it != p.values.end()) {
        if (it->second == "mixed")
            c.field = TrainerConfig::MIXED;
        else if (it->second == "equity")
            c.field = TrainerConfig::EQUITY;
        else
            return bad(io, "train", "--field is mixed or equity, not '" + it->second + "'");
    }

    TrainerState state;
    if (p.flags.count("--resume")) {
        std::optional<std::vector<uint8_t>> bytes;
        // A failed read can show as an exception or as an empty result. Both end the command
        // before anything is written, so a mistyped name does not quietly start a new run.
        try {
            bytes = FileUtil0::ReadFileBytes(checkpoint);
        } catch (const std::exception& e) {
            return bad(io, "train", "cannot read checkpoint '" + checkpoint + "': " + e.what());
        }
        if (!bytes) return bad(io, "train", "no checkpoint at '" + checkpoint + "'");
        auto loaded = Trainer::loadCheckpoint(*bytes, &error);
        if (!loaded) return bad(io, "train", "checkpoint '" + checkpoint + "' refused: " + error);
        state = std::move(*loaded);
        // The run's settings are the checkpoint's; only its length and its field may change.
        if (p.values.count("--generations")) state.config.generations = c.generations;
        // Both overrides ask p rather than c, because c also holds defaults: without the test, a
        // plain --resume would replace the checkpoint's values with them. Settings such as --seed
        // or --hidden given with --resume are still range-checked, then ignored.
        if (p.values.count("--field")) state.config.field = c.field;
        io.out("resuming at generation " + std::to_string(state.generation) + " of " +
               std::to_string(state.config.generations) + " from " + checkpoint + "\n");
    } else {
        state = Trainer::start(c);
    }
    // Set after both branches, so the thread count is this run's own, whatever the checkpoint
    // holds.
    state.config.threads = static_cast<int>(threads);

    prepare(assetsFolder(p), io);
    const auto begin = std::chrono::steady_clock::now();
    while (state.generation < state.config.generations) {
        const GenerationReport r = Trainer::step(state);
        try {
            // Saved after each generation, so a run stopped between two of them can go on with
            // --resume. The checkpoint goes first: if writing the network then fails, the finished
            // generation is already kept.
            FileUtil0::WriteFileBytes(checkpoint, Trainer::saveCheckpoint(state));
            FileUtil0::WriteFileBytes(out, Trainer::best(state).toBytes());
        } catch (const std::exception& e) {
            io.err(std::string("train: cannot write: ") + e.what() + "\n");
            return 1;
        }
        io.out("generation " + std::to_string(r.generation) + "/" +
               std::to_string(state.config.generations) + ": best " + fixed(r.best, 1) +
               " bb/100, median " + fixed(r.median, 1) + ", committee " + fixed(r.committee, 1) +
               ", radiation " + fixed(r.bestRadiation, 4) + ", " + std::to_string(r.hands) +
               " hands, " + fixed(r.hands / std::max(r.seconds, 1e-9), 0) + " hands/s, " +
               fixed(r.seconds, 1) + " s\n");
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The limit is tested once a generation is finished and saved, so a run overshoots rather
        // than cutting one short: with --max-minutes 1 and generations of 40 s it stops after the
        // second, at 80 s. 0 sets no limit, and the last test keeps the message away when the run
        // is complete.
        if (minutes > 0 && elapsed > minutes * 60.0 &&
            state.generation < state.config.generations) {
            io.out("time limit reached after generation " + std::to_string(state.generation) +
                   "; resume with --resume\n");
            break;
        }
    }
    io.out("wrote " + out + " and " + checkpoint + "\n");
    return 0;
}

int strengthCommand(CliArgs args, CliIo& io) {
    static constexpr std::string_view valued[] = {"--hands", "--seed", "--population", "--threads",
                                                  "--assets"};
    const Parsed p = parseOptions(args, valued, {});
    if (!p.error.empty()) return bad(io, "strength", p.error);
    StrengthConfig c;
    std::string error;
    int64_t hands = c.hands, seed = c.seed, threads = 0;
    if (!integer(p, "--hands", 1, int64_t{1} << 40, hands, error) ||
        !integer(p, "--seed", INT64_MIN / 2, INT64_MAX / 2, seed, error) ||
        !integer(p, "--threads", 0, 1024, threads, error))
        return bad(io, "strength", error);
    c.hands = hands;
    c.seed = seed;
    c.threads = static_cast<int>(threads);

    const std::string assets = assetsFolder(p);
    std::optional<PopulationNN> committee;
    if (auto it = p.values.find("--population"); it != p.values.end()) {
        std::optional<std::vector<uint8_t>> bytes;
        // A read that throws leaves bytes empty, so an unreadable file and a missing one end in
        // the same message below.
        try {
            bytes = FileUtil0::ReadFileBytes(it->second);
        } catch (const std::exception&) {}
        if (!bytes) return bad(io, "strength", "no population file at '" + it->second + "'");
        committee = PopulationNN::loadFromBytes(*bytes, &error);
    } else {
        // Without --population the committee comes from the assets folder. The train command's
        // default output goes to the working directory instead, so a fresh result has to be named.
        committee =
            PopulationNN::loadResource(FolderResources(assets), PopulationNN::RESOURCE, &error);
    }
    if (!committee) return bad(io, "strength", "population not loaded: " + error);
    // A file can load and still hold networks of another shape, so the sizes are checked before a
    // hand is played.
    if (committee->numInputs != 10 || committee->numOutputs != 2)
        return bad(io, "strength",
                   "population has " + std::to_string(committee->numInputs) + " inputs and " +
                       std::to_string(committee->numOutputs) +
                       " outputs; the opponents need 10 and 2");

    prepare(assets, io);
    const auto begin = std::chrono::steady_clock::now();
    for (const StrengthLine& line : measureStrength(*committee, c))
        io.out(formatStrengthLine(line));
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    io.out("(" + fixed(seconds, 1) + " s)\n");
    return 0;
}

CliSubcommand trainSubcommand() {
    // This is help text: an option added here must also go into valued or bare in trainCommand, or
    // parseOptions refuses it as unknown.
    return {"train",
            "[--seed S] [--generations G] [--population P] [--hidden H] [--survivors K] "
            "[--deals D] [--hands N] [--hall N] [--threads T] [--max-minutes M] [--out FILE] "
            "[--checkpoint FILE] [--resume] [--field mixed|equity] [--assets DIR]",
            "evolve the opponents' networks and write population_10_best", &trainCommand};
}

CliSubcommand strengthSubcommand() {
    return {"strength", "[--hands N] [--seed S] [--population FILE] [--threads T] [--assets DIR]",
            "the committee against each baseline: bb/100 with a 95% interval, VPIP, PFR, AF",
            &strengthCommand};
}

} // namespace marrowby

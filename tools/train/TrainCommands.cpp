/*
 * Carries out the command-line commands that evolve, measure and alter the opponents' networks,
 * and describes each for the command list. A command reads its options into locals or a config,
 * loads what it needs, and refuses bad input with CLI_BAD_ARGUMENTS before any long work starts.
 * Those that play hands then call prepare, which fills tables and blinds shared by all threads, so
 * it must run before the first hand. Results go to io.out, notes and errors to io.err, and a
 * failure after the checks returns 1.
 */
#include "train/TrainCommands.h"

#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "engine/Opponents.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"
#include "foundation/FileUtil0.h"
#include "platform/core/Resources.h"
#include "train/AllInAnswer.h"
#include "train/BotProcess.h"
#include "train/ExternalBot.h"
#include "train/Strength.h"
#include "train/Trainer.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace marrowby {

namespace {

// Returns the exit code as well as printing, so that a caller can refuse its arguments with a
// single return statement.
int bad(CliIo& io, const ArgParser& p, const std::string& message) {
    io.err(p.errorLine(message));
    return CLI_BAD_ARGUMENTS;
}

// The option wins over the environment variable, and that over the plain "assets" folder. A
// variable that is set but empty counts as not set.
std::string assetsFolder(const std::string& given) {
    if (!given.empty()) return given;
    if (const char* env = std::getenv(FolderResources::ENV); env && *env) return env;
    return "assets";
}

// The tables and the evaluator, once, before any thread plays; the tables' blinds.
void prepare(const std::string& assets, CliIo& io) {
    FolderResources resources(assets);
    Statistics::Init(resources);
    HandRanking::init();
    // An empty first table is taken as the sign that the files were not found. The run goes on, as
    // the odds can be simulated.
    if (Statistics::holeCardOdds[0].empty())
        io.err("note: no pre-flop odds tables under '" + assets +
               "'; pre-flop odds are simulated (slow)\n");
    // These are statics of Game that the playing threads read without a lock, so they may not
    // change once play has begun. With a big blind of 20 the usual buy-in of 50 big blinds is 1000
    // chips.
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;
}

// A plain decimal number from 0 to most.
bool readFraction(std::string_view text, double& out, double most) {
    // strtod needs a closing zero, which a string_view does not promise, hence the copy.
    const std::string t(text);
    // Keeps out forms that strtod would accept, such as "-1", "1e3", "nan", hexadecimal or leading
    // spaces.
    if (t.empty() || t.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so "1.2.3" ends early and is refused, as
    // is a lone ".". out is written only on success, so a refused value leaves the default in
    // place.
    if (end != t.c_str() + t.size() || !(v >= 0 && v <= most)) return false;
    out = v;
    return true;
}

// The committee of a population file, or the shipped one; none with the reason.
std::optional<PopulationNN> loadCommittee(const std::string& file, const std::string& assets,
                                          std::string* error) {
    // error must not be null, since each failure writes its reason there. A named file is read
    // directly and assets is not used; with no name the shipped population comes from the assets
    // folder.
    std::optional<PopulationNN> committee;
    std::string why;
    if (!file.empty()) {
        std::optional<std::vector<uint8_t>> bytes;
        try {
            bytes = FileUtil0::ReadFileBytes(file);
        } catch (const std::exception&) {}
        // A read that threw and a read that found nothing both end here, with the same message.
        if (!bytes) {
            *error = "no population file at '" + file + "'";
            return std::nullopt;
        }
        committee = PopulationNN::loadFromBytes(*bytes, &why);
    } else {
        committee =
            PopulationNN::loadResource(FolderResources(assets), PopulationNN::RESOURCE, &why);
    }
    if (!committee) {
        *error = "population not loaded: " + why;
        return std::nullopt;
    }
    // Checked here so that a population of another shape is refused with its numbers, before it
    // reaches a seat.
    if (committee->numInputs != 10 || committee->numOutputs != 2) {
        *error = "population has " + std::to_string(committee->numInputs) + " inputs and " +
                 std::to_string(committee->numOutputs) + " outputs; the opponents need 10 and 2";
        return std::nullopt;
    }
    return committee;
}

std::string fixed(double v, int digits) {
    char b[64];
    std::snprintf(b, sizeof b, "%.*f", digits, v);
    return b;
}

} // namespace

// Starts or resumes a run, then loops over Trainer::step, saving after each generation. Most
// numbers are read into locals and copied to c once parsing has succeeded; the field, quantile,
// penalty and spread are written to c by their option handlers.
int trainCommand(CliArgs args, CliIo& io) {
    TrainerConfig c;
    int64_t seed = c.seed;
    int generations = c.generations, population = c.populationSize, hidden = c.numHidden,
        survivors = c.survivors, deals = c.dealSets, hands = c.handsPerRotation,
        hall = c.hallOfFame, threads = 0, minutes = 0, skewSample = c.skewSample;
    std::string out = PopulationNN::RESOURCE, checkpointGiven, assets, field, initFile;
    bool resume = false;
    ArgParser p = cliParser(trainSubcommand());
    p.number("--seed", seed, INT64_MIN / 2, INT64_MAX / 2)
        .number("--generations", generations, 1, 100000)
        .number("--population", population, 2, 10000)
        .number("--hidden", hidden, 1, 256)
        .number("--survivors", survivors, 1, 10000)
        .number("--deals", deals, 1, 1000000)
        .number("--hands", hands, 1, 10000)
        .number("--hall", hall, 1, 1000)
        .number("--threads", threads, 0, 1024)
        .number("--max-minutes", minutes, 0, 100000)
        .number("--skews", skewSample, 0, Opponents::SKEW_LIMIT)
        .text("--out", out, "a file name")
        .text("--checkpoint", checkpointGiven, "a file name")
        .text("--init", initFile, "population files separated by commas")
        .text("--assets", assets, "a folder")
        .option("--field", "full, mixed or equity",
                [&](std::string_view v) {
                    if (v == "full")
                        c.field = TrainerConfig::FULL;
                    else if (v == "mixed")
                        c.field = TrainerConfig::MIXED;
                    else if (v == "equity")
                        c.field = TrainerConfig::EQUITY;
                    else
                        return false;
                    return true;
                })
        .option("--quantile", "a number from 0 to 1",
                [&](std::string_view v) { return readFraction(v, c.quantile, 1.0); })
        .option("--penalty", "a number from 0 to 1000",
                [&](std::string_view v) { return readFraction(v, c.penaltyWeight, 1000.0); })
        .option("--spread", "a number from 0 to 1000",
                [&](std::string_view v) { return readFraction(v, c.spreadWeight, 1000.0); })
        .flag("--resume", resume);
    // A value from read is the exit code to leave with at once; without one the options are
    // complete.
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    // Compares the final values, so it also holds when one of the two was left at its default.
    if (survivors >= population) return bad(io, p, "--survivors must be smaller than --population");
    if (resume && p.given("--init"))
        return bad(io, p, "--init starts a run; --resume goes on with one");
    // The default name follows --out. A run started with its own --out is therefore found by
    // --resume only when the same --out, or the --checkpoint name, is given again.
    const std::string checkpoint = checkpointGiven.empty() ? out + ".checkpoint" : checkpointGiven;
    std::string error;
    c.seed = seed;
    c.generations = generations;
    c.populationSize = population;
    c.numHidden = hidden;
    c.survivors = survivors;
    c.dealSets = deals;
    c.handsPerRotation = hands;
    c.hallOfFame = hall;
    c.skewSample = skewSample;

    TrainerState state;
    // Reading can fail in three ways, each with its own message: an error while reading, no file,
    // or bytes that loadCheckpoint refuses.
    if (resume) {
        std::optional<std::vector<uint8_t>> bytes;
        try {
            bytes = FileUtil0::ReadFileBytes(checkpoint);
        } catch (const std::exception& e) {
            return bad(io, p, "cannot read checkpoint '" + checkpoint + "': " + e.what());
        }
        if (!bytes) return bad(io, p, "no checkpoint at '" + checkpoint + "'");
        auto loaded = Trainer::loadCheckpoint(*bytes, &error);
        if (!loaded) return bad(io, p, "checkpoint '" + checkpoint + "' refused: " + error);
        state = std::move(*loaded);
        // The run's settings are the checkpoint's; only its length, the deal sets a generation
        // plays, its field and the objective may change.
        if (p.given("--generations")) state.config.generations = c.generations;
        // Copied only when given: c holds defaults for the other options, and those would
        // overwrite the checkpoint's settings. --generations is the total and not an addition, so
        // a checkpoint at generation 40 resumed with 60 goes on until 60.
        if (p.given("--deals")) state.config.dealSets = c.dealSets;
        if (p.given("--field")) state.config.field = c.field;
        if (p.given("--quantile")) state.config.quantile = c.quantile;
        if (p.given("--penalty")) state.config.penaltyWeight = c.penaltyWeight;
        if (p.given("--skews")) state.config.skewSample = c.skewSample;
        if (p.given("--spread")) state.config.spreadWeight = c.spreadWeight;
        io.out("resuming at generation " + std::to_string(state.generation) + " of " +
               std::to_string(state.config.generations) + " from " + checkpoint + "\n");
    } else if (!initFile.empty()) {
        // Several populations seed one run together, their members in the order given.
        std::vector<NN> seeds;
        // Cuts the list at its commas: for "a,b" the first pass takes "a" and drops two
        // characters, the second finds no comma, takes the rest and leaves the loop. One bad file
        // ends the command before anything is written.
        for (std::string_view rest = initFile;;) {
            const size_t comma = rest.find(',');
            const std::string file(rest.substr(0, comma));
            std::optional<PopulationNN> from = loadCommittee(file, "", &error);
            if (!from) return bad(io, p, "--init: " + error);
            // All networks of a run share one hidden size, so it must match --hidden. A population
            // grown by the graft command has two more hidden units than its source and needs
            // --hidden raised by 2.
            if (from->numHidden != c.numHidden)
                return bad(io, p,
                           "--init: the networks of '" + file + "' have " +
                               std::to_string(from->numHidden) + " hidden units; give --hidden " +
                               std::to_string(from->numHidden));
            seeds.insert(seeds.end(), from->members.begin(), from->members.end());
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        state = Trainer::start(c, seeds);
    } else {
        state = Trainer::start(c);
    }
    // Set on all three ways in, so a resumed run takes the thread count of this command line, or
    // 0, and not the one in its checkpoint.
    state.config.threads = static_cast<int>(threads);

    // Comes after the argument checks, so that a mistyped option costs no loading time, and before
    // the first step, which plays hands.
    prepare(assetsFolder(assets), io);
    if (state.config.field == TrainerConfig::FULL &&
        state.config.dealSets % FIELD_CYCLE.size() != 0)
        io.err("note: --deals " + std::to_string(state.config.dealSets) +
               " is not a multiple of the " + std::to_string(FIELD_CYCLE.size()) +
               " deal sets of the field's cycle; some types are met more often than others\n");
    // The time limit counts from here, so loading is not part of it. steady_clock does not jump
    // when the system time is changed.
    const auto begin = std::chrono::steady_clock::now();
    while (state.generation < state.config.generations) {
        const GenerationReport r = Trainer::step(state);
        // Both files are rewritten after each generation, so a run that stops can go on from the
        // last one saved. The checkpoint goes first: if writing the best networks fails, the
        // generation's progress is already stored.
        try {
            FileUtil0::WriteFileBytes(checkpoint, Trainer::saveCheckpoint(state));
            FileUtil0::WriteFileBytes(out, Trainer::best(state).toBytes());
        } catch (const std::exception& e) {
            io.err(std::string("marrowby-cli train: cannot write: ") + e.what() + "\n");
            return 1;
        }
        // With the full field the score is not a plain bb/100 figure, so it is printed without a
        // unit and with three decimals instead of one.
        const bool full = state.config.field == TrainerConfig::FULL;
        const std::string unit = full ? "" : " bb/100";
        std::string line = "generation " + std::to_string(r.generation) + "/" +
                           std::to_string(state.config.generations) + ": best " +
                           fixed(r.best, full ? 3 : 1) + unit;
        if (full)
            line += " (weakest against " + r.worstType + ": " + fixed(r.worstBbPer100, 1) +
                    " bb/100; penalty " + fixed(r.bestPenalty, 3) + "; " +
                    std::to_string(r.bestInside) + " of " + std::to_string(r.bestMeasured) +
                    " skews inside, VPIP " + fixed(r.bestTightVpip, 1) + "-" +
                    fixed(r.bestLooseVpip, 1) + "%)";
        // The lower bound on seconds keeps the hands per second from dividing by zero when a
        // generation takes no measurable time.
        line += ", median " + fixed(r.median, full ? 3 : 1) + ", committee " +
                fixed(r.committee, full ? 3 : 1) + ", radiation " + fixed(r.bestRadiation, 4) +
                ", " + std::to_string(r.hands) + " hands, " +
                fixed(r.hands / std::max(r.seconds, 1e-9), 0) + " hands/s, " + fixed(r.seconds, 1) +
                " s\n";
        io.out(line);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // Looked at between generations only, so a run can pass its limit by up to one generation:
        // with a limit of 10 minutes and generations of 4 it stops after the third, at 12. A limit
        // of 0 means none, and a run that has just finished its last generation ends normally.
        if (minutes > 0 && elapsed > minutes * 60.0 &&
            state.generation < state.config.generations) {
            io.out("time limit reached after generation " + std::to_string(state.generation) +
                   "; resume with --resume\n");
            break;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    io.out("wrote " + out + " and " + checkpoint + " (" + fixed(seconds, 1) + " s)\n");
    return 0;
}

// Runs one of two matches: the built-in baselines through measureStrength, or a user's program
// through measureBotStrength when --bot-cmd is given.
int strengthCommand(CliArgs args, CliIo& io) {
    StrengthConfig c;
    int64_t hands = c.hands, seed = c.seed;
    int threads = 0, timeoutMs = 5000, startupMs = 10000;
    std::string populationFile, assetsGiven, botCommand;
    bool gameLayout = false;
    ArgParser p = cliParser(strengthSubcommand());
    p.number("--hands", hands, int64_t{1}, int64_t{1} << 40)
        .number("--seed", seed, INT64_MIN / 2, INT64_MAX / 2)
        .number("--threads", threads, 0, 1024)
        .text("--population", populationFile, "a file name")
        .text("--assets", assetsGiven, "a folder")
        .option("--baseline", "baseline names separated by commas (" + baselineNames() + ")",
                [&](std::string_view v) {
                    // A repeated --baseline replaces the earlier list. Order and repeats within a
                    // list do not matter, because measureStrength walks the full list of baselines
                    // and merely looks up whether each was chosen.
                    c.baselines.clear();
                    while (true) {
                        const size_t comma = v.find(',');
                        const auto b = baselineNamed(v.substr(0, comma));
                        // One unknown name refuses the whole option. Names already added do no
                        // harm, as the command then ends.
                        if (!b) return false;
                        c.baselines.push_back(*b);
                        if (comma == std::string_view::npos) return true;
                        v.remove_prefix(comma + 1);
                    }
                })
        .flag("--game-table", gameLayout)
        .text("--bot-cmd", botCommand, "a command")
        .number("--bot-timeout", timeoutMs, 1, 3600000)
        .number("--bot-startup", startupMs, 0, 3600000);
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    c.hands = hands;
    c.seed = seed;
    c.threads = threads;
    c.gameLayout = gameLayout;
    // Doubles as the switch between the two kinds of match: it has a value exactly when a bot
    // command was given and could be split.
    std::optional<std::vector<std::string>> botArgv;
    // An explicitly empty --bot-cmd also comes this way, so it goes through splitCommand instead
    // of quietly starting a match against the baselines.
    if (!botCommand.empty() || p.given("--bot-cmd")) {
        std::string why;
        botArgv = splitCommand(botCommand, &why);
        if (!botArgv) return bad(io, p, "--bot-cmd: " + why);
        if (p.given("--baseline"))
            return bad(io, p, "--bot-cmd plays the baselines' seats; leave out --baseline");
    } else if (p.given("--bot-timeout") || p.given("--bot-startup")) {
        // Without a bot these options would have no effect, so they are refused. When both are
        // given the message names --bot-timeout.
        return bad(io, p,
                   std::string(p.given("--bot-timeout") ? "--bot-timeout" : "--bot-startup") +
                       " needs --bot-cmd");
    }

    std::string error;
    const std::string assets = assetsFolder(assetsGiven);
    std::optional<PopulationNN> committee = loadCommittee(populationFile, assets, &error);
    if (!committee) return bad(io, p, error);

    prepare(assets, io);
    const auto begin = std::chrono::steady_clock::now();
    if (botArgv) {
        // The program is started only after the population has loaded and the tables are ready, so
        // neither delays it once it runs.
        std::optional<BotProcess> process = BotProcess::start(*botArgv, &error);
        if (!process) {
            io.err("marrowby-cli strength: the bot " + error + "\n");
            return 1;
        }
        // Takes over the process. It is declared outside the try block so that the handler can
        // still ask how many hands were seen.
        ExternalBot bot(std::move(*process), std::chrono::milliseconds(timeoutMs),
                        std::chrono::milliseconds(startupMs));
        try {
            const StrengthLine line = measureBotStrength(*committee, c, bot);
            // The bot is ended before its result is printed. A strange exit at this point comes
            // after all deals were played, so the result stands and only a note is added.
            const std::string how = bot.end();
            io.out(formatStrengthLine(line));
            if (how != "exited with status 0")
                io.err("note: after the match the bot " + how + "\n");
        } catch (const BotFailure& failure) {
            io.err("marrowby-cli strength: match ended after " + std::to_string(bot.handsSeen()) +
                   " hands: " + failure.what() + "\n");
            return 1;
        }
    } else {
        // The whole report is measured before the loop begins, so the lines appear together at the
        // end and not one by one.
        for (const StrengthLine& line : measureStrength(*committee, c))
            io.out(formatStrengthLine(line));
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    io.out("(" + fixed(seconds, 1) + " s)\n");
    return 0;
}

int personalitiesCommand(CliArgs args, CliIo& io) {
    StrengthConfig c;
    // Hands are counted per skew here, so the default is far below that of StrengthConfig: 1000
    // hands are 10 deal sets for each skew.
    int64_t hands = 1000, seed = c.seed;
    int threads = 0;
    Baseline against = Baseline::TightAggressive;
    std::string populationFile, assetsGiven;
    ArgParser p = cliParser(personalitiesSubcommand());
    p.number("--hands", hands, int64_t{1}, int64_t{1} << 32)
        .number("--seed", seed, INT64_MIN / 2, INT64_MAX / 2)
        .number("--threads", threads, 0, 1024)
        .text("--population", populationFile, "a file name")
        .text("--assets", assetsGiven, "a folder")
        .option("--against", "a baseline name (" + baselineNames() + ")", [&](std::string_view v) {
            const auto b = baselineNamed(v);
            // An unknown name leaves against as it was and makes the parser refuse the option.
            if (b) against = *b;
            return b.has_value();
        });
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    c.hands = hands;
    c.seed = seed;
    c.threads = threads;
    const std::string assets = assetsFolder(assetsGiven);
    std::string error;
    std::optional<PopulationNN> committee = loadCommittee(populationFile, assets, &error);
    if (!committee) return bad(io, p, error);

    prepare(assets, io);
    const auto begin = std::chrono::steady_clock::now();
    const std::vector<PersonalityLine> lines = measurePersonalities(*committee, c, against);
    int inside = 0, reached = 0, reachedInside = 0;
    // Starting values beyond any real figure, so the first skew that an identity plays replaces
    // them. The catalogue is not empty, so there is at least one such skew.
    double low[3] = {1e9, 1e9, 1e9}, high[3] = {-1e9, -1e9, -1e9};
    for (const PersonalityLine& line : lines) {
        io.out(formatPersonalityLine(line));
        const GroupTally& t = line.stats;
        const bool ok = rangeViolation(t) == 0;
        // Adds 1 or 0. This count covers all skews, while those below the next check leave out
        // skews that no identity of the catalogue plays.
        inside += ok;
        if (line.identities == 0) continue;
        ++reached;
        reachedInside += ok;
        // The order VPIP, PFR, AF is the one in which low and high are printed below.
        const double v[3] = {t.vpip(), t.pfr(), t.aggression()};
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    }
    io.out(std::to_string(inside) + " of " + std::to_string(lines.size()) +
           " skews inside VPIP 15-45%, PFR 8-30%, AF 1-4; the catalogue's identities play " +
           std::to_string(reached) + " skews, " + std::to_string(reachedInside) +
           " of them inside, with VPIP " + fixed(low[0], 1) + "-" + fixed(high[0], 1) + "%, PFR " +
           fixed(low[1], 1) + "-" + fixed(high[1], 1) + "%, AF " + fixed(low[2], 2) + "-" +
           fixed(high[2], 2) + "\n");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // Repeats the rounding to whole deal sets of 5 rotations of 20 hands, so 1050 hands are shown
    // as 1100. A change to the default hands per rotation or to the number of rotations must be
    // made here too.
    io.out("(" + std::to_string(int64_t{(hands + 99) / 100 * 100}) + " hands a skew against " +
           std::string(baselineName(against)) + ", " + fixed(seconds, 1) + " s)\n");
    return 0;
}

// Plays no hands and so does without prepare. The population is read in full and the changed
// networks are a new object, written out at the end.
int graftCommand(CliArgs args, CliIo& io) {
    AllInAnswer answer;
    double continueScale = 1;
    std::string populationFile, assetsGiven, out;
    ArgParser p = cliParser(graftSubcommand());
    p.text("--population", populationFile, "a file name")
        .text("--assets", assetsGiven, "a folder")
        .text("--out", out, "a file name")
        .option("--slope", "a number from 0 to 1000",
                [&](std::string_view v) { return readFraction(v, answer.slope, 1000); })
        .option("--chance", "a win chance from 0 to 1",
                [&](std::string_view v) { return readFraction(v, answer.chance, 1); })
        .option("--continue-scale", "a number above 0 and at most 1", [&](std::string_view v) {
            // readFraction lets 0 through, but a scale of 0 would wipe out the continue signal,
            // hence the second condition.
            return readFraction(v, continueScale, 1) && continueScale > 0;
        });
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    // There is no default name, so the command cannot write over a population that the user did
    // not name.
    if (out.empty()) return bad(io, p, "--out: where to write the grown population");
    std::string error;
    const std::optional<PopulationNN> committee =
        loadCommittee(populationFile, assetsFolder(assetsGiven), &error);
    if (!committee) return bad(io, p, error);
    // The order matters: the two units are added first, so the scale works on networks that
    // already contain the all-in answer.
    const PopulationNN grown =
        withContinueScale(withAllInAnswer(*committee, answer), continueScale);
    try {
        FileUtil0::WriteFileBytes(out, grown.toBytes());
    } catch (const std::exception& e) {
        io.err(std::string("marrowby-cli graft: cannot write: ") + e.what() + "\n");
        return 1;
    }
    io.out("wrote " + out + ": " + std::to_string(grown.members.size()) + " members, " +
           std::to_string(committee->numHidden) + " + 2 hidden units (all-in answer: slope " +
           fixed(answer.slope, 1) + ", chance " + fixed(answer.chance, 3) + "; continue signal x " +
           fixed(continueScale, 2) + ")\n");
    return 0;
}

// The fields are the name, the usage, the summary and the function to run. The 1000 in the summary
// is plain text that repeats the default in personalitiesCommand, so the two must be changed
// together.
CliSubcommand personalitiesSubcommand() {
    return {"personalities",
            "[--hands N] [--seed S] [--against BASELINE] [--population FILE] [--threads T] "
            "[--assets DIR]",
            "the committee's VPIP, PFR and AF with every skew, N hands each (1000)",
            &personalitiesCommand};
}

// Going by the summary, with the values in brackets a win chance of 0.74 adds 30 * 0.10 = 3 to the
// continue signal, and one of 0.54 takes 3 away. Those values are typed by hand and do not follow
// a change of the defaults.
CliSubcommand graftSubcommand() {
    return {"graft",
            "--out FILE [--population FILE] [--slope C] [--chance X] [--continue-scale S] "
            "[--assets DIR]",
            "add to every network two units that answer an all-in before the flop: the\n"
            "      continue signal gains C (30) times the win chance less X (0.64) there, and\n"
            "      nothing anywhere else; then multiply the continue signal by S (1), which\n"
            "      lets the skews spread the identities further (tools/train/AllInAnswer.h)",
            &graftCommand};
}

// trainCommand builds its parser from this record, and the record points back at trainCommand. An
// option added to the parser there must be added to this usage text by hand.
CliSubcommand trainSubcommand() {
    return {"train",
            "[--seed S] [--generations G] [--population P] [--hidden H] [--survivors K] "
            "[--deals D] [--hands N] [--hall N] [--threads T] [--max-minutes M] [--out FILE] "
            "[--checkpoint FILE] [--resume] [--init FILE[,FILE...]] [--field full|mixed|equity] "
            "[--quantile Q] [--penalty W] [--skews N] [--spread W] [--assets DIR]",
            "evolve the opponents' networks and write population_10_best (full field: scored "
            "by the\n      worst (--quantile) of the per-type results less --penalty per "
            "personality outside human ranges,\n      measured at --skews skew numbers a "
            "generation (0: the five fixed ones), and less --spread\n      when the tightest "
            "and loosest skews do not play VPIP 15-20% and 35-45%)",
            &trainCommand};
}

CliSubcommand strengthSubcommand() {
    // Put together at run time because it lists the baseline names. Being static it is built once,
    // on the first call, and stays alive until the program ends. The 5000 and 10000 repeat the
    // defaults in strengthCommand.
    static const std::string summary =
        "the committee against each baseline: bb/100 with a 95% interval, VPIP, PFR, AF\n"
        "      baselines: " +
        baselineNames() +
        "\n"
        "      --game-table: the baseline alone in the hero seat against five opponents\n"
        "      --bot-cmd: a program of yours plays the baselines' seats, one JSON object a\n"
        "        line (docs/bot-protocol.md); the command is split into words as a shell\n"
        "        would, but no shell runs it; --bot-timeout: ms per decision (5000);\n"
        "        --bot-startup: ms more for the first, while it starts (10000)";
    return {"strength",
            "[--hands N] [--seed S] [--population FILE] [--threads T] [--assets DIR] "
            "[--baseline NAME[,NAME...]] [--game-table] [--bot-cmd COMMAND] [--bot-timeout MS] "
            "[--bot-startup MS]",
            summary, &strengthCommand};
}

} // namespace marrowby

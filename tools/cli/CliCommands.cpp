/*
 * Runs the subcommands of marrowby-cli. runCli() finds the command named by the first argument in
 * the table it is given and passes the remaining arguments to that entry's function. The engine's
 * own commands build their parser from their entry in kEngineCommands and write only through
 * CliIo. rank and compare share readHand(), which checks the cards, and bestHandRank(), which
 * scores them, while play drives a HandRunner. Refused input gives the parser's status or
 * CLI_BAD_ARGUMENTS.
 */
#include "cli/CliCommands.h"

#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "foundation/ArgParser.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <memory>
#include <string>

namespace marrowby {

namespace {

// Shared by the general help and the error for an unreadable card, so both describe cards alike.
constexpr std::string_view kCardHelp =
    "a card is a rank (2-9, T, J, Q, K, A) and a suit (c, d, h, s), e.g. As or Td";

// Reads 5 to 7 distinct cards; on failure writes the one-line error and returns nothing.
std::optional<std::vector<int>> readHand(std::span<const std::string> args, std::string_view which,
                                         const ArgParser& p, CliIo& io) {
    std::vector<int> hand;
    for (std::string_view a : args) {
        const auto card = parseCardName(a);
        if (!card) {
            io.err(p.errorLine("'" + std::string(a) + "' is not a card (" + std::string(kCardHelp) +
                               ")"));
            return std::nullopt;
        }
        // Compares encoded cards rather than the typed text. With at most a handful of cards a
        // linear search is enough.
        if (std::find(hand.begin(), hand.end(), *card) != hand.end()) {
            io.err(p.errorLine("card '" + std::string(a) + "' is repeated"));
            return std::nullopt;
        }
        hand.push_back(*card);
    }
    // Checked after the loop, so an unreadable or repeated card is reported ahead of a wrong
    // count. bestHandRank() relies on the lower limit, as it finds no subset in fewer than five
    // cards.
    if (hand.size() < 5 || hand.size() > 7) {
        io.err(p.errorLine(std::string(which) + " needs 5 to 7 cards, got " +
                           std::to_string(hand.size())));
        return std::nullopt;
    }
    return hand;
}

// The order matters: rankCommand, compareCommand and playCommand take their entries by index 0, 1
// and 2 for their usage text. Add new commands at the end, or change those indices as well.
constexpr CliSubcommand kEngineCommands[] = {
    {"rank", "<5 to 7 cards>", "print the hand rank value and its name", rankCommand},
    {"compare", "<5 to 7 cards> -- <5 to 7 cards>",
     "print both hands' names, the kicker line and which hand wins", compareCommand},
    {"play", "[--hands N] [--seed S] [--verbose]",
     "play N headless hands at a six-seat table and print a chip summary", playCommand},
};

} // namespace

// Takes rank and suit in either case: for "aS" the checks see 'A' and 's'. A ten is written T, so
// "10h" already fails on its length.
std::optional<int> parseCardName(std::string_view name) {
    if (name.size() != 2) return std::nullopt;
    const char r = static_cast<char>(name[0] >= 'a' && name[0] <= 'z' ? name[0] - 32 : name[0]);
    const char s = static_cast<char>(name[1] >= 'A' && name[1] <= 'Z' ? name[1] + 32 : name[1]);
    if (std::string_view("23456789TJQKA").find(r) == std::string_view::npos) return std::nullopt;
    if (std::string_view("cdhs").find(s) == std::string_view::npos) return std::nullopt;
    return Deck::encodeCard(name);
}

// Tries each set of five cards and keeps the highest rank, which relies on a better hand having a
// larger value. Seven cards give 128 masks, of which 21 have five bits set; six give 6 and five
// give 1. Fewer than five cards return 0.
int bestHandRank(std::span<const int> cards) {
    const int n = static_cast<int>(cards.size());
    int best = 0;
    // Every five-card subset: choose the (n - 5) cards to leave out.
    for (int mask = 0; mask < (1 << n); ++mask) {
        // Exactly five set bits also means the loop below fills five[] completely and never runs
        // past it. Mask 31, for example, picks cards 0 to 4.
        if (__builtin_popcount(static_cast<unsigned>(mask)) != 5) continue;
        int five[5];
        int k = 0;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i)) five[k++] = cards[i];
        best = std::max(best, HandRanking::determineHandRank(five));
    }
    return best;
}

// Builds the command's help from the same fields that runCli() lists, so the two cannot disagree.
ArgParser cliParser(const CliSubcommand& command) {
    return ArgParser("marrowby-cli " + std::string(command.name),
                     "usage: marrowby-cli " + std::string(command.name) + " " +
                         std::string(command.usage) + "\n" + std::string(command.summary) + "\n");
}

int runCli(std::span<const CliSubcommand> commands, CliArgs args, CliIo& io) {
    // The writer is a parameter because the same text goes to the error stream when no command is
    // given and to the output when help is asked for.
    auto usage = [&](const std::function<void(std::string_view)>& write) {
        std::string text = "usage: marrowby-cli <command> [arguments]\n\ncommands:\n";
        for (const auto& c : commands) {
            text += "  " + std::string(c.name) + " " + std::string(c.usage) + "\n      " +
                    std::string(c.summary) + "\n";
        }
        text +=
            "\n'marrowby-cli <command> --help' for one command.\n" + std::string(kCardHelp) + "\n";
        write(text);
    };
    if (args.empty()) {
        usage(io.err);
        return CLI_BAD_ARGUMENTS;
    }
    // Tested before the table, so an entry called "help" could not be reached.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        usage(io.out);
        return 0;
    }
    for (const auto& c : commands) {
        if (c.name != args[0]) continue;
        // The engine's diagnostic log is the game's; a command says what matters on its own
        // streams, so a refused file is one error line, not a log line and then the error.
        Log::Sink previous = Log::exchangeSink([](std::string_view) {});
        // The command sees only what follows its name. The status is kept in a variable so that
        // the log sink can be put back before returning.
        const int status = c.run(args.subspan(1), io);
        Log::exchangeSink(std::move(previous));
        return status;
    }
    io.err("marrowby-cli: unknown command '" + std::string(args[0]) +
           "' (try marrowby-cli --help)\n");
    return CLI_BAD_ARGUMENTS;
}

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const CliSubcommand> engineSubcommands() {
    return kEngineCommands;
}

int rankCommand(CliArgs args, CliIo& io) {
    std::vector<std::string> cards;
    ArgParser p = cliParser(kEngineCommands[0]);
    p.positionals(cards);
    // Set when the parser has already dealt with the call; its value is then the exit status.
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    const auto hand = readHand(cards, "rank", p, io);
    if (!hand) return CLI_BAD_ARGUMENTS;
    const int rank = bestHandRank(*hand);
    io.out(std::to_string(rank) + " " + HandRanking::getRankName(rank) + "\n");
    return 0;
}

int compareCommand(CliArgs args, CliIo& io) {
    std::vector<std::string> cards;
    ArgParser p = cliParser(kEngineCommands[1]);
    p.positionals(cards);
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;
    // Only the first "--" splits the hands. A second one stays among the second hand's cards and
    // is refused there, as '-' is no rank.
    const auto split = std::find(cards.begin(), cards.end(), "--");
    if (split == cards.end()) {
        io.err(p.errorLine("compare needs '--' between the two hands"));
        return CLI_BAD_ARGUMENTS;
    }
    const auto at = static_cast<size_t>(split - cards.begin());
    const std::span<const std::string> all(cards);
    // The two hands may share cards (a common board); each hand's own cards must differ.
    const auto first = readHand(all.subspan(0, at), "compare's first hand", p, io);
    if (!first) return CLI_BAD_ARGUMENTS;
    const auto second = readHand(all.subspan(at + 1), "compare's second hand", p, io);
    if (!second) return CLI_BAD_ARGUMENTS;
    const int a = bestHandRank(*first);
    const int b = bestHandRank(*second);
    std::string kicker = HandRanking::KickerString(a, b);
    // Drops a leading line break so that the kicker stays on the same line as its label.
    if (!kicker.empty() && kicker[0] == '\n') kicker.erase(0, 1);
    std::string text = "first:  " + HandRanking::getRankName(a) + "\n";
    text += "second: " + HandRanking::getRankName(b) + "\n";
    text += "kicker: " + (kicker.empty() ? std::string("none") : kicker) + "\n";
    // Equal ranks are a tie; the kicker text plays no part in the decision.
    text += a > b ? "first wins\n" : a < b ? "second wins\n" : "tie\n";
    io.out(text);
    return 0;
}

int playCommand(CliArgs args, CliIo& io) {
    int hands = 100;
    int64_t seed = 1;
    bool verbose = false;
    ArgParser p = cliParser(kEngineCommands[2]);
    p.number("--hands", hands, 1, 100'000'000).number("--seed", seed).flag("--verbose", verbose);
    if (const auto stop = p.read(args, io.out, io.err)) return *stop;

    // The same seed goes to the players and to the runner's configuration. players is declared
    // before runner and so outlives it.
    const RandomTable players(seed);
    HandRunnerConfig config;
    config.seed = seed;
    config.recordMessages = false;
    HandRunner runner(config, players.seats());
    if (verbose) {
        // The printer holds io by reference, which is valid because the runner ends with this
        // function. Lines arrive without a line break of their own, so one is added.
        runner.setPrinter([&io](std::string_view line) { io.out(std::string(line) + "\n"); });
    }
    bool conserved = true;
    int brokenHands = 0;
    for (int h = 0; h < hands; ++h) {
        const HandResult& r = runner.playHand();
        // Once false it stays false, so a single bad hand marks the whole run. A hand must pass
        // its own check and also pay out exactly its pot.
        conserved = conserved && r.conserved() && r.paid == r.pot;
        // An unfinished hand is counted but does not stop the run.
        if (!r.finished) ++brokenHands;
    }
    std::string text = "hands played: " + std::to_string(runner.handsPlayed()) + "\n";
    text += "tables seated: " + std::to_string(runner.tablesSeated()) + "\n";
    text += "chips per seat: " + runner.seatChips() + "\n";
    text += std::string("chips conserved: ") + (conserved ? "yes" : "no") + "\n";
    if (brokenHands > 0) text += "hands that did not finish: " + std::to_string(brokenHands) + "\n";
    io.out(text);
    // Status 1 means the run itself went wrong, so a script can tell without reading the summary.
    return conserved && brokenHands == 0 ? 0 : 1;
}

} // namespace marrowby

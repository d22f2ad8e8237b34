// The engine's command-line commands as plain functions: parse the arguments, write text, return
// an exit status (0 done, 2 bad arguments). tools/cli/ only lists them in its subcommand table
// and wires them to stdout and stderr, so tests call them directly.
//
//   rank <5 to 7 cards>                 hand rank value and name
//   compare <cards> -- <cards>          both names, the kicker line and the result
//   play [--hands N] [--seed S] [--verbose]   headless hands and a chip summary
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace marrowby {

// Where a command writes; each call is one chunk of text, newlines included.
struct CliIo {
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
};

using CliArgs = std::span<const std::string_view>;

struct CliSubcommand {
    std::string_view name;
    std::string_view usage;   // arguments, e.g. "<5 to 7 cards>"
    std::string_view summary; // one line
    int (*run)(CliArgs args, CliIo& io);
};

// Exit status for arguments the command cannot use.
constexpr int CLI_BAD_ARGUMENTS = 2;

// Runs the subcommand named by args[0] (the program name already removed); "--help" or
// "help" lists them.
int runCli(std::span<const CliSubcommand> commands, CliArgs args, CliIo& io);

// The engine's own subcommands: rank, compare, play.
std::span<const CliSubcommand> engineSubcommands();

int rankCommand(CliArgs args, CliIo& io);
int compareCommand(CliArgs args, CliIo& io);
int playCommand(CliArgs args, CliIo& io);

// The game's terminal front for now: one complete hand printed as it is played, seeded with
// --seed S or from the platform's time-seeded source.
int playTerminalHand(CliArgs args, CliIo& io);

// A card from its two-character name ("As", "td"), or nothing when it is not one.
std::optional<int> parseCardName(std::string_view name);
// The best hand rank value among the five-card subsets of 5 to 7 cards.
int bestHandRank(std::span<const int> cards);

} // namespace marrowby

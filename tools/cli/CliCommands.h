// marrowby-cli's plumbing and the engine's commands as plain functions: parse the arguments (with
// the shared ArgParser: "--opt value" or "--opt=value", "--help" anywhere), write text, return an
// exit status (0 done, 2 bad arguments, after one line on the error stream). main.cpp only lists
// them in its subcommand table and wires them to stdout and stderr, so tests call them directly.
//
//   rank <5 to 7 cards>                 hand rank value and name
//   compare <cards> -- <cards>          both names, the kicker line and the result
//   play [--hands N] [--seed S] [--verbose]   headless hands and a chip summary
#pragma once

#include "foundation/ArgParser.h"
#include "foundation/CliIo.h"

#include <optional>
#include <span>
#include <string_view>

namespace marrowby {

struct CliSubcommand {
    std::string_view name;
    std::string_view usage;   // arguments, e.g. "<5 to 7 cards>"
    std::string_view summary; // one line
    int (*run)(CliArgs args, CliIo& io);
};

// Runs the subcommand named by args[0] (the program name already removed); "--help" or
// "help" lists them. While a command runs the engine's diagnostic log is held back: what a
// command has to say it writes to io.
int runCli(std::span<const CliSubcommand> commands, CliArgs args, CliIo& io);

// The parser for a subcommand's arguments: messages name "marrowby-cli <name>", and --help
// prints its usage line and summary.
ArgParser cliParser(const CliSubcommand& command);

// The engine's own subcommands: rank, compare, play.
std::span<const CliSubcommand> engineSubcommands();

int rankCommand(CliArgs args, CliIo& io);
int compareCommand(CliArgs args, CliIo& io);
int playCommand(CliArgs args, CliIo& io);

// A card from its two-character name ("As", "td"), or nothing when it is not one.
std::optional<int> parseCardName(std::string_view name);
// The best hand rank value among the five-card subsets of 5 to 7 cards.
int bestHandRank(std::span<const int> cards);

} // namespace marrowby

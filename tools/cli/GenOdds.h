// marrowby-cli gen-odds: writes the pre-flop odds tables hole_card_odds_1 .. _5.
//
//   gen-odds [--seed S] [--trials N] [--threads T] [--out DIR]
//
// Every one of the 169 hand classes is simulated on its own seeded stream, so the files depend
// only on the seed and the trial count, never on the number of threads.
#pragma once

#include "cli/CliCommands.h"

namespace marrowby {

int genOddsCommand(CliArgs args, CliIo& io);

// The table line for marrowby-cli's subcommand list.
CliSubcommand genOddsSubcommand();

} // namespace marrowby

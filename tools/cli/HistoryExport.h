// marrowby-cli history export: writes the kept hands as plain-text hand histories.
//
//   history export [--data DIR|--file F] [--format text] [--last N] [--out F]
//
// Reads the game's hand history (history.sqlite in the data folder, the game's own by default)
// without changing it, and writes the newest N hands (all by default), oldest first, to F or to
// the standard output. A missing or unreadable history is one error line and status 1.
#pragma once

#include "cli/CliCommands.h"

namespace marrowby {

int historyCommand(CliArgs args, CliIo& io);

// The table line for marrowby-cli's subcommand list.
CliSubcommand historySubcommand();

} // namespace marrowby

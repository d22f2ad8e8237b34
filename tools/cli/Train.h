// The subcommand lines of marrowby-cli train, strength, personalities and graft.
#pragma once

#include "cli/CliCommands.h"

namespace marrowby {

CliSubcommand trainCliSubcommand();
CliSubcommand strengthCliSubcommand();
CliSubcommand personalitiesCliSubcommand();
CliSubcommand graftCliSubcommand();

} // namespace marrowby

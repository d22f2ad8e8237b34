// The subcommand lines of marrowby-cli train and strength.
#pragma once

#include "cli/CliCommands.h"

namespace marrowby {

CliSubcommand trainCliSubcommand();
CliSubcommand strengthCliSubcommand();
CliSubcommand personalitiesCliSubcommand();

} // namespace marrowby

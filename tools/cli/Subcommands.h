// The subcommands of marrowby-cli. Each tool adds its line to the table in Subcommands.cpp.
#pragma once

#include "cli/CliCommands.h"

#include <span>

namespace marrowby {

std::span<const CliSubcommand> cliSubcommands();

} // namespace marrowby

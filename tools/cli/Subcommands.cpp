#include "Subcommands.h"

#include <vector>

namespace marrowby {

std::span<const CliSubcommand> cliSubcommands() {
    static const std::vector<CliSubcommand> commands = [] {
        std::vector<CliSubcommand> all(engineSubcommands().begin(), engineSubcommands().end());
        // Further tools (odds tables, training, ...) append their subcommands here.
        return all;
    }();
    return commands;
}

} // namespace marrowby

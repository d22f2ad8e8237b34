/*
 * Gathers the engine's commands and those of the other tools into one table for the program's main
 * function.
 */
#include "Subcommands.h"

#include "GenOdds.h"
#include "HistoryExport.h"
#include "Train.h"

#include <vector>

namespace marrowby {

std::span<const CliSubcommand> cliSubcommands() {
    // Built once, on the first call, and kept until the program ends, because the returned span
    // points into it.
    static const std::vector<CliSubcommand> commands = [] {
        std::vector<CliSubcommand> all(engineSubcommands().begin(), engineSubcommands().end());
        // Further tools (odds tables, training, ...) append their subcommands here.
        all.push_back(genOddsSubcommand());
        all.push_back(trainCliSubcommand());
        all.push_back(strengthCliSubcommand());
        all.push_back(personalitiesCliSubcommand());
        all.push_back(graftCliSubcommand());
        all.push_back(historySubcommand());
        return all;
    }();
    return commands;
}

} // namespace marrowby

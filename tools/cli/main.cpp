// marrowby-cli: the engine from the command line. The commands themselves live with the code
// they exercise; this file only connects them to the terminal.
#include "Subcommands.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    marrowby::CliIo io{
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); },
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
    };
    return marrowby::runCli(marrowby::cliSubcommands(), args, io);
}

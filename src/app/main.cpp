// The game's executable. Until the table scene exists it plays one hand in the terminal with
// the headless runner's printer, so `scripts/play` shows the real rules at work.
#include "engine/CliCommands.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    marrowby::CliIo io{
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); },
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
    };
    return marrowby::playTerminalHand(args, io);
}

// Where a program's command writes, and what it reads: the game's ways of running and every
// tool's commands take their arguments as CliArgs (the program name already removed) and write
// through a CliIo, so tests run them on strings. A command returns its exit status: 0 done,
// CLI_BAD_ARGUMENTS after one line on the error stream.
#pragma once

#include <functional>
#include <span>
#include <string_view>

namespace marrowby {

// Each call is one chunk of text, newlines included.
struct CliIo {
    std::function<void(std::string_view)> out;
    std::function<void(std::string_view)> err;
};

using CliArgs = std::span<const std::string_view>;

// Exit status for arguments the command cannot use.
constexpr int CLI_BAD_ARGUMENTS = 2;

} // namespace marrowby

// The Keyboard page run on the headless engine (marrowby --headless --scene Keyboard): the page
// opens as in the game, the given text is typed by tapping the on-screen keys one after another
// — switching layouts and shift as a user would — and the box's text is printed, so the
// keyboard can be tried without a window.
#pragma once

#include "foundation/CliIo.h"

#include <filesystem>
#include <string>

namespace marrowby {

struct HeadlessKeyboardOptions {
    std::string type; // UTF-8
    int frames = 60;  // run after the typing
    int64_t seed = 1;
};

// Exit status: 0 when every character found its key, 1 when one had none (said on stderr).
int RunHeadlessKeyboard(const HeadlessKeyboardOptions& options, CliIo& io,
                        const std::filesystem::path& assets);

} // namespace marrowby

// The game's program: its command line and the ways it runs. main() hands the process's
// arguments to App::Main; tests call Parse and Run with their own launch options and output.
//
//   marrowby                           the window, opening on the lobby
//   marrowby --screenshot FILE ...     the same game drawn offscreen into a PNG
//   marrowby --terminal [--seed S]     one hand printed in the terminal
//   marrowby --headless --autoplay --hands N   the table playing by itself, no pictures at all
//
// The command line itself is read in AppArgs; the window and the screenshots run in GameRun,
// the headless autoplay in Autoplay.
// The window runs on the real services: the preference store in the data folder, the assets
// beside the executable, the settings file, the HTTP client, the wall clock. A screenshot run
// needs no display and touches none of the user's data: it plays on an in-memory store, a
// temporary data folder, no network, and a clock that moves exactly with the frames, so the
// same arguments draw the same picture.
#pragma once

#include "app/AppArgs.h"
#include "foundation/CliIo.h"
#include "platform/core/DataFolder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class App {
public:
    using Mode = AppMode;
    using Options = AppOptions;

    // The exit status for arguments the program cannot use.
    static constexpr int BAD_ARGUMENTS = CLI_BAD_ARGUMENTS;
    // The exit status of a screenshot that came out (nearly) blank.
    static constexpr int BLANK_PICTURE = 3;
    // Name of the log file the window writes in the data folder.
    static constexpr const char* LOG_FILE = "marrowby.log";

    // The options from the arguments after the program's name; none with the one line to print
    // in error (an empty error for --help).
    static std::optional<Options> Parse(std::span<const std::string> args, std::string& error);
    static std::string Usage() { return AppUsage(); }

    // Runs the program as the options say; launch gives the folders (--assets, --data-dir,
    // --settings and their variables), builtInAssets is the build's own assets folder.
    static int Run(const Options& options, const LaunchOptions& launch,
                   std::string_view builtInAssets, CliIo& io);

    // Parse, then Run: the whole program. A bad argument is one line on io.err and exit 2.
    static int Main(std::span<const std::string> args, const LaunchOptions& launch,
                    std::string_view builtInAssets, CliIo& io);
    // The same on the process's arguments, stdout and stderr.
    static int Main(int argc, char** argv, std::string_view builtInAssets);
};

} // namespace marrowby

// The game's program: its command line and the ways it runs. main() hands the process's
// arguments to App::Main; tests call Parse and Run with their own launch options and output.
//
//   marrowby                           the window, opening on the lobby
//   marrowby --screenshot FILE ...     the same game drawn offscreen into a PNG
//   marrowby --terminal [--seed S]     one hand printed in the terminal
//   marrowby --headless --autoplay --hands N   the table playing by itself, no pictures at all
//
// The window runs on the real services: the preference store in the data folder, the assets
// beside the executable, the settings file, the HTTP client, the wall clock. A screenshot run
// needs no display and touches none of the user's data: it plays on an in-memory store, a
// temporary data folder, no network, and a clock that moves exactly with the frames, so the
// same arguments draw the same picture.
#pragma once

#include "engine/CliCommands.h"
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
    enum class Mode { Window, Screenshot, Terminal, Headless };

    struct Options {
        Mode mode = Mode::Window;
        // Screenshots: the PNG to write, the scene to show and the frames to run (1/60 s each).
        std::string screenshot;
        std::string scene = "Lobby";
        int frames = 60;
        // With autoplay: stop a screenshot run once this many hands have been played (when the
        // next one starts), unless the frames run out first, with a line on resident memory
        // every 100 hands. 0: run the frames.
        int hands = 0;
        // A bot plays the hero's seat; from the lobby it keeps opening the table.
        bool autoplay = false;
        // Screenshots: the table as with the Options page's "no animation" (long soak runs).
        bool noAnimation = false;
        // The table the autoplayer or a "GameBoard" screenshot sits down at (0 to 4).
        int table = 0;
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // The game's random source starts from this instead of the machine's.
        std::optional<int64_t> seed;
        // Frame times and memory at the end.
        bool stats = false;
        // Log lines also to stderr; and to this file (the window's default: in the data folder).
        bool verbose = false;
        std::string logFile;
        // The arguments of the terminal hand or the headless autoplay.
        std::vector<std::string> passedArgs;
    };

    // The exit status for arguments the program cannot use.
    static constexpr int BAD_ARGUMENTS = CLI_BAD_ARGUMENTS;
    // The exit status of a screenshot that came out (nearly) blank.
    static constexpr int BLANK_PICTURE = 3;
    // Name of the log file the window writes in the data folder.
    static constexpr const char* LOG_FILE = "marrowby.log";

    // The options from the arguments after the program's name; none with a one-line reason in
    // error (an empty error for --help).
    static std::optional<Options> Parse(std::span<const std::string> args, std::string& error);
    static std::string Usage();

    // Runs the program as the options say; launch gives the folders (--assets, --data-dir,
    // --settings and their variables), builtInAssets is the build's own assets folder.
    static int Run(const Options& options, const LaunchOptions& launch,
                   std::string_view builtInAssets, CliIo& io);

    // Parse, then Run: the whole program. A bad argument is one line on io.err and exit 2.
    static int Main(std::span<const std::string> args, const LaunchOptions& launch,
                    std::string_view builtInAssets, CliIo& io);
    // The same on the process's arguments, stdout and stderr.
    static int Main(int argc, char** argv, std::string_view builtInAssets);

    // Resident memory of this process now and at its peak, in kilobytes (0 when unknown).
    static int64_t ResidentKilobytes();
    static int64_t PeakResidentKilobytes();
};

} // namespace marrowby

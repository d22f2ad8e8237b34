/*
 * Turns a command line into one of the program's runs and returns the exit status. The process's
 * arguments become a string list and a pair of output callbacks, ParseAppArgs reads the list, and
 * Run picks the terminal hand, the headless page, the headless autoplay or the game by mode.
 * Parsing finishes before any run starts, so help and bad arguments return from Main at once.
 */
#include "app/App.h"

#include "app/Autoplay.h"
#include "app/GameRun.h"
#include "app/HeadlessKeyboard.h"
#include "app/TerminalHand.h"
#include "platform/core/Resources.h"

#include <cstdio>
#include <utility>

namespace marrowby {

std::optional<App::Options> App::Parse(std::span<const std::string> args, std::string& error) {
    AppArgs parsed = ParseAppArgs(args);
    error = parsed.outcome == AppArgs::Outcome::Bad ? parsed.text : std::string();
    if (parsed.outcome != AppArgs::Outcome::Run) return std::nullopt;
    return std::move(parsed.options);
}

int App::Run(const Options& options, const LaunchOptions& launch, std::string_view builtInAssets,
             CliIo& io) {
    if (options.mode == Mode::Terminal) return playTerminalHand(options.seed, io);
    // A non-empty scene marks the Keyboard page; the autoplay branch below relies on parseHeadless
    // clearing scene when none was given.
    if (options.mode == Mode::Headless && !options.scene.empty()) {
        HeadlessKeyboardOptions k;
        k.type = options.type;
        k.frames = options.frames;
        // Without --seed the default already in the options struct stays.
        k.seed = options.seed.value_or(k.seed);
        return RunHeadlessKeyboard(k, io, FolderResources::Locate(launch, builtInAssets));
    }
    if (options.mode == Mode::Headless) {
        AutoplayOptions a;
        a.hands = options.hands;
        a.seed = options.seed.value_or(a.seed);
        a.table = options.table;
        a.animation = options.animation;
        return RunHeadlessAutoplay(a, io, FolderResources::Locate(launch, builtInAssets));
    }
    return RunGame(options, launch, builtInAssets, io);
}

int App::Main(std::span<const std::string> args, const LaunchOptions& launch,
              std::string_view builtInAssets, CliIo& io) {
    AppArgs parsed = ParseAppArgs(args);
    switch (parsed.outcome) {
    case AppArgs::Outcome::Help: io.out(parsed.text); return 0;
    case AppArgs::Outcome::Bad: io.err(parsed.text); return BAD_ARGUMENTS;
    case AppArgs::Outcome::Run: break;
    }
    return Run(parsed.options, launch, builtInAssets, io);
}

int App::Main(int argc, char** argv, std::string_view builtInAssets) {
    CliIo io{
        [](std::string_view text) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            // Flushed on each call, so text shows at once even when stdout is a pipe.
            std::fflush(stdout);
        },
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
    };
    // Drops the program's name; with an argc of 0, skipping one would give a range that ends
    // before it begins.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Main(args, LaunchOptions::FromProcess(argc, argv), builtInAssets, io);
}

} // namespace marrowby

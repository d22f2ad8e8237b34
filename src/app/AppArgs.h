// The game program's command line: which way it runs and with what. Every way has its own set
// of options, read by the shared ArgParser, so "--opt value" and "--opt=value" work throughout,
// "--help" after any of them prints that way's usage, and a bad line is one line and status 2
// before anything starts:
//
//   marrowby [window options]                      the game in a window
//   marrowby --screenshot FILE [options]           the same game drawn offscreen into a PNG
//   marrowby --terminal [--seed S]                 one hand of bots printed as it is played
//   marrowby --headless --autoplay --hands N ...   the table playing by itself, no pictures
//
// The folder options (--assets, --data-dir, --settings) are read by the platform from the
// launch options; here they are only checked to carry a value.
#pragma once

#include "app/ScreenshotPresets.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace marrowby {

enum class AppMode { Window, Screenshot, Terminal, Headless };

struct AppOptions {
    AppMode mode = AppMode::Window;
    // Screenshots: the PNG to write, the scene to show and the frames to run (1/60 s each).
    std::string screenshot;
    std::string scene = "Lobby";
    int frames = 60;
    // With autoplay: stop once this many hands have been played (a screenshot run: when the
    // next one starts, unless the frames run out first, with a line on resident memory every
    // 100 hands). 0: run the frames.
    int hands = 0;
    // A bot plays the hero's seat; from the lobby it keeps opening the table.
    bool autoplay = false;
    // Screenshots: the element of this name is tapped once it is up (a dialog's opener,
    // e.g. "Rules of the Game" on the Menu); "" taps nothing. Names separated by commas are
    // tapped one after another ("numbers,symbols" on the Keyboard page).
    std::string tap;
    // Screenshots: after the taps, the element of this name is pressed and held down to the
    // end of the run ("Key e" on the Keyboard page opens its accents); "" holds nothing.
    std::string hold;
    // Screenshots of the Rankings scene: the league screen staged with made-up standings, as
    // the introduction ("intro"), the league bar ("bar"), the summary ("summary") or the
    // end of a league ("ended"); "" stages nothing.
    std::string league;
    // The headless Keyboard page: the text typed on its on-screen keys, one tap a key.
    std::string type;
    // Screenshots: the run talks to a built-in server of its own, in its scratch folder, so a
    // page shows what a server answers (the league sign-up's suggestions).
    bool online = false;
    // Screenshots: values stored before the first scene loads, in order (--pref KEY=VALUE),
    // and the local time the run's clock starts at (--clock; unset: the usual fixed start).
    std::vector<PrefPreset> prefs;
    std::optional<int64_t> clockStart;
    // Screenshots: the table as with the Options page's "no animation" (long soak runs).
    bool noAnimation = false;
    // The headless run's animation, as the Options page's: 0 quick, 1 slow, 2 none.
    int animation = 2;
    // The table the autoplayer or a "GameBoard" screenshot sits down at (0 to 4); the headless
    // run's default is table 2.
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
};

struct AppArgs {
    enum class Outcome { Run, Help, Bad };
    Outcome outcome = Outcome::Run;
    AppOptions options;
    // Help: the usage of the way asked about. Bad: the one line to print, newline included.
    std::string text;
};

AppArgs ParseAppArgs(std::span<const std::string> args);

// Every way of running, for "marrowby --help".
std::string AppUsage();

} // namespace marrowby

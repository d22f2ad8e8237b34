/*
 * Turns the arguments into an outcome: options to run with, a help text, or a one-line complaint.
 * ParseAppArgs looks for --terminal and --headless anywhere in the list before the real parsing,
 * because each way has its own parser, usage text and set of options. The chosen function lets
 * ArgParser fill an AppOptions through references and small lambdas. Headless and window runs then
 * check combinations of options, keeping the first complaint. The result is packed by finish,
 * which hands the options on only when the outcome is Run.
 */
#include "app/AppArgs.h"

#include "app/LeagueSignupPanel.h"
#include "app/Scenes.h"
#include "foundation/ArgParser.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "shell/SceneSwitcher.h"
#include "table/TableVisit.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

namespace marrowby {

namespace {

// Holds only the window and screenshot forms; AppUsage appends the other ways, the folders and the
// scene names to make the full text.
constexpr std::string_view WINDOW_USAGE =
    "usage: marrowby [--size WxH] [--fullscreen] [--autoplay] [--table T] [--seed S]\n"
    "                [--stats] [--verbose] [--log FILE]\n"
    "       marrowby --screenshot FILE [--scene NAME] [--frames N] [--autoplay]\n"
    "                [--hands H] [--no-animation] [--size WxH] [--table T] [--seed S]\n"
    "                [--tap ELEMENT[,ELEMENT...]] [--hold ELEMENT] [--online] [--stats]\n"
    "                [--league intro|bar|summary|ended]  (the Rankings scene, staged)\n"
    "                [--pref KEY=VALUE]... [--clock YYYY-MM-DD[THH:MM[:SS]]|+SECONDS|-SECONDS]\n"
    "                (stored values and the clock the run starts from; VALUE a whole number,\n"
    "                now, now-SECONDS, now+SECONDS (the game's seconds clock) or a text)\n";
constexpr std::string_view TERMINAL_USAGE =
    "usage: marrowby --terminal [--seed S]\n"
    "       one hand of six bots, printed as it is played with every seat's hole cards\n"
    "       (a look at the engine, not a way to play)\n";
constexpr std::string_view HEADLESS_USAGE =
    "usage: marrowby --headless --autoplay --hands N [--seed S] [--table T]\n"
    "                [--animation quick|slow|none]\n"
    "       the table playing by itself for N hands with no pictures, on chips of its own,\n"
    "       its chips checked against the rules after every hand (animation: none unless\n"
    "       asked)\n"
    "       marrowby --headless --scene Keyboard [--type TEXT] [--frames N]\n"
    "       the Keyboard page with no pictures: TEXT typed by tapping its on-screen keys,\n"
    "       then the box's text printed\n";
constexpr std::string_view FOLDERS_USAGE =
    "Folders (every way): --assets DIR, --data-dir DIR, --settings FILE.\n";

// The scenes a screenshot can show.
constexpr const char* SCENES[] = {LOBBY_SCENE,
                                  SCROLLER_SCENE,
                                  SceneSwitcher::MENU,
                                  SceneSwitcher::OPTIONS,
                                  SceneSwitcher::CASHIER,
                                  SceneSwitcher::RANKINGS,
                                  SceneSwitcher::ONLINE_PROFILE,
                                  SceneSwitcher::GAME_BOARD,
                                  KEYBOARD_SCENE,
                                  LEAGUE_SIGNUP_SCENE,
                                  HISTORY_SCENE};

// Joins SCENES with commas for both the usage text and the description of what --scene needs, so a
// name added to the table is accepted and listed together.
std::string sceneList() {
    std::string s;
    for (const char* name : SCENES) s += (s.empty() ? "" : ", ") + std::string(name);
    return s;
}

// Succeeds only when the whole of s is one number that fits T: empty text, a leading space or plus
// sign, a trailing character or an overflow fails. On failure out may still have been written,
// since from_chars stores 960 from "960x2" before the leftover is noticed, so pass a temporary.
template <typename T> bool parseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "540x960", "540X960" or "540×960".
bool parseSize(std::string_view s, int& w, int& h) {
    // For "540x960" at is 3 and len is 1, so the halves are "540" and "960".
    size_t at = s.find_first_of("xX");
    size_t len = 1;
    if (at == std::string_view::npos) {
        // The multiplication sign is two bytes in UTF-8, so both must be skipped; with len left at
        // 1 the second half would begin with a stray 0x97 byte and fail to parse.
        at = s.find("\xC3\x97");
        len = 2;
    }
    if (at == std::string_view::npos) return false;
    int pw = 0, ph = 0;
    // A second separator ends up in the height's text and a missing side is empty, so "540x960x2"
    // and "540x" both fail here.
    if (!parseNumber(s.substr(0, at), pw) || !parseNumber(s.substr(at + len), ph)) return false;
    // Smaller than this and the pages' text no longer fits; larger and the offscreen picture
    // alone takes hundreds of megabytes.
    if (pw < 64 || ph < 64 || pw > 8192 || ph > 8192) return false;
    // Written only after both sides pass, so a refused size leaves the caller's width and height
    // as they were.
    w = pw;
    h = ph;
    return true;
}

// The folders the platform reads for itself from the launch options.
void addFolders(ArgParser& p) {
    // Declared here so that each parser accepts these options and their values; nothing is stored
    // in AppOptions, because the values reach the program through LaunchOptions.
    p.passOver(FolderResources::FLAG, "a folder")
        .passOver(DataFolder::FLAG, "a folder")
        .passOver(Settings::FLAG, "a file name");
}

bool has(std::span<const std::string> args, std::string_view a) {
    return std::find(args.begin(), args.end(), a) != args.end();
}

AppArgs bad(const ArgParser& p) {
    return {AppArgs::Outcome::Bad, {}, p.errorLine()};
}

// The usage comes from p, so help shows the text of the way that was chosen. For Help and Bad the
// options are replaced by fresh ones, and a half-filled set does not reach the caller.
AppArgs finish(ArgParser& p, ArgParser::Result r, AppOptions o) {
    if (r == ArgParser::Result::Help) return {AppArgs::Outcome::Help, {}, p.usage()};
    if (r == ArgParser::Result::Bad) return bad(p);
    return {AppArgs::Outcome::Run, std::move(o), {}};
}

AppArgs parseTerminal(std::span<const std::string> args) {
    AppOptions o;
    o.mode = AppMode::Terminal;
    // Gives the parser somewhere to put --terminal, which it has to know as an option; the value
    // is not needed, since ParseAppArgs chose this function by that very flag.
    bool terminal = false;
    ArgParser p("marrowby --terminal", std::string(TERMINAL_USAGE));
    p.flag("--terminal", terminal).number("--seed", o.seed);
    addFolders(p);
    const ArgParser::Result r = p.parse(args);
    return finish(p, r, std::move(o));
}

AppArgs parseHeadless(std::span<const std::string> args) {
    AppOptions o;
    o.mode = AppMode::Headless;
    // Set before parsing, so it holds only when --table is absent.
    o.table = 2;
    bool headless = false;
    ArgParser p("marrowby --headless", std::string(HEADLESS_USAGE));
    // In the --scene lambda && stops at a wrong name before anything is assigned; after a match
    // the comma expression stores the name and yields true, which accepts the value.
    p.flag("--headless", headless)
        .flag("--autoplay", o.autoplay)
        .number("--hands", o.hands, 1, 100'000'000)
        .option("--scene", "Keyboard (the only page a headless run shows)",
                [&o](std::string_view v) { return v == KEYBOARD_SCENE && (o.scene = v, true); })
        .text("--type", o.type, "the text to type")
        .number("--frames", o.frames, 1)
        .number("--seed", o.seed)
        .number("--table", o.table, 0, TableVisit::NUM_TABLES - 1)
        .option("--animation", "quick, slow or none", [&o](std::string_view v) {
            // The position in the list is the stored value: quick is 0, slow 1 and none 2. The
            // comma makes the lambda return true after storing m; the assignment alone would read
            // as false for quick.
            constexpr std::string_view MODES[] = {"quick", "slow", "none"};
            for (int m = 0; m < 3; ++m)
                if (v == MODES[m]) return o.animation = m, true;
            return false;
        });
    // Read only to be refused clearly: a headless run has no page to stage.
    auto refused = [](std::string_view) { return true; };
    p.repeatable("--pref", ScreenshotPresets::PREF_NEEDS, refused);
    p.option("--clock", ScreenshotPresets::CLOCK_NEEDS, refused);
    addFolders(p);
    ArgParser::Result r = p.parse(args);
    const bool page = p.given("--scene");
    if (r == ArgParser::Result::Run && (p.given("--pref") || p.given("--clock")))
        r = p.fail("--pref and --clock are for screenshots (with --screenshot FILE)");
    // Each check runs only while r is still Run, so the first complaint stands and a request for
    // help is not replaced by one. With --headless --autoplay alone the earlier tests find nothing
    // and the last reports the missing --hands; with --scene Keyboard the tests on !page do not
    // apply.
    if (r == ArgParser::Result::Run && page && o.autoplay)
        r = p.fail("--headless plays --autoplay or shows --scene Keyboard, not both");
    else if (r == ArgParser::Result::Run && !page && (p.given("--type") || p.given("--frames")))
        r = p.fail("--type and --frames are for --headless --scene Keyboard");
    else if (r == ArgParser::Result::Run && !page && !o.autoplay)
        r = p.fail("--headless runs only with --autoplay --hands N or --scene Keyboard");
    else if (r == ArgParser::Result::Run && !page && !p.given("--hands"))
        r = p.fail("--headless --autoplay needs --hands N");
    // App::Run takes a non-empty scene to mean the Keyboard page, so without --scene the field
    // must be empty or the autoplay would not start.
    if (!page) o.scene.clear();
    return finish(p, r, std::move(o));
}

// One parser serves both forms, because whether this is a screenshot is known only once
// --screenshot has been read. The options of both are therefore accepted first, and those that do
// not fit the form are refused afterwards.
AppArgs parseWindowOrScreenshot(std::span<const std::string> args) {
    AppOptions o;
    ArgParser p("marrowby", AppUsage());
    p.text("--screenshot", o.screenshot, "a file name")
        .option("--scene", "a scene name (" + sceneList() + ")",
                [&o](std::string_view v) {
                    // The match is exact, so case matters, and a name outside the table is
                    // refused.
                    for (const char* name : SCENES)
                        if (v == name) return o.scene = name, true;
                    return false;
                })
        .number("--frames", o.frames, 1)
        .number("--hands", o.hands, 1)
        .number("--table", o.table, 0, TableVisit::NUM_TABLES - 1)
        .option("--size", "WIDTHxHEIGHT from 64 to 8192 each, e.g. 540x960",
                [&o](std::string_view v) { return parseSize(v, o.width, o.height); })
        .number("--seed", o.seed)
        .text("--log", o.logFile, "a file name")
        .text("--tap", o.tap, "the name of an element")
        .text("--hold", o.hold, "the name of an element")
        .option("--league", "intro, bar, summary or ended",
                [&o](std::string_view v) {
                    if (v != "intro" && v != "bar" && v != "summary" && v != "ended") return false;
                    o.league = std::string(v);
                    return true;
                })
        .repeatable("--pref", ScreenshotPresets::PREF_NEEDS,
                    [&o](std::string_view v) {
                        // Parsed into a local first, so a bad preset adds nothing; each accepted
                        // --pref appends one, in the order given.
                        PrefPreset p;
                        if (!ScreenshotPresets::ParsePref(v, p)) return false;
                        o.prefs.push_back(std::move(p));
                        return true;
                    })
        .option("--clock", ScreenshotPresets::CLOCK_NEEDS,
                [&o](std::string_view v) {
                    // Goes into clockStart only after ParseClock succeeds, so the placeholder 0 is
                    // not mistaken for a start time.
                    int64_t start = 0;
                    if (!ScreenshotPresets::ParseClock(v, start)) return false;
                    o.clockStart = start;
                    return true;
                })
        .flag("--autoplay", o.autoplay)
        .flag("--no-animation", o.noAnimation)
        .flag("--online", o.online)
        .flag("--fullscreen", o.fullscreen)
        .flag("--stats", o.stats)
        .flag("--verbose", o.verbose);
    addFolders(p);
    ArgParser::Result r = p.parse(args);
    // Help and parse errors leave before the form is decided, so they are not overwritten by a
    // complaint about combinations.
    if (r != ArgParser::Result::Run) return finish(p, r, std::move(o));

    const bool screenshot = p.given("--screenshot");
    if (screenshot) o.mode = AppMode::Screenshot;
    // Refuses an option by whether it was typed, not by its value, so repeating a default is
    // refused too. It tests r first, so the order of the calls below decides which complaint is
    // printed: --scene and --tap without --screenshot report --scene.
    auto only = [&](const char* option, std::string message) {
        if (r == ArgParser::Result::Run && p.given(option)) r = p.fail(std::move(message));
    };
    if (!screenshot) {
        only("--no-animation", "--no-animation is for screenshots (the window has its Options "
                               "page)");
        only("--scene", "--scene is for screenshots (with --screenshot FILE)");
        only("--frames", "--frames is for screenshots (with --screenshot FILE)");
        only("--hands", "--hands is for screenshots (with --screenshot FILE)");
        only("--tap", "--tap is for screenshots (with --screenshot FILE)");
        only("--hold", "--hold is for screenshots (with --screenshot FILE)");
        only("--league", "--league is for screenshots (with --screenshot FILE)");
        only("--online", "--online is for screenshots (the window always has its server)");
        only("--pref", "--pref is for screenshots (the window keeps the player's own values)");
        only("--clock", "--clock is for screenshots (the window runs on the real time)");
    } else {
        only("--fullscreen", "--fullscreen is for the window, not screenshots");
        // Looks at the parsed flag, so --autoplay may stand before or after --hands.
        if (!o.autoplay) only("--hands", "--hands needs --autoplay");
        // Counting hands runs as long as it takes, unless the frames say otherwise.
        if (p.given("--hands") && !p.given("--frames")) o.frames = std::numeric_limits<int>::max();
    }
    return finish(p, r, std::move(o));
}

} // namespace

// Assembled at run time because the scene names are read from SCENES.
std::string AppUsage() {
    std::string s(WINDOW_USAGE);
    s += "       marrowby --terminal [--seed S]\n";
    s += "       marrowby --headless --autoplay --hands N [--seed S] [--table T]\n";
    s += "       marrowby --headless --scene Keyboard [--type TEXT] [--frames N]\n";
    s += "                [--animation quick|slow|none]\n";
    s += FOLDERS_USAGE;
    s += "Scenes: " + sceneList() + ".\n";
    s += "'marrowby --terminal --help' and 'marrowby --headless --help' say what those do.\n";
    return s;
}

// Choosing the way before parsing lets "--terminal --help" and "--help --terminal" both reach the
// terminal's own usage.
AppArgs ParseAppArgs(std::span<const std::string> args) {
    const bool terminal = has(args, "--terminal"), headless = has(args, "--headless");
    if (terminal && headless) {
        // This parser reads no arguments; it only puts the complaint into the same one-line form
        // as the others.
        ArgParser p("marrowby", AppUsage());
        p.fail("--terminal and --headless are two different runs; give one");
        return bad(p);
    }
    if (terminal) return parseTerminal(args);
    if (headless) return parseHeadless(args);
    return parseWindowOrScreenshot(args);
}

} // namespace marrowby

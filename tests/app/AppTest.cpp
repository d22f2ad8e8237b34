// The game's program run in-process: bad command lines stop with one line and exit 2 before
// anything is drawn or written; screenshots of the lobby and of the table in the middle of a
// hand show a real picture, repeat exactly, and leave the user's data folder alone; a missing
// assets folder or display is said plainly instead of crashing.
#include "app/App.h"

#include "app/ScreenshotPresets.h"
#include "foundation/Util.h"

#include "platform/core/FolderLock.h"
#include "platform/sdl/Screenshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace marrowby {
namespace {

namespace fs = std::filesystem;

// Owns a scratch folder for the length of a scope or a test. The constructor makes the folder and
// the destructor removes it with all its contents, so a failing assertion that leaves a test early
// still cleans up.
struct TempDir {
    TempDir() {
        std::random_device rd;
        // The random number keeps apart test programs running side by side, and the two folders
        // that one fixture holds at the same moment.
        path = fs::temp_directory_path() / ("marrowby-app-test-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempDir() {
        // The error_code form of remove_all does not report a failed removal by throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// The generated pictures and sounds beside this test program, where the build puts them.
fs::path builtAssets() {
    // On Linux /proc/self/exe links to the running executable, so the assets are found from any
    // working directory. If the link cannot be read, the assets folder under the working directory
    // is the answer.
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // felt.png serves as the mark of a finished assets folder. The fallback below is returned
    // unchecked; AppTest::SetUp is what tests it.
    if (!ec && fs::exists(exe.parent_path() / "assets" / "felt.png"))
        return exe.parent_path() / "assets";
    return fs::current_path() / "assets";
}

// What one run left behind: the exit code and the text sent to each stream. The code stays -1
// until App::Main has returned, so it cannot pass for a successful 0.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// The whole program on args, with the data folder in dataDir and the built assets unless the
// arguments name others.
Outcome run(std::vector<std::string> args, const fs::path& dataDir) {
    bool assetsGiven = false;
    // rfind with position 0 asks whether the argument starts with the text, so both "--assets"
    // followed by a folder and "--assets=/x" count as given.
    for (const std::string& a : args) assetsGiven |= a.rfind("--assets", 0) == 0;
    if (!assetsGiven) {
        // Goes at the end of run's own copy of the arguments, so the caller's list is unchanged. A
        // test line that ends in an option lacking its value therefore reaches the program with
        // "--assets" after it: {"--log"} becomes --log --assets PATH, and the parser has to refuse
        // "--assets" as the file name.
        args.push_back("--assets");
        args.push_back(builtAssets().string());
    }
    Outcome o;
    // Both writers append to o by reference, so the text piles up in order while App::Main works,
    // and the code is added when it returns.
    CliIo io{[&](std::string_view t) { o.out += t; }, [&](std::string_view t) { o.err += t; }};
    // The data folder travels as a value inside the launch options instead of through setenv, so
    // one test's folder cannot linger in the process environment for the next.
    const LaunchOptions launch =
        LaunchOptions::WithEnv({{"MARROWBY_DATA_DIR", dataDir.string()}}, args);
    o.code = App::Main(args, launch, "", io);
    return o;
}

// Counts newline characters, not pieces of text: "a\n" is 1, and "a" without its newline is 0. A
// check for exactly 1 therefore also demands that the message ends its line.
int lineCount(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

// Reads the file whole and in binary, so pictures compare byte for byte. A file that cannot be
// opened reads as an empty string, so a comparison only means something once the run is known to
// have written the file.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// GoogleTest builds a new fixture object for each test, so every test starts with two empty
// folders of its own.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so a missing build step is
        // reported as such and not as a string of odd picture failures.
        ASSERT_TRUE(fs::exists(builtAssets() / "felt.png"))
            << "no generated pictures in " << builtAssets()
            << ": build the marrowby_assets target before these tests";
    }
    // data is handed to the program as the user's folder, and out takes the files the tests ask
    // for by name. They must stay separate: several tests end by requiring that data is still
    // empty.
    TempDir data, out;
};

// ---- the command line --------------------------------------------------------------------------

struct BadLine {
    std::vector<std::string> args;
    // Looked up as a substring, so a case need only quote the words that tell its error from the
    // others.
    const char* says; // part of the one line
};

TEST_F(AppTest, BadArgumentsGiveOneLineAndExitTwoBeforeAnythingIsDrawn) {
    // One path shared by all the cases that name a picture. None of them may create it; a case
    // that did would also fail the file check of the cases after it.
    const std::string shot = (out.path / "shot.png").string();
    // Each entry is one command line and its expected complaint. Options appear both as "--name
    // value" and as "--name=value", and an unknown "--bogus=3" is reported without its value. The
    // entries with a missing element to tap or hold carry a scene and a frame count, yet still
    // have to end with exit 2 and no picture. Among the values, 2024-02-30 has the right shape but
    // is no calendar day, and 99999999999 is more than a 32-bit integer holds.
    const BadLine cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=3"}, "unknown option '--bogus'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames", "10"}, "--frames is for screenshots"},
        {{"--scene", "Lobby"}, "--scene is for screenshots"},
        {{"--no-animation"}, "--no-animation is for screenshots"},
        {{"--screenshot"}, "--screenshot needs a file name"},
        {{"--screenshot", "--autoplay"}, "--screenshot needs a file name"},
        {{"--screenshot", shot, "--frames", "0"}, "--frames needs a whole number"},
        {{"--screenshot", shot, "--frames=ten"}, "--frames needs a whole number"},
        {{"--screenshot", shot, "--size", "10x10"}, "--size needs WIDTHxHEIGHT"},
        {{"--screenshot", shot, "--size=540by960"}, "--size needs WIDTHxHEIGHT"},
        {{"--screenshot", shot, "--fullscreen"}, "--fullscreen is for the window"},
        {{"--screenshot", shot, "--hands", "5"}, "--hands needs --autoplay"},
        {{"--screenshot", shot, "--scene", "Nowhere"}, "--scene needs a scene name (Lobby, "},
        {{"--screenshot", shot, "--seed", "1", "--seed=2"}, "--seed given twice"},
        {{"--table", "5"}, "--table needs a whole number from 0 to 4"},
        {{"--table=-1"}, "--table needs a whole number from 0 to 4, not '-1'"},
        {{"--tap", "Rules of the Game"}, "--tap is for screenshots"},
        {{"--screenshot", shot, "--tap"}, "--tap needs the name of an element"},
        {{"--screenshot", shot, "--scene", "Menu", "--tap", "Nowhere", "--frames", "5"},
         "no element named 'Nowhere' to tap in Menu"},
        {{"--screenshot", shot, "--scene", "Keyboard", "--tap", "numbers,Nowhere", "--frames",
          "20"},
         "no element named 'Nowhere' to tap in Keyboard"},
        {{"--hold", "Key e"}, "--hold is for screenshots"},
        {{"--online"}, "--online is for screenshots"},
        {{"--screenshot", shot, "--scene", "Menu", "--hold", "Nowhere", "--frames", "5"},
         "no element named 'Nowhere' to hold in Menu"},
        {{"--pref", "REVIEWED=1"}, "--pref is for screenshots"},
        {{"--clock", "+60"}, "--clock is for screenshots"},
        {{"--headless", "--autoplay", "--hands", "1", "--pref", "A=1"},
         "--pref and --clock are for screenshots"},
        {{"--screenshot", shot, "--pref", "REVIEWED"}, "--pref needs KEY=VALUE"},
        {{"--screenshot", shot, "--pref", "=1"}, "--pref needs KEY=VALUE"},
        {{"--screenshot", shot, "--pref", "A=1", "--pref"}, "--pref needs KEY=VALUE"},
        {{"--screenshot", shot, "--pref", "CHIPS=99999999999"}, "not 'CHIPS=99999999999'"},
        {{"--screenshot", shot, "--pref", "AT=now-soon"}, "--pref needs KEY=VALUE"},
        {{"--screenshot", shot, "--clock", "2024-02-30"}, "--clock needs YYYY-MM-DD"},
        {{"--screenshot", shot, "--clock", "tomorrow"}, "--clock needs YYYY-MM-DD"},
        {{"--screenshot", shot, "--clock", "+99999999999"}, "--clock needs YYYY-MM-DD"},
        {{"--screenshot", shot, "--clock", "+1", "--clock=+2"}, "--clock given twice"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--log"}, "--log needs a file name"},
        {{"--verbose=1"}, "--verbose takes no value"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        {{"--terminal", "--bogus"}, "unknown option '--bogus'"},
        {{"--terminal", "--seed=x"}, "--seed needs a whole number, not 'x'"},
        {{"--terminal", "--assets"}, "--assets needs a folder"},
        {{"--terminal", "--headless"}, "two different runs"},
        {{"--headless"}, "--headless runs only with --autoplay"},
        {{"--headless", "--hands", "3"}, "--headless runs only with --autoplay"},
        {{"--headless", "--autoplay"}, "needs --hands N"},
        {{"--headless", "--autoplay", "--hands", "1", "--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--autoplay", "--hands=0"}, "--hands needs a whole number from 1"},
        {{"--headless", "--autoplay", "--hands", "2", "--table=9"}, "--table needs a whole"},
        {{"--headless", "--autoplay", "--hands", "2", "--animation", "fast"},
         "--animation needs quick, slow or none"},
        {{"--headless", "--autoplay", "--hands", "2", "--scene", "Menu"}, "--scene needs Keyboard"},
        {{"--headless", "--scene", "Keyboard", "--autoplay", "--hands", "2"}, "not both"},
        {{"--headless", "--type", "hi"}, "--type and --frames are for --headless --scene"},
    };
    for (const BadLine& c : cases) {
        // The arguments are joined into one text for the trace, so a failure names the command
        // line it came from.
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        const Outcome o = run(c.args, data.path);
        // These are EXPECT checks, not ASSERT, so one wrong message does not hide the results of
        // the remaining cases.
        EXPECT_EQ(o.code, App::BAD_ARGUMENTS);
        EXPECT_EQ(lineCount(o.err), 1) << o.err;
        EXPECT_TRUE(o.err.starts_with("marrowby")) << o.err;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        // A refused command line writes to the error stream alone; whoever reads the normal output
        // gets nothing.
        EXPECT_EQ(o.out, "");
        EXPECT_FALSE(fs::exists(shot));
    }
}

// Calls App::Parse directly and runs nothing, so it needs neither the folders nor the built assets
// of the AppTest fixture.
TEST(AppOptions, ScreenshotOptionsAreReadInEitherSpelling) {
    std::string error;
    // "360×640" is split where its escape ends, which looks like a missing comma.
    // NOLINTBEGIN(bugprone-suspicious-missing-comma)
    const std::vector<std::string> args = {"--screenshot=a.png",
                                           "--scene",
                                           "GameBoard",
                                           "--size",
                                           "360\xC3\x97"
                                           "640",
                                           "--autoplay",
                                           "--hands",
                                           "3",
                                           "--seed=-7",
                                           "--table",
                                           "4"};
    // NOLINTEND(bugprone-suspicious-missing-comma)
    const auto o = App::Parse(args, error);
    // Fatal, because the result is dereferenced from here on and a refused line has nothing to
    // look into.
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->mode, App::Mode::Screenshot);
    EXPECT_EQ(o->screenshot, "a.png");
    EXPECT_EQ(o->scene, "GameBoard");
    // The size was written with the multiplication sign, bytes C3 97 in UTF-8, where a plain "x"
    // is the usual spelling. Both numbers must come out whole: 360 before the sign and 640 after
    // it.
    EXPECT_EQ(o->width, 360);
    EXPECT_EQ(o->height, 640);
    EXPECT_EQ(o->hands, 3);
    // Seeds may be negative, so the minus sign after "=" has to be read as part of the number.
    EXPECT_EQ(o->seed, -7);
    // 4 is the highest table accepted; the bad command lines above show 5 being refused.
    EXPECT_EQ(o->table, 4);
    // Counting hands is not cut short by the default number of frames.
    EXPECT_GT(o->frames, 1'000'000);

    // An explicit frame count beats the raised limit that goes with --hands: the same kind of
    // autoplay line now stops at 90 frames.
    const std::vector<std::string> withFrames = {
        "--screenshot", "a.png", "--autoplay", "--hands", "3", "--frames", "90"};
    EXPECT_EQ(App::Parse(withFrames, error)->frames, 90);

    const std::vector<std::string> headless = {"--headless", "--autoplay", "--hands=3", "--seed=-2",
                                               "--data-dir=/x"};
    const auto hl = App::Parse(headless, error);
    ASSERT_TRUE(hl) << error;
    EXPECT_EQ(hl->mode, App::Mode::Headless);
    EXPECT_EQ(hl->hands, 3);
    EXPECT_EQ(hl->seed, -2);
    EXPECT_EQ(hl->table, 2) << "the headless run's own default table";
    EXPECT_EQ(hl->animation, 2) << "no animation unless asked";
    // Pins the number behind each word, so reordering the choices in the parser shows up here.
    // Only the first entry spells out std::pair: it fixes the element type to which the bare
    // braces after it convert.
    for (const auto& [word, mode] : {std::pair{"quick", 0}, {"slow", 1}, {"none", 2}}) {
        const std::vector<std::string> animated = {"--headless", "--autoplay", "--hands=3",
                                                   std::string("--animation=") + word};
        const auto a = App::Parse(animated, error);
        ASSERT_TRUE(a) << error;
        EXPECT_EQ(a->animation, mode) << word;
    }

    // The folders belong to the platform; the window takes them without complaint.
    const std::vector<std::string> folders = {"--data-dir", "/x", "--settings=/y",
                                              "--assets",   "/z", "--fullscreen"};
    const auto w = App::Parse(folders, error);
    ASSERT_TRUE(w) << error;
    // With no --screenshot, --headless or --terminal on the line, the window is the mode chosen.
    // It is also where --fullscreen belongs; next to --screenshot that option is refused.
    EXPECT_EQ(w->mode, App::Mode::Window);
    EXPECT_TRUE(w->fullscreen);
}

TEST_F(AppTest, HelpOfEachWayOfRunningAndTheTerminalHandStillPlays) {
    // A request for help wins over the rest of the line, even over the unknown --bogus, which
    // alone would give exit 2. The --terminal and --headless lines must each show help text
    // particular to that way of running.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } helps[] = {
        {{"--help"}, "--screenshot FILE"},
        {{"-h"}, "GameBoard"},
        {{"--screenshot", "x.png", "--frames", "3", "--help"}, "--screenshot FILE"},
        {{"--bogus", "--help"}, "--screenshot FILE"},
        {{"--terminal", "--help"}, "every seat's hole cards"},
        {{"--headless", "--help"}, "--headless --autoplay --hands N"},
    };
    for (const auto& c : helps) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        const Outcome o = run(c.args, data.path);
        // Help that was asked for is a success: exit 0, the text on the normal output and nothing
        // on the error stream, the reverse of a bad command line.
        EXPECT_EQ(o.code, 0);
        EXPECT_TRUE(o.out.starts_with("usage: marrowby")) << o.out;
        EXPECT_NE(o.out.find(c.says), std::string::npos) << o.out;
        EXPECT_EQ(o.err, "");
    }

    const Outcome hand = run({"--terminal", "--seed=5"}, data.path);
    EXPECT_EQ(hand.code, 0) << hand.err;
    // The newline inside the searched text closes the seed, so "seed 5" cannot be satisfied by a
    // header that says "seed 57".
    EXPECT_NE(hand.out.find("Marrowby Hold'em, seed 5\n"), std::string::npos);
    EXPECT_NE(hand.out.find("After the hand:"), std::string::npos);
}

// ---- screenshots -------------------------------------------------------------------------------

TEST_F(AppTest, LobbyScreenshotShowsTheLobbyRepeatsExactlyAndLeavesTheDataFolderAlone) {
    // The two runs differ in nothing but the name of the file they write, so a difference in the
    // bytes comes from the drawing or the encoding.
    const fs::path a = out.path / "lobby-a.png", b = out.path / "lobby-b.png";
    const Outcome first =
        run({"--screenshot", a.string(), "--scene", "Lobby", "--frames", "20"}, data.path);
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_NE(first.out.find("wrote " + a.string()), std::string::npos);

    const PictureStats st = Screenshot::analyse(a);
    // 540 by 960 is the size a screenshot has when no --size is given.
    EXPECT_EQ(st.width, 540);
    EXPECT_EQ(st.height, 960);
    // The five table buttons, the navigation and the banner cover a third of the page.
    EXPECT_GT(st.coverage, 0.25);
    EXPECT_GT(st.colours, 2000);

    // Runs in the same process as the first, so state left over from the first run that alters the
    // picture would also be caught.
    const Outcome second =
        run({"--screenshot", b.string(), "--scene", "Lobby", "--frames", "20"}, data.path);
    ASSERT_EQ(second.code, 0) << second.err;
    // The files are compared, not just the pixels, so nothing that varies from run to run, such as
    // the time of writing, may get into the PNG.
    EXPECT_EQ(bytesOf(a), bytesOf(b)) << "the same arguments drew different pictures";

    // No store, no device id, no log: the user's data folder saw nothing of either run.
    EXPECT_TRUE(fs::is_empty(data.path));
}

TEST_F(AppTest, PresetValuesAndClockBringTheCashiersQuestionDueWithoutTouchingTheDataFolder) {
    // The question comes more than a day after the first visit; its first button (shown on
    // top) is "Yes!". Where it is not due the cashier asks its search question instead.
    const std::string firstVisit = "FIRST TIME OPENING APP=1";
    // Puts the first visit exactly at the clock's default start, so "+86401" makes it 86401
    // seconds old, one more than a day's 86400. That case follows if DefaultStart is changed. The
    // case with the fixed time 2024-01-16T11:59 does not: it needs a start less than a day before
    // that moment.
    const std::string usualStart =
        "INITIAL_TIMESTAMP=" +
        std::to_string(Util::SecondsClockAt(ScreenshotPresets::DefaultStart()));
    // The ages lie on either side of 86400 seconds: now-90000 is 25 hours and counts as due,
    // now-3600 is one hour and does not.
    const struct {
        const char* what;
        std::vector<std::string> presets;
        // Decides which of two log texts must appear: "YES ACTION" when true, "SEARCH STRING" when
        // false.
        bool asked;
    } cases[] = {
        {"first visit a day and more ago",
         {"--pref", firstVisit, "--pref", "INITIAL_TIMESTAMP=now-90000"},
         true},
        {"first visit an hour ago",
         {"--pref", firstVisit, "--pref", "INITIAL_TIMESTAMP=now-3600"},
         false},
        {"the clock a day and a second on",
         {"--pref", firstVisit, "--pref", usualStart, "--clock", "+86401"},
         true},
        {"the clock less than a day on",
         {"--pref", firstVisit, "--pref", usualStart, "--clock", "2024-01-16T11:59"},
         false},
        {"no presets: the first visit", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same two names, so the test counts on each run starting its log
        // afresh. Lines kept from the first case would put "YES ACTION" into the second, where it
        // must be absent.
        const fs::path shot = out.path / "cashier.png", log = out.path / "cashier.log";
        // Button0 is pressed in whichever question is up, and the log then tells which one it was.
        // The log is named explicitly and lies in out, so it does not disturb the check that the
        // data folder is empty.
        std::vector<std::string> args = {"--screenshot", shot.string(), "--scene", "Cashier",
                                         "--frames",     "40",          "--tap",   "Button0",
                                         "--log",        log.string()};
        args.insert(args.end(), c.presets.begin(), c.presets.end());
        const Outcome o = run(args, data.path);
        ASSERT_EQ(o.code, 0) << o.err;
        const std::string lines = bytesOf(log);
        // Each search result is compared with the flag, so the wrong question fails twice: its own
        // text is present and the expected one is missing.
        EXPECT_EQ(lines.find("YES ACTION") != std::string::npos, c.asked) << lines;
        EXPECT_EQ(lines.find("SEARCH STRING") != std::string::npos, !c.asked);
    }
    // Neither the presets nor what the cashier stored reached the player's folder.
    EXPECT_TRUE(fs::is_empty(data.path));
}

TEST_F(AppTest, TableScreenshotMidHandShowsTheTableWithCardsOut) {
    // Both pictures are taken at 270x480, half the usual width and height. They must share one
    // size, or the colour counts compared below would differ for that reason alone.
    const fs::path waiting = out.path / "waiting.png", playing = out.path / "playing.png";
    const Outcome before = run({"--screenshot", waiting.string(), "--scene", "GameBoard",
                                "--frames", "30", "--size", "270x480"},
                               data.path);
    ASSERT_EQ(before.code, 0) << before.err;
    // The 150 frames must end after the first hand has started and before a second one does. If
    // dealing or play changes speed, this is the number to fit again. --stats prints the count of
    // hands that the next check reads.
    const Outcome mid = run({"--screenshot", playing.string(), "--scene", "GameBoard", "--frames",
                             "150", "--autoplay", "--size", "270x480", "--stats"},
                            data.path);
    ASSERT_EQ(mid.code, 0) << mid.err;
    EXPECT_NE(mid.out.find("hands started: 1"), std::string::npos) << mid.out;

    const PictureStats w = Screenshot::analyse(waiting), p = Screenshot::analyse(playing);
    EXPECT_EQ(p.width, 270);
    EXPECT_EQ(p.height, 480);
    // The felt, the rail and the seats fill nearly the whole picture.
    EXPECT_GT(p.coverage, 0.6);
    EXPECT_GT(p.colours, 2000);
    // Dealt cards and chips in flight add colours the waiting table does not have.
    EXPECT_GT(p.colours, w.colours);
    EXPECT_NE(bytesOf(waiting), bytesOf(playing));
}

TEST_F(AppTest, EveryPageOfTheGameDrawsSomething) {
    // A broad check at a third of the usual width and height. The coverage floor of 0.05 only
    // tells a drawn page from a nearly blank one, and a scene that fails does not stop the others.
    for (const char* scene : {"Lobby", "Menu", "Options", "GameBoard"}) {
        SCOPED_TRACE(scene);
        const fs::path file = out.path / (std::string(scene) + ".png");
        const Outcome o = run({"--screenshot", file.string(), "--scene", scene, "--frames", "10",
                               "--size", "180x320"},
                              data.path);
        EXPECT_EQ(o.code, 0) << o.err;
        const PictureStats st = Screenshot::analyse(file);
        EXPECT_EQ(st.width, 180);
        EXPECT_GT(st.coverage, 0.05);
    }
}

TEST_F(AppTest, AScreenshotCanTapADialogOpen) {
    const fs::path menu = out.path / "menu.png", rules = out.path / "rules.png";
    // Shared by both runs, so the tap is the only difference in what gets drawn. The 30 frames
    // have to be enough for the tap to happen and the panel to show.
    const std::vector<std::string> args = {"--scene", "Menu",   "--frames",
                                           "30",      "--size", "180x320"};
    std::vector<std::string> plain = {"--screenshot", menu.string()},
                             tapped = {"--screenshot", rules.string()};
    plain.insert(plain.end(), args.begin(), args.end());
    tapped.insert(tapped.end(), args.begin(), args.end());
    // The element's name contains spaces but is a single argument, as a shell would pass it when
    // quoted.
    tapped.insert(tapped.end(), {"--tap", "Rules of the Game"});
    ASSERT_EQ(run(plain, data.path).code, 0);
    const Outcome o = run(tapped, data.path);
    ASSERT_EQ(o.code, 0) << o.err;
    // The panel covers the middle of the menu with its light colours.
    const PictureStats m = Screenshot::analyse(menu), r = Screenshot::analyse(rules);
    EXPECT_NE(bytesOf(menu), bytesOf(rules));
    EXPECT_GT(r.coverage, m.coverage);
}

TEST_F(AppTest, AScreenshotTapsInTurnAndHoldsAKeyDown) {
    // "symbols" is only up once "numbers" has been tapped; the held e opens its accents.
    struct Case {
        // The option comes first and its value second; the file name and the failure messages
        // below rely on that order.
        std::vector<std::string> extra;
    };
    // The untouched keyboard is drawn once and serves as the reference for both cases, with the
    // same frame count and size.
    const fs::path plain = out.path / "keyboard.png";
    ASSERT_EQ(run({"--screenshot", plain.string(), "--scene", "Keyboard", "--frames", "80",
                   "--size", "180x320"},
                  data.path)
                  .code,
              0);
    for (const Case& c : {Case{{"--tap", "numbers,symbols"}}, Case{{"--hold", "Key e"}}}) {
        // substr(2) drops the two dashes, so "--tap" writes keyboard_tap.png and "--hold" writes
        // keyboard_hold.png.
        const fs::path file = out.path / ("keyboard_" + c.extra[0].substr(2) + ".png");
        std::vector<std::string> args = {"--screenshot", file.string(), "--scene", "Keyboard",
                                         "--frames",     "80",          "--size",  "180x320"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const Outcome o = run(args, data.path);
        EXPECT_EQ(o.code, 0) << c.extra[1] << ": " << o.err;
        EXPECT_NE(bytesOf(plain), bytesOf(file)) << c.extra[1];
    }
}

TEST_F(AppTest, TheHeadlessKeyboardPageTypesOnItsKeysAndPrintsTheText) {
    struct Case {
        const char* type;
        int code;
        const char* out;
        const char* err;
    };
    // The second case shows what a character without a key does: exit 1 and a message that names
    // it, while the "ab" typed before it is still printed.
    const Case cases[] = {
        // Capitals through shift, digits and punctuation through the other layouts, accents
        // from a held letter's column.
        {"Caf\u00e9 at 8, #1 ~ok", 0, "Keyboard: \"Caf\u00e9 at 8, #1 ~ok\"\n", ""},
        // No key types the euro sign: what came before it stays.
        {"ab\u20ac", 1, "Keyboard: \"ab\"\n", "no key of the keyboard types '\u20ac'"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(
            {"--headless", "--scene", "Keyboard", "--type", c.type, "--frames", "5"}, data.path);
        EXPECT_EQ(o.code, c.code) << c.type << ": " << o.err;
        // The printed text must match in full, quotes and final newline included; of the error
        // message only a part is looked for.
        EXPECT_EQ(o.out, c.out) << c.type;
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
}

// ---- what is missing ---------------------------------------------------------------------------

TEST_F(AppTest, WithoutThePicturesTheLobbyStillRunsAndSaysWhy) {
    // A folder that exists but holds nothing. Because the line names --assets itself, run does not
    // add the built pictures.
    TempDir empty;
    const fs::path file = out.path / "bare.png";
    const Outcome o =
        run({"--screenshot", file.string(), "--frames", "5", "--assets", empty.path.string()},
            data.path);
    EXPECT_NE(o.err.find("no game pictures in " + empty.path.string()), std::string::npos) << o.err;
    // The pages' text and plain plates still draw; nothing crashed on the way.
    EXPECT_TRUE(o.code == 0 || o.code == App::BLANK_PICTURE) << o.code;
    // The picture has to be written under either exit code, since its width is read back here.
    EXPECT_EQ(Screenshot::analyse(file).width, 540);
}

TEST_F(AppTest, ASecondCopyOnTheSameDataFolderSaysTheGameIsRunningAndStops) {
    // The first copy's hold on the folder, as its process keeps it for the whole run.
    FolderLock::Result first = FolderLock::Acquire(data.path);
    ASSERT_EQ(first.outcome, FolderLock::Outcome::Held);
    const Outcome o = run({}, data.path);
    // A missing display also ends with exit 1, so it is the message below that proves the folder
    // was the reason.
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(lineCount(o.err), 1) << o.err;
    // The process named is the holder of the folder, which here is the test program itself; hence
    // getpid.
    EXPECT_NE(o.err.find("the game is already running on the data folder " + data.path.string() +
                         " (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << o.err;
    // It stopped before opening the store or the log.
    EXPECT_FALSE(fs::exists(data.path / "prefs.sqlite"));
    EXPECT_FALSE(fs::exists(data.path / App::LOG_FILE));
}

TEST_F(AppTest, WithoutADisplayTheWindowSaysHowToRunUnderAVirtualOne) {
    // Either variable could give the window a display to open on, and the run would then not come
    // back with an error to check.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is present: the window would open";
    // Only the desktop's driver: a machine with a graphics card could otherwise open a window
    // straight on its console.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    // Copied before setenv is called, because changing the variable may invalidate the text getenv
    // pointed to. From then on the pointer only tells whether the variable was set.
    const std::string saved = before ? before : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const Outcome o = run({}, data.path);
    // Restored before the checks, so the variable is back to its old state whatever they find. An
    // unset variable is removed again and not left empty, as later tests in this process share the
    // environment.
    if (before)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.err.find("No display"), std::string::npos) << o.err;
    EXPECT_NE(o.err.find("xvfb-run -a"), std::string::npos) << o.err;
}

} // namespace
} // namespace marrowby

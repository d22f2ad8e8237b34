// marrowby-demo: opens a window with the demo scene, or draws it offscreen and saves a PNG.
//
//   marrowby-demo [--fullscreen] [--size WxH] [--assets DIR] [--stats]
//   marrowby-demo --screenshot FILE [--frames N] [--size WxH] [--stats] [--require-content]
//
// --stats prints frame-time statistics (CPU and wall) at the end; --require-content makes a
// screenshot that is blank or nearly one colour an error (exit 3).
#include "demo/DemoScene.h"

#include "foundation/ArgParser.h"

#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/TextLayout.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlBackend.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace marrowby;

// A screenshot name selects offscreen drawing; frames and requireContent are read only in that
// mode.
struct Args {
    std::optional<std::string> screenshot;
    int frames = 60;
    int width = 540, height = 960;
    bool fullscreen = false;
    bool stats = false;
    bool requireContent = false;
    std::optional<std::string> assets;
};

constexpr const char* USAGE =
    "usage: marrowby-demo [--fullscreen] [--size WxH] [--assets DIR] [--stats]\n"
    "       marrowby-demo --screenshot FILE [--frames N] [--size WxH] [--stats]"
    " [--require-content]\n";

// The whole text must be a number: 12px, an empty string and a value too large for int all fail. A
// failed call may still have set out, as 12px does.
bool parseInt(std::string_view s, int& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// "540x960", "540X960" or "540×960".
bool parseSize(std::string_view s, int& w, int& h) {
    // Splits at the first x or X. Failing that, it looks for the two UTF-8 bytes of the
    // multiplication sign, so len tells how much to skip before the height.
    size_t at = s.find_first_of("xX");
    size_t len = 1;
    if (at == std::string_view::npos) {
        at = s.find("\xC3\x97");
        len = 2;
    }
    if (at == std::string_view::npos) return false;
    // Both sides must lie within 1 to 8192. A refused size may already have been written to w and
    // h, so they count only when this returns true.
    return parseInt(s.substr(0, at), w) && parseInt(s.substr(at + len), h) && w > 0 && h > 0 &&
           w <= 8192 && h <= 8192;
}

} // namespace

int main(int argc, char** argv) {
    std::string error;
    Args args;
    std::string screenshot, assetsGiven;
    ArgParser p("marrowby-demo", USAGE);
    p.text("--screenshot", screenshot, "a file name")
        .number("--frames", args.frames, 1)
        .option("--size", "WIDTHxHEIGHT, e.g. 540x960",
                [&](std::string_view v) { return parseSize(v, args.width, args.height); })
        .text("--assets", assetsGiven, "a folder")
        .flag("--fullscreen", args.fullscreen)
        .flag("--stats", args.stats)
        .flag("--require-content", args.requireContent);
    // Leaves out the program name; with argc of 0 the range is empty instead of running past the
    // end.
    const std::vector<std::string> line(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto out = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stdout); };
    auto err = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stderr); };
    // A value here is the exit code, so it ends the program; without one the parsed options go on.
    if (const auto stop = p.read(line, out, err)) return *stop;
    // An empty name counts as not given, which leaves the window mode on.
    if (!screenshot.empty()) args.screenshot = screenshot;
    if (!assetsGiven.empty()) args.assets = assetsGiven;
    const bool offscreen = args.screenshot.has_value();

    LaunchOptions launch = LaunchOptions::FromProcess(argc, argv);
    const std::filesystem::path assets =
        args.assets ? std::filesystem::path(*args.assets)
                    : FolderResources::Locate(launch, MARROWBY_DEMO_ASSETS_DIR);
    // The backend and the engine are handed references or pointers to the objects declared from
    // here on, so those must come first and are destroyed last.
    FolderResources resources(assets);
    MemoryPrefs prefs;
    Settings settings = Settings::Defaults();
    SystemClock systemClock;
    FixedClock fixedClock(LocalDate{2024, 1, 15, 12, 0, 0, 0});
    TextLayout layout;
    const std::filesystem::path data = DataFolder::Prepare(launch);

    SdlBackend::Options o;
    o.title = "Marrowby Hold'em - demo";
    o.program = "marrowby-demo";
    o.width = args.width;
    o.height = args.height;
    o.fullscreen = args.fullscreen;
    o.offscreen = offscreen;
    o.dataFolder = data;
    auto backend = SdlBackend::open(o, resources, layout, error);
    if (!backend) {
        std::fprintf(stderr, "marrowby-demo: %s", error.c_str());
        if (!error.empty() && error.back() != '\n') std::fputc('\n', stderr);
        if (!offscreen)
            std::fprintf(stderr, "To draw the demo into a picture with no display at all:\n"
                                 "    marrowby-demo --screenshot demo.png --frames 60\n");
        return 1;
    }

    Engine::Backends b;
    b.prefs = &prefs;
    b.resources = &resources;
    b.settings = &settings;
    // Screenshots run on a clock that stands still, so the same frames give the same picture.
    b.clock = offscreen ? static_cast<Clock*>(&fixedClock) : &systemClock;
    b.textLayout = &layout;
    b.dataFolder = data;
    // Called after the other fields are set and before the engine is built from b, so whatever the
    // backend adds reaches the engine.
    backend->provide(b);
    int code = 0;
    {
        // The inner block ends the engine before the backend it was attached to is destroyed.
        Engine engine(b);
        backend->attach(engine);
        backend->renderer().clearColor = Color(0.02f, 0.08f, 0.05f);
        backend->stats().skipFirst(5);
        // The scene is built through backend by reference, so backend must outlive the engine's
        // use of it; adding comes before loading, which finds the scene by name.
        engine.scenes().add(demo::SCENE, [&] { demo::BuildDemoScene(backend->images()); });
        engine.scenes().load(demo::SCENE);

        if (offscreen) {
            backend->runFrames(args.frames);
            if (!backend->screenshot(*args.screenshot, error)) {
                std::fprintf(stderr, "marrowby-demo: cannot write %s: %s\n",
                             args.screenshot->c_str(), error.c_str());
                return 1;
            }
            // The check works from the file by name, so it must follow a successful write.
            PictureStats st = Screenshot::analyse(*args.screenshot);
            std::printf("wrote %s: %d x %d, coverage %.3f, %d colours\n", args.screenshot->c_str(),
                        st.width, st.height, st.coverage, st.colours);
            // Either shortfall is enough: coverage of 0.9 with 12 colours still fails. The code is
            // stored, not returned, so the --stats report is still printed.
            if (args.requireContent && (st.coverage < 0.2 || st.colours < 64)) {
                std::fprintf(stderr, "marrowby-demo: the picture is (nearly) blank\n");
                code = 3;
            }
        } else {
            code = backend->run();
        }
        if (args.stats) std::fputs(backend->stats().report().c_str(), stdout);
    }
    return code;
}

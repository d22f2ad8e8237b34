#include "app/App.h"

#include "app/Autoplay.h"
#include "app/GameBoardScene.h"
#include "app/Scenes.h"
#include "app/TerminalHand.h"
#include "foundation/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Http.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/SqlitePrefs.h"
#include "platform/core/Statics.h"
#include "platform/core/TextLayout.h"
#include "platform/net/CurlHttp.h"
#include "platform/sdl/EmojiAtlas.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/Autoplay.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/CustomAnimation.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "table/Opponent.h"
#include "table/Player.h"
#include "table/TableVisit.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <random>

namespace marrowby {

namespace fs = std::filesystem;

namespace {

template <typename T> bool parseNumber(std::string_view s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// ==== the run's services =========================================================================

// The game's random source from a seed instead of the machine: the same seed deals the same
// cards. (SplitMix64, the usual way to spread one number over a sequence.)
std::function<double()> seededSource(uint64_t seed) {
    return [state = seed]() mutable {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    };
}

// A data folder of a screenshot run's own, removed when the run ends, so pictures are drawn
// from a fresh install and never from (or into) the user's data.
class ScratchFolder {
public:
    ScratchFolder() {
        std::random_device rd;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int attempt = 0; attempt < 8 && path_.empty(); ++attempt) {
            const fs::path p =
                (ec ? fs::path("/tmp") : base) /
                ("marrowby-screenshot-" + std::to_string(rd()) + std::to_string(rd()));
            if (fs::create_directories(p, ec) && !ec) path_ = p;
        }
        if (path_.empty()) Log::line("SCREENSHOT: NO SCRATCH DATA FOLDER; FILES GO NOWHERE");
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Where the log goes for one run: a file, stderr, both or nowhere. Restores stderr at the end.
class LogRoute {
public:
    LogRoute(const fs::path& file, bool toStderr) : toStderr_(toStderr) {
        if (!file.empty()) {
            std::error_code ec;
            if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
            out_.open(file, std::ios::out | std::ios::trunc);
            if (!out_) {
                std::fprintf(stderr, "marrowby: cannot write the log to %s\n",
                             file.string().c_str());
            }
        }
        Log::setSink([this](std::string_view line) {
            if (out_) out_ << line << '\n' << std::flush;
            if (toStderr_)
                std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
    }
    ~LogRoute() { Log::resetSink(); }
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;

private:
    std::ofstream out_;
    bool toStderr_;
};

// The platform's hooks into the game that outlive scenes: undone when the run ends, so a later
// engine in the same process (tests) never reaches a dead window through them.
class GameHooks {
public:
    GameHooks(SdlImages& images, Http* http) {
        Util::SetImageDecoder(
            [](const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
                return SdlImages::decode(bytes.data(), bytes.size(), out, error);
            });
        Pictures::SetSource([&images](std::string_view name) { return images.sprite(name); });
        Http::set(http);
        InstallTableVisitHooks();
    }
    ~GameHooks() {
        Pictures::SetSource({});
        Util::SetImageDecoder(nullptr);
        Http::set(nullptr);
    }
    GameHooks(const GameHooks&) = delete;
    GameHooks& operator=(const GameHooks&) = delete;
};

// ==== playing by itself ==========================================================================

// What the lobby does on its own in this run: open the screenshot's page or table once, and
// with autoplay sit down at the table again after every visit.
struct Autopilot {
    std::string firstScene; // "" or LOBBY_SCENE: stay
    bool autoplay = false;
    int table = 0;
    // Seconds in the lobby before it sits down again (the first page opens at once).
    float pause = 1.0f;
    // Tops the bankroll up to the buy-in when it runs short (only on a store of the run's own).
    bool topUp = false;
    // The hero's bot of each visit is seeded from this and the visit's number.
    int64_t seed = 1;
    bool firstDone = false;
    int visits = 0;

    // Hands started in this run, over every visit so far.
    int handsStarted() {
        GameComponent* table = GameComponent::singleton.get();
        if (table != current_.get()) {
            handsBefore_ += lastSeen_;
            lastSeen_ = 0;
            current_ = GameComponent::singleton;
        }
        if (table) lastSeen_ = table->handsStarted();
        return handsBefore_ + lastSeen_;
    }

private:
    Ref<GameComponent> current_;
    int handsBefore_ = 0;
    int lastSeen_ = 0;
};

class LobbyAutopilot : public Component {
public:
    Autopilot* plan = nullptr;

protected:
    void update() override {
        if (!plan || done_) return;
        Engine& engine = Engine::current();
        if (!plan->firstDone) {
            plan->firstDone = true;
            const std::string& target = plan->firstScene;
            if (target == TableVisit::GAME_BOARD_SCENE) return sitDown();
            if (!target.empty() && target != LOBBY_SCENE) {
                done_ = true;
                SceneStack::PushScene(target);
                return;
            }
        }
        if (!plan->autoplay) return;
        waited_ += engine.deltaTime();
        if (waited_ >= plan->pause) sitDown();
    }

private:
    void sitDown() {
        done_ = true;
        const int buyIn = TableVisit::BuyInForTable(plan->table);
        const int bankroll = Bankroll::ReturnBankroll();
        if (plan->topUp && bankroll < buyIn) {
            Log::line("AUTOPLAY: BANKROLL TOPPED UP BY " + std::to_string(buyIn - bankroll));
            Bankroll::AddChips(buyIn - bankroll, false);
        }
        TableVisit::OpenTable(plan->table);
    }

    float waited_ = 0;
    bool done_ = false;
};

// The scenes of this run: the game's, with the lobby's autopilot and the hero's bot added when
// the run plays by itself.
void registerScenes(Scenes& scenes, Autopilot& plan) {
    RegisterScenes(scenes);
    const bool drives =
        plan.autoplay || (!plan.firstScene.empty() && plan.firstScene != LOBBY_SCENE);
    if (!drives) return;
    AddScene(scenes, LOBBY_SCENE, [&plan] {
        BuildLobbyScene();
        Element::create("Autopilot")->addComponent<LobbyAutopilot>()->plan = &plan;
    });
    if (!plan.autoplay) return;
    AddScene(scenes, TableVisit::GAME_BOARD_SCENE, [&plan] {
        BuildGameBoardScene();
        const int64_t seed = plan.seed * 7919 + ++plan.visits;
        Element::create("Autoplay")->addComponent<Autoplay>([seed](Autoplay& a) { a.seed = seed; });
    });
}

// A queue with a step that moves an element: pauses and sounds have none.
bool moving(const CustomAnimator* a) {
    if (!a) return false;
    for (const CustomAnimationPtr& step : a->animations)
        if (step && step->target) return true;
    return false;
}

// Cards being dealt or turned, or chips in flight, anywhere on the table.
bool tableAnimating() {
    const GameComponent* table = GameComponent::singleton.get();
    if (!table) return false;
    if (moving(GameBoard::cardAnimator.get()) || moving(GameBoard::chipAnimator.get()) ||
        moving(Player::animator.get()) || moving(Player::cardAnimator2.get()))
        return true;
    for (const Ref<Opponent>& o : table->opponents)
        if (o && moving(o->animator.get())) return true;
    return false;
}

// ==== reporting ==================================================================================

int64_t statusKilobytes(std::string_view key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() ||
            line[key.size()] != ':')
            continue;
        int64_t kb = 0;
        size_t at = line.find_first_of("0123456789");
        if (at == std::string::npos) return 0;
        size_t end = line.find_first_not_of("0123456789", at);
        std::string_view digits(line.data() + at,
                                (end == std::string::npos ? line.size() : end) - at);
        return parseNumber(digits, kb) ? kb : 0;
    }
    return 0;
}

// Resident memory, with what the frame statistics themselves hold: every sample is a CPU and a
// wall time, which over a long run is megabytes the game does not use.
std::string memoryReport(int64_t samples) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "resident memory: %.1f MB now, %.1f MB at most (frame statistics: %.1f MB)\n",
                  static_cast<double>(App::ResidentKilobytes()) / 1024.0,
                  static_cast<double>(App::PeakResidentKilobytes()) / 1024.0,
                  static_cast<double>(samples) * 2 * sizeof(int64_t) / (1024.0 * 1024.0));
    return buf;
}

// A picture with less than this share of pixels off its background, or fewer colours, shows
// next to nothing: a page with only its title, or a scene that failed to build.
constexpr double BLANK_COVERAGE = 0.02;
constexpr int BLANK_COLOURS = 16;

// Hands between the progress lines of a long run with --stats.
constexpr int HANDS_PER_REPORT = 100;

// ==== the game ===================================================================================

int runGame(const App::Options& o, const LaunchOptions& launch, std::string_view builtInAssets,
            CliIo& io) {
    const bool offscreen = o.mode == App::Mode::Screenshot;
    // Every run starts from a fresh process's statics, also when it is not the first in it.
    Statics::resetAll();

    std::unique_ptr<ScratchFolder> scratch;
    fs::path data;
    // Held until the run ends: one copy of the game at a time plays on a data folder.
    std::unique_ptr<FolderLock> folderLock;
    std::string lockProblem;
    if (offscreen) {
        scratch = std::make_unique<ScratchFolder>();
        data = scratch->path();
    } else {
        std::string notice;
        data = DataFolder::Prepare(launch, &notice);
        if (!notice.empty()) io.err("marrowby: " + notice + "\n");
        if (data.empty()) return 1;
        FolderLock::Result lock = FolderLock::Acquire(data);
        if (lock.outcome == FolderLock::Outcome::HeldElsewhere) {
            io.err("marrowby: the game is already running on the data folder " + data.string() +
                   (lock.holder > 0 ? " (process " + std::to_string(lock.holder) + ")" : "") +
                   "; close it first, or give this copy a folder of its own with --data-dir "
                   "DIR\n");
            return 1;
        }
        lockProblem = lock.error;
        folderLock = std::move(lock.lock);
    }
    fs::path logFile = o.logFile;
    if (logFile.empty() && !offscreen) logFile = data / App::LOG_FILE;
    LogRoute logRoute(logFile, o.verbose);
    // A folder that cannot be locked (a read-only one) is still used, as it was before.
    if (!lockProblem.empty()) Log::line("DATA FOLDER: NOT LOCKED (" + lockProblem + ")");

    const fs::path assets = FolderResources::Locate(launch, builtInAssets);
    FolderResources resources(assets);
    // The felt is drawn by the art generator with everything else: without it the folder holds
    // at most the committed resources, and the game runs without pictures.
    if (!resources.Load("felt")) {
        Log::line("ASSETS: NO PICTURES IN " + assets.string());
        io.err("marrowby: no game pictures in " + assets.string() +
               " (build the marrowby_assets target); running without them\n");
    }
    const Settings settings = Settings::Load(Settings::Locate(launch, data));

    // Pictures and the game playing itself keep their chips and statistics in memory: a bot
    // at the table must not spend the user's bankroll or write into the user's records.
    std::unique_ptr<MemoryPrefs> prefs;
    if (offscreen || o.autoplay) {
        prefs = std::make_unique<MemoryPrefs>();
    } else {
        // The chips are what a damaged store must give back above all.
        SqlitePrefs::OpenOptions storeOptions;
        storeOptions.vitalKeys = {Bankroll::KEY, TableVisit::CHIPS_ON_TABLE};
        auto store = SqlitePrefs::Open(data / SqlitePrefs::FILE_NAME, storeOptions);
        if (!store->problem().empty())
            io.err("marrowby: " + store->file().string() + ": " + store->problem() + "\n");
        prefs = std::move(store);
    }

    // Fonts shipped with the assets win over the system's.
    TextLayout layout({assets});

    SdlBackend::Options bo;
    bo.program = launch.variable("MARROWBY_LAUNCHER").value_or("marrowby");
    bo.width = o.width;
    bo.height = o.height;
    bo.fullscreen = o.fullscreen;
    bo.offscreen = offscreen;
    bo.fontFolders = {assets};
    bo.dataFolder = data;
#ifndef NDEBUG
    bo.debugBuild = true;
#endif
    std::string error;
    auto backend = SdlBackend::open(bo, resources, layout, error);
    if (!backend) {
        if (!error.empty() && error.back() != '\n') error += '\n';
        io.err("marrowby: " + error);
        if (!offscreen)
            io.err("To draw the game into a picture with no display at all:\n"
                   "    marrowby --screenshot lobby.png --scene Lobby --frames 60\n");
        return 1;
    }

    // The emoji and icons in labels, shrunk like the pictures to the window's size; without the
    // atlas (logged once) they draw as nothing and the text around them still stands.
    EmojiAtlas emoji(resources, &backend->renderer().textures());
    emoji.setPixelScale(backend->images().pixelScale());
    if (!emoji.load()) Log::line("EMOJI: NO ATLAS; ICONS DRAW AS NOTHING");
    backend->renderer().setIconSource(emoji.iconSource());
    struct IconSourceReset {
        SdlRenderer& renderer;
        ~IconSourceReset() { renderer.setIconSource({}); }
    } iconSourceReset{backend->renderer()};

    // A screenshot's clock stands at a fixed date and moves exactly with the frames, so the
    // pictures repeat and the table's timers still run.
    const int64_t clockBase = Clock::ToMillis(LocalDate{2024, 1, 15, 12, 0, 0, 0});
    FixedClock frameClock(clockBase);
    SystemClock systemClock;

    // The HTTP client outlives the engine, so no routine is left holding a request of a dead
    // client; screenshots stay off the network.
    std::unique_ptr<CurlHttp> http;
    if (!offscreen) http = std::make_unique<CurlHttp>();

    Engine::Backends b;
    b.prefs = prefs.get();
    b.resources = &resources;
    b.settings = &settings;
    b.clock = offscreen ? static_cast<Clock*>(&frameClock) : &systemClock;
    b.textLayout = &layout;
    b.dataFolder = data;
    if (o.seed || offscreen) b.seedSource = seededSource(static_cast<uint64_t>(o.seed.value_or(1)));
    backend->provide(b);

    Autopilot plan;
    plan.firstScene = offscreen ? o.scene : std::string();
    plan.autoplay = o.autoplay;
    plan.table = o.table;
    plan.topUp = offscreen || o.autoplay;
    plan.seed = o.seed.value_or(1);

    // Frames of the table alone, and those in which something on it moves (the table's first
    // frames load its pictures, so they are left out).
    FrameStats tableFrames, animatingFrames;
    int reportedHands = 0;
    // Frames run, and the samples the statistics above keep besides the backend's one a frame.
    int64_t framesRun = 0, statSamples = 0;
    tableFrames.skipFirst(5);
    int code = 0;
    {
        Engine engine(b);
        backend->attach(engine);
        // What shows around a scene that keeps its own shape on a screen of another: the
        // colour of the room around the table, so the table seems to go on past its edges.
        backend->renderer().clearColor = Color(13 / 255.0f, 14 / 255.0f, 20 / 255.0f);
        // The first frames decode pictures and lay out glyphs for the first time.
        backend->stats().skipFirst(5);
        // Nobody reads the frame samples without --stats; with it, a window left open keeps
        // the last million frames (16 MB), a screenshot run all of its own.
        backend->stats().keepAtMost(!o.stats ? 0 : offscreen ? SIZE_MAX : size_t{1} << 20);
        GameHooks hooks(backend->images(), http.get());

        registerScenes(engine.scenes(), plan);
        if (!engine.scenes().has(o.scene)) {
            io.err("marrowby: no scene named '" + o.scene + "' (try --help)\n");
            return App::BAD_ARGUMENTS;
        }
        // The lobby is the bottom of the history, also under a screenshot of another page.
        StartGame();

        if (!offscreen) {
            code = backend->run();
        } else {
            // The element to tap is pressed on the first frame it can be seen and released
            // on the next, as a finger would.
            enum class Tap {
                Waiting,
                Pressed,
                Done
            } tap = o.tap.empty() ? Tap::Done : Tap::Waiting;
            Vec2 tapPoint;
            for (int f = 0; f < o.frames; ++f) {
                if (tap == Tap::Pressed) {
                    engine.input().feedPointerUp(tapPoint);
                    engine.input().feedPointerGone();
                    tap = Tap::Done;
                } else if (tap == Tap::Waiting) {
                    const Element* e = engine.findElement(o.tap);
                    if (e && e->hasRect() && e->activeInHierarchy()) {
                        tapPoint = e->transformPoint(Vec3(e->rect().center())).xy();
                        engine.input().feedPointerDown(tapPoint);
                        tap = Tap::Pressed;
                    }
                }
                frameClock.set(clockBase + (engine.frameCount() + 1) * 1000 / 60);
                const bool atTable = o.stats && GameComponent::singleton.get() != nullptr;
                const bool animating = o.stats && tableAnimating();
                if (atTable) tableFrames.begin();
                if (animating) animatingFrames.begin();
                if (!backend->runFrames(1)) break;
                ++framesRun;
                if (atTable) {
                    tableFrames.end();
                    ++statSamples;
                }
                if (animating) {
                    animatingFrames.end();
                    ++statSamples;
                }
                const int hands = o.autoplay ? plan.handsStarted() : 0;
                // A long run says how it goes, so a slow leak shows before the end.
                if (o.hands > 0 && hands > reportedHands && hands % HANDS_PER_REPORT == 1 &&
                    hands > 1) {
                    reportedHands = hands;
                    io.out("hands " + std::to_string(hands - 1) + ": " +
                           memoryReport(o.stats ? framesRun + statSamples : 0));
                }
                if (o.hands > 0 && hands > o.hands) break;
            }
            if (tap != Tap::Done) {
                io.err("marrowby: no element named '" + o.tap + "' to tap in " + o.scene + "\n");
                code = App::BAD_ARGUMENTS;
            } else if (!backend->screenshot(o.screenshot, error)) {
                io.err("marrowby: cannot write " + o.screenshot + ": " + error + "\n");
                code = 1;
            } else {
                const PictureStats st = Screenshot::analyse(fs::path(o.screenshot));
                char buf[256];
                std::snprintf(buf, sizeof buf, "wrote %s: %d x %d, coverage %.3f, %d colours\n",
                              o.screenshot.c_str(), st.width, st.height, st.coverage, st.colours);
                io.out(buf);
                if (st.coverage < BLANK_COVERAGE || st.colours < BLANK_COLOURS) {
                    io.err("marrowby: the picture of " + o.scene + " is (nearly) blank\n");
                    code = App::BLANK_PICTURE;
                }
            }
        }
        if (o.stats) {
            std::string report = backend->stats().report();
            if (o.autoplay)
                report += "hands started: " + std::to_string(plan.handsStarted()) + "\n";
            for (auto [what, st] : {std::pair{"at the table", &tableFrames},
                                    std::pair{"while cards or chips move", &animatingFrames}}) {
                if (st->cpu().frames == 0) continue;
                const FrameStats::Summary c = st->cpu();
                char buf[200];
                std::snprintf(buf, sizeof buf,
                              "frame cpu ms %s, over %d frames: mean %.3f  median %.3f  p95 %.3f"
                              "  max %.3f\n",
                              what, c.frames, c.meanMs, c.medianMs, c.p95Ms, c.maxMs);
                report += buf;
            }
            io.out(report + memoryReport(framesRun + statSamples));
        }
    }
    return code;
}

} // namespace

// ==== App ========================================================================================

std::optional<App::Options> App::Parse(std::span<const std::string> args, std::string& error) {
    AppArgs parsed = ParseAppArgs(args);
    error = parsed.outcome == AppArgs::Outcome::Bad ? parsed.text : std::string();
    if (parsed.outcome != AppArgs::Outcome::Run) return std::nullopt;
    return std::move(parsed.options);
}

int App::Run(const Options& options, const LaunchOptions& launch, std::string_view builtInAssets,
             CliIo& io) {
    if (options.mode == Mode::Terminal) return playTerminalHand(options.seed, io);
    if (options.mode == Mode::Headless) {
        AutoplayOptions a;
        a.hands = options.hands;
        a.seed = options.seed.value_or(a.seed);
        a.table = options.table;
        a.animation = options.animation;
        return RunHeadlessAutoplay(a, io, FolderResources::Locate(launch, builtInAssets));
    }
    return runGame(options, launch, builtInAssets, io);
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
            std::fflush(stdout);
        },
        [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); },
    };
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Main(args, LaunchOptions::FromProcess(argc, argv), builtInAssets, io);
}

int64_t App::ResidentKilobytes() {
    return statusKilobytes("VmRSS");
}

int64_t App::PeakResidentKilobytes() {
    return statusKilobytes("VmHWM");
}

} // namespace marrowby

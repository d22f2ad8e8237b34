#include "app/GameServices.h"

#include "app/App.h"
#include "app/BuiltInServer.h"
#include "app/ScreenshotPresets.h"
#include "history/HandHistoryWriter.h"
#include "platform/core/Log.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/SqlitePrefs.h"
#include "platform/net/CurlHttp.h"
#include "platform/net/PosixNetwork.h"
#include "platform/sdl/EmojiAtlas.h"
#include "platform/sdl/SdlBackend.h"
#include "server/GameServer.h"
#include "shell/Bankroll.h"
#include "table/TableVisit.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace marrowby {

namespace fs = std::filesystem;

namespace {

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

} // namespace

// A data folder of a screenshot run's own, removed when the run ends, so pictures are drawn
// from a fresh install and never from (or into) the user's data.
class GameServices::ScratchFolder {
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
class GameServices::LogRoute {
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

// The renderer draws icons from the atlas until the atlas goes.
struct GameServices::IconSourceReset {
    SdlRenderer& renderer;
    ~IconSourceReset() { renderer.setIconSource({}); }
};

GameServices::GameServices() = default;

GameServices::~GameServices() = default;

std::unique_ptr<GameServices> GameServices::Assemble(const AppOptions& o,
                                                     const LaunchOptions& launch,
                                                     std::string_view builtInAssets, CliIo& io,
                                                     int& code) {
    code = 1;
    const bool offscreen = o.mode == AppMode::Screenshot;
    std::unique_ptr<GameServices> s(new GameServices());

    std::string lockProblem;
    if (offscreen) {
        s->scratch_ = std::make_unique<ScratchFolder>();
        s->data_ = s->scratch_->path();
    } else {
        std::string notice;
        s->data_ = DataFolder::Prepare(launch, &notice);
        if (!notice.empty()) io.err("marrowby: " + notice + "\n");
        if (s->data_.empty()) return nullptr;
        FolderLock::Result lock = FolderLock::Acquire(s->data_);
        if (lock.outcome == FolderLock::Outcome::HeldElsewhere) {
            io.err("marrowby: the game is already running on the data folder " + s->data_.string() +
                   (lock.holder > 0 ? " (process " + std::to_string(lock.holder) + ")" : "") +
                   "; close it first, or give this copy a folder of its own with --data-dir "
                   "DIR\n");
            return nullptr;
        }
        lockProblem = lock.error;
        s->folderLock_ = std::move(lock.lock);
    }
    fs::path logFile = o.logFile;
    if (logFile.empty() && !offscreen) logFile = s->data_ / App::LOG_FILE;
    s->logRoute_ = std::make_unique<LogRoute>(logFile, o.verbose);
    // A folder that cannot be locked (a read-only one) is still used, as it was before.
    if (!lockProblem.empty()) Log::line("DATA FOLDER: NOT LOCKED (" + lockProblem + ")");

    const fs::path assets = FolderResources::Locate(launch, builtInAssets);
    s->resources_ = std::make_unique<FolderResources>(assets);
    // The felt is drawn by the art generator with everything else: without it the folder holds
    // at most the committed resources, and the game runs without pictures.
    if (!s->resources_->Load("felt")) {
        Log::line("ASSETS: NO PICTURES IN " + assets.string());
        io.err("marrowby: no game pictures in " + assets.string() +
               " (build the marrowby_assets target); running without them\n");
    }
    s->settings_ = Settings::Load(Settings::Locate(launch, s->data_));

    // Pictures and the game playing itself keep their chips and statistics in memory: a bot
    // at the table must not spend the user's bankroll or write into the user's records.
    if (offscreen || o.autoplay) {
        s->prefs_ = std::make_unique<MemoryPrefs>();
    } else {
        // The chips are what a damaged store must give back above all.
        SqlitePrefs::OpenOptions storeOptions;
        storeOptions.vitalKeys = {Bankroll::KEY, TableVisit::CHIPS_ON_TABLE};
        auto store = SqlitePrefs::Open(s->data_ / SqlitePrefs::FILE_NAME, storeOptions);
        if (!store->problem().empty())
            io.err("marrowby: " + store->file().string() + ": " + store->problem() + "\n");
        s->prefs_ = std::move(store);
    }

    // The hands played keep the same company as the chips: the user's own folder, a
    // screenshot's scratch one, nothing outliving the run when the game plays itself.
    auto historyStore = o.autoplay && !offscreen
                            ? HandHistoryStore::InMemory()
                            : HandHistoryStore::Open(s->data_ / HandHistoryStore::FILE_NAME);
    s->history_ = std::make_unique<HandHistoryWriter>(std::move(historyStore));
    HandHistoryWriter::install(s->history_.get());

    // Fonts shipped with the assets win over the system's.
    s->layout_ = std::make_unique<TextLayout>(std::vector<fs::path>{assets});

    SdlBackend::Options bo;
    bo.program = launch.variable("MARROWBY_LAUNCHER").value_or("marrowby");
    bo.width = o.width;
    bo.height = o.height;
    bo.fullscreen = o.fullscreen;
    bo.offscreen = offscreen;
    bo.fontFolders = {assets};
    bo.dataFolder = s->data_;
#ifndef NDEBUG
    bo.debugBuild = true;
#endif
    std::string error;
    s->backend_ = SdlBackend::open(bo, *s->resources_, *s->layout_, error);
    if (!s->backend_) {
        if (!error.empty() && error.back() != '\n') error += '\n';
        io.err("marrowby: " + error);
        if (!offscreen)
            io.err("To draw the game into a picture with no display at all:\n"
                   "    marrowby --screenshot lobby.png --scene Lobby --frames 60\n");
        return nullptr;
    }
    SdlBackend& backend = *s->backend_;

    // The emoji and icons in labels, shrunk like the pictures to the window's size; without the
    // atlas (logged once) they draw as nothing and the text around them still stands.
    s->emoji_ = std::make_unique<EmojiAtlas>(*s->resources_, &backend.renderer().textures());
    s->emoji_->setPixelScale(backend.images().pixelScale());
    if (!s->emoji_->load()) Log::line("EMOJI: NO ATLAS; ICONS DRAW AS NOTHING");
    backend.renderer().setIconSource(s->emoji_->iconSource());
    s->iconSourceReset_.reset(new IconSourceReset{backend.renderer()});

    // A screenshot's clock stands at a fixed date (or the one --clock gives) and moves exactly
    // with the frames, so the pictures repeat and the table's timers still run.
    s->clockBase_ = o.clockStart.value_or(ScreenshotPresets::DefaultStart());
    s->frameClock_.set(s->clockBase_);
    // The presets go into the run's own store, before any scene reads it.
    if (offscreen) ScreenshotPresets::Apply(o.prefs, *s->prefs_, s->clockBase_);
    s->history_->setSession(offscreen ? s->clockBase_ : s->systemClock_.millis());

    // Screenshots stay off the network; with --online they reach a server of their own on
    // loopback, its data in the scratch folder.
    if (!offscreen) s->http_ = std::make_unique<CurlHttp>();
    // The table playing by itself keeps its points off the league, as it keeps them off the
    // user's records.
    const bool ownServerOnly = offscreen && !s->settings_.serversNamed;
    if ((!offscreen || (o.online && ownServerOnly)) && !o.autoplay) {
        s->network_ = std::make_unique<PosixNetwork>();
        s->server_ = BuiltInServer::StartIfWanted(s->settings_, s->data_, assets);
    }

    Engine::Backends& b = s->backends_;
    b.prefs = s->prefs_.get();
    b.resources = s->resources_.get();
    b.settings = &s->settings_;
    b.clock = offscreen ? static_cast<Clock*>(&s->frameClock_) : &s->systemClock_;
    b.textLayout = s->layout_.get();
    b.dataFolder = s->data_;
    b.http = s->http_.get();
    b.network = s->network_.get();
    if (o.seed || offscreen) b.seedSource = seededSource(static_cast<uint64_t>(o.seed.value_or(1)));
    backend.provide(b);
    code = 0;
    return s;
}

} // namespace marrowby

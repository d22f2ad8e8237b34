// The services one run of the game plays on, assembled before its engine and kept until after
// it: the data folder (locked for the window, a scratch one for screenshots), where the log
// goes, the assets, the settings, the preference store, the text layout, the SDL backend with
// its emoji atlas, the clock and the HTTP client, and the engine's Backends made of them.
//
// The window gets the real ones: the store in the data folder, the wall clock, the network.
// A screenshot gets none of the user's data: an in-memory store, a scratch folder removed at
// the end, no network and a clock that moves exactly with the frames; the game playing by
// itself keeps its chips in memory too.
#pragma once

#include "app/AppArgs.h"
#include "foundation/CliIo.h"
#include "platform/core/Clock.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/FolderLock.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/TextLayout.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace marrowby {

class CurlHttp;
class HandHistoryWriter;
class GameServer;
class PosixNetwork;
class EmojiAtlas;
class SdlBackend;

class GameServices {
public:
    // The services for options, or none when the run cannot start: then code holds the exit
    // status and io.err the reason.
    static std::unique_ptr<GameServices> Assemble(const AppOptions& options,
                                                  const LaunchOptions& launch,
                                                  std::string_view builtInAssets, CliIo& io,
                                                  int& code);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // What the engine is built on: the backend's part and the HTTP client (none for a
    // screenshot) included.
    const Engine::Backends& backends() const { return backends_; }
    SdlBackend& backend() { return *backend_; }
    // A screenshot's clock, which the frame loop moves with the frames.
    FixedClock& frameClock() { return frameClock_; }
    int64_t clockBase() const { return clockBase_; }

private:
    class ScratchFolder;
    class LogRoute;
    struct IconSourceReset;

    GameServices();

    // In the order they are made; they go in the opposite one, the log last.
    std::unique_ptr<ScratchFolder> scratch_;
    std::filesystem::path data_;
    // Held until the run ends: one copy of the game at a time plays on a data folder.
    std::unique_ptr<FolderLock> folderLock_;
    std::unique_ptr<LogRoute> logRoute_;
    std::unique_ptr<FolderResources> resources_;
    Settings settings_;
    std::unique_ptr<Prefs> prefs_;
    // The hand history, written on a thread of its own; installed for the table while it lives.
    std::unique_ptr<HandHistoryWriter> history_;
    std::unique_ptr<TextLayout> layout_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<EmojiAtlas> emoji_;
    std::unique_ptr<IconSourceReset> iconSourceReset_;
    int64_t clockBase_ = 0;
    FixedClock frameClock_;
    SystemClock systemClock_;
    // Outlives the engine, so no routine is left holding a request of a dead client.
    std::unique_ptr<CurlHttp> http_;
    // The game's own server when the settings name none; stopped after the network below.
    std::unique_ptr<GameServer> server_;
    // The game server's connections; the engine joins their workers before it goes.
    std::unique_ptr<PosixNetwork> network_;
    Engine::Backends backends_;
};

} // namespace marrowby

// The real SDL backend opened offscreen (no display needed) on in-memory services, with an
// engine attached to it: the window's whole frame loop — events, input, rendering, screenshots
// — as a test can drive it. Check opened() first; error() says why it did not open. The engine
// goes before the backend, the backend before the services.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/TextLayout.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/support/Scratch.h"

#include <filesystem>
#include <memory>
#include <string>

namespace marrowby::test {

class OffscreenBackend {
public:
    OffscreenBackend(int width, int height) {
        SdlBackend::Options o;
        o.offscreen = true;
        o.width = width;
        o.height = height;
        o.dataFolder = folder_.path();
        backend_ = SdlBackend::open(o, resources_, layout_, error_);
        if (!backend_) return;
        Engine::Backends b;
        b.prefs = &prefs_;
        b.resources = &resources_;
        b.settings = &settings_;
        b.clock = &clock_;
        b.textLayout = &layout_;
        b.dataFolder = folder_.path();
        backend_->provide(b);
        engine_ = std::make_unique<Engine>(b);
        backend_->attach(*engine_);
    }
    OffscreenBackend(const OffscreenBackend&) = delete;
    OffscreenBackend& operator=(const OffscreenBackend&) = delete;

    bool opened() const { return backend_ != nullptr; }
    const std::string& error() const { return error_; }
    SdlBackend& backend() { return *backend_; }
    Engine& engine() { return *engine_; }
    // A scratch folder of the test's own: the engine's data folder, free for pictures.
    const std::filesystem::path& folder() const { return folder_.path(); }

private:
    TempFolder folder_;
    MemoryPrefs prefs_;
    MemoryResources resources_;
    Settings settings_ = Settings::Defaults();
    FixedClock clock_;
    TextLayout layout_;
    std::string error_;
    std::unique_ptr<SdlBackend> backend_;
    std::unique_ptr<Engine> engine_;
};

} // namespace marrowby::test

#include "platform/sdl/SdlBackend.h"

#include "platform/core/Log.h"
#include "platform/sdl/Screenshot.h"

#include <SDL.h>

#include <algorithm>
#include <thread>

namespace marrowby {

namespace {
constexpr int64_t MAX_FRAME_MICROS = 100'000;
constexpr int DEFAULT_FPS = 60;
} // namespace

std::string SdlBackend::noDisplayMessage(std::string_view program, std::string_view reason) {
    std::string p(program.empty() ? "the game" : program);
    return "No display to open a window on (" + std::string(reason) + ").\nTo run " + p +
           " without a screen, start it under a virtual display:\n" + "    xvfb-run -a " + p + "\n";
}

std::unique_ptr<SdlBackend> SdlBackend::open(const Options& o, const Resources& resources,
                                             TextLayout& layout, std::string& error) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // Touches stay touches and clicks stay clicks: each is handled once, as what it is.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");

    if (o.offscreen) {
        // Nothing here touches a display: the picture is drawn in memory by the software
        // renderer, the same renderer a window falls back to.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
            error = std::string("SDL did not start: ") + SDL_GetError();
            return nullptr;
        }
        b->eventsStarted_ = true;
        b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, o.width), std::max(1, o.height),
                                                     32, SDL_PIXELFORMAT_ARGB8888);
        b->sdlRenderer_ = b->surface_ ? SDL_CreateSoftwareRenderer(b->surface_) : nullptr;
        if (!b->sdlRenderer_) {
            error = std::string("No offscreen renderer: ") + SDL_GetError();
            return nullptr;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = noDisplayMessage(o.program, SDL_GetError());
            return nullptr;
        }
        b->videoStarted_ = true;
        // SDL falls back to drivers that show nothing when there is no display server.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
            error = noDisplayMessage(o.program, "SDL found only its '" + driver + "' video driver");
            return nullptr;
        }
        int w = o.width, h = o.height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && h > usable.h - 40) {
            // Keep the portrait shape on a display shorter than the window.
            const float k = static_cast<float>(usable.h - 40) / static_cast<float>(h);
            w = std::max(1, static_cast<int>(static_cast<float>(w) * k));
            h = std::max(1, static_cast<int>(static_cast<float>(h) * k));
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!b->window_) {
            error = noDisplayMessage(o.program, SDL_GetError());
            return nullptr;
        }
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        b->sdlRenderer_ = SDL_CreateRenderer(b->window_, -1, rflags);
        if (!b->sdlRenderer_) {
            Log::line(std::string("RENDER: NO ACCELERATED RENDERER (") + SDL_GetError() +
                      "); DRAWING IN SOFTWARE");
            b->sdlRenderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!b->sdlRenderer_) {
            error = std::string("No renderer for the window: ") + SDL_GetError();
            return nullptr;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(b->sdlRenderer_, &info) == 0) {
            b->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            Log::line(std::string("RENDER: ") + info.name + (b->vsync_ ? " WITH VSYNC" : ""));
        }
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) b->screen_.setDpi(ddpi);
        SDL_StartTextInput();
    }

    b->renderer_ = std::make_unique<SdlRenderer>(b->sdlRenderer_, layout, o.fontFolders);
    // A window keeps showing its last picture until it is presented again; an offscreen
    // picture is drawn every frame, as the screenshots and their statistics expect.
    b->renderer_->skipUnchangedFrames = !o.offscreen;
    b->images_ = std::make_unique<SdlImages>(resources, &b->renderer_->textures());
    // Offscreen runs make pictures, not sound: they play into SDL's silent driver (unless
    // SDL_AUDIODRIVER says otherwise) rather than probing the machine's sound devices.
    if (o.offscreen) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    b->audio_ = std::make_unique<SdlAudio>(resources);
    if (o.offscreen) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    b->device_ = std::make_unique<DesktopDevice>(o.dataFolder.empty() ? "." : o.dataFolder,
                                                 o.packageId, o.version, o.debugBuild);
    b->syncSizes();
    // Pictures are made for twice the reference screen; keep them no larger than this
    // window shows them, through the interface canvas or the world camera.
    const float out = static_cast<float>(b->screen_.width());
    const float outH = static_cast<float>(b->screen_.height());
    const float pixelScale = std::max(out / 1280.0f, outH / 1920.0f);
    b->images_->setPixelScale(pixelScale);
    b->emoji_ = std::make_unique<EmojiAtlas>(resources, &b->renderer_->textures());
    b->emoji_->setPixelScale(pixelScale);
    b->renderer_->setIconSource(b->emoji_->iconSource());
    return b;
}

SdlBackend::~SdlBackend() {
    // An engine still running would call a hook into this backend: take the hook back. (The
    // engine is usually gone already; the pointer is only compared then, never used.)
    if (engine_ && Engine::find() == engine_) engine_->setRenderHook({});
    audio_.reset();
    if (renderer_) renderer_->setIconSource({});
    emoji_.reset();
    images_.reset();
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (eventsStarted_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlBackend::syncSizes() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
    int ww = ow, wh = oh;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    screen_.setSize(ow, oh);
    input_.setSizes(ww, wh, ow, oh);
}

void SdlBackend::provide(Engine::Backends& b) {
    b.audio = audio_.get();
    b.screen = &screen_;
    b.device = device_.get();
    b.services = &services_;
    b.imageDecoder = [](const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
        return SdlImages::decode(bytes.data(), bytes.size(), out, error);
    };
    b.sprites = [images = images_.get()](std::string_view name) { return images->sprite(name); };
}

void SdlBackend::attach(Engine& engine) {
    engine_ = &engine;
    engine.setRenderHook([this] {
        if (engine_) renderer_->draw(*engine_);
    });
}

bool SdlBackend::pumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        if (!engine_) continue;
        // The window's picture may be gone (uncovered, restored, or the renderer's textures
        // lost): the next frame draws even if nothing in the game changed.
        const bool lost =
            (ev.type == SDL_WINDOWEVENT && (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                                            ev.window.event == SDL_WINDOWEVENT_SHOWN ||
                                            ev.window.event == SDL_WINDOWEVENT_RESTORED)) ||
            ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET;
        if (lost && renderer_) renderer_->invalidate();
        SdlInput::Outcome out = input_.handle(ev, engine_->input());
        if (out.quit) ended_ = true;
        if (out.focus) engine_->setFocus(*out.focus);
        if (out.resized) syncSizes();
        if (out.toggleFullscreen && window_) {
            const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
            SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
            syncSizes();
        }
    }
    return !ended_;
}

void SdlBackend::present() {
    SDL_RenderPresent(sdlRenderer_);
}

bool SdlBackend::step(int64_t deltaMicros) {
    if (!pumpEvents() || !engine_) return false;
    stats_.begin();
    engine_->runFrame(deltaMicros);
    // A frame that changed nothing on screen was not drawn: the window still shows it.
    if (renderer_->drew()) present();
    stats_.end();
    return !engine_->quitRequested();
}

bool SdlBackend::runFrames(int n) {
    for (int i = 0; i < n; ++i) {
        if (!pumpEvents() || !engine_) return false;
        stats_.begin();
        engine_->runFrame();
        present();
        stats_.end();
        if (engine_->quitRequested()) return false;
    }
    return true;
}

int SdlBackend::run() {
    if (!engine_) return 1;
    int64_t last = FrameStats::wallMicros();
    while (true) {
        const int64_t start = FrameStats::wallMicros();
        const int64_t delta = std::clamp<int64_t>(start - last, 0, MAX_FRAME_MICROS);
        last = start;
        if (!step(offscreen() ? 1'000'000 / DEFAULT_FPS : delta)) break;
        if (offscreen()) continue;
        // With vsync the present above already waited for the display; a frame that still
        // comes back early (no vsync, or a driver that only claims it) waits out the rest.
        const int fps = engine_->targetFrameRate() > 0 ? engine_->targetFrameRate() : DEFAULT_FPS;
        const int64_t left = start + 1'000'000 / fps - FrameStats::wallMicros();
        if (left > 1000) std::this_thread::sleep_for(std::chrono::microseconds(left));
    }
    return 0;
}

bool SdlBackend::screenshot(const std::filesystem::path& file, std::string& error) {
    if (!surface_) {
        error = "screenshots are taken offscreen";
        return false;
    }
    return Screenshot::save(surface_, file, error);
}

} // namespace marrowby

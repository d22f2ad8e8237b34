// The windowed platform: one SDL window (or, offscreen, a picture in memory that needs no
// display at all) with its renderer, and the services that go with it: screen, audio, input,
// device and address opener. The game builds its Engine from these and the backend runs it:
//
//   auto backend = SdlBackend::open(options, resources, textLayout, error);  // null: no display
//   Engine::Backends b{...prefs, resources, settings, clock, textLayout...};
//   backend->provide(b);
//   Engine engine(b);
//   backend->attach(engine);     // draws every frame of this engine
//   return backend->run();       // until the window closes or the game quits
//
// A frame: SDL events become input, the engine runs one frame of real elapsed time (capped at
// a tenth of a second, so a stall does not fling animations ahead), the renderer draws it in
// the engine's render step, and the picture is presented — with vsync where the renderer has
// it, otherwise paced to the engine's target frame rate (60 by default). A window's frame that
// would show exactly the picture it already shows is neither drawn nor presented (the frame's
// logic still runs). Offscreen frames are exactly 1/60 s apart and always drawn, so screenshots
// are the same every run.
// The backend must outlive the engine it runs.
#pragma once

#include "platform/core/Engine.h"
#include "platform/sdl/DesktopDevice.h"
#include "platform/sdl/DesktopServices.h"
#include "platform/sdl/EmojiAtlas.h"
#include "platform/sdl/FrameStats.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlScreen.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace marrowby {

class Resources;
class TextLayout;

class SdlBackend {
public:
    struct Options {
        std::string title = "Marrowby Hold'em";
        // How the program is started, for the message shown when there is no display.
        std::string program = "marrowby";
        // Window size in points; portrait by default. Shrunk to fit a smaller display.
        int width = 540;
        int height = 960;
        bool fullscreen = false;
        // Draw into memory instead of a window (screenshots, tests): no display needed.
        bool offscreen = false;
        bool vsync = true;
        // Searched for label fonts before the system's (as the TextLayout is given).
        std::vector<std::filesystem::path> fontFolders;
        // Where the device identifier is kept.
        std::filesystem::path dataFolder;
        std::string packageId = "org.marrowby.holdem";
        std::string version = "0.1.0";
        bool debugBuild = false;
    };

    // Opens the window or the offscreen picture; null, with a message for the user in error,
    // when there is no display or no renderer. resources and layout must outlive the backend.
    static std::unique_ptr<SdlBackend> open(const Options& options, const Resources& resources,
                                            TextLayout& layout, std::string& error);
    ~SdlBackend();
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // What to tell someone who started a windowed program without a display.
    static std::string noDisplayMessage(std::string_view program, std::string_view reason);

    // Sets the audio, screen, device and services of an engine to be built, and its pictures:
    // the game's art from this backend's images and the decoder of picture files.
    void provide(Engine::Backends& backends);
    // Draws the engine's frames from now on (sets its render hook).
    void attach(Engine& engine);

    // Takes in pending SDL events; false once the window was closed.
    bool pumpEvents();
    // One whole frame of deltaMicros: events, the engine's frame (drawn), present. False once
    // the game should end (window closed or quit requested).
    bool step(int64_t deltaMicros);
    // Frames in real time until the game ends; the process exit code.
    int run();
    // n frames of exactly 1/60 s each (offscreen runs); false if the game ended first.
    bool runFrames(int n);

    // Writes the last presented frame as a PNG (offscreen only: a window's presented picture
    // cannot be read back reliably).
    bool screenshot(const std::filesystem::path& file, std::string& error);

    SdlRenderer& renderer() { return *renderer_; }
    SdlImages& images() { return *images_; }
    SdlAudio& audio() { return *audio_; }
    SdlScreen& screen() { return screen_; }
    SdlInput& input() { return input_; }
    DesktopDevice& device() { return *device_; }
    DesktopServices& services() { return services_; }
    FrameStats& stats() { return stats_; }
    bool offscreen() const { return surface_ != nullptr; }
    bool vsync() const { return vsync_; }
    SDL_Window* window() const { return window_; }

private:
    SdlBackend() = default;
    void syncSizes();
    void present();

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr; // the offscreen picture
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool videoStarted_ = false;
    bool eventsStarted_ = false;
    bool vsync_ = false;
    bool ended_ = false;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlImages> images_;
    // The private-use glyphs (keyboard icons, colour emoji) the renderer draws in labels.
    std::unique_ptr<EmojiAtlas> emoji_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<DesktopDevice> device_;
    SdlScreen screen_;
    SdlInput input_;
    DesktopServices services_;
    FrameStats stats_;
    Engine* engine_ = nullptr;
};

} // namespace marrowby

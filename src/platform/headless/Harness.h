// The test harness: a headless engine on a 640 × 960 screen at 100 dpi, running a fixed 1/60 s
// frame, with an in-memory preference store, in-memory resources (optionally backed by an
// assets folder), a temporary data folder removed at the end, a settable clock and seed, and
// recordings of log lines, sounds and opened addresses. A Harness resets the run-wide statics
// when it starts, so each test begins from a clean engine; create one per test.
//
//   Harness h;
//   Element* ok = Element::create("OK");
//   auto* button = ok->addComponent<MyButton>();
//   h.tap(*ok);                       // pointer down on one frame, up on the next
//   EXPECT_TRUE(h.logged("PRESSED"));
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/MemoryPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Settings.h"
#include "platform/core/TextLayout.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/headless/HeadlessScreen.h"
#include "platform/headless/HeadlessServices.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Harness {
public:
    struct Options {
        int width = 640;
        int height = 960;
        float dpi = 100;
        int fps = 60;
        uint64_t seed = 1;
        // The local time the clock starts at.
        LocalDate date{2024, 1, 15, 12, 0, 0, 0};
        // Resources not added in memory are read from here (none when empty).
        std::filesystem::path assets;
        // The engine's optional services (Engine::Backends): none by default, as on a
        // platform without a network, a picture decoder or the game's art.
        Http* http = nullptr;
        Network* network = nullptr;
        Engine::ImageDecoder imageDecoder;
        Engine::SpriteSource sprites;
    };

    // The default options with an engine that fetches through http.
    static Options WithHttp(Http* http) {
        Options o;
        o.http = http;
        return o;
    }

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    MemoryPrefs& prefs() { return prefs_; }
    MemoryResources& resources() { return *resources_; }
    Settings& settings() { return settings_; }
    FixedClock& clock() { return clock_; }
    TextLayout& textLayout() { return *textLayout_; }
    HeadlessAudio& audio() { return audio_; }
    HeadlessScreen& screen() { return screen_; }
    HeadlessDevice& device() { return device_; }
    HeadlessServices& services() { return services_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }

    // Restarts the engine's seed source as the fixed sequence of seed.
    void setSeed(uint64_t seed);

    // ---- log ---------------------------------------------------------------------------------

    // Every line logged since the harness started (or clearLog()).
    std::vector<std::string> logLines() const;
    // Whether a logged line contains fragment.
    bool logged(std::string_view fragment) const;
    // How many logged lines contain fragment.
    int countLogged(std::string_view fragment) const;
    // The frame count at which each line containing fragment was logged, in order.
    std::vector<int64_t> framesLogged(std::string_view fragment) const;
    void clearLog();

    // ---- frames ------------------------------------------------------------------------------

    void runFrames(int n = 1);
    // Runs frames until pred() holds (tested before each frame); false if it still does not
    // after maxFrames frames.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);
    // Adds a scene and loads it now.
    void loadScene(const std::string& name, SceneBuilder builder);

    // ---- input -------------------------------------------------------------------------------

    // Presses the middle of the element's rectangle for one frame and releases it on the next
    // (as a finger: the pointer is gone after). True when the press point reaches the element
    // (the topmost catcher there is the element or lies inside it).
    bool tap(const Element& e);
    void tapAt(Vec2 screenPoint);
    // Presses at from, moves to to in `steps` frames, releases on the next frame. from and to
    // are points in the element's own space (its rectangle's units around its pivot).
    bool drag(const Element& e, Vec2 from, Vec2 to, int steps = 10);
    void dragAt(Vec2 from, Vec2 to, int steps = 10);
    // Single pointer steps, each taken in on the next frame (these do not run frames).
    void pointerDown(Vec2 screenPoint);
    void pointerMove(Vec2 screenPoint);
    void pointerUp();
    // Presses the back key for one frame.
    void pressBack();
    // Types UTF-8 text on the hardware keyboard in one frame.
    void type(std::string_view text);
    // Where a point in an element's own space is on the screen.
    static Vec2 screenPoint(const Element& e, Vec2 local);

private:
    bool reaches(const Element& e, Vec2 p);

    Options options_;
    MemoryPrefs prefs_;
    std::unique_ptr<FolderResources> assets_;
    std::unique_ptr<MemoryResources> resources_;
    Settings settings_;
    FixedClock clock_;
    std::unique_ptr<TextLayout> textLayout_;
    HeadlessAudio audio_;
    HeadlessScreen screen_;
    HeadlessDevice device_;
    HeadlessServices services_;
    std::filesystem::path dataFolder_;
    std::shared_ptr<uint64_t> seedState_;

    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::vector<int64_t> logFrames_;

    std::unique_ptr<Engine> engine_;
    // The engine for the log sink, which workers call too: set once it exists, cleared before
    // it goes.
    std::atomic<const Engine*> logEngine_{nullptr};
    Vec2 pointer_{};
};

} // namespace marrowby

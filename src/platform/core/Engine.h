// The engine: owns the scene tree, runs the frame loop and hands out the platform's services.
// One engine runs at a time and is reachable as Engine::current() (the newest one alive); a
// backend (the window, or the test Harness) builds it from its services, which must outlive it.
//
// One frame, in order:
//   1. input      the fed input is taken in, pointer events go to interface elements
//   2. start      start() of components enabled since the last frame
//   3. update     update() of every enabled, active component, in creation order
//   4. routines   routines waiting for a time or the next frame resume
//   5. lateUpdate lateUpdate() of every enabled, active component
//   6. render     the backend's render hook
//   7. routines   routines waiting for the end of the frame resume
//   8. destroys   elements and components destroyed during the frame go away
//   9. scene      a scene asked for with Scenes::load replaces the current one
// Game time counts whole microseconds; with a fixed frame rate frame n is at exactly
// n × 1 000 000 / fps µs (rounded down), so waits never drift.
#pragma once

#include "platform/core/Element.h"
#include "platform/core/EventSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Sprite.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Prefs;
class Resources;
struct Settings;
class Clock;
class TextLayout;
class Audio;
class Screen;
class Device;
class Services;
class Http;
class Network;

class Engine {
public:
    // Turns image bytes (PNG or JPEG) into RGBA pixels; false, with a reason, when they do not
    // decode.
    using ImageDecoder =
        std::function<bool(const std::vector<uint8_t>& bytes, Texture& out, std::string& error)>;
    // The game's pictures by name; none for a name it does not have.
    using SpriteSource = std::function<SpritePtr(std::string_view name)>;

    // The services an engine runs on. Every pointer must be set and outlive the engine, except
    // those marked optional, whose absence the game takes as a platform without them.
    struct Backends {
        Prefs* prefs = nullptr;
        Resources* resources = nullptr;
        const Settings* settings = nullptr;
        Clock* clock = nullptr;
        TextLayout* textLayout = nullptr;
        Audio* audio = nullptr;
        Screen* screen = nullptr;
        Device* device = nullptr;
        Services* services = nullptr;
        std::filesystem::path dataFolder;
        // The time-seeded uniform source in [0, 1); empty: seeded from the machine.
        std::function<double()> seedSource;
        // Optional: the HTTP client; none means no network for this run.
        Http* http = nullptr;
        // Optional: TCP connections and their workers; none means no game server for this run.
        // The engine stops and joins its workers first thing when it shuts down.
        Network* network = nullptr;
        // Optional: the decoder of picture files; empty, they are not shown.
        ImageDecoder imageDecoder;
        // Optional: the source of the game's pictures; empty, every picture is a named sprite
        // without pixels, which draws as nothing.
        SpriteSource sprites;
    };

    explicit Engine(Backends backends);
    // Destroys every element (their components get onDisable and onDestroy).
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine; logs and aborts when there is none.
    static Engine& current();
    // The running engine, or nullptr.
    static Engine* find();

    // ---- services ----------------------------------------------------------------------------

    Prefs& prefs() const { return *b_.prefs; }
    Resources& resources() const { return *b_.resources; }
    const Settings& settings() const { return *b_.settings; }
    Clock& clock() const { return *b_.clock; }
    TextLayout& textLayout() const { return *b_.textLayout; }
    Audio& audio() const { return *b_.audio; }
    Screen& screen() const { return *b_.screen; }
    Device& device() const { return *b_.device; }
    Services& services() const { return *b_.services; }
    const std::filesystem::path& dataFolder() const { return b_.dataFolder; }
    // The optional ones: none (or empty) when the platform has not got them.
    Http* http() const { return b_.http; }
    Network* network() const { return b_.network; }
    const ImageDecoder& imageDecoder() const { return b_.imageDecoder; }
    const SpriteSource& sprites() const { return b_.sprites; }
    Input& input() { return input_; }
    EventSystem& events() { return events_; }
    Scenes& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }

    // A uniform value in [0, 1) from the platform's time-seeded source (a fixed sequence in
    // tests), for seeding generators.
    double randomSeed();

    // ---- time --------------------------------------------------------------------------------

    // Frames begun so far (the current frame's number while one runs).
    // Readable from any thread (a worker's log line may ask which frame it came in).
    int64_t frameCount() const { return frame_.load(std::memory_order_relaxed); }
    // Game time in microseconds at the start of the current frame.
    int64_t timeMicros() const { return time_; }
    double time() const { return static_cast<double>(time_) / 1e6; }
    // Seconds from the previous frame to this one (exactly 1 / fps at a fixed frame rate).
    float deltaTime() const { return delta_; }
    // Every runFrame() without an argument advances by exactly 1 / fps seconds (default 60).
    void setFixedFrameRate(int fps);
    int fixedFrameRate() const { return fps_; }
    // The frame rate the game would like the backend to run at (-1: the platform's default).
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // ---- running -----------------------------------------------------------------------------

    // Runs one frame at the fixed frame rate.
    void runFrame();
    // Runs one frame that is deltaMicros after the previous one.
    void runFrame(int64_t deltaMicros);
    // True while a frame runs.
    bool inFrame() const { return inFrame_; }
    // Called in the render step of every frame.
    void setRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
    // The app gained or lost focus: onFocus() of every enabled, active component.
    void setFocus(bool focused);
    bool focused() const { return focused_; }
    // Set by Device::quit() implementations; the backend ends the app after the frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- the tree ----------------------------------------------------------------------------

    const std::vector<Element*>& roots() const { return roots_; }
    // The first active element with this name, depth first through the roots in order.
    Element* findElement(std::string_view name) const;
    // Components alive now (destroyed ones are gone after the frame's destroy step).
    int componentCount() const;
    // The screen's rectangle in pixels, the parent rectangle of root interface elements.
    Rect screenRect() const;

private:
    friend class Element;
    friend class Component;
    friend class Scenes;

    // Holds off destroys, scene loads and (with deferAwake) awake() until the outermost
    // Batch ends, so nothing is freed or woken while the engine is walking its lists.
    class Batch {
    public:
        Batch(Engine& e, bool deferAwake);
        ~Batch();

    private:
        Engine& e_;
        bool deferAwake_;
    };

    void stepTo(int64_t newTime, float delta);
    void registerComponent(Component* c);
    void wake(Component* c);
    void tryAwake(Component* c);
    void enable(Component* c);
    void disable(Component* c);
    void activationChanged(Element* e);
    void requestDestroy(Element* e);
    void requestDestroy(Component* c);
    void flush();
    void flushDestroys();
    void destroyNow(Element* e);
    void destroyNow(Component* c);
    void unregisterTree(Element* e);
    void loadPending();
    void syncScreen();
    void callSafely(Component* c, void (Component::*fn)(), const char* what);
    void runStarts();
    void runUpdates(void (Component::*fn)(), const char* what);

    Backends b_;
    Input input_;
    EventSystem events_;
    Scenes scenes_;
    RoutineScheduler routines_;
    std::function<void()> render_;

    std::vector<Element*> roots_;
    std::vector<Component*> components_; // creation order; null where one was destroyed
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> awakeQueue_;
    std::vector<Ref<Element>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    int busy_ = 0;
    int deferAwake_ = 0;
    bool flushing_ = false;
    bool holes_ = false;

    std::atomic<int64_t> frame_{0};
    int64_t time_ = 0;
    float delta_ = 0;
    int fps_ = 60;
    int64_t fixedBase_ = 0;
    int64_t fixedFrames_ = 0;
    int targetFrameRate_ = -1;
    bool inFrame_ = false;
    bool focused_ = true;
    bool quitRequested_ = false;
    int screenVersion_ = -1;
    Rect screenRect_{};
};

} // namespace marrowby

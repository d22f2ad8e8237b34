/*
 * Wires an engine to its test backends, drives it frame by frame and records what is logged. The
 * constructor resets the run-wide statics and installs the log sink before the engine exists, so
 * start-up lines are captured too. The input helpers feed pointer and touch state and then run
 * frames, so each step is seen by the engine. The log lines and their frame numbers share one
 * mutex, which lets the sink be called from another thread.
 */
#include "platform/headless/Harness.h"

#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <atomic>
#include <random>

namespace marrowby {

namespace {
// Advances the state by a fixed odd step and returns a mixed copy, so equal seeds give equal
// sequences.
uint64_t splitmix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::filesystem::path makeTempFolder() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = base / ("marrowby-harness-" + std::to_string(rd()) + "-" +
                         std::to_string(counter.fetch_add(1)));
        // create_directory returns false for a folder that already exists, so the loop accepts
        // only one this call made, and two harnesses do not share it.
        if (std::filesystem::create_directory(p, ec)) return p;
    }
    Log::line("Harness: could not create a temporary data folder under " + base.string());
    return base;
}
} // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options)
    : options_(std::move(options)), settings_(Settings::Defaults()), clock_(options_.date),
      screen_(options_.width, options_.height, options_.dpi),
      seedState_(std::make_shared<uint64_t>(options_.seed)) {
    // Comes before the engine is built, so that it does not start with shared state left by an
    // earlier test.
    Statics::resetAll();
    Log::setSink([this](std::string_view line) {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.emplace_back(line);
        // Null until the constructor's last line and again from the start of the destructor; lines
        // logged in those phases get frame 0. Both vectors grow under the lock, so index i means
        // the same entry in each, which framesLogged relies on.
        const Engine* e = logEngine_.load(std::memory_order_acquire);
        logFrames_.push_back(e ? e->frameCount() : 0);
    });
    if (!options_.assets.empty()) assets_ = std::make_unique<FolderResources>(options_.assets);
    resources_ = std::make_unique<MemoryResources>(assets_.get());
    textLayout_ = std::make_unique<TextLayout>();
    dataFolder_ = makeTempFolder();

    Engine::Backends b;
    b.prefs = &prefs_;
    b.resources = resources_.get();
    b.settings = &settings_;
    b.clock = &clock_;
    b.textLayout = textLayout_.get();
    b.audio = &audio_;
    b.screen = &screen_;
    b.device = &device_;
    b.services = &services_;
    b.dataFolder = dataFolder_;
    // The callback shares ownership of the state, so setSeed changes the sequence the engine is
    // already drawing from.
    auto state = seedState_;
    // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so the
    // result is at least 0 and below 1.
    b.seedSource = [state] { return static_cast<double>(splitmix(*state) >> 11) * 0x1.0p-53; };
    b.http = options_.http;
    b.network = options_.network;
    b.imageDecoder = options_.imageDecoder;
    b.sprites = options_.sprites;
    engine_ = std::make_unique<Engine>(std::move(b));
    engine_->setFixedFrameRate(options_.fps);
    logEngine_.store(engine_.get(), std::memory_order_release);
}

Harness::~Harness() {
    // The sink may still be called while the engine shuts down, so it must stop reading the frame
    // count first. The sink captures this, so it is removed before the members are destroyed.
    logEngine_.store(nullptr, std::memory_order_release);
    engine_.reset();
    Log::resetSink();
    std::error_code ec;
    // When makeTempFolder fell back to the temporary directory itself, the prefix is absent and
    // nothing is deleted.
    if (dataFolder_.filename().string().rfind("marrowby-harness-", 0) == 0)
        std::filesystem::remove_all(dataFolder_, ec);
}

void Harness::setSeed(uint64_t seed) {
    *seedState_ = seed;
}

// ---- log --------------------------------------------------------------------------------------

std::vector<std::string> Harness::logLines() const {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
}

bool Harness::logged(std::string_view fragment) const {
    return countLogged(fragment) > 0;
}

int Harness::countLogged(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    int n = 0;
    for (const auto& l : log_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

std::vector<int64_t> Harness::framesLogged(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(logMutex_);
    std::vector<int64_t> frames;
    for (size_t i = 0; i < log_.size(); ++i)
        if (log_[i].find(fragment) != std::string::npos) frames.push_back(logFrames_[i]);
    return frames;
}

void Harness::clearLog() {
    std::lock_guard<std::mutex> lock(logMutex_);
    log_.clear();
    logFrames_.clear();
}

// ---- frames -----------------------------------------------------------------------------------

void Harness::runFrames(int n) {
    for (int i = 0; i < n; ++i) engine_->runFrame();
}

// Checks before each frame and once after the last: a limit of 3 means at most 3 frames and 4
// checks, and a limit of 0 checks once without running a frame.
bool Harness::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        engine_->runFrame();
    }
    return pred();
}

void Harness::loadScene(const std::string& name, SceneBuilder builder) {
    engine_->scenes().add(name, std::move(builder));
    engine_->scenes().load(name);
}

// ---- input ------------------------------------------------------------------------------------

Vec2 Harness::screenPoint(const Element& e, Vec2 local) {
    return e.transformPoint({local.x, local.y, 0}).xy();
}

bool Harness::reaches(const Element& e, Vec2 p) {
    if (!e.hasRect() || !e.activeInHierarchy()) {
        Log::line("Harness: '" + e.name() + "' is not an active interface element");
        return false;
    }
    Element* hit = engine_->events().hitTest(p);
    return hit && hit->isChildOf(&e);
}

// The check comes first because the tap may change what lies at the point. The tap is sent even
// when the check fails; the result only tells whether e was there to receive it.
bool Harness::tap(const Element& e) {
    Vec2 p = screenPoint(e, e.rect().center());
    bool ok = reaches(e, p);
    tapAt(p);
    return ok;
}

void Harness::tapAt(Vec2 p) {
    pointerDown(p);
    // A frame between press and release lets the engine handle them as separate steps.
    runFrames(1);
    pointerUp();
    runFrames(1);
}

bool Harness::drag(const Element& e, Vec2 from, Vec2 to, int steps) {
    Vec2 a = screenPoint(e, from);
    bool ok = reaches(e, a);
    dragAt(a, screenPoint(e, to), steps);
    return ok;
}

void Harness::dragAt(Vec2 from, Vec2 to, int steps) {
    // At least one step is needed for the pointer to arrive: i / steps ends at 1, so 4 steps from
    // 0 to 100 visit 25, 50, 75 and 100.
    if (steps < 1) steps = 1;
    pointerDown(from);
    runFrames(1);
    for (int i = 1; i <= steps; ++i) {
        pointerMove(lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        runFrames(1);
    }
    pointerUp();
    runFrames(1);
}

void Harness::pointerDown(Vec2 p) {
    pointer_ = p;
    engine_->input().feedPointerDown(p);
    engine_->input().feedTouches({p});
}

void Harness::pointerMove(Vec2 p) {
    pointer_ = p;
    engine_->input().feedPointerMove(p);
    engine_->input().feedTouches({p});
}

// Releases at the last point given to pointerDown or pointerMove, then empties the touch list so
// that no touch carries over into later frames.
void Harness::pointerUp() {
    engine_->input().feedPointerUp(pointer_);
    engine_->input().feedPointerGone();
    engine_->input().feedTouches({});
}

void Harness::pressBack() {
    engine_->input().feedBack();
    runFrames(1);
}

void Harness::type(std::string_view text) {
    engine_->input().feedText(text);
    runFrames(1);
}

} // namespace marrowby

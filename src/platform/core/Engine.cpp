/*
 * Drives the life of elements and components: waking, starting, updating, destroying, and swapping
 * scenes. Hooks run while busy_ is raised, so a destroy or scene load they ask for is only queued;
 * it is carried out near the end of the frame, or between frames when the outermost Batch closes.
 * Since hooks may add or remove things, loops go by index and hold Refs across calls. components_
 * keeps one slot per registered component in order of registration, and destroyed ones leave a
 * null until flushDestroys() closes the gaps.
 */
#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/Network.h"
#include "platform/core/Screen.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <random>

namespace marrowby {

namespace {
Engine* g_current = nullptr;
// Engines alive, oldest first: when the current one ends, the newest remaining one is current.
std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

// The machine's time-seeded source, for engines built without one.
std::function<double()> machineSeedSource() {
    auto gen = std::make_shared<std::mt19937_64>(
        std::random_device{}() ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    // The shift leaves 53 bits, as many as a double holds exactly; the largest result is (2^53 -
    // 1) / 2^53, still below 1.
    return [gen] { return static_cast<double>((*gen)() >> 11) * 0x1.0p-53; };
}
} // namespace

Engine::Batch::Batch(Engine& e, bool deferAwake) : e_(e), deferAwake_(deferAwake) {
    ++e_.busy_;
    if (deferAwake_) ++e_.deferAwake_;
}

Engine::Batch::~Batch() {
    if (deferAwake_ && --e_.deferAwake_ == 0) {
        // Taken out first, since an awake() may instantiate, which opens a batch that fills and
        // empties awakeQueue_ itself. busy_ is still raised, so destroys asked for here wait for
        // the flush below.
        auto queue = std::move(e_.awakeQueue_);
        e_.awakeQueue_.clear();
        for (auto& r : queue)
            if (Component* c = r.get()) e_.tryAwake(c);
    }
    if (--e_.busy_ == 0) e_.flush();
}

Engine::Engine(Backends backends) : b_(std::move(backends)), events_(*this), scenes_(*this) {
    if (!b_.prefs || !b_.resources || !b_.settings || !b_.clock || !b_.textLayout || !b_.audio ||
        !b_.screen || !b_.device || !b_.services) {
        Log::line("Engine: every backend service must be given");
        std::abort();
    }
    if (!b_.seedSource) b_.seedSource = machineSeedSource();
    liveEngines().push_back(this);
    g_current = this;
    syncScreen();
}

Engine::~Engine() {
    // Workers never touch elements, but they may still be logging or waiting on a server:
    // none may outlive the run that started it.
    if (b_.network) b_.network->stopWorkers();
    {
        Batch batch(*this, false);
        // Makes flush requests from onDestroy hooks do nothing. destroyNow() takes the front root
        // off the list, and the loop also picks up roots such hooks create.
        flushing_ = true;
        while (!roots_.empty()) destroyNow(roots_.front());
        flushing_ = false;
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
    }
    routines_.stopAll();
    std::erase(liveEngines(), this);
    if (g_current == this) g_current = liveEngines().empty() ? nullptr : liveEngines().back();
}

Engine& Engine::current() {
    if (!g_current) {
        Log::line("Engine::current() called with no engine running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::find() {
    return g_current;
}

double Engine::randomSeed() {
    // The negated test below also turns NaN into 0, which v < 0.0 would let through.
    double v = b_.seedSource();
    // Keep the promise of [0, 1) whatever a source returns.
    if (!(v >= 0.0) || v >= 1.0) v = 0.0;
    return v;
}

// ---- screen -----------------------------------------------------------------------------------

void Engine::syncScreen() {
    int v = b_.screen->version();
    if (v == screenVersion_) return;
    screenVersion_ = v;
    screenRect_ =
        Rect(0, 0, static_cast<float>(b_.screen->width()), static_cast<float>(b_.screen->height()));
    for (Element* r : roots_) r->markDirty();
}

Rect Engine::screenRect() const {
    return screenRect_;
}

// ---- components -------------------------------------------------------------------------------

void Engine::registerComponent(Component* c) {
    // The slot lets destruction clear the entry without a search, and its order decides the order
    // of starts.
    c->index_ = static_cast<int>(components_.size());
    components_.push_back(c);
    Batch batch(*this, false);
    tryAwake(c);
}

// An exception ends only this one hook. c can still be named in the log because a destroy asked
// for inside the hook is queued while busy_ is raised.
void Engine::callSafely(Component* c, void (Component::*fn)(), const char* what) {
    try {
        (c->*fn)();
    } catch (const std::exception& ex) {
        Log::line(std::string("Exception in ") + what + " of '" + c->name() + "': " + ex.what());
    } catch (...) {
        Log::line(std::string("Exception in ") + what + " of '" + c->name() + "'");
    }
}

void Engine::tryAwake(Component* c) {
    if (c->awoken_ || !c->alive() || c->destroyRequested_) return;
    if (!c->element_->activeInHierarchy_) return; // wakes when its element is first activated
    if (deferAwake_ > 0) {
        awakeQueue_.emplace_back(c);
        return;
    }
    // Set before the call, so switching the element off and on inside awake() cannot run it twice.
    c->awoken_ = true;
    Ref<Component> ref(c);
    callSafely(c, &Component::awake, "awake");
    if (ref && c->enabled_ && c->element_->activeInHierarchy_) enable(c);
}

void Engine::enable(Component* c) {
    // live_ stays set from here until disable(), so onEnable and onDisable alternate and neither
    // is sent twice in a row.
    if (c->live_ || !c->awoken_ || !c->enabled_ || c->ended_) return;
    c->live_ = true;
    // startQueued_ stops a second entry when the component is switched off and on before the start
    // step.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.emplace_back(c);
    }
    callSafely(c, &Component::onEnable, "onEnable");
}

void Engine::disable(Component* c) {
    if (!c->live_) return;
    c->live_ = false;
    callSafely(c, &Component::onDisable, "onDisable");
}

void Engine::activationChanged(Element* top) {
    Batch batch(*this, false);
    // The flags are settled for the whole subtree first, so hooks see the final state and not a
    // half-changed tree.
    std::vector<Ref<Element>> on, off;
    auto walk = [&](auto& self, Element* e) -> void {
        bool now = e->activeSelf_ && (!e->parent_ || e->parent_->activeInHierarchy_);
        if (now != e->activeInHierarchy_) {
            e->activeInHierarchy_ = now;
            (now ? on : off).emplace_back(e);
        } else if (e != top) {
            return; // nothing below changes either
        }
        for (Element* c : e->children_) self(self, c);
    };
    walk(walk, top);
    for (auto& r : off)
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i];
            // A hook may have switched the element back on; the nested call has then handled its
            // components.
            if (r->activeInHierarchy_) break;
            disable(c);
            routines_.stopOwnedBy(c);
        }
    for (auto& r : on)
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i];
            if (!r->activeInHierarchy_) break;
            if (!c->awoken_)
                tryAwake(c);
            else
                enable(c);
        }
}

// ---- destroying -------------------------------------------------------------------------------

void Engine::requestDestroy(Element* e) {
    if (e->destroyRequested_) return;
    e->destroyRequested_ = true;
    destroyQueue_.emplace_back(e);
    // Acts at once when nothing is running; inside a hook it returns and leaves the entry queued.
    flush();
}

void Engine::requestDestroy(Component* c) {
    if (c->destroyRequested_) return;
    c->destroyRequested_ = true;
    componentDestroyQueue_.emplace_back(c);
    flush();
}

void Engine::flush() {
    if (busy_ > 0 || flushing_) return;
    // Not a Batch: its end would call flush() again.
    ++busy_;
    // Destroy hooks can ask for a scene and scene builders can ask for destroys, so this repeats
    // until both are settled. Scene loads within a frame are left to stepTo().
    do {
        flushDestroys();
        if (!inFrame_) loadPending();
    } while (!destroyQueue_.empty() || !componentDestroyQueue_.empty() ||
             (!inFrame_ && scenes_.pending_));
    --busy_;
}

void Engine::flushDestroys() {
    if (flushing_) return;
    flushing_ = true;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Hooks may queue more while these run; the emptied queue gets them and the outer loop
        // takes them next. A Ref already reads null when its element went with an ancestor.
        auto elements = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : elements)
            if (Element* e = r.get()) destroyNow(e);
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) destroyNow(c);
    }
    // Closed in one pass: slots [A, null, C] become [A, C] and the index_ of C goes from 2 to 1,
    // so order is kept.
    if (holes_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i)
            components_[i]->index_ = static_cast<int>(i);
        holes_ = false;
    }
    flushing_ = false;
}

// Works in passes: first the whole tree is disabled, then onDestroy runs on components that had
// awoken, and only then is anything unlinked and freed, so hooks can still reach their neighbours.
void Engine::destroyNow(Element* top) {
    Ref<Element> topRef(top);
    std::vector<Ref<Element>> tree;
    auto collect = [&](auto& self, Element* e) -> void {
        e->destroyRequested_ = true;
        tree.emplace_back(e);
        for (Element* c : e->children_) self(self, c);
    };
    collect(collect, top);
    for (auto& r : tree)
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i];
            disable(c);
            routines_.stopOwnedBy(c);
        }
    for (auto& r : tree)
        for (size_t i = 0; r && i < r->components_.size(); ++i) {
            Component* c = r->components_[i];
            // Again, as the onDisable hooks may have started routines since.
            routines_.stopOwnedBy(c);
            if (c->awoken_ && !c->ended_) {
                c->ended_ = true;
                callSafely(c, &Component::onDestroy, "onDestroy");
            }
        }
    if (!topRef) return;
    auto& list = top->parent_ ? top->parent_->children_ : roots_;
    list.erase(std::find(list.begin(), list.end(), top));
    top->parent_ = nullptr;
    unregisterTree(top);
    delete top;
}

// Clears the slots instead of erasing them, so the index_ of other components stays right until
// flushDestroys() renumbers them.
void Engine::unregisterTree(Element* e) {
    for (Component* c : e->components_) {
        routines_.stopOwnedBy(c);
        if (c->index_ >= 0) {
            components_[static_cast<size_t>(c->index_)] = nullptr;
            c->index_ = -1;
            holes_ = true;
        }
    }
    for (Element* c : e->children_) unregisterTree(c);
}

void Engine::destroyNow(Component* c) {
    Ref<Component> ref(c);
    disable(c);
    routines_.stopOwnedBy(c);
    if (ref && c->awoken_ && !c->ended_) {
        c->ended_ = true;
        callSafely(c, &Component::onDestroy, "onDestroy");
    }
    if (!ref) return;
    routines_.stopOwnedBy(c);
    auto& list = c->element_->components_;
    list.erase(std::find(list.begin(), list.end(), c));
    if (c->index_ >= 0) {
        components_[static_cast<size_t>(c->index_)] = nullptr;
        holes_ = true;
    }
    delete c;
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::loadPending() {
    if (!scenes_.pending_) return;
    std::string name = *scenes_.pending_;
    // Cleared before the builder runs, so a scene it asks for is not lost.
    scenes_.pending_.reset();
    auto it = scenes_.builders_.find(name);
    if (it == scenes_.builders_.end()) return;
    SceneBuilder builder = it->second; // the builder may replace itself in the registry
    {
        bool wasFlushing = flushing_;
        flushing_ = true;
        // A snapshot, because destroyNow() erases from roots_; roots created by the hooks are not
        // in it and stay.
        std::vector<Ref<Element>> old(roots_.begin(), roots_.end());
        for (auto& r : old)
            if (Element* e = r.get(); e && !e->survives_) destroyNow(e);
        flushing_ = wasFlushing;
    }
    flushDestroys();
    scenes_.active_ = name;
    {
        // Components wake once the whole scene is built. That holds after an exception too: the
        // batch closes outside the try, so what was built still wakes.
        Batch batch(*this, true);
        try {
            builder();
        } catch (const std::exception& ex) {
            Log::line("Exception while building scene '" + name + "': " + ex.what());
        }
    }
    flushDestroys();
}

// ---- the frame --------------------------------------------------------------------------------

void Engine::setFixedFrameRate(int fps) {
    if (fps <= 0) {
        Log::line("Engine: a fixed frame rate must be positive; kept " + std::to_string(fps_));
        return;
    }
    fps_ = fps;
    fixedBase_ = time_;
    fixedFrames_ = 0;
}

void Engine::runFrame() {
    ++fixedFrames_;
    // Counted from a fixed base so rounding does not add up: from base 0 at 60 fps, frames 1 to 3
    // end at 16666, 33333 and 50000 µs, while adding 16666 three times gives 49998.
    stepTo(fixedBase_ + fixedFrames_ * 1'000'000 / fps_, 1.0f / static_cast<float>(fps_));
}

void Engine::runFrame(int64_t deltaMicros) {
    if (deltaMicros < 0) deltaMicros = 0;
    stepTo(time_ + deltaMicros, static_cast<float>(deltaMicros) / 1e6f);
    fixedBase_ = time_;
    fixedFrames_ = 0;
}

void Engine::runStarts() {
    std::stable_sort(startQueue_.begin(), startQueue_.end(),
                     [](const Ref<Component>& a, const Ref<Component>& b) {
                         int ia = a ? a->index_ : -1, ib = b ? b->index_ : -1;
                         return ia < ib;
                     });
    // Components enabled by a start() join the queue and start in this same step.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i].get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue; // queued again when next enabled
        c->started_ = true;
        callSafely(c, &Component::start, "start");
    }
    startQueue_.clear();
}

void Engine::runUpdates(void (Component::*fn)(), const char* what) {
    // Components added during the pass lie beyond n and wait for a later one.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->live_) callSafely(c, fn, what);
    }
}

void Engine::stepTo(int64_t newTime, float delta) {
    if (inFrame_) {
        Log::line("Engine: runFrame called from inside a frame; ignored");
        return;
    }
    {
        Batch batch(*this, false);
        inFrame_ = true;
        ++frame_;
        time_ = newTime;
        delta_ = delta;
        syncScreen();
        routines_.beginFrame(frame_, time_);
        input_.beginFrame();
        events_.process(input_);
        runStarts();
        runUpdates(&Component::update, "update");
        routines_.resumeWaiting();
        runUpdates(&Component::lateUpdate, "lateUpdate");
        if (render_) render_();
        routines_.resumeEndOfFrame();
        // Destroys come before the scene load. Both are called directly since flush() does nothing
        // while this batch is open.
        flushDestroys();
        loadPending();
        routines_.endFrame();
        // Cleared before the batch closes, so its flush() can load a scene asked for during the
        // load above.
        inFrame_ = false;
    }
}

void Engine::setFocus(bool focused) {
    focused_ = focused;
    Batch batch(*this, false);
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->live_) continue;
        try {
            c->onFocus(focused);
        } catch (const std::exception& ex) {
            Log::line("Exception in onFocus of '" + c->name() + "': " + ex.what());
        }
    }
}

// ---- lookups ----------------------------------------------------------------------------------

Element* Engine::findElement(std::string_view name) const {
    auto search = [&](auto& self, Element* e) -> Element* {
        // An inactive element hides its whole subtree from the search.
        if (!e->activeInHierarchy_) return nullptr;
        if (e->name_ == name) return e;
        for (Element* c : e->children_)
            if (Element* f = self(self, c)) return f;
        return nullptr;
    };
    for (Element* r : roots_)
        if (Element* f = search(search, r)) return f;
    return nullptr;
}

// Slots cleared by a destroy stay null until the gaps are closed, so the list's size may be too
// high.
int Engine::componentCount() const {
    return static_cast<int>(std::count_if(components_.begin(), components_.end(),
                                          [](Component* c) { return c != nullptr; }));
}

} // namespace marrowby

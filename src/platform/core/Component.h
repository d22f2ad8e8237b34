// The base of every behaviour attached to an element. A component is owned by its element and
// dies with it; keep a Ref<T> to it when you hold it across frames.
//
// Lifecycle (the engine calls these; override the ones you need):
//   awake()       once, when the component exists and its element is active in the hierarchy
//                 for the first time (at once for an element that is already active; for scene
//                 builders and Instantiate, after the whole batch is built, so fields set by
//                 the builder are visible). Followed at once by onEnable() if enabled.
//   onEnable()    whenever the component becomes enabled and active in the hierarchy.
//   start()       once, on the first frame the component is enabled and active, before its
//                 first update().
//   update()      every frame while enabled and active.
//   lateUpdate()  every frame after all update()s and resumed routines.
//   onFocus(b)    when the application gains or loses focus (enabled and active components).
//   onDisable()   whenever it stops being enabled and active (also before onDestroy()).
//   onDestroy()   once, when the component or its element is destroyed (only if it woke).
// Within each step components run in creation order (a clone's components come after all
// existing ones, in the order of the template's). Deactivating an element stops its
// components' routines; disabling a single component does not.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>

namespace marrowby {

class Element;
class Engine;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    // A copy gets a fresh identity and no element; only the enabled flag is taken over.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    // The element this component is attached to (never null while the component is alive).
    Element* element() const { return element_; }
    // The element's name.
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // True between onEnable() and onDisable(): enabled, awake and active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Removes the component at the end of the frame (at once between frames).
    void destroy();

    // Runs the routine at once up to its first co_await; it then continues from the frame loop
    // until it finishes, stopRoutine is called, or this component is destroyed or its element
    // deactivated. Refused (logged, returns 0) while the element is inactive.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onFocus(bool focused) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Instantiate's copy of this component. The default copy-constructs the concrete type
    // given to addComponent; override it for a component that cannot be copied that way.
    virtual std::unique_ptr<Component> clone() const;
    // Called on each copy after a whole element tree was cloned: point Refs that named
    // elements or components inside the template at their copies (map.remap(field)).
    virtual void remapRefs(const CloneMap& map) {}

private:
    friend class Engine;
    friend class Element;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    Element* element_ = nullptr;
    Cloner cloner_ = nullptr;
    const char* typeName_ = "Component";
    int index_ = -1; // slot in the engine's creation-ordered list
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    bool destroyRequested_ = false;
    bool ended_ = false; // onDestroy() ran
};

} // namespace marrowby

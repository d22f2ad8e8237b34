/*
 * Carries out what a component can ask of the engine: switching itself on or off, being destroyed
 * and running routines. These requests go through the owning element's engine, so without an
 * element they do nothing beyond keeping the enabled flag or logging a refusal.
 */
#include "platform/core/Component.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace marrowby {

// element_, index_ and the lifecycle flags keep their defaults, so a copy goes through waking and
// starting on its own.
Component::Component(const Component& other)
    : Object(other), cloner_(other.cloner_), typeName_(other.typeName_), enabled_(other.enabled_) {}

const std::string& Component::name() const {
    static const std::string none;
    return element_ ? element_->name() : none;
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!element_) return;
    Engine& e = element_->engine_;
    Engine::Batch batch(e, false);
    if (enabled) {
        if (element_->activeInHierarchy()) e.enable(this);
    } else {
        e.disable(this);
    }
}

void Component::destroy() {
    if (element_) element_->engine_.requestDestroy(this);
}

RoutineId Component::startRoutine(Routine routine) {
    if (!element_ || !element_->activeInHierarchy() || destroyRequested_) {
        Log::line("Routine not started: element '" + name() + "' is inactive or destroyed");
        return 0;
    }
    Engine& e = element_->engine_;
    Engine::Batch batch(e, false);
    return e.routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id) {
    if (element_) element_->engine_.routines().stop(id);
}

void Component::stopAllRoutines() {
    if (element_) element_->engine_.routines().stopOwnedBy(this);
}

// Null when no cloner was set, so the caller has to check.
std::unique_ptr<Component> Component::clone() const {
    return cloner_ ? cloner_(*this) : nullptr;
}

} // namespace marrowby

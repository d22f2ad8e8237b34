// The one-instance pattern for components: the first instance to claim the slot becomes the
// instance; a later one, while the first is alive, deactivates its own element instead.
//   void Sounds::start() { if (!Singleton<Sounds>::claim(this)) return; ... }
//   Sounds* s = Singleton<Sounds>::instance();   // nullptr when there is none
// The slot reads as none once the instance is destroyed, and is cleared by Statics::resetAll().
#pragma once

#include "platform/core/Element.h"
#include "platform/core/Ref.h"
#include "platform/core/Statics.h"

namespace marrowby {

template <class T> class Singleton {
public:
    static T* instance() { return slot().get(); }

    // True when self is (now) the instance; false when another live instance holds the slot,
    // in which case self's element has been deactivated.
    static bool claim(T* self) {
        Ref<T>& s = slot();
        if (s && s.get() != self) {
            if (self->element()) self->element()->setActive(false);
            return false;
        }
        s = self;
        return true;
    }

    // Empties the slot if self holds it.
    static void release(T* self) {
        if (slot() == self) slot().reset();
    }

private:
    static Ref<T>& slot() {
        static Ref<T> ref;
        static const bool registered = Statics::add([] { ref.reset(); });
        (void)registered;
        return ref;
    }
};

} // namespace marrowby

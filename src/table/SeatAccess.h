// Small adapters the board's files use to read seat fields whichever handle type holds them
// (a Ref or a plain pointer), so the board does not depend on how a seat keeps its wiring.
#pragma once

#include "platform/core/Ref.h"

namespace marrowby::seat_access {

template <class T> T* raw(T* p) {
    return p;
}
template <class T> T* raw(const Ref<T>& r) {
    return r.get();
}

} // namespace marrowby::seat_access

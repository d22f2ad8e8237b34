/*
 * Measures against the position stored in start(), which update() never moves on, so the action
 * repeats each frame until the element is back within 1 on both axes.
 */
#include "components/ScrollListener.h"

#include "platform/core/Element.h"

#include <cmath>

namespace marrowby {

void ScrollListener::start() {
    const Vec3 p = element()->position();
    lastX = p.x;
    lastY = p.y;
}

void ScrollListener::update() {
    const Vec3 p = element()->position();
    if ((std::fabs(p.x - lastX) > 1 || std::fabs(p.y - lastY) > 1) && action) action();
}

} // namespace marrowby

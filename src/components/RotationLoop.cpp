/*
 * Counts updates and rewrites only the z angle when the count reaches frameDelay, which must
 * therefore be at least 1.
 */
#include "components/RotationLoop.h"

#include "platform/core/Element.h"

namespace marrowby {

void RotationLoop::update() {
    ++count;
    if (count != frameDelay) return;
    count = 0;
    degrees -= loopAmount;
    // In steps of 30 the angle falls from 360 to 30, then 0 is written as 360.
    if (degrees <= 0) degrees = 360;
    Vec3 e = element()->localEulerAngles();
    element()->setLocalEulerAngles({e.x, e.y, degrees});
}

} // namespace marrowby

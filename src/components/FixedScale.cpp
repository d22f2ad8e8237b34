/*
 * Multiplies the element's x and y scale by the narrowness factor, so a factor of 0.75 turns 1
 * into 0.75.
 */
#include "components/FixedScale.h"

#include "components/FixedPosition.h"
#include "platform/core/Element.h"

namespace marrowby {

void FixedScale::awake() {
    const float a = FixedPosition::NarrownessFactor(targetWidth, targetHeight);
    if (a >= 1) return;
    Vec3 s = element()->localScale();
    element()->setLocalScale({s.x * a, s.y * a, s.z});
}

} // namespace marrowby

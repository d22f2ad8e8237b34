/*
 * Pulls an element towards its parent's origin once, on awake, when the screen is narrower in
 * shape than the target.
 */
#include "components/FixedPosition.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace marrowby {

float FixedPosition::NarrownessFactor(float targetWidth, float targetHeight) {
    const Screen& s = Engine::current().screen();
    if (s.height() <= 0 || targetWidth <= 0 || targetHeight <= 0) return 1; // nothing to fit
    const float screenShape = static_cast<float>(s.width()) / static_cast<float>(s.height());
    // A 480 × 960 screen against a 640 × 960 target gives 0.5 / 0.667 = 0.75, so x = 100 becomes
    // 75.
    return screenShape / (targetWidth / targetHeight);
}

void FixedPosition::awake() {
    const float a = NarrownessFactor(targetWidth, targetHeight);
    if (a >= 1) return;
    Vec3 p = element()->localPosition();
    element()->setLocalPosition({p.x * a, p.y * a, p.z});
}

} // namespace marrowby

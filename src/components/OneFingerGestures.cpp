/*
 * Remembers the pressed point as a fraction of the element's rectangle, then on each late update
 * turns that fraction back into a world point and moves the element by its distance from the
 * finger. This must run after the absorbers' updates, since it reads their shared flag.
 */
#include "components/OneFingerGestures.h"

#include "components/InputAbsorber.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "ui/RectUtil.h"

namespace marrowby {

void OneFingerGestures::lateUpdate() {
    const Input& in = Engine::current().input();
    if (in.touchCount() >= 2) return;
    Element& e = *element();
    if (!InputAbsorber::inputAbsorbed) {
        if (!initialPosition_) initialPosition_ = e.localPosition();
        const Vec2 p = in.pointerPosition();
        if (in.pointerHeld()) {
            // Only a fresh press starts a pan: a press that began on an absorber and slid off
            // it is still that absorber's.
            if (!firstFingerPosition_ && in.pointerPressed()) {
                // Serves as the sign that a pan is under way; the stored point itself is not read
                // again.
                firstFingerPosition_ = p;
                normalizedFingerPosition_ = RectUtil::NormalizedPositionInRect(&e, p, false);
            }
            if (firstFingerPosition_) {
                const Vec2 under = RectUtil::NormalizedPositionInRectToGlobalLocation(
                    &e, normalizedFingerPosition_);
                const Vec3 pos = e.position();
                // Grabbed point now at x 100, finger at 112: the element moves by 12.
                e.setPosition({pos.x + p.x - under.x, pos.y + p.y - under.y, pos.z});
            }
        } else {
            firstFingerPosition_.reset();
        }
    }
    InputAbsorber::inputAbsorbed = false;
}

// A finger still down does not resume the pan, because that takes a fresh press.
void OneFingerGestures::Reset() {
    if (initialPosition_) element()->setLocalPosition(*initialPosition_);
    firstFingerPosition_.reset();
}

} // namespace marrowby

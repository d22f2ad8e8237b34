// Pinches, zooms and (optionally) turns its element with two fingers: the scale follows the
// ratio of the fingers' distance to their distance at the start of the pinch, raised to
// zoomSpeed and kept within minZoom..maxZoom (a mirrored element stays mirrored), and the
// point between the fingers stays under their midpoint. Runs after every frame.
//
// An AspectRatioKeeper on the element would fight the pinch, so the first frame switches it
// off and pins the element's size and centre.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace marrowby {

class TwoFingerGestures : public Component {
public:
    float zoomSpeed = 2;
    float minZoom = 0.5f;
    float maxZoom = 30;
    bool canRotate = false;

    // Back to the first frame's scale, position and rotation; a pinch under way is forgotten.
    void Reset();

    bool pinching() const { return firstFinger0_.has_value(); }

protected:
    void lateUpdate() override;

private:
    void begin();
    void pinch(Vec2 f0, Vec2 f1);

    bool initialised_ = false;
    Vec3 initialScale_{1, 1, 1};
    Vec3 initialPosition_;
    Vec3 initialRotation_;
    Vec3 scale0_{1, 1, 1};

    std::optional<Vec2> firstFinger0_;
    Vec2 firstFinger1_;
    Vec2 normalizedMidpoint_;
    Vec3 rotationAtPinchStart_;
};

} // namespace marrowby

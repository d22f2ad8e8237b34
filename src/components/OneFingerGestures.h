// Pans its element with one finger: the point of the element first pressed stays under the
// finger as it moves. Presses on an InputAbsorber are left alone, and so is any frame with two
// fingers down (that is a pinch). Runs after every frame, after the updates that set the
// absorber flag, and clears that flag for the next frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <optional>

namespace marrowby {

class OneFingerGestures : public Component {
public:
    // Back to where it stood on its first frame; the current press is forgotten.
    void Reset();

    bool panning() const { return firstFingerPosition_.has_value(); }

protected:
    void lateUpdate() override;

private:
    std::optional<Vec3> initialPosition_;
    std::optional<Vec2> firstFingerPosition_;
    Vec2 normalizedFingerPosition_;
};

} // namespace marrowby

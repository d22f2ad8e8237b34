// Pulls its element towards its parent's centre on screens narrower than the target shape, so
// that things placed for 640 × 960 stay on screen on a tall phone. Runs once, at creation.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class FixedPosition : public Component {
public:
    float targetWidth = 640;
    float targetHeight = 960;

    // (screen width / height) / (targetWidth / targetHeight): below 1 on narrower screens.
    static float NarrownessFactor(float targetWidth, float targetHeight);

protected:
    void awake() override;
};

} // namespace marrowby

// Turns its element in steps about the view axis: every frameDelay frames it turns a further
// loopAmount degrees clockwise (the angle falls, wrapping at 360), which reads as a ticking
// spinner rather than a smooth one.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class RotationLoop : public Component {
public:
    float loopAmount = 30;
    int frameDelay = 4;

    float degrees = 360;
    int count = 0;

protected:
    void update() override;
};

} // namespace marrowby

// Fits its element to the screen's safe area (the part free of notches and rounded corners) on
// the first frame. The offsets it writes are in 640 × 960 reference units, so the element is
// meant to hang from a full-screen parent laid out in those units with stretched anchors.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class ApplySafeArea : public Component {
protected:
    void start() override;
};

} // namespace marrowby

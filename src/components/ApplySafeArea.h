// Fits its element to the screen's safe area (the part free of notches, rounded corners and
// home bars) on the first frame. The element hangs from its parent's corners (anchors (0, 0)
// and (1, 1)); its corner offsets become the safe area's corners measured from the parent's, in
// the parent's units — 640 × 960 reference units across a reference canvas, and whatever a
// scaled canvas uses on a tall phone or a tablet.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class ApplySafeArea : public Component {
protected:
    void start() override;
};

} // namespace marrowby

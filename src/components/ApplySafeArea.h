// Fits its element to the screen's safe area (the part free of notches, rounded corners and
// home bars) on the first frame, and again whenever the screen's size or safe area changes (a
// window resized, turned or made full screen). The element hangs from its parent's corners
// (anchors (0, 0) and (1, 1)); its corner offsets become the safe area's corners measured from
// the parent's, in the parent's units — 640 × 960 reference units across a reference canvas,
// and whatever a scaled canvas uses on a tall phone or a tablet.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class ApplySafeArea : public Component {
protected:
    void start() override;
    void update() override;

private:
    void apply();
    // The screen the offsets were last fitted to.
    int width_ = -1, height_ = -1;
    Rect safe_{};
    bool warned_ = false;
};

} // namespace marrowby

// Keeps its element at a fixed aspect ratio across its parent's width, less a margin on each
// side, shrinking it to the parent's height where the parent is too short. The ratio is learnt
// from the element's authored size on its first frame unless set.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class BodySizer : public Component {
public:
    // Height / width; -1 learns it from the element's size on the first frame.
    float heightRatio = -1;
    // Margin on each side as a fraction of the parent's width.
    float widthMarginNormalized = 0.02f;
    // A non-zero value replaces the computed height.
    float explicitHeight = 0;

    // The rectangle size seen on the previous frame.
    float lastWidth0 = 0;
    float lastHeight0 = 0;

protected:
    void update() override;
};

} // namespace marrowby

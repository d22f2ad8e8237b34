// Sizes its element to its parent's width less a margin on each side, every frame; the height
// is left alone.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class HorizontalMargin : public Component {
public:
    // Margin on each side as a fraction of the parent's width.
    float normalizedMargin = 0;

protected:
    void update() override;
};

} // namespace marrowby

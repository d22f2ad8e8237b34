// Keeps its element's height at its width / aspectRatio, every frame, for pictures that must
// not stretch when their parent's layout changes their width.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class AspectRatioKeeper : public Component {
public:
    // Width / height; 0 or less leaves the element alone.
    float aspectRatio = 1;

protected:
    void update() override;
};

} // namespace marrowby

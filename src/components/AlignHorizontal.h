// Keeps its element at the world x of another element (its own y and z stay), checked after
// every frame so it follows whatever moved the target during the frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <limits>

namespace marrowby {

class AlignHorizontal : public Component {
public:
    Ref<Element> transformToAlignTo;
    // The target's x at the last move; NaN until the first one, so the first frame aligns.
    float lastAlignedPositionX = std::numeric_limits<float>::quiet_NaN();

protected:
    void lateUpdate() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

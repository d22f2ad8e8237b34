// Keeps its element at the same fractions of its parent when the parent is resized: it learns
// where its edges lie inside the parent on its first frame (unless the fractions are set) and
// rewrites its corner offsets from them whenever the parent's size changes. Meant for elements
// stretched over their parent (anchors at the parent's corners).
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class ProportionalLayout : public Component {
public:
    // Insets from the parent's edges as fractions of its size; left = -1 learns all four.
    float left = -1, right = -1, top = -1, bottom = -1;

    // The parent's size at the last frame.
    float parentWidth0 = 0;
    float parentHeight0 = 0;

protected:
    void update() override;

private:
    void learn(const Element& parent);
};

} // namespace marrowby

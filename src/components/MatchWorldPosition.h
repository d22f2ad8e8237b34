// Keeps its element at another element's world position, every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class MatchWorldPosition : public Component {
public:
    // The element followed; nothing happens while it is unset or gone.
    Ref<Element> target;

protected:
    void update() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

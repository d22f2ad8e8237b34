// Lines its element up under another one: same world x and the same width, every frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class MatchLeftEdgeAndWidth : public Component {
public:
    // The element copied from; nothing happens while it is unset or gone.
    Ref<Element> copyFromRT;

protected:
    void update() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

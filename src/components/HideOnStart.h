// Hides its element once, at the end of its first frame's updates: the element and its
// components get their start and one update (to lay themselves out) before being put away, and
// it is never drawn in that state. Shown again later, it stays shown.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class HideOnStart : public Component {
public:
    bool hidden = false;

protected:
    void lateUpdate() override;
};

} // namespace marrowby

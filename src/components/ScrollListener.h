// Notices that its element was moved away from where it started (a list scrolled under it):
// on every frame that its world x or y lies more than 1 away from its first frame's, the action
// fires.
#pragma once

#include "platform/core/Component.h"

#include <functional>

namespace marrowby {

class ScrollListener : public Component {
public:
    std::function<void()> action;

    float lastX = 0;
    float lastY = 0;

protected:
    void start() override;
    void update() override;
};

} // namespace marrowby

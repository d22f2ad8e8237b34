// Keeps the hero's stack clear of the bottom edge on screens taller than 2 : 3: on its first
// frame it moves its element lower by a quarter of the extra height (in 640-wide reference
// units). On 2 : 3 and wider screens the element stays where the scene put it. When the screen
// changes size later (a resized window) it takes the place that fits the new shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class PlayerStack : public Component {
public:
    // The reference screen's proportions, width over height.
    static constexpr float REFERENCE_ASPECT = 0.6666667f;
    // Where the stack goes on a tall screen: this x, and y from the screen's extra height.
    static constexpr float TALL_SCREEN_X = 189;

    // The y the stack takes on a screen of width × height pixels that is taller than 2 : 3.
    static float TallScreenY(int width, int height);

protected:
    void start() override;
    void update() override;

private:
    void place(bool log);
    // Where the scene put the element, and the screen it was last placed for.
    Vec3 scenePosition_{};
    int width_ = -1, height_ = -1;
};

} // namespace marrowby

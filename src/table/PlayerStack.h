// Keeps the hero's stack clear of the bottom edge on screens taller than 2 : 3: on its first
// frame it moves its element lower by a quarter of the extra height (in 640-wide reference
// units). On 2 : 3 and wider screens the element stays where the scene put it.
#pragma once

#include "platform/core/Component.h"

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
};

} // namespace marrowby

// Fits the cells of the GridLayout on the same element to numX × numY inside a margin, again
// whenever the element's size changes.
#pragma once

#include "platform/core/Component.h"

namespace marrowby {

class GridLayoutAdjuster : public Component {
public:
    int numX = 1;
    int numY = 1;
    int margin = 0;

    // The rectangle size the cells were last fitted to.
    float width0 = 0;
    float height0 = 0;

protected:
    void update() override;
};

} // namespace marrowby

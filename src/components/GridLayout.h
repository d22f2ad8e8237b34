// A grid of equal cells: lays out its element's active children left to right and top to
// bottom from the top-left corner, as many to a row as fit the element's width, each child
// sized to the cell. Laid out after every frame, so children added or resized during the frame
// are placed before drawing.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100};
    // Gap between neighbouring cells.
    Vec2 spacing{0, 0};

    // How many cells fit in one row of the element's current width (at least one).
    int columns() const;
    // Places the children now.
    void layout();

protected:
    void lateUpdate() override { layout(); }
};

} // namespace marrowby

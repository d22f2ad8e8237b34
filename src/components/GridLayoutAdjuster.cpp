/*
 * Compares the element's size with the last one seen and, on a change, writes a new cell size into
 * the GridLayout beside it, which does the placing.
 */
#include "components/GridLayoutAdjuster.h"

#include "components/GridLayout.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"

namespace marrowby {

void GridLayoutAdjuster::update() {
    const Rect r = element()->rect();
    if (r.width == width0 && r.height == height0) return;
    // Stored before the checks below, so a failure is logged once per size and not on every frame.
    width0 = r.width;
    height0 = r.height;
    GridLayout* grid = element()->findComponent<GridLayout>();
    if (!grid) {
        Log::line("GridLayoutAdjuster: '" + name() + "' has no grid layout to adjust");
        return;
    }
    if (numX < 1 || numY < 1) {
        Log::line("GridLayoutAdjuster: '" + name() + "' needs at least one cell each way");
        return;
    }
    const float m2 = 2 * static_cast<float>(margin);
    // Width 640, margin 20, two columns and a gap of 10 give 600 / 2 - 5 = 295.
    grid->cellSize = {(r.width - m2) / static_cast<float>(numX) - 0.5f * grid->spacing.x,
                      (r.height - m2) / static_cast<float>(numY)};
}

} // namespace marrowby

/*
 * Places active children by counting them: the running index gives column and row, and rows go
 * down as negative y from the top-left anchor.
 */
#include "components/GridLayout.h"

#include "platform/core/Element.h"

#include <cmath>

namespace marrowby {

int GridLayout::columns() const {
    const float width = element()->rect().width;
    const float pitch = cellSize.x + spacing.x;
    if (pitch <= 0) return 1;
    // The last cell needs no gap after it, so one gap is added to the width: 320 with cells of 100
    // and gaps of 10 gives 330 / 110 = 3.
    const int n = static_cast<int>(std::floor((width + spacing.x) / pitch));
    return n < 1 ? 1 : n;
}

void GridLayout::layout() {
    const int n = columns();
    int i = 0;
    for (Element* child : element()->children()) {
        if (!child->activeSelf()) continue;
        const int col = i % n;
        const int row = i / n;
        child->setAnchors({0, 1}, {0, 1});
        child->setPivot({0, 1});
        child->setSizeDelta(cellSize);
        child->setAnchoredPosition({static_cast<float>(col) * (cellSize.x + spacing.x),
                                    -static_cast<float>(row) * (cellSize.y + spacing.y)});
        // Counts active children only, so an inactive one leaves no hole.
        ++i;
    }
}

} // namespace marrowby

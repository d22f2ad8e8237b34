/*
 * Walks the rectangles once in the order given, moving a cursor (x, y) over the current page, and
 * does not go back to fill a gap it has left.
 */
#include "emoji/Packer.h"

#include <algorithm>

namespace marrowby::emoji {

Packing pack(const std::vector<PackSize>& sizes, int pageWidth, int pageHeight) {
    Packing out;
    int page = 0, x = 0, y = 0, shelf = 0; // shelf: the tallest rectangle of the current row
    bool pageOpen = false;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const PackSize s = sizes[i];
        // Whatever passes this check fits an empty page, so one new row or page is enough to place
        // it.
        if (s.width <= 0 || s.height <= 0 || s.width > pageWidth || s.height > pageHeight) {
            out.places.clear();
            out.pageUsed.clear();
            out.error = "rectangle " + std::to_string(i) + " (" + std::to_string(s.width) + " x " +
                        std::to_string(s.height) + ") does not fit a page of " +
                        std::to_string(pageWidth) + " x " + std::to_string(pageHeight);
            return out;
        }
        if (pageOpen && x + s.width > pageWidth) { // next row
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Also reached without a new row, when a rectangle taller than its neighbours no longer
        // fits below y. With 138-pixel squares on a 500-pixel page, x takes 0, 138 and 276, then
        // 414 + 138 passes 500; y does the same, so a page holds nine.
        if (pageOpen && y + s.height > pageHeight) { // next page
            ++page;
            x = y = shelf = 0;
            pageOpen = false;
        }
        if (!pageOpen) {
            out.pageUsed.push_back({0, 0});
            pageOpen = true;
        }
        out.places.push_back({page, x, y});
        PackSize& used = out.pageUsed.back();
        used.width = std::max(used.width, x + s.width);
        used.height = std::max(used.height, y + s.height);
        x += s.width;
        shelf = std::max(shelf, s.height);
    }
    return out;
}

} // namespace marrowby::emoji

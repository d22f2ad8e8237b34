// Places rectangles on atlas pages in shelves: left to right along a row, a new row below when
// the next one does not fit across, a new page when the row does not fit below. Pictures of one
// size (as emoji are) fill a page in a regular grid; the result depends only on the input.
#pragma once

#include <string>
#include <vector>

namespace marrowby::emoji {

struct PackSize {
    int width = 0;
    int height = 0;
};

struct PackPlace {
    int page = 0;
    int x = 0, y = 0; // top-left, from the page's top-left corner
};

struct Packing {
    std::vector<PackPlace> places;  // one per size, in input order
    std::vector<PackSize> pageUsed; // per page: the extent its rectangles reach
    std::string error;              // set (and places empty) when a size cannot be placed
};

// Packs sizes onto pages of at most pageWidth × pageHeight, in the order given.
Packing pack(const std::vector<PackSize>& sizes, int pageWidth, int pageHeight);

} // namespace marrowby::emoji

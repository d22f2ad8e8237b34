// The geometry of a picture drawn in nine slices: the four corners keep their size, the top and
// bottom edges stretch across, the left and right edges stretch up and down, the centre
// stretches both ways, so a panel's rounded corners stay round over any height. A border's
// size in the rectangle's units is its pixels over the sprite's pixels per unit, times 100 (the
// interface's reference units per world unit): a 2x picture at 200 pixels per unit shows its
// borders at half their pixels. A rectangle narrower (or lower) than the two borders across it
// shrinks both in proportion, and the centre has no width (or height) then; borders that leave
// the picture no centre share the whole rectangle in proportion. Pure geometry, for the renderer
// and for tests.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Sprite.h"

#include <array>

namespace marrowby {

class NineSlice {
public:
    // One slice: where it goes in the rectangle's space and the sprite pixels it shows (in
    // the texture, as Sprite::rect: x from the left, y from the bottom).
    struct Piece {
        Rect rect;
        Rect pixels;
    };
    struct Pieces {
        std::array<Piece, 9> piece;
        int count = 0;
    };

    // The interface's reference units per world unit.
    static constexpr float UNITS_PER_WORLD_UNIT = 100;

    // The slices of sprite over rect, bottom row first and left to right within a row, leaving
    // out those of no area. A sprite without a border gives the one piece of the whole picture.
    static Pieces Slice(const Rect& rect, const Sprite& sprite);
    // The border as it shows over rect, in rect's units (left, bottom, right, top), shrunk to fit.
    static SpriteBorder ShownBorder(const Rect& rect, const Sprite& sprite);
};

} // namespace marrowby

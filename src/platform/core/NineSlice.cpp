/*
 * Cuts a target rectangle and a sprite's picture into matching grids of up to nine cells and pairs
 * them up. Slice() takes the border in the rectangle's units from ShownBorder() and the same
 * border in texture pixels from pixelBorder(), turns each into four cut lines per axis, and emits
 * one piece per cell. Both grids start from the clamped pixel border, so their cut lines
 * correspond.
 */
#include "platform/core/NineSlice.h"

#include <algorithm>

namespace marrowby {

namespace {
// The sprite's border within its picture: borders that together are wider (or higher) than
// the picture leave the second one what the first does not take, so slices never cross.
SpriteBorder pixelBorder(const Sprite& sprite) {
    const float w = std::max(0.0f, sprite.rect.width), h = std::max(0.0f, sprite.rect.height);
    SpriteBorder b;
    b.left = std::clamp(sprite.border.left, 0.0f, w);
    b.right = std::clamp(sprite.border.right, 0.0f, w - b.left);
    b.bottom = std::clamp(sprite.border.bottom, 0.0f, h);
    b.top = std::clamp(sprite.border.top, 0.0f, h - b.bottom);
    return b;
}
} // namespace

SpriteBorder NineSlice::ShownBorder(const Rect& rect, const Sprite& sprite) {
    // A sprite without a positive pixels-per-unit counts as 100, one unit a pixel. At 200, a
    // 40-pixel border shows 20 units wide.
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : UNITS_PER_WORLD_UNIT;
    const float unitsPerPixel = UNITS_PER_WORLD_UNIT / ppu;
    const SpriteBorder px = pixelBorder(sprite);
    SpriteBorder b{px.left * unitsPerPixel, px.bottom * unitsPerPixel, px.right * unitsPerPixel,
                   px.top * unitsPerPixel};
    const float w = std::max(0.0f, rect.width), h = std::max(0.0f, rect.height);
    // Borders that leave the picture no centre share the whole rectangle between them, so the
    // slices still cover it.
    const bool noCentreX = px.left + px.right >= sprite.rect.width;
    const bool noCentreY = px.bottom + px.top >= sprite.rect.height;
    // Borders of 30 and 10 over a width of 20 become 30 * 20 / 40 = 15 and the remaining 5. The
    // test for across > 0 avoids dividing by zero when neither side has a border.
    if (const float across = b.left + b.right; (across > w || noCentreX) && across > 0) {
        b.left *= w / across;
        b.right = w - b.left;
    }
    if (const float up = b.bottom + b.top; (up > h || noCentreY) && up > 0) {
        b.bottom *= h / up;
        b.top = h - b.bottom;
    }
    return b;
}

NineSlice::Pieces NineSlice::Slice(const Rect& rect, const Sprite& sprite) {
    Pieces out;
    if (sprite.border.empty()) {
        out.piece[0] = {rect, sprite.rect};
        out.count = rect.width > 0 && rect.height > 0 ? 1 : 0;
        return out;
    }
    const SpriteBorder shown = ShownBorder(rect, sprite);
    const Rect& px = sprite.rect;
    const SpriteBorder p = pixelBorder(sprite);
    const float pl = p.left, pr = p.right, pb = p.bottom, pt = p.top;
    const float xs[4] = {rect.x, rect.x + shown.left, rect.xMax() - shown.right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + shown.bottom, rect.yMax() - shown.top, rect.yMax()};
    const float us[4] = {px.x, px.x + pl, px.xMax() - pr, px.xMax()};
    const float vs[4] = {px.y, px.y + pb, px.yMax() - pt, px.yMax()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const float w = xs[col + 1] - xs[col], h = ys[row + 1] - ys[row];
            const float pw = us[col + 1] - us[col], ph = vs[row + 1] - vs[row];
            // A cell without area in either grid is skipped, such as the column of a zero border.
            // count moves only for kept cells, so the pieces lie packed from index 0.
            if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) continue;
            out.piece[static_cast<size_t>(out.count++)] = {Rect(xs[col], ys[row], w, h),
                                                           Rect(us[col], vs[row], pw, ph)};
        }
    }
    return out;
}

} // namespace marrowby

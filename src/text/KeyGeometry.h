// Where the keys of the on-screen keyboard sit and how big their backdrops are, for a keyboard
// of width W and height H split into equal rows. Positions are centres relative to the
// keyboard's bottom-centre point with y upward; row 0 is the top row. Pure, so the keyboard
// and the tools that simulate typing on it place the keys alike.
#pragma once

#include "platform/core/Math.h"

namespace marrowby {

class KeyGeometry {
public:
    // The 90-unit square the key templates are drawn in.
    static constexpr float TEMPLATE_SIZE = 90;

    // A keyboard of width w and height h with numRows rows.
    KeyGeometry(float width, float height, int numRows);

    float rowHeight() const { return height / static_cast<float>(numRows); }
    // The width of one key in a row of n keys.
    float keyWidth(int n) const { return width / static_cast<float>(n); }

    // The centre of key i of row r in a row of n keys: text keys sit in the middle of their
    // row, icon keys (and the space bar) a little higher.
    Vec2 textKeyCentre(int r, int i, int n) const;
    Vec2 iconKeyCentre(int r, int i, int n) const;
    // The icon key's backdrop: one key wide and three quarters of a row high.
    Vec3 iconKeyScale(int n) const;
    // The icon inside it, scaled back to a square in spite of the backdrop's stretch.
    Vec3 iconImageScale(int n) const;
    // The space bar behind the five space keys of row r: centred on the row's middle key.
    Vec2 spaceBarCentre(int r, int n) const;
    Vec3 spaceBarScale(int n) const;
    // Font size of the text keys' labels.
    float fontSize() const { return 0.57f * rowHeight(); }

    float width;
    float height;
    int numRows;
};

} // namespace marrowby

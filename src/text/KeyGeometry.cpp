/*
 * Computes key centres and backdrop scales from the keyboard's size alone, with each row centred
 * on x = 0.
 */
#include "text/KeyGeometry.h"

namespace marrowby {

// A row count of zero or less becomes 1, which keeps rowHeight from dividing by zero.
KeyGeometry::KeyGeometry(float width_, float height_, int numRows_)
    : width(width_), height(height_), numRows(numRows_ > 0 ? numRows_ : 1) {}

namespace {

// For 10 keys of width 36, key 0 lands at 18 - 180 = -162 and key 9 at 342 - 180 = 162.
float keyX(float w, int i, int n) {
    return w * (static_cast<float>(i) + 0.5f) - w * static_cast<float>(n) / 2;
}

} // namespace

Vec2 KeyGeometry::textKeyCentre(int r, int i, int n) const {
    const float h = rowHeight();
    return {keyX(keyWidth(n), i, n), height - (static_cast<float>(r) + 0.5f) * h};
}

Vec2 KeyGeometry::iconKeyCentre(int r, int i, int n) const {
    const float h = rowHeight();
    return {keyX(keyWidth(n), i, n), height - (static_cast<float>(r) + 0.485f) * h};
}

Vec3 KeyGeometry::iconKeyScale(int n) const {
    return {keyWidth(n) / TEMPLATE_SIZE, 0.75f * rowHeight() / TEMPLATE_SIZE, 1};
}

Vec3 KeyGeometry::iconImageScale(int n) const {
    const Vec3 key = iconKeyScale(n);
    // The parent's scale multiplies this one: x gives f × key.x, and y gives f × key.x / key.y ×
    // key.y, the same size.
    const float f = 0.75f * rowHeight() / 80 * 0.9f;
    return {f, f * key.x / key.y, 1};
}

Vec2 KeyGeometry::spaceBarCentre(int r, int n) const {
    return iconKeyCentre(r, 4, n);
}

Vec3 KeyGeometry::spaceBarScale(int n) const {
    return {5.55f * keyWidth(n) / TEMPLATE_SIZE, 0.75f * rowHeight() / TEMPLATE_SIZE, 1};
}

} // namespace marrowby

#include "components/ProportionalLayout.h"

#include "platform/core/Element.h"
#include "ui/RectUtil.h"

namespace marrowby {

namespace {
float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Turned upside down, an element shows its rectangle mirrored through its pivot on both axes,
// so its screen fractions (f, unclamped) describe the mirror image. The offsets written later
// are those of the unturned rectangle: mirror the fractions back through the pivot. (Flipping
// left and right alone about the parent's middle would give a rectangle of negative width.)
NormalizedOffsets unturned(NormalizedOffsets f, const Element& e, const Element& parent) {
    const Rect pr = parent.worldRect();
    if (pr.width == 0 || pr.height == 0) return f;
    const Vec3 pivot = e.position();
    const float px = (pivot.x - pr.xMin()) / pr.width;
    const float py = (pivot.y - pr.yMin()) / pr.height;
    const float screenLeft = f.left, screenRight = 1 - f.right;
    const float screenBottom = f.bottom, screenTop = 1 - f.top;
    return {clamp01(2 * px - screenRight), clamp01(1 - (2 * px - screenLeft)),
            clamp01(1 - (2 * py - screenBottom)), clamp01(2 * py - screenTop)};
}
} // namespace

void ProportionalLayout::learn(const Element& parent) {
    const Element& e = *element();
    const bool upsideDown = e.rotation().z == 1;
    NormalizedOffsets f = RectUtil::NormalizedOffsetsInsideOfRect(&e, &parent, !upsideDown);
    if (upsideDown) f = unturned(f, e, parent);
    left = f.left;
    right = f.right;
    top = f.top;
    bottom = f.bottom;
}

void ProportionalLayout::update() {
    Element* parent = element()->parent();
    if (!parent || !parent->hasRect()) return;
    const Rect pr = parent->rect();
    if (left == -1) {
        learn(*parent);
    } else if (pr.width != parentWidth0 || pr.height != parentHeight0) {
        element()->setOffsetMin({left * pr.width, bottom * pr.height});
        element()->setOffsetMax({-right * pr.width, -top * pr.height});
    }
    parentWidth0 = pr.width;
    parentHeight0 = pr.height;
}

} // namespace marrowby

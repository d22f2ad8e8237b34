#include "components/ApplySafeArea.h"

#include "components/Reference.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"

namespace marrowby {

void ApplySafeArea::start() {
    apply();
}

void ApplySafeArea::update() {
    const Screen& screen = Engine::current().screen();
    if (screen.width() != width_ || screen.height() != height_ || screen.safeArea() != safe_)
        apply();
}

void ApplySafeArea::apply() {
    const Screen& screen = Engine::current().screen();
    width_ = screen.width();
    height_ = screen.height();
    safe_ = screen.safeArea();
    const float w = static_cast<float>(screen.width());
    const float h = static_cast<float>(screen.height());
    if (w <= 0 || h <= 0) {
        if (!warned_)
            Log::line("ApplySafeArea: the screen has no size yet; '" + name() + "' left as it is");
        warned_ = true;
        return;
    }
    const Rect safe = safe_;
    Element& e = *element();
    const Element* parent = e.parent();

    // The safe area's corners and the parent's rectangle, both in the parent's own units.
    // Scaling the pixels by 640 / width and 960 / height instead would only be right for a
    // parent stretched to exactly 640 × 960 units; a canvas keeps its units square, so on a
    // tall phone that would tuck the top of the layout under the notch.
    Vec2 lo, hi;
    Rect pr;
    if (!parent) {
        pr = Rect(0, 0, w, h); // a root is laid out in screen pixels
        lo = safe.min();
        hi = safe.max();
    } else if (parent->hasRect()) {
        pr = parent->rect();
        lo = parent->inverseTransformPoint({safe.xMin(), safe.yMin(), 0}).xy();
        hi = parent->inverseTransformPoint({safe.xMax(), safe.yMax(), 0}).xy();
    } else {
        Log::line("ApplySafeArea: '" + name() +
                  "' has a parent without a rectangle; insets taken in reference units");
        const float sx = Reference::WIDTH / w, sy = Reference::HEIGHT / h;
        pr = Rect(0, 0, Reference::WIDTH, Reference::HEIGHT);
        lo = {safe.xMin() * sx, safe.yMin() * sy};
        hi = {safe.xMax() * sx, safe.yMax() * sy};
    }
    e.setOffsetMin(lo - pr.min());
    e.setOffsetMax(hi - pr.max());
}

} // namespace marrowby

#include "components/BodySizer.h"

#include "components/LogText.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"

namespace marrowby {

void BodySizer::update() {
    Element& e = *element();
    if (heightRatio == -1) {
        const Vec2 size = e.sizeDelta();
        if (size.x == 0) {
            // No ratio can come from a zero width; try again on a later frame.
            Log::line("BodySizer: '" + name() + "' has no width to learn a ratio from");
        } else {
            heightRatio = size.y / size.x;
            Log::line("SETTING RATIO: " + LogText::number(size.x) + "\t" + LogText::number(size.y) +
                      "\t" + LogText::number(heightRatio));
        }
    } else {
        const Rect own = e.rect();
        if (own.width != lastWidth0 || own.height != lastHeight0) {
            const Rect parent = e.parent() && e.parent()->hasRect() ? e.parent()->rect() : Rect{};
            const float w = parent.width * (1 - 2 * widthMarginNormalized);
            const float h = heightRatio * w;
            Vec2 size{w, h};
            if (parent.height < h) size = {w * parent.height / h, parent.height};
            if (explicitHeight != 0) size.y = explicitHeight;
            e.setSizeDelta(size);
        }
        // Only a sizing frame counts as seen: the learning frame leaves the next one to
        // size the element.
        const Rect now = e.rect();
        lastWidth0 = now.width;
        lastHeight0 = now.height;
    }
}

} // namespace marrowby

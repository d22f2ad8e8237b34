/*
 * Writes only the x of the size delta: a parent width of 640 and a margin of 0.1 give 512, and a
 * parent without a rectangle counts as 0.
 */
#include "components/HorizontalMargin.h"

#include "platform/core/Element.h"

namespace marrowby {

void HorizontalMargin::update() {
    Element& e = *element();
    const Element* parent = e.parent();
    const float pw = parent && parent->hasRect() ? parent->rect().width : 0;
    e.setSizeDelta({pw * (1 - 2 * normalizedMargin), e.sizeDelta().y});
}

} // namespace marrowby

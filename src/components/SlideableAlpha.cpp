/*
 * Copies the slider's current value into the element's alpha on request; with no slider set, the
 * alpha stays as it was.
 */
#include "components/SlideableAlpha.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"

namespace marrowby {

void SlideableAlpha::UpdateAlpha() {
    if (Slider* s = slider.get()) Util::SetAlpha(element(), s->value());
}

void SlideableAlpha::remapRefs(const CloneMap& map) {
    map.remap(slider);
}

} // namespace marrowby

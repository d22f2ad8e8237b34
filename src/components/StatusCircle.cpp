/*
 * Shows each state by overwriting the colour of one image, so the last call wins; without an image
 * the calls do nothing.
 */
#include "components/StatusCircle.h"

#include "platform/core/Element.h"
#include "platform/core/Visuals.h"

namespace marrowby {

namespace {
void tint(const Ref<Image>& circle, Color c) {
    if (Image* image = circle.get()) image->color = c;
}
} // namespace

// The circle is made clear rather than painted black, so whatever lies behind it shows through.
void StatusCircle::SetBlack() {
    tint(whiteCircle, Color::clear());
}
void StatusCircle::SetGray() {
    tint(whiteCircle, Color(1, 1, 1, 0.4f));
}
void StatusCircle::SetRed() {
    tint(whiteCircle, Color(1, 0, 0, 0.66f));
}
void StatusCircle::SetGreen() {
    tint(whiteCircle, Color(0, 1, 0, 0.5f));
}

void StatusCircle::remapRefs(const CloneMap& map) {
    map.remap(whiteCircle);
}

} // namespace marrowby

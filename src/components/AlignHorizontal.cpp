/*
 * Copies the target's world x to this element after updates.
 */
#include "components/AlignHorizontal.h"

#include "platform/core/Element.h"

namespace marrowby {

void AlignHorizontal::lateUpdate() {
    Element* t = transformToAlignTo.get();
    if (!t) return;
    const float x = t->position().x;
    // Only a change in the target's x causes a move, so a still target costs no write.
    if (x == lastAlignedPositionX) return;
    Vec3 p = element()->position();
    element()->setPosition({x, p.y, p.z});
    lastAlignedPositionX = x;
}

void AlignHorizontal::remapRefs(const CloneMap& map) {
    map.remap(transformToAlignTo);
}

} // namespace marrowby

/*
 * Copies world x and the size delta's x from the source on each update, keeping the element's own
 * y, z and height.
 */
#include "components/MatchLeftEdgeAndWidth.h"

#include "platform/core/Element.h"

namespace marrowby {

void MatchLeftEdgeAndWidth::update() {
    Element* source = copyFromRT.get();
    if (!source) return;
    Element& e = *element();
    Vec3 p = e.position();
    e.setPosition({source->position().x, p.y, p.z});
    e.setSizeDelta({source->sizeDelta().x, e.sizeDelta().y});
}

void MatchLeftEdgeAndWidth::remapRefs(const CloneMap& map) {
    map.remap(copyFromRT);
}

} // namespace marrowby

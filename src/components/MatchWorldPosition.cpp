/*
 * Copies the target's whole world position, z included, on each update for which the reference
 * still resolves.
 */
#include "components/MatchWorldPosition.h"

#include "platform/core/Element.h"

namespace marrowby {

void MatchWorldPosition::update() {
    if (Element* t = target.get()) element()->setPosition(t->position());
}

void MatchWorldPosition::remapRefs(const CloneMap& map) {
    map.remap(target);
}

} // namespace marrowby

/*
 * Activates the referenced element during awake, doing nothing when the reference is empty, and
 * remaps it for clones.
 */
#include "components/ActivateOnAwake.h"

#include "platform/core/Element.h"

namespace marrowby {

void ActivateOnAwake::awake() {
    if (Element* e = objectToActivate.get()) e->setActive(true);
}

void ActivateOnAwake::remapRefs(const CloneMap& map) {
    map.remap(objectToActivate);
}

} // namespace marrowby

/*
 * Deactivates the element in the first late update; the flag makes later ones do nothing.
 */
#include "components/HideOnStart.h"

#include "platform/core/Element.h"

namespace marrowby {

void HideOnStart::lateUpdate() {
    if (hidden) return;
    hidden = true;
    element()->setActive(false);
}

} // namespace marrowby

/*
 * Opens the sibling app's store page from the banner's button, and places the banner under its
 * reference element on the first lateUpdate.
 */
#include "shell/CrossPromotion.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "shell/TopGapPlacement.h"

namespace marrowby {

bool CrossPromotion::CrossPromo() {
    const Engine& engine = Engine::current();
    return engine.services().openUrl("market://details?id=" + engine.settings().siblingAppBanner);
}

void CrossPromotion::lateUpdate() {
    if (updated) return;
    // Set even when mainRT is empty, so placement is tried once.
    updated = true;
    if (Element* reference = mainRT.get())
        TopGapPlacement::Place(element(), reference, NARROW_SCALE);
}

} // namespace marrowby

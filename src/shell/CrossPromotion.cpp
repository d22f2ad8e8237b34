#include "shell/CrossPromotion.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Services.h"
#include "platform/core/Settings.h"
#include "shell/TournamentPromo.h"

namespace marrowby {

bool CrossPromotion::CrossPromo() {
    const Engine& engine = Engine::current();
    return engine.services().openUrl("market://details?id=" + engine.settings().siblingAppBanner);
}

void CrossPromotion::lateUpdate() {
    if (updated) return;
    updated = true;
    if (const Element* reference = mainRT.get())
        TournamentPromo::PlaceBanner(*element(), *reference, NARROW_SCALE);
}

} // namespace marrowby

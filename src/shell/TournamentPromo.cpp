#include "shell/TournamentPromo.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Services.h"
#include "shell/SceneStack.h"
#include "shell/ServerConfiguration.h"
#include "ui/Iris.h"

#include <string>

namespace marrowby {

void TournamentPromo::PlaceBanner(Element& banner, const Element& mainRT, float narrowScale) {
    const float screenHeight = static_cast<float>(Engine::current().screen().height());
    const float top = mainRT.worldCorners()[2].y;
    const float gap = (screenHeight - top) / 2;
    Vec3 p = banner.position();
    p.y = screenHeight - gap;
    if (Util::UsingWideDeviceLikeTablet()) {
        banner.setLocalScale({0.9f, 0.9f, 1});
        p.y += 8;
    } else {
        banner.setLocalScale({narrowScale, narrowScale, 1});
    }
    banner.setPosition(p);
}

void TournamentPromo::start() {
    if (Engine::current().prefs().GetInt(NO_PROMO, 0) == 1) element()->setActive(false);
}

void TournamentPromo::lateUpdate() {
    if (updated) return;
    updated = true;
    if (const Element* reference = mainRT.get()) PlaceBanner(*element(), *reference, NARROW_SCALE);
}

void TournamentPromo::GoToPromo() {
    Prefs& prefs = Engine::current().prefs();
    const std::string address = prefs.GetString(ServerConfiguration::PROMO_URL_KEY, "");
    Log::line("PROMO URL: #" + address + "#");
    prefs.SetInt(NO_PROMO, 1);
    prefs.Save();
    if (address.size() < 5) {
        Iris::reloadSceneOnClose = true;
        Iris::ShowMessageWithoutTitle(NO_APP_TEXT);
        return;
    }
    Engine::current().services().openUrl(address);
    SceneStack::ReloadScene();
}

} // namespace marrowby

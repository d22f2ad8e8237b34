/*
 * Hides the banner on start when the stored flag is set, places it once on the first late update,
 * and handles the button. The button stores the flag before it looks at the address, so a press
 * that only brings up the message uses the banner up as well.
 */
#include "shell/TournamentPromo.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Services.h"
#include "shell/SceneStack.h"
#include "shell/ServerConfiguration.h"
#include "shell/TopGapPlacement.h"
#include "ui/Iris.h"

#include <string>

namespace marrowby {

void TournamentPromo::start() {
    if (Engine::current().prefs().GetInt(NO_PROMO, 0) == 1) element()->setActive(false);
}

void TournamentPromo::lateUpdate() {
    if (updated) return;
    updated = true;
    if (Element* reference = mainRT.get())
        TopGapPlacement::Place(element(), reference, NARROW_SCALE);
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
    // The reload brings the banner through start() again, where the flag saved above hides it.
    SceneStack::ReloadScene();
}

} // namespace marrowby

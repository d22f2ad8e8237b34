/*
 * Most of the wiring is callbacks that call Bankroll or SceneStack only when a table visit uses
 * them, so each call sees the state of that moment.
 */
#include "app/LayerHooks.h"

#include "online/Networking.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/TableVisit.h"
#include "text/IrisTextEntry.h"

#include <string_view>

namespace marrowby {

void InstallLayerHooks() {
    SceneStack::ConnectDialog();
    Networking::InstallPointsReporter();
    IrisTextEntry::Connect();
    // Each hook is assigned, not appended, so a repeated call replaces the callback.
    TableVisitHooks& hooks = TableVisit::Hooks();
    hooks.initialSceneSet = [] { return SceneStack::initialSceneSet; };
    hooks.returnBankroll = [] { return Bankroll::ReturnBankroll(); };
    hooks.subtractChips = [](int n) { Bankroll::SubtractChips(n); };
    hooks.addChips = [](int n) { Bankroll::AddChips(n, false); };
    hooks.pushScene = [](std::string_view scene) { SceneStack::PushScene(scene); };
    hooks.popTopScene = [] { SceneStack::PopTopScene(); };
}

} // namespace marrowby

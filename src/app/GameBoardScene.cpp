// The table page: an empty page with its close box until its content lands, so the scene
// history can be walked end to end.
#include "app/GameBoardScene.h"

#include "app/Scenes.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/TableVisit.h"

namespace marrowby {

void InstallTableVisitHooks() {
    TableVisitHooks& hooks = TableVisit::Hooks();
    hooks.initialSceneSet = [] { return SceneStack::initialSceneSet; };
    hooks.returnBankroll = [] { return Bankroll::ReturnBankroll(); };
    hooks.subtractChips = [](int n) { Bankroll::SubtractChips(n); };
    hooks.addChips = [](int n) { Bankroll::AddChips(n, false); };
    hooks.pushScene = [](std::string_view scene) { SceneStack::PushScene(scene); };
    hooks.popTopScene = [] { SceneStack::PopTopScene(); };
}

namespace {
// The lobby opens tables before this scene is ever built, so the wiring is in place as soon
// as the scenes are part of the program.
[[maybe_unused]] const bool kHooksInstalled = (InstallTableVisitHooks(), true);
} // namespace

void BuildGameBoardScene() {
    BuildPage("Table");
}

} // namespace marrowby

/*
 * Pushes a page's name constant onto the shared scene history for each navigation button, so a
 * page opened twice takes two pops to leave.
 */
#include "shell/SceneSwitcher.h"

#include "shell/SceneStack.h"

namespace marrowby {

void SceneSwitcher::OpenMenu() {
    SceneStack::PushScene(MENU);
}

void SceneSwitcher::OpenOptions() {
    SceneStack::PushScene(OPTIONS);
}

void SceneSwitcher::OpenCashier() {
    SceneStack::PushScene(CASHIER);
}

void SceneSwitcher::OpenRankings() {
    SceneStack::PushScene(RANKINGS);
}

void SceneSwitcher::OpenOnlineProfile() {
    SceneStack::PushScene(ONLINE_PROFILE);
}

} // namespace marrowby

/*
 * Drives the lobby of a run that plays by itself. Registration wraps the scene builders, so each
 * lobby built gets a component that reads the shared plan and opens the first page or sits down.
 * What must outlast a scene, such as the visit count, lives in the plan.
 */
#include "app/AutoplayLobby.h"

#include "app/Autoplay.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "shell/SceneStack.h"
#include "table/GameComponent.h"
#include "table/TableVisit.h"

namespace marrowby {

int AutoplayPlan::handsStarted() {
    GameComponent* table = GameComponent::singleton.get();
    // A new table starts counting from zero, so the old count is banked first: 12 hands, then 3,
    // give 15.
    if (table != current_.get()) {
        handsBefore_ += lastSeen_;
        lastSeen_ = 0;
        current_ = GameComponent::singleton;
    }
    if (table) lastSeen_ = table->handsStarted();
    return handsBefore_ + lastSeen_;
}

void AutoplayLobby::update() {
    if (!plan || done_) return;
    if (!plan->firstDone) {
        plan->firstDone = true;
        const std::string& target = plan->firstScene;
        if (target == TableVisit::GAME_BOARD_SCENE) return sitDown();
        if (!target.empty() && target != LOBBY_SCENE) {
            done_ = true;
            SceneStack::PushScene(target);
            return;
        }
    }
    if (!plan->autoplay) return;
    waited_ += Engine::current().deltaTime();
    if (waited_ >= plan->pause) sitDown();
}

void AutoplayLobby::sitDown() {
    // Set first, so later updates cannot sit down twice.
    done_ = true;
    AutoplaySitDown(plan->table, plan->topUp);
}

void RegisterAutoplayScenes(Scenes& scenes, AutoplayPlan& plan) {
    RegisterScenes(scenes);
    const bool drives =
        plan.autoplay || (!plan.firstScene.empty() && plan.firstScene != LOBBY_SCENE);
    if (!drives) return;
    AddScene(scenes, LOBBY_SCENE, [&plan] {
        BuildLobbyScene();
        Element::create("AutoplayLobby")->addComponent<AutoplayLobby>()->plan = &plan;
    });
    if (!plan.autoplay) return;
    AddScene(scenes, TableVisit::GAME_BOARD_SCENE, [&plan] {
        BuildGameBoardScene();
        // Counted up before use, so visits start at 1 as in the headless run.
        AddAutoplayBot(AutoplayBotSeed(plan.seed, ++plan.visits));
    });
}

} // namespace marrowby

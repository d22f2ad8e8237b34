#include "shell/AndroidBackButton.h"

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "shell/SceneStack.h"
#include "ui/Iris.h"

namespace marrowby {

void AndroidBackButton::update() {
    Engine& engine = Engine::current();
    if (!engine.input().backPressed()) return;
    Log::line("BACK/ESCAPE PRESSED");
    // An open dialog is what the user sees and what the key closes, as a phone's back button
    // does; the scene underneath is not touched on that frame.
    if (Iris::BackKeyPressed()) return;
    if (hasBackEvent) {
        // A copy: an action may change the list (or end this scene) as it runs.
        std::vector<std::function<void()>> actions = backEvent;
        for (auto& action : actions)
            if (action) action();
    } else if (quitApplicationOnBack) {
        engine.device().quit();
    } else {
        SceneStack::PopTopScene();
    }
}

} // namespace marrowby

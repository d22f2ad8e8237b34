#include "shell/SceneStack.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "ui/Iris.h"

#include <memory>

namespace marrowby {

std::vector<std::string> SceneStack::scenes;
std::string SceneStack::topSceneName;
bool SceneStack::initialSceneSet = false;

namespace {

// Set up before any scene was loaded: the first scene switched to becomes the bottom entry.
bool bottomPending = false;

const bool staticsRegistered = Statics::add([] {
    SceneStack::scenes.clear();
    SceneStack::topSceneName.clear();
    SceneStack::initialSceneSet = false;
    bottomPending = false;
});

const char* pyBool(bool b) {
    return b ? "True" : "False";
}

} // namespace

void SceneStack::setUp() {
    (void)staticsRegistered;
    if (initialSceneSet) return;
    Scenes& registry = Engine::current().scenes();
    std::string name = registry.activeName();
    if (name.empty() && registry.pending()) name = *registry.pending();
    Log::line("SETTING INITIAL SCENE: " + name + " " + pyBool(initialSceneSet));
    scenes.clear();
    if (!name.empty()) scenes.push_back(name);
    bottomPending = name.empty();
    topSceneName = name;
    initialSceneSet = true;
}

void SceneStack::SwitchToScene(std::string_view name) {
    setUp();
    Log::line("SWITCHING TO SCENE3: " + std::string(name) + " " + pyBool(initialSceneSet));
    // An unknown name loads nothing (the registry logs it), so it must not become the scene
    // that reloads.
    if (!Engine::current().scenes().load(name)) return;
    topSceneName = std::string(name);
    if (bottomPending) {
        bottomPending = false;
        if (scenes.empty()) scenes.push_back(topSceneName);
    }
}

void SceneStack::PushScene(std::string_view name) {
    setUp();
    if (!Engine::current().scenes().has(name)) {
        // A history entry that cannot be loaded would strand the back key on it later.
        Log::line("SCENE STACK: NO SCENE NAMED " + std::string(name) + "; NOT PUSHED");
        return;
    }
    scenes.insert(scenes.begin(), std::string(name));
    SwitchToScene(name);
}

void SceneStack::PopTopScene() {
    setUp();
    Log::line("POPPING TOP SCENE");
    if (!scenes.empty()) scenes.erase(scenes.begin());
    if (!scenes.empty()) SwitchToScene(scenes.front());
}

void SceneStack::ReloadScene() {
    setUp();
    Log::line("SceneStack.ReloadScene");
    if (topSceneName.empty()) return;
    Engine::current().scenes().load(topSceneName);
}

void SceneStack::ConnectDialog() {
    Iris::sceneHooks.popTopScene = [] { PopTopScene(); };
    Iris::sceneHooks.reloadScene = [] { ReloadScene(); };
}

} // namespace marrowby

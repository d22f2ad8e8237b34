// The history of the scenes the user has opened, so that a close box, the back key or a dialog
// can go back, and a reload of the current scene to refresh everything on it. All static, for
// the whole run (not stored): the first use takes the scene active then as the bottom entry.
// Scenes load through the engine's registry at the end of the frame. Main thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class SceneStack {
public:
    // The history, current (top) scene first.
    static std::vector<std::string> scenes;
    // The scene ReloadScene loads.
    static std::string topSceneName;
    // True once the history has been set up.
    static bool initialSceneSet;

    // Opens a scene on top of the history (the same scene twice makes two entries).
    static void PushScene(std::string_view name);
    // Back to the previous scene. Popping the last entry empties the history and stays where
    // it is; further pops do nothing.
    static void PopTopScene();
    // Loads a scene without touching the history.
    static void SwitchToScene(std::string_view name);
    // Loads the current scene again.
    static void ReloadScene();

    // Lets the dialog leave or reload scenes through this history. Once per process, before
    // the first scene (repeating it changes nothing).
    static void ConnectDialog();

private:
    static void setUp();
};

} // namespace marrowby

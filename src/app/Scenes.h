// The game's scenes by name, each built in code by its own builder (one file per scene, so a
// page's owner replaces its builder without touching the others). Every scene registered
// through AddScene also gets the persistent dialog, built with the first scene and kept in front
// of every later one.
//
//   Scenes& scenes = engine.scenes();
//   RegisterScenes(scenes);
//   SceneStack::SwitchToScene(LOBBY_SCENE);   // the bottom of the history
#pragma once

#include "platform/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

class Element;

// The scene the app starts in: the table lobby, the bottom of the scene history.
inline constexpr const char* LOBBY_SCENE = "Lobby";

// Registers every scene of the game and connects the dialog to the scene history. Call once,
// before the first scene loads.
void RegisterScenes(Scenes& scenes);

// Registers (or replaces) one scene; its builder runs, then the dialog is made sure of.
void AddScene(Scenes& scenes, std::string name, std::function<void()> builder);

// ---- the builders ---------------------------------------------------------------------------

void BuildLobbyScene();
void BuildMenuScene();
void BuildOptionsScene();
void BuildCashierScene();
void BuildRankingsScene();
void BuildOnlineProfileScene();
void BuildGameBoardScene();

// ---- shared by the builders -----------------------------------------------------------------

// A full-screen page on a 640 × 960 reference canvas: a backdrop, a title along the top, the
// back key (going back in the history, or quitting on the bottom scene) and, unless it is the
// bottom scene, a red close box. Returns the page to put content on.
Element* BuildPage(std::string_view title, bool bottomScene = false);
// A labelled button on a page, at a position from the page's centre, running action on a tap.
Element* AddPageButton(Element* page, std::string_view text, float y, std::function<void()> action);

} // namespace marrowby

// The game's scenes by name, each built in code by its own builder (one file per scene, so a
// page's owner replaces its builder without touching the others). Every scene registered
// through AddScene also gets the persistent dialog, built with the first scene and kept in front
// of every later one.
//
//   InstallLayerHooks();                     // LayerHooks.h: once, at start-up
//   Scenes& scenes = engine.scenes();
//   RegisterScenes(scenes);
//   StartGame();                              // the interface sounds, then the lobby
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

#include <functional>
#include <string>
#include <string_view>

namespace marrowby {

class Element;
class Label;

// The scene the app starts in: the table lobby, the bottom of the scene history.
inline constexpr const char* LOBBY_SCENE = "Lobby";
// A page for trying the on-screen keyboard.
inline constexpr const char* KEYBOARD_SCENE = "Keyboard";

// Registers every scene of the game. Call once, before the first scene loads.
void RegisterScenes(Scenes& scenes);

// Starts the game on registered scenes: makes what lives for the whole run (the interface
// sounds, kept across scene loads) and opens the lobby, the bottom of the history.
void StartGame();

// Registers (or replaces) one scene; its builder runs, then the dialog is made sure of.
void AddScene(Scenes& scenes, std::string name, std::function<void()> builder);

// ---- the builders ---------------------------------------------------------------------------

void BuildLobbyScene();
// A page for trying the scroll views and the recycling scroller (not reached from the menu).
inline constexpr const char* SCROLLER_SCENE = "Scroller";
void BuildScrollerScene();
void BuildMenuScene();
void BuildOptionsScene();
void BuildCashierScene();
void BuildRankingsScene();
// On the Rankings page's introduction: the placed, empty element the sign-up box goes in.
inline constexpr const char* LEAGUE_SIGNUP_SLOT = "LeagueSignup slot";
void BuildOnlineProfileScene();
void BuildGameBoardScene();
void BuildKeyboardScene();
// The kept hands, their replay and the session figures; reached from the lobby and the menu.
inline constexpr const char* HISTORY_SCENE = "History";
void BuildHistoryScene();

// ---- shared by the builders -----------------------------------------------------------------

// A full-screen page on a reference canvas: a backdrop, and inside the screen's safe area a
// title along the top and, unless it is the bottom scene, a red close box; the back key goes
// back in the history, or quits on the bottom scene. Returns the page's body to put content
// on: 640 × 960 reference units around its centre, kept whole on any screen shape (the title
// takes the top 100 units of the safe area, so content stays below y = 360).
Element* BuildPage(std::string_view title, bool bottomScene = false);
// A labelled button on a page, at a position from the page's centre, running action on a tap.
Element* AddPageButton(Element* page, std::string_view text, float y, std::function<void()> action);
// The pieces the builders make their pages of; positions and sizes are reference units, from
// the parent's centre.
//
// A child of parent that fills it.
Element* AddFill(Element* parent, const std::string& name);
// A child of parent, size across, at `at`.
Element* AddPlaced(Element* parent, const std::string& name, Vec2 at, Vec2 size);
// A label on e with text centred both ways; it catches taps only when asked to.
Label* AddCentredLabel(Element* e, std::string_view text, float fontSize, bool catchesTaps = false);
// A placed child showing one of the game's pictures (Pictures::Get); preserveAspect keeps the
// picture's own shape inside the box.
Element* AddPicture(Element* parent, const std::string& name, std::string_view picture, Vec2 at,
                    Vec2 size, bool preserveAspect = false);
// A placed child with a centred label that lets taps through.
Element* AddText(Element* parent, const std::string& name, std::string_view text, Vec2 at,
                 Vec2 size, float fontSize);
// A picture with its caption across it (none when empty) on a child named "Text".
Element* AddCaptionedPicture(Element* parent, const std::string& name, std::string_view picture,
                             Vec2 at, Vec2 size, std::string_view caption, float fontSize);

// The frame-rate readout of debug builds in a corner of the screen ((0, 1) the top left, (1, 1)
// the top right); other builds remove it on its first frame.
Element* AddFpsPanel(Vec2 corner);

} // namespace marrowby

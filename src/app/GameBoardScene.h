// The table scene "GameBoard" and the shell's side of a table visit. The scene is built in
// code: the board, the hero seat, the five opponent seats, the controller and the buttons it
// switches, laid out on the 640 x 960 reference screen.
#pragma once

namespace marrowby {

// Gives table visits the bankroll and the scene history (TableVisit::Hooks). Runs by itself
// when the app's scenes are linked in; calling it again changes nothing.
void InstallTableVisitHooks();

} // namespace marrowby

// The one place the game's layers are connected where the lower may not include the upper:
// table visits get the bankroll and the scene history (TableVisit::Hooks), the dialog gets the
// scene history (Iris::sceneHooks) and text entry (Iris::textHooks). A fresh engine
// (Statics::resetAll) clears them, so every run — the window, a screenshot, the headless autoplay,
// a test — calls this once at start-up, before the first scene loads; calling it again changes
// nothing.
#pragma once

namespace marrowby {

void InstallLayerHooks();

} // namespace marrowby

// The table page: an empty page with its close box until its content lands, so the scene
// history can be walked end to end.
#include "app/Scenes.h"

namespace marrowby {

void BuildGameBoardScene() {
    BuildPage("Table");
}

} // namespace marrowby

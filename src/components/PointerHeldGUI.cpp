#include "components/PointerHeldGUI.h"

#include "foundation/Util.h"

namespace marrowby {

void PointerHeldGUI::onPointerDown(const PointerEvent&) {
    buttonPressed = true;
    triggered = false;
    // A last time of 0 is always long ago, so the press itself fires on its first frame.
    lastTimeDown = 0;
    holdDelay = holdDelay1;
}

void PointerHeldGUI::update() {
    if (!buttonPressed) return;
    const int64_t now = Util::now();
    if (now - lastTimeDown <= holdDelay) return;
    if (triggered) holdDelay = holdDelay2;
    lastTimeDown = now;
    if (action) action();
    triggered = true;
}

} // namespace marrowby

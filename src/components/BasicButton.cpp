#include "components/BasicButton.h"

#include "platform/core/Engine.h"
#include "ui/Iris.h"
#include "ui/RectUtil.h"

namespace marrowby {

void BasicButton::lateUpdate() {
    if (Iris::alertVisible) return;
    const Input& in = Engine::current().input();
    const Vec2 p = in.pointerPosition();
    if (!RectUtil::ContainsWorldPoint(element(), p)) {
        // A press carried off the button and let go elsewhere is abandoned; otherwise a
        // later press sliding in could complete it.
        if (!in.pointerHeld()) wasPressed = false;
        return;
    }
    if (in.pointerHeld()) {
        if (!wasPressed) {
            initialMouseLoc = p;
            wasPressed = true;
        }
    } else if (wasPressed) {
        wasPressed = false;
        if ((p - initialMouseLoc).length() < TAP_SLOP && action) action();
    }
}

} // namespace marrowby

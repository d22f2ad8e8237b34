// A tap button that polls the pointer itself rather than taking pointer events, so it works
// on any element under any other taker: the action fires when the pointer is pressed and
// released inside the element having moved less than 15 pixels (more is a drag). Presses are
// ignored while a dialog is up. Checked after every frame.
#pragma once

#include "foundation/Util.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace marrowby {

class BasicButton : public Component {
public:
    // Movement from press to release, in pixels, at which a tap becomes a drag.
    static constexpr float TAP_SLOP = 15;

    Util::CustomActionVoid action;

    bool wasPressed = false;
    Vec2 initialMouseLoc;

protected:
    void lateUpdate() override;
};

} // namespace marrowby

// Repeats an action while its element is held down, like a key held on a keyboard: at once on
// the press, again after holdDelay1 and then every holdDelay2 until the release. It listens to
// its element's pointer-down and pointer-up events, so the release counts wherever it happens.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PointerEvents.h"

#include <cstdint>
#include <functional>

namespace marrowby {

class PointerHeldGUI : public Component, public PointerDownHandler, public PointerUpHandler {
public:
    // Milliseconds before the first repeat, and between later repeats.
    int64_t holdDelay1 = 750;
    int64_t holdDelay2 = 500;
    std::function<void()> action;

    bool buttonPressed = false;
    int64_t lastTimeDown = 0;
    int64_t holdDelay = 750;
    bool triggered = false;

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override { buttonPressed = false; }

protected:
    void update() override;
};

} // namespace marrowby

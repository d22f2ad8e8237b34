// Tells its parent element when the pointer has been held on this element for a while, and
// when it is released: "PointerHeld" once per hold after holdDelay, "PointerReleased" on the
// release of any press. It polls the pointer itself, so it works under elements that take the
// pointer events. A transparent parent (alpha 0, such as a hidden key) hears nothing.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <string>

namespace marrowby {

// Receives the messages of a PointerHeldNonGUI child; id names which child sent them.
struct PointerHeldReceiver {
    virtual ~PointerHeldReceiver() = default;
    virtual void PointerHeld(const std::string& id) { (void)id; }
    virtual void PointerReleased(const std::string& id) { (void)id; }
};

class PointerHeldNonGUI : public Component {
public:
    std::string id;
    bool disabled = true;
    // Milliseconds the pointer must stay down on the element.
    int64_t holdDelay = 750;

    int64_t lastTimeDown = 0;
    bool mouseWasDown = false;
    bool eventFired = false;

protected:
    void update() override;

private:
    // Down inside the element on the previous frame.
    bool wasDownInside_ = false;
};

} // namespace marrowby

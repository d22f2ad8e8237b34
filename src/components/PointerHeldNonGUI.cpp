#include "components/PointerHeldNonGUI.h"

#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "ui/RectUtil.h"

namespace marrowby {

void PointerHeldNonGUI::update() {
    if (disabled) return;
    const Input& in = Engine::current().input();
    const bool down = in.pointerHeld();
    const bool inside = down && RectUtil::ContainsWorldPoint(element(), in.pointerPosition());
    Element* parent = element()->parent();
    const bool heard = parent && Util::GetAlpha(parent) != 0;

    if (inside) {
        // The hold is timed from the frame the pointer came down on this element, whether it
        // was pressed here or slid in from elsewhere: a finger sliding onto the element has
        // not held it yet.
        if (!wasDownInside_) {
            lastTimeDown = Util::now();
            eventFired = false;
        } else if (!eventFired && Util::now() - lastTimeDown > holdDelay) {
            const std::string& who = id;
            if (heard)
                parent->send<PointerHeldReceiver>(
                    [&](PointerHeldReceiver& r) { r.PointerHeld(who); });
            eventFired = true;
        }
    }
    if (mouseWasDown && !down && heard) {
        const std::string& who = id;
        parent->send<PointerHeldReceiver>([&](PointerHeldReceiver& r) { r.PointerReleased(who); });
    }
    wasDownInside_ = inside;
    mouseWasDown = down;
}

} // namespace marrowby

/*
 * Forwards a click, with its index, to the delegate's receivers.
 */
#include "components/ClickMessenger.h"

#include "platform/core/Element.h"

namespace marrowby {

void ClickMessenger::Click() {
    if (Element* target = clickDelegate.get()) {
        // Copied so the callback does not depend on this component's later state.
        const int i = index;
        target->send<ClickedReceiver>([i](ClickedReceiver& r) { r.Clicked(i); });
    }
}

void ClickMessenger::remapRefs(const CloneMap& map) {
    map.remap(clickDelegate);
}

} // namespace marrowby

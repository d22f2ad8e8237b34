// Tells another element which of several buttons was clicked: a click on its element (or
// Click()) calls Clicked(index) on every ClickedReceiver of clickDelegate. Templates carry it,
// so each copy of a button reports its own index without a callback bound to one instance.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Ref.h"

namespace marrowby {

// Receives "Clicked" from a ClickMessenger.
struct ClickedReceiver {
    virtual ~ClickedReceiver() = default;
    virtual void Clicked(int index) = 0;
};

class ClickMessenger : public Component, public PointerClickHandler {
public:
    Ref<Element> clickDelegate;
    int index = 0;

    void Click();

    void onPointerClick(const PointerEvent&) override { Click(); }

protected:
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

// A panel at the bottom of the screen that the user pushes down out of the way: a drag that
// starts above the panel and comes down onto it pushes the panel's top edge ahead of the
// finger (10 pixels below it). Let go with less than half of it showing, it closes fully;
// otherwise (and after any release that was not such a drag) it returns to full height.
// An optional element resting on the panel (aboveRT) follows its visible top edge.
//
// mouseWasDragged is shared: it tells other components that the current press has moved more
// than dragThreshold pixels, so a drag is not taken for a tap.
#pragma once

#include "foundation/Util.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace marrowby {

class SlidableDown : public Component {
public:
    // How far above the finger the panel's top edge stays while it is pushed, in pixels.
    static constexpr float FINGER_GAP = 10;

    Ref<Element> aboveRT;
    Util::CustomActionVoid eventWhenHidden;
    Util::CustomActionVoid eventWhenShown;
    float dragThreshold = 5;
    bool disabled = true;

    bool dragged = false;
    bool returnedToFullSize = false;
    bool mouseWasDown = false;
    Vec2 mouseDownPos;
    bool isHidden = false;
    float lastMouseY = 0;
    Vec3 initialWorldPos;

    static bool mouseWasDragged;

    // The panel's height showing above its resting place (height + bottom offset).
    float visibleHeight() const;

protected:
    void start() override;
    void update() override;
    void remapRefs(const CloneMap& map) override;

private:
    void setBottomOffset(float y);
    void release();
};

} // namespace marrowby

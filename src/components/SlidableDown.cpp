/*
 * Lets a finger that was pressed above the panel push it down and pull it back up, then settles it
 * open or closed on release. Each update compares the pointer with the previous frame's, moves the
 * bottom offset through setBottomOffset(), and calls release() when the press ends. An offset of 0
 * is fully open and minus the height is hidden. The element in aboveRT, if set, has its bottom
 * offset kept at the visible height, so it follows the panel's top.
 */
#include "components/SlidableDown.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "ui/RectUtil.h"

#include <algorithm>

namespace marrowby {

// Shared by all instances; it stays set after the release, until the next press clears it.
bool SlidableDown::mouseWasDragged = false;

namespace {
const bool registered = Statics::add([] { SlidableDown::mouseWasDragged = false; });
} // namespace

// The offset is 0 or negative while sliding: a height of 400 at offset -150 leaves 250 visible.
float SlidableDown::visibleHeight() const {
    return element()->rect().height + element()->offsetMin().y;
}

void SlidableDown::start() {
    (void)registered;
    initialWorldPos = element()->position();
}

void SlidableDown::setBottomOffset(float y) {
    RectUtil::SetOffsetMinY(element(), y);
    if (Element* above = aboveRT.get())
        RectUtil::SetOffsetMinY(above, std::max(0.0f, visibleHeight()));
}

void SlidableDown::update() {
    if (disabled) return;
    const Input& in = Engine::current().input();
    const bool down = in.pointerHeld();
    const Vec2 p = in.pointerPosition();

    if (down && !mouseWasDown) {
        mouseDownPos = p;
        mouseWasDragged = false;
        dragged = false;
        returnedToFullSize = false;
    }
    if (down) {
        if ((p - mouseDownPos).length() > dragThreshold) mouseWasDragged = true;
        // Judged by where the press began, so a drag that starts on the panel itself never slides
        // it.
        if (mouseWasDragged && !isHidden && RectUtil::FullyAbove(mouseDownPos, element())) {
            // The finger moves in screen pixels, the offsets are in the parent's units.
            const Element* parent = element()->parent();
            const float unitsPerPixel =
                parent && parent->lossyScale().y != 0 ? 1 / parent->lossyScale().y : 1;
            // How far the finger is above the panel's top edge, in screen pixels; negative once it
            // is below.
            const float d = p.y - element()->worldRect().yMax();
            const float bottom = element()->offsetMin().y;
            if (p.y < lastMouseY && d < FINGER_GAP) {
                dragged = true;
                // Lowers the panel just enough to restore the gap: 10 pixels short at a parent
                // scale of 2 moves it 5 units.
                setBottomOffset(bottom - (FINGER_GAP - d) * unitsPerPixel);
            } else if (p.y > lastMouseY && d > FINGER_GAP && dragged) {
                // Upward movement follows only once this press has pushed the panel down, and
                // stops at 0, fully open.
                setBottomOffset(std::min(0.0f, bottom + (d - FINGER_GAP) * unitsPerPixel));
            }
        }
    } else if (mouseWasDown) {
        release();
    }
    mouseWasDown = down;
    // Stored last, because the direction tests above need the previous frame's value.
    lastMouseY = p.y;
}

// Runs at the end of every press, dragged or not, so a hidden panel opens again on the next plain
// tap. Closing takes a drag that leaves less than half visible: at height 400 and offset -250, 150
// is below 200 and it closes.
void SlidableDown::release() {
    isHidden = false;
    const float height = element()->rect().height;
    if (dragged && visibleHeight() < height / 2) {
        Log::line("CLOSE");
        RectUtil::SetOffsetMinY(element(), -height);
        if (Element* above = aboveRT.get()) RectUtil::SetOffsetMinY(above, 0);
        isHidden = true;
        if (eventWhenHidden) eventWhenHidden();
    } else {
        Log::line("OPEN");
        returnedToFullSize = true;
        if (eventWhenShown) eventWhenShown();
        setBottomOffset(0);
    }
}

void SlidableDown::remapRefs(const CloneMap& map) {
    map.remap(aboveRT);
}

} // namespace marrowby

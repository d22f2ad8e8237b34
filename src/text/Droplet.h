// Droplet: the drag handle below the text caret. Dragging it moves the caret to the character
// under the handle; let go, it snaps back under the caret. It takes the pointer's drag events
// on its own element, which the scene places beside the caret.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Keyboard;

class Droplet : public Component,
                public DragStartHandler,
                public DragHandler,
                public DragEndHandler {
public:
    Ref<Keyboard> keyboard; // the keyboard whose caret it serves

    Vec3 initialLocation; // the handle's world position when the drag began
    Vec3 mouse0;          // the pointer then
    bool isBeingDragged = false;

    // Shows or hides the handle; a hidden one is inactive as well, so it takes no taps meant
    // for what lies under it.
    void SetShown(bool shown);
    // Active and not transparent.
    bool IsShown() const;

    void OnBeginDrag(Vec2 pointer);
    void OnDrag(Vec2 pointer);
    void OnEndDrag(Vec2 pointer);

    void onDragStart(const PointerEvent& e) override { OnBeginDrag(e.position); }
    void onDrag(const PointerEvent& e) override { OnDrag(e.position); }
    void onDragEnd(const PointerEvent& e) override { OnEndDrag(e.position); }

protected:
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

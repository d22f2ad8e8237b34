// Pointer events on interface elements and the small interfaces that receive them. A component
// takes an event kind by implementing its interface:
//   class OkButton : public Component, public PointerClickHandler {
//       void onPointerClick(const PointerEvent& e) override { ... }
//   };
// The EventSystem sends each event to the nearest element, from the topmost one under the
// pointer up through its parents, that has a component taking that kind.
#pragma once

#include "platform/core/Math.h"

namespace marrowby {

class Element;

enum class PointerEventKind { Down, Up, Click, Enter, Exit, DragStart, Drag, DragEnd };

struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Down;
    Vec2 position;      // the pointer now, screen pixels
    Vec2 pressPosition; // where it went down
    Vec2 delta;         // movement since the previous frame
    bool dragging = false;
    Element* target = nullptr; // the element receiving this event
};

struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& e) = 0;
};
// A press and release on the same element without a drag in between.
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& e) = 0;
};
struct PointerEnterHandler {
    virtual ~PointerEnterHandler() = default;
    virtual void onPointerEnter(const PointerEvent& e) = 0;
};
struct PointerExitHandler {
    virtual ~PointerExitHandler() = default;
    virtual void onPointerExit(const PointerEvent& e) = 0;
};
// Sent once the pointer has moved the drag threshold away from where it went down.
struct DragStartHandler {
    virtual ~DragStartHandler() = default;
    virtual void onDragStart(const PointerEvent& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEvent& e) = 0;
};
struct DragEndHandler {
    virtual ~DragEndHandler() = default;
    virtual void onDragEnd(const PointerEvent& e) = 0;
};

} // namespace marrowby

// Routes the primary pointer to interface elements as pointer events (see PointerEvents.h).
// Each frame, after the input is taken in, it finds the topmost element under the pointer that
// catches it — the one drawn last: a later sibling over an earlier one, a child over its parent —
// among active interface elements whose rectangle contains the point and that carry a Graphic
// with raycastTarget or a component taking pointer events, and that no scroll view above clips
// away at that point (ScrollView::clipRectOf). Each event then goes to the nearest
// element, from there up through the parents, with a component for its kind.
// A press that moves dragThreshold pixels becomes a drag; a drag cancels the click.
// Enter and Exit follow whatever is under the pointer every frame, also while it is pressed and
// while it drags: a finger held down on one element and slid over others enters and leaves
// each (elements made during the press included), as a pop-up of choices over a key needs.
#pragma once

#include "platform/core/PointerEvents.h"
#include "platform/core/Ref.h"

#include <vector>

namespace marrowby {

class Engine;
class Element;
class Component;
class Input;

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Distance in pixels a pressed pointer must move before a drag starts.
    int dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }

    // The topmost element catching the pointer at screen point p, or nullptr.
    Element* hitTest(Vec2 p) const;
    // The element that would receive kind at p (hitTest, then up to the first taker).
    Element* targetAt(Vec2 p, PointerEventKind kind) const;
    // Whether a component takes events of this kind.
    static bool takes(const Component& c, PointerEventKind kind);
    // Whether any component of the element takes events of this kind.
    static bool elementTakes(const Element& e, PointerEventKind kind);

    Element* hovered() const { return hovered_.get(); }
    Element* pressed() const { return press_.get(); }
    bool dragging() const { return dragging_; }

    // The engine's input step.
    void process(const Input& input);

private:
    void send(Element* e, PointerEventKind kind, PointerEvent ev);
    Element* handlerFor(Element* from, PointerEventKind kind) const;
    void updateHover(Element* hit, const PointerEvent& base);

    Engine& engine_;
    int dragThreshold_ = 10;
    Ref<Element> hovered_;
    std::vector<Ref<Element>> hoverChain_; // hovered_ and its parents that were entered
    Ref<Element> press_;                   // receives up (and click) for the current press
    Ref<Element> clickCandidate_;
    Ref<Element> dragTarget_; // receives the drag events of the current press
    Vec2 pressPosition_{};
    Vec2 lastPosition_{};
    bool dragging_ = false;
    bool pressActive_ = false;
    bool hadPointer_ = false;
};

} // namespace marrowby

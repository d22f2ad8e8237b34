/*
 * Turns one frame of pointer input into events on interface elements. Each call of process()
 * hit-tests the pointer once, then uses that result for hover changes, press, drag and release in
 * turn. handlerFor() walks up from the hit element to pick a receiver, and send() delivers to its
 * components. The targets picked at the press are kept as Refs between frames, so the later events
 * of that press go to them wherever the pointer has moved. Movement is measured against the
 * previous call, so process() has to run once per frame.
 */
#include "platform/core/EventSystem.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Input.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"

#include <algorithm>

namespace marrowby {

// An EventTrigger answers from its own set of kinds and is asked first; send() branches in the
// same order. For other components, implementing the handler interface is what counts. send() uses
// its casts unchecked, so each case here must match the one there.
bool EventSystem::takes(const Component& c, PointerEventKind kind) {
    if (auto* t = dynamic_cast<const EventTrigger*>(&c)) return t->has(kind);
    switch (kind) {
    case PointerEventKind::Down: return dynamic_cast<const PointerDownHandler*>(&c);
    case PointerEventKind::Up: return dynamic_cast<const PointerUpHandler*>(&c);
    case PointerEventKind::Click: return dynamic_cast<const PointerClickHandler*>(&c);
    case PointerEventKind::Enter: return dynamic_cast<const PointerEnterHandler*>(&c);
    case PointerEventKind::Exit: return dynamic_cast<const PointerExitHandler*>(&c);
    case PointerEventKind::DragStart: return dynamic_cast<const DragStartHandler*>(&c);
    case PointerEventKind::Drag: return dynamic_cast<const DragHandler*>(&c);
    case PointerEventKind::DragEnd: return dynamic_cast<const DragEndHandler*>(&c);
    }
    return false;
}

namespace {
// A kind left out here would stop a component that takes only that kind from catching the pointer.
constexpr PointerEventKind ALL_KINDS[] = {PointerEventKind::Down,  PointerEventKind::Up,
                                          PointerEventKind::Click, PointerEventKind::Enter,
                                          PointerEventKind::Exit,  PointerEventKind::DragStart,
                                          PointerEventKind::Drag,  PointerEventKind::DragEnd};

bool takesAny(const Component& c) {
    for (auto k : ALL_KINDS)
        if (EventSystem::takes(c, k)) return true;
    return false;
}

// A Graphic is judged by raycastTarget alone: with the flag off, its own handler interfaces do not
// make it catch the pointer. Another component on the same element still can.
bool catchesPointer(const Element& e) {
    for (Component* c : e.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c)) {
            if (g->raycastTarget) return true;
        } else if (takesAny(*c)) {
            return true;
        }
    }
    return false;
}

bool blocksRaycasts(const Element& e) {
    for (Component* c : e.components())
        if (auto* g = dynamic_cast<const GroupAlpha*>(c))
            if (c->isActiveAndEnabled() && !g->blocksRaycasts) return false;
    return true;
}
} // namespace

bool EventSystem::elementTakes(const Element& e, PointerEventKind kind) {
    for (Component* c : e.components())
        if (c->isActiveAndEnabled() && takes(*c, kind)) return true;
    return false;
}

Element* EventSystem::hitTest(Vec2 p) const {
    Element* top = nullptr;
    // Depth first in drawing order, so the last hit is the one drawn on top. What a scroll view
    // clips away is not drawn there, so it catches nothing there either.
    auto visit = [&](auto& self, Element* e, const ClipRect& clip) -> void {
        // Returning here skips the children too, so one enabled GroupAlpha with blocksRaycasts off
        // hides its whole subtree from the pointer. An element that merely misses the point still
        // has its children visited, since they may lie outside its rectangle.
        if (!e->activeInHierarchy() || !blocksRaycasts(*e)) return;
        if (e->hasRect() && clip.contains(p) && catchesPointer(*e) && e->containsWorldPoint(p))
            top = e;
        if (e->children().empty()) return;
        const ClipRect inner = ScrollView::clipForChildren(*e, clip);
        for (Element* c : e->children()) self(self, c, inner);
    };
    for (Element* r : engine_.roots()) visit(visit, r, ClipRect{});
    return top;
}

Element* EventSystem::handlerFor(Element* from, PointerEventKind kind) const {
    for (Element* e = from; e; e = e->parent())
        if (elementTakes(*e, kind)) return e;
    return nullptr;
}

Element* EventSystem::targetAt(Vec2 p, PointerEventKind kind) const {
    return handlerFor(hitTest(p), kind);
}

void EventSystem::send(Element* e, PointerEventKind kind, PointerEvent ev) {
    if (!e || !e->activeInHierarchy()) return;
    ev.kind = kind;
    ev.target = e;
    ev.dragging = dragging_;
    // Handlers may add, remove or destroy components, so the loop walks a copy of Refs and checks
    // each one again just before its call.
    std::vector<Ref<Component>> comps(e->components().begin(), e->components().end());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled() || !takes(*c, kind)) continue;
        if (auto* t = dynamic_cast<EventTrigger*>(c)) {
            t->dispatch(ev);
            continue;
        }
        switch (kind) {
        case PointerEventKind::Down: dynamic_cast<PointerDownHandler*>(c)->onPointerDown(ev); break;
        case PointerEventKind::Up: dynamic_cast<PointerUpHandler*>(c)->onPointerUp(ev); break;
        case PointerEventKind::Click:
            dynamic_cast<PointerClickHandler*>(c)->onPointerClick(ev);
            break;
        case PointerEventKind::Enter:
            dynamic_cast<PointerEnterHandler*>(c)->onPointerEnter(ev);
            break;
        case PointerEventKind::Exit: dynamic_cast<PointerExitHandler*>(c)->onPointerExit(ev); break;
        case PointerEventKind::DragStart:
            dynamic_cast<DragStartHandler*>(c)->onDragStart(ev);
            break;
        case PointerEventKind::Drag: dynamic_cast<DragHandler*>(c)->onDrag(ev); break;
        case PointerEventKind::DragEnd: dynamic_cast<DragEndHandler*>(c)->onDragEnd(ev); break;
        }
    }
}

// Compares the old and new parent chains, so shared ancestors hear nothing. Going from a button to
// a label in the same panel sends Exit to the button and Enter to the label, but neither to the
// panel. All exits go out before the first enter.
void EventSystem::updateHover(Element* hit, const PointerEvent& base) {
    std::vector<Ref<Element>> chain;
    for (Element* e = hit; e; e = e->parent()) chain.emplace_back(e);
    auto contains = [](const std::vector<Ref<Element>>& list, Element* e) {
        return std::any_of(list.begin(), list.end(), [&](const Ref<Element>& r) { return r == e; });
    };
    auto old = std::move(hoverChain_);
    hoverChain_ = chain;
    hovered_ = hit;
    // Child first in both directions: the innermost element hears first.
    for (auto& r : old)
        if (Element* e = r.get();
            e && !contains(chain, e) && elementTakes(*e, PointerEventKind::Exit))
            send(e, PointerEventKind::Exit, base);
    for (auto& r : chain)
        if (Element* e = r.get();
            e && !contains(old, e) && elementTakes(*e, PointerEventKind::Enter))
            send(e, PointerEventKind::Enter, base);
}

void EventSystem::process(const Input& input) {
    Vec2 pos = input.pointerPosition();
    bool present = input.pointerPresent();
    PointerEvent base;
    base.position = pos;
    base.pressPosition = pressPosition_;
    // Without a pointer in the previous frame there is no movement to report; otherwise a new
    // touch would seem to jump from where the last one ended.
    base.delta = hadPointer_ ? pos - lastPosition_ : Vec2{};
    bool released = input.pointerReleased();
    // A lifted finger may no longer be present on the release frame, yet the click check below
    // still needs the element under it.
    Element* hit = present || released ? hitTest(pos) : nullptr;

    // Enter comes before a press; on a release the exit of a lifted finger comes after the
    // up and the click.
    if (!released) updateHover(present ? hit : nullptr, base);

    if (input.pointerPressed()) {
        pressActive_ = true;
        dragging_ = false;
        pressPosition_ = pos;
        base.pressPosition = pos;
        Element* down = handlerFor(hit, PointerEventKind::Down);
        clickCandidate_ = handlerFor(hit, PointerEventKind::Click);
        // Without a taker of Down, the click candidate stands in, so it can still receive Up and
        // counts as pressed.
        press_ = down ? down : clickCandidate_.get();
        // The whole parent chain is searched for Drag before DragStart is tried, so a parent
        // taking Drag wins over a nearer element taking only DragStart. With neither, no drag
        // begins and the click survives any movement.
        Element* drag = handlerFor(hit, PointerEventKind::Drag);
        if (!drag) drag = handlerFor(hit, PointerEventKind::DragStart);
        dragTarget_ = drag;
        if (down) send(down, PointerEventKind::Down, base);
    } else if (pressActive_ && (input.pointerHeld() || released)) {
        // Also on the release frame: a flick whose movement and release arrive together is
        // still a drag.
        float t = static_cast<float>(dragThreshold_);
        // Squared lengths avoid a root. With a threshold of 10, a move of (6, 8) gives 36 + 64 =
        // 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (!dragging_ && dragTarget_ && (pos - pressPosition_).lengthSquared() >= t * t) {
            dragging_ = true;
            clickCandidate_.reset(); // a drag is never also a click
            send(dragTarget_.get(), PointerEventKind::DragStart, base);
        }
        if (dragging_ && !(base.delta == Vec2{}))
            send(dragTarget_.get(), PointerEventKind::Drag, base);
    }

    // Also runs in the frame of the press itself, so a quick tap gets Down, Up and Click in one
    // call.
    if (released && pressActive_) {
        send(press_.get(), PointerEventKind::Up, base);
        // Both ends must resolve to the same taker, not the same hit element: pressing a button's
        // label and releasing on its icon still clicks the button.
        if (clickCandidate_ && handlerFor(hit, PointerEventKind::Click) == clickCandidate_.get())
            send(clickCandidate_.get(), PointerEventKind::Click, base);
        if (dragging_) send(dragTarget_.get(), PointerEventKind::DragEnd, base);
        // Cleared only after the sends, so Up and DragEnd handlers still see dragging as true when
        // a drag is ending.
        pressActive_ = false;
        dragging_ = false;
        press_.reset();
        clickCandidate_.reset();
        dragTarget_.reset();
    }
    if (released) updateHover(present ? hit : nullptr, base);

    hadPointer_ = present || input.pointerHeld();
    lastPosition_ = pos;
}

} // namespace marrowby

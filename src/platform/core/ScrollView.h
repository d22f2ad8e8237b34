// A scroll view: sits on the viewport element and moves its content element (a descendant,
// usually a child) when the pointer drags anywhere over the viewport — also when the drag
// starts on a child such as a key or a list cell, as long as that child takes no drags itself.
// After a fling the content keeps going and slows down (inertia); past an end it is either held
// at the end (Clamped) or pulled on with resistance and sprung back after release (Elastic).
// Horizontal and vertical scrolling and the overscroll mode may be switched at any time.
//
// Position listeners hear the content's anchored position whenever the content moved or
// changed size since the last check, whatever moved it: a drag, inertia, the spring, or code
// that moved the content element directly. The check runs once a frame in lateUpdate(), after
// every update() and routine, so a move made there is heard in the same frame.
//
// The viewport clips its subtree: nothing under it is drawn outside its screen rectangle, and
// the pointer reaches nothing under it there either (see clipRectOf). Nested scroll views
// intersect their clips.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Ref.h"

#include <functional>
#include <optional>
#include <vector>

namespace marrowby {

class Element;
class Input;

// An optional axis-aligned clip in screen pixels; unset lets everything through.
struct ClipRect {
    bool active = false;
    Rect rect{};

    // The part both clips let through (an empty rectangle when they do not meet).
    ClipRect intersect(const ClipRect& other) const;
    ClipRect intersect(const Rect& r) const { return intersect(ClipRect{true, r}); }
    // Left and bottom edges inside, right and top edges outside, as Rect::contains.
    bool contains(Vec2 p) const { return !active || rect.contains(p); }
    bool operator==(const ClipRect&) const = default;
};

class ScrollView : public Component,
                   public DragStartHandler,
                   public DragHandler,
                   public DragEndHandler {
public:
    enum class Overscroll {
        Clamped, // the content stops at its ends
        Elastic, // it can be pulled past them and springs back
    };
    using PositionListener = std::function<void(Vec2 contentPosition)>;

    // ---- settings (scene) --------------------------------------------------------------------

    Ref<Element> content;
    bool horizontal = true;
    bool vertical = true;
    Overscroll overscroll = Overscroll::Elastic;
    // Keep moving after a fling.
    bool inertia = true;
    // The share of the fling speed left after one second.
    float decelerationRate = 0.135f;
    // About how long, in seconds, the spring takes to bring the content back to an end.
    float elasticity = 0.1f;
    // Clip the subtree to the viewport for drawing and for the pointer.
    bool clipsContent = true;
    // How far one notch of the mouse wheel moves the content, in screen pixels.
    static constexpr float WHEEL_NOTCH = 48;

    // ---- state -------------------------------------------------------------------------------

    // A drag of this view is in progress.
    bool dragging() const { return dragging_; }
    // Speed of the content in its parent's units per second.
    Vec2 velocity() const { return velocity_; }
    // Stops inertia and the spring where the content is now.
    void stopMovement() { velocity_ = {}; }

    // The content's anchored position, none without a content element.
    Vec2 contentPosition() const;
    // Moves the content there (the listeners hear it at the next check). Clamped overscroll
    // holds it inside the ends from that check on; elastic overscroll springs it back.
    void setContentPosition(Vec2 anchoredPosition);
    // Where the content stands between its ends: 0 at the left or bottom end, 1 at the right or
    // top end; 0 on an axis where the content is no larger than the viewport.
    Vec2 normalizedPosition() const;
    void setNormalizedPosition(Vec2 p);

    // Adds a listener; the id removes it again.
    int addPositionListener(PositionListener listener);
    void removePositionListener(int id);

    // ---- clipping ----------------------------------------------------------------------------

    // The clip the scroll views above e put on it: the intersection of the screen rectangles
    // of every clipping scroll view's viewport among e's ancestors (e's own does not count).
    static ClipRect clipRectOf(const Element& e);
    // The clip for e's children, given e's own: narrowed to e's screen rectangle when e is a
    // clipping viewport. For walks down the tree (the renderer, the pointer's hit test).
    static ClipRect clipForChildren(const Element& e, const ClipRect& clipOfE);

    // ---- pointer -----------------------------------------------------------------------------

    void onDragStart(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onDragEnd(const PointerEvent& e) override;

protected:
    void start() override;
    void lateUpdate() override;
    void onDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
    };
    // The viewport's rectangle and the content's, in the viewport's space. A content smaller
    // than the viewport on an axis is taken as the viewport's size there, grown around its
    // pivot, so that it rests where its pivot puts it.
    Bounds viewBounds() const;
    Bounds contentBounds() const;
    // How far the content must move to stand inside its ends if it moved by delta first.
    Vec2 offsetFor(Vec2 delta) const;
    Vec2 localPoint(Vec2 screen) const;
    void moveContentTo(Vec2 anchoredPosition);
    // One frame's turn of the mouse wheel, when the pointer is over this view and no view inside
    // it.
    void scrollByWheel(const Input& in);
    void notifyIfMoved();

    bool dragging_ = false;
    Vec2 velocity_{};
    Vec2 pointerStart_{};
    Vec2 contentStart_{};
    Vec2 previousPosition_{};
    bool havePrevious_ = false;

    // What the last check saw.
    bool checked_ = false;
    Vec2 lastMin_{}, lastMax_{};

    struct Listener {
        int id;
        PositionListener fn;
    };
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
};

} // namespace marrowby

#include "platform/core/ScrollView.h"

#include "platform/core/Element.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

// ---- clipping ---------------------------------------------------------------------------------

ClipRect ClipRect::intersect(const ClipRect& other) const {
    if (!other.active) return *this;
    if (!active) return other;
    const float x0 = std::max(rect.xMin(), other.rect.xMin());
    const float y0 = std::max(rect.yMin(), other.rect.yMin());
    const float x1 = std::min(rect.xMax(), other.rect.xMax());
    const float y1 = std::min(rect.yMax(), other.rect.yMax());
    return {true, Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0))};
}

ClipRect ScrollView::clipForChildren(const Element& e, const ClipRect& clipOfE) {
    if (!e.hasRect()) return clipOfE;
    for (Component* c : e.components())
        if (auto* s = dynamic_cast<const ScrollView*>(c); s && s->enabled() && s->clipsContent)
            return clipOfE.intersect(e.worldRect());
    return clipOfE;
}

ClipRect ScrollView::clipRectOf(const Element& e) {
    std::vector<const Element*> above;
    for (const Element* p = e.parent(); p; p = p->parent()) above.push_back(p);
    ClipRect clip;
    for (auto it = above.rbegin(); it != above.rend(); ++it) clip = clipForChildren(**it, clip);
    return clip;
}

// ---- geometry ---------------------------------------------------------------------------------

namespace {
// Positions are worked out in the space of the content's parent, where its anchored position
// lives; for the usual content (a child of the viewport) that is the viewport's own space.
const Element* spaceOf(const Element& content, const Element& viewport) {
    return content.parent() ? content.parent() : &viewport;
}

// A critically damped spring toward target; velocity is carried from frame to frame.
float springTo(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// The share of an overstretch that shows: a pull of one view length shows about a third.
float rubber(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    const float a = std::fabs(overStretch);
    return (1 - 1 / (a * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

constexpr float SETTLED_SPEED = 1;      // units per second below which the content stands still
constexpr float SETTLE_DISTANCE = 0.1f; // how near the end a spring is done
constexpr float EDGE_SLACK = 0.001f;
} // namespace

Vec2 ScrollView::localPoint(Vec2 screen) const {
    const Element* c = content.get();
    const Element& space = c ? *spaceOf(*c, *element()) : *element();
    return space.inverseTransformPoint({screen.x, screen.y, space.position().z}).xy();
}

ScrollView::Bounds ScrollView::viewBounds() const {
    const Element* c = content.get();
    const Element& space = c ? *spaceOf(*c, *element()) : *element();
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec3& w : element()->worldCorners()) {
        const Vec2 p = space.inverseTransformPoint(w).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

ScrollView::Bounds ScrollView::contentBounds() const {
    const Element* c = content.get();
    if (!c) return viewBounds();
    const Element& space = *spaceOf(*c, *element());
    Bounds b{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}};
    for (const Vec3& w : c->worldCorners()) {
        const Vec2 p = space.inverseTransformPoint(w).xy();
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    const Bounds v = viewBounds();
    const Vec2 pivot = c->pivot();
    auto grow = [](float& lo, float& hi, float viewSize, float pv) {
        const float short_ = viewSize - (hi - lo);
        if (short_ <= 0) return;
        lo -= short_ * pv;
        hi += short_ * (1 - pv);
    };
    grow(b.min.x, b.max.x, v.max.x - v.min.x, pivot.x);
    grow(b.min.y, b.max.y, v.max.y - v.min.y, pivot.y);
    return b;
}

Vec2 ScrollView::offsetFor(Vec2 delta) const {
    const Bounds v = viewBounds();
    const Bounds c = contentBounds();
    Vec2 off{};
    auto axis = [](float vMin, float vMax, float cMin, float cMax) {
        const float minOffset = vMin - cMin;
        const float maxOffset = vMax - cMax;
        if (minOffset < -EDGE_SLACK) return minOffset; // a gap at the low end
        if (maxOffset > EDGE_SLACK) return maxOffset;  // a gap at the high end
        return 0.0f;
    };
    if (horizontal) off.x = axis(v.min.x, v.max.x, c.min.x + delta.x, c.max.x + delta.x);
    if (vertical) off.y = axis(v.min.y, v.max.y, c.min.y + delta.y, c.max.y + delta.y);
    return off;
}

// ---- position ---------------------------------------------------------------------------------

Vec2 ScrollView::contentPosition() const {
    const Element* c = content.get();
    return c ? c->anchoredPosition() : Vec2{};
}

void ScrollView::moveContentTo(Vec2 p) {
    Element* c = content.get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (!(p == now)) c->setAnchoredPosition(p);
}

void ScrollView::setContentPosition(Vec2 p) {
    if (Element* c = content.get()) c->setAnchoredPosition(p);
}

Vec2 ScrollView::normalizedPosition() const {
    const Bounds v = viewBounds();
    const Bounds c = contentBounds();
    auto axis = [](float vMin, float vMax, float cMin, float cMax) {
        const float room = (cMax - cMin) - (vMax - vMin);
        return room <= 0 ? 0.0f : (vMin - cMin) / room;
    };
    return {axis(v.min.x, v.max.x, c.min.x, c.max.x), axis(v.min.y, v.max.y, c.min.y, c.max.y)};
}

void ScrollView::setNormalizedPosition(Vec2 n) {
    Element* c = content.get();
    if (!c) return;
    const Bounds v = viewBounds();
    const Bounds b = contentBounds();
    Vec2 p = c->anchoredPosition();
    auto axis = [](float vMin, float vMax, float cMin, float cMax, float t) {
        const float room = (cMax - cMin) - (vMax - vMin);
        if (room <= 0) return 0.0f;
        return (vMin - t * room) - cMin; // how far the content moves
    };
    p.x += axis(v.min.x, v.max.x, b.min.x, b.max.x, n.x);
    p.y += axis(v.min.y, v.max.y, b.min.y, b.max.y, n.y);
    c->setAnchoredPosition(p);
    velocity_ = {};
}

// ---- listeners --------------------------------------------------------------------------------

int ScrollView::addPositionListener(PositionListener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void ScrollView::removePositionListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void ScrollView::notifyIfMoved() {
    const Element* c = content.get();
    if (!c) {
        checked_ = false;
        return;
    }
    const Bounds b = contentBounds();
    const bool moved = !checked_ || !(b.min == lastMin_) || !(b.max == lastMax_);
    const bool first = !checked_;
    checked_ = true;
    lastMin_ = b.min;
    lastMax_ = b.max;
    if (!moved || first) return;
    // Copied: a listener may add or remove listeners.
    std::vector<PositionListener> run;
    run.reserve(listeners_.size());
    for (const Listener& l : listeners_)
        if (l.fn) run.push_back(l.fn);
    const Vec2 p = c->anchoredPosition();
    for (auto& fn : run) fn(p);
}

// ---- frames -----------------------------------------------------------------------------------

void ScrollView::start() {
    // What the content looks like when the view starts is where "moved" is counted from.
    notifyIfMoved();
}

void ScrollView::onDisable() {
    dragging_ = false;
    velocity_ = {};
    havePrevious_ = false;
}

void ScrollView::lateUpdate() {
    Element* c = content.get();
    if (!c) {
        checked_ = false;
        return;
    }
    Engine& engine = Engine::current();
    const float dt = engine.deltaTime();
    // A finger put down on a moving list stops it.
    if (const Input& in = engine.input(); in.pointerPressed() &&
                                          element()->containsWorldPoint(in.pointerPosition()) &&
                                          clipRectOf(*element()).contains(in.pointerPosition()))
        velocity_ = {};
    if (!horizontal) velocity_.x = 0;
    if (!vertical) velocity_.y = 0;
    if (const Input& in = engine.input(); !(in.wheel() == Vec2{}) && !dragging_) scrollByWheel(in);
    const Vec2 offset = offsetFor({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 p = c->anchoredPosition();
        auto step = [&](float& pos, float& vel, float off, bool on) {
            if (!on) return;
            if (overscroll == Overscroll::Elastic && off != 0) {
                // Past an end and let go: spring back, and rest exactly at the end once less
                // than a hair away.
                const float end = pos + off;
                pos = springTo(pos, end, vel, elasticity, dt);
                if (std::fabs(end - pos) < SETTLE_DISTANCE) {
                    pos = end;
                    vel = 0;
                }
            } else if (inertia) {
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < SETTLED_SPEED) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
        };
        step(p.x, velocity_.x, offset.x, horizontal);
        step(p.y, velocity_.y, offset.y, vertical);
        if (overscroll == Overscroll::Clamped) {
            const Vec2 back = offsetFor(p - c->anchoredPosition());
            p += back;
            // Held at an end: a fling stops there.
            if (back.x != 0) velocity_.x = 0;
            if (back.y != 0) velocity_.y = 0;
        }
        moveContentTo(p);
    }
    if (dragging_ && dt > 0) {
        // The fling speed follows the drag, smoothed over a few frames.
        const Vec2 p = c->anchoredPosition();
        if (havePrevious_) {
            const Vec2 now = (p - previousPosition_) / dt;
            const float k = std::min(1.0f, dt * 10);
            velocity_ = velocity_ + (now - velocity_) * k;
        }
    }
    previousPosition_ = c->anchoredPosition();
    havePrevious_ = true;
    notifyIfMoved();
}

// ---- the mouse wheel --------------------------------------------------------------------------

void ScrollView::scrollByWheel(const Input& in) {
    Element* c = content.get();
    if (!c || !in.pointerPresent()) return;
    const Vec2 at = in.pointerPosition();
    if (!element()->containsWorldPoint(at) || !clipRectOf(*element()).contains(at)) return;
    // Only the innermost view under the pointer turns with the wheel.
    const Element* hit = Engine::current().events().hitTest(at);
    if (!hit || hit->findComponentInParents<ScrollView>() != this) return;
    const Vec3 scale = element()->lossyScale();
    const float sx = scale.x != 0 ? WHEEL_NOTCH / std::fabs(scale.x) : 0;
    const float sy = scale.y != 0 ? WHEEL_NOTCH / std::fabs(scale.y) : 0;
    const Vec2 w = in.wheel();
    // Turning the wheel toward the user moves down a list and along a strip.
    Vec2 delta{-w.x * sx, -w.y * sy};
    if (horizontal && !vertical) delta.x += w.y * sx;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == Vec2{}) return;
    velocity_ = {};
    // A notch never takes the content past an end, whatever the overscroll mode.
    moveContentTo(c->anchoredPosition() + delta + offsetFor(delta));
}

// ---- dragging ---------------------------------------------------------------------------------

void ScrollView::onDragStart(const PointerEvent& e) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    velocity_ = {};
    // From where the finger went down, so the content stays under it rather than trailing it by
    // the drag threshold.
    pointerStart_ = localPoint(e.pressPosition);
    contentStart_ = content->anchoredPosition();
}

void ScrollView::onDrag(const PointerEvent& e) {
    Element* c = content.get();
    if (!dragging_ || !c) return;
    Vec2 p = contentStart_ + (localPoint(e.position) - pointerStart_);
    if (!horizontal) p.x = c->anchoredPosition().x;
    if (!vertical) p.y = c->anchoredPosition().y;
    const Vec2 off = offsetFor(p - c->anchoredPosition());
    if (overscroll == Overscroll::Clamped) {
        p += off;
    } else {
        // Elastic: the part past an end moves less the further it is pulled.
        const Bounds v = viewBounds();
        if (off.x != 0) p.x = p.x + off.x - rubber(off.x, v.max.x - v.min.x);
        if (off.y != 0) p.y = p.y + off.y - rubber(off.y, v.max.y - v.min.y);
    }
    moveContentTo(p);
}

void ScrollView::onDragEnd(const PointerEvent&) {
    dragging_ = false;
}

} // namespace marrowby

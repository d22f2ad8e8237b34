/*
 * Queues pointer events and gathers other input between frames, then turns it into the state one
 * frame reads. The feed methods only touch the queue and the pending fields; beginFrame() moves
 * those into the readable ones. Pointer events keep their order and may wait a frame, while
 * touches, text, wheel and back are taken in at once.
 */
#include "platform/core/Input.h"

namespace marrowby {

Vec2 Input::touchPosition(int i) const {
    return i >= 0 && i < touchCount() ? touches_[static_cast<size_t>(i)] : Vec2{};
}

void Input::feedPointerDown(Vec2 p) {
    events_.push_back({Kind::Down, p});
}
void Input::feedPointerMove(Vec2 p) {
    events_.push_back({Kind::Move, p});
}
void Input::feedPointerUp(Vec2 p) {
    events_.push_back({Kind::Up, p});
}
void Input::feedPointerGone() {
    events_.push_back({Kind::Gone, {}});
}

void Input::feedTouches(std::vector<Vec2> touches) {
    pendingTouches_ = std::move(touches);
    touchesFed_ = true;
}

void Input::feedBack() {
    pendingBack_ = true;
}
void Input::feedText(std::string_view utf8) {
    pendingText_ += utf8;
}

void Input::feedWheel(Vec2 notches) {
    pendingWheel_ = pendingWheel_ + notches;
}

void Input::beginFrame() {
    pressed_ = released_ = false;
    bool transition = false;
    // Down, Move, Up fed together: this frame takes Down and Move and stops at Up, which stays
    // queued with everything behind it. The next frame reports the release.
    while (!events_.empty()) {
        const Event& e = events_.front();
        bool isButton = e.kind == Kind::Down || e.kind == Kind::Up;
        // A second press or release waits for the next frame so that each one is seen.
        if (isButton && transition) break;
        switch (e.kind) {
        case Kind::Down:
            // A Down while already held only moves the pointer, so it neither reports a press nor
            // uses up the frame's one transition.
            if (!held_) {
                held_ = true;
                pressed_ = true;
                transition = true;
            }
            position_ = e.pos;
            present_ = true;
            break;
        case Kind::Up:
            if (held_) {
                held_ = false;
                released_ = true;
                transition = true;
            }
            position_ = e.pos;
            break;
        case Kind::Move:
            position_ = e.pos;
            present_ = true;
            break;
        // A held pointer still counts as present when it leaves, so a drag past the window edge
        // goes on.
        case Kind::Gone: present_ = held_; break;
        }
        events_.pop_front();
    }
    // The flag tells an empty list (all fingers lifted) from no feed at all, which keeps the last
    // touches.
    if (touchesFed_) {
        touches_ = std::move(pendingTouches_);
        pendingTouches_.clear();
        touchesFed_ = false;
    }
    back_ = pendingBack_;
    pendingBack_ = false;
    text_ = std::move(pendingText_);
    pendingText_.clear();
    wheel_ = pendingWheel_;
    pendingWheel_ = {};
}

} // namespace marrowby

// Raw input as the game reads it each frame: the primary pointer (mouse button or first touch),
// all touches, the back key and text typed on a hardware keyboard. The backend feeds events
// between frames; at the start of each frame the engine takes them in, so every value below is
// constant during a frame. Positions are screen pixels from the lower-left corner.
#pragma once

#include "platform/core/Math.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Input {
public:
    // ---- reading (the game) ------------------------------------------------------------------

    // The primary pointer is down.
    bool pointerHeld() const { return held_; }
    // It went down / up at the start of this frame.
    bool pointerPressed() const { return pressed_; }
    bool pointerReleased() const { return released_; }
    Vec2 pointerPosition() const { return position_; }
    // False for a touch screen with no finger down (and a mouse outside the window): nothing is
    // under the pointer then.
    bool pointerPresent() const { return present_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    // The position of touch i, or (0, 0) out of range.
    Vec2 touchPosition(int i) const;
    const std::vector<Vec2>& touches() const { return touches_; }

    // The back key (Escape on a desktop) went down this frame.
    bool backPressed() const { return back_; }
    // UTF-8 text typed on a hardware keyboard this frame, in the order typed; "\b" stands for a
    // backspace, "\n" for the return key, "\t" for tab, and U+F700, U+F701, U+F702 and U+F703
    // for the up, down, left and right arrow keys.
    const std::string& typedText() const { return text_; }

    // How far the mouse wheel (or a touchpad's two-finger scroll) turned this frame, in notches:
    // y > 0 away from the user, x > 0 to the right. Read where the pointer is.
    Vec2 wheel() const { return wheel_; }

    // ---- feeding (the backend), taken in at the start of the next frame -----------------------

    void feedPointerDown(Vec2 p);
    void feedPointerMove(Vec2 p);
    void feedPointerUp(Vec2 p);
    // The pointer left (a finger lifted on a touch screen, a mouse left the window).
    void feedPointerGone();
    void feedTouches(std::vector<Vec2> touches);
    void feedBack();
    void feedText(std::string_view utf8);
    void feedWheel(Vec2 notches);

    // Takes in what was fed since the last frame. Each press or release stays visible for a
    // whole frame: a press and release fed between the same two frames show on two frames.
    void beginFrame();

private:
    enum class Kind { Down, Move, Up, Gone };
    struct Event {
        Kind kind;
        Vec2 pos;
    };
    std::deque<Event> events_;
    std::vector<Vec2> pendingTouches_;
    bool touchesFed_ = false;
    bool pendingBack_ = false;
    std::string pendingText_;
    Vec2 pendingWheel_{};

    bool held_ = false, pressed_ = false, released_ = false, present_ = false, back_ = false;
    Vec2 position_{};
    std::vector<Vec2> touches_;
    std::string text_;
    Vec2 wheel_{};
};

} // namespace marrowby

/*
 * Turns SDL events into calls on the engine's Input, and reports what concerns the window or the
 * program (quit, focus, resize, fullscreen) in the returned Outcome for the caller to act on.
 * Mouse and finger positions are both converted to output pixels with y pointing up, using the
 * sizes last given to setSizes, so those must be current before events are handled. Mouse and
 * fingers each feed two views of the same contact: a single pointer, and the list of all touches.
 * Which button or fingers are down is remembered between events.
 */
#include "platform/sdl/SdlInput.h"

#include "platform/core/Input.h"

#include <SDL.h>

#include <algorithm>

namespace marrowby {

namespace {
// Encodes one code point as one to four bytes: a lead byte marking the length, then six bits per
// following byte. For example 0xE9 gives 0xC3 0xA9.
std::string utf8(char32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}
} // namespace

// Sizes are kept at 1 or more because toScreen divides by the window's size.
void SdlInput::setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight) {
    windowW_ = static_cast<float>(std::max(1, windowWidth));
    windowH_ = static_cast<float>(std::max(1, windowHeight));
    outW_ = static_cast<float>(std::max(1, outputWidth));
    outH_ = static_cast<float>(std::max(1, outputHeight));
}

// Window points grow downwards and may be coarser than output pixels. With a 540 × 960 window and
// a 1080 × 1920 output, (270, 240) becomes (540, 1440).
Vec2 SdlInput::toScreen(float x, float y) const {
    return {x * outW_ / windowW_, outH_ - y * outH_ / windowH_};
}

// Only keys that produce no SDL_TEXTINPUT are given text here. Returning text for a printable key
// would enter it twice.
std::string SdlInput::keyText(int32_t key) {
    switch (key) {
    case SDLK_UP: return utf8(ARROW_UP);
    case SDLK_DOWN: return utf8(ARROW_DOWN);
    case SDLK_LEFT: return utf8(ARROW_LEFT);
    case SDLK_RIGHT: return utf8(ARROW_RIGHT);
    case SDLK_BACKSPACE: return "\b";
    case SDLK_TAB: return "\t";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "\n";
    default: return "";
    }
}

// Sends the whole list each time, so a lifted finger is reported by its absence.
void SdlInput::feedFingers(Input& input) const {
    std::vector<Vec2> touches;
    touches.reserve(fingers_.size());
    for (const auto& f : fingers_) touches.push_back(f.second);
    input.feedTouches(std::move(touches));
}

SdlInput::Outcome SdlInput::handle(const SDL_Event& ev, Input& input) {
    Outcome out;
    switch (ev.type) {
    case SDL_QUIT: out.quit = true; break;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches arrive as finger events too; SDL's copies of them as mouse events are dropped.
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
        Vec2 p = toScreen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
        if (ev.type == SDL_MOUSEBUTTONDOWN) {
            mouseHeld_ = true;
            input.feedPointerDown(p);
            input.feedTouches({p});
        } else if (mouseHeld_) {
            // A release counts only after a press that was taken in here, so pointer downs and ups
            // stay paired.
            mouseHeld_ = false;
            input.feedPointerUp(p);
            input.feedTouches({});
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
        Vec2 p = toScreen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y));
        input.feedPointerMove(p);
        if (mouseHeld_) input.feedTouches({p});
        break;
    }

    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        Vec2 p{ev.tfinger.x * outW_, outH_ - ev.tfinger.y * outH_};
        const int64_t id = ev.tfinger.fingerId;
        auto it = std::find_if(fingers_.begin(), fingers_.end(),
                               [&](const auto& f) { return f.first == id; });
        if (ev.type == SDL_FINGERDOWN) {
            if (it == fingers_.end())
                fingers_.emplace_back(id, p);
            else
                it->second = p;
            // The first finger down drives the pointer until it lifts. Fingers that are still down
            // then do not take over; the next new one does.
            if (!primaryFinger_) {
                primaryFinger_ = id;
                input.feedPointerDown(p);
            }
        } else if (ev.type == SDL_FINGERMOTION) {
            if (it != fingers_.end()) it->second = p;
            if (primaryFinger_ == id) input.feedPointerMove(p);
        } else {
            if (it != fingers_.end()) fingers_.erase(it);
            if (primaryFinger_ == id) {
                primaryFinger_.reset();
                input.feedPointerUp(p);
                input.feedPointerGone(); // a lifted finger leaves nothing under the pointer
            }
        }
        feedFingers(input);
        break;
    }

    case SDL_KEYDOWN: {
        const SDL_Keycode key = ev.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            if (!ev.key.repeat) input.feedBack();
        } else if (key == SDLK_F11 || (key == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT) != 0)) {
            // Tested before keyText, so Alt+Return does not also type a newline. Key repeat is
            // ignored, or holding the key would keep toggling.
            if (!ev.key.repeat) out.toggleFullscreen = true;
        } else if (std::string t = keyText(key); !t.empty()) {
            input.feedText(t);
        }
        break;
    }
    case SDL_TEXTINPUT: input.feedText(ev.text.text); break;

    case SDL_MOUSEWHEEL: {
        if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
        // Undoes the system's reversed scrolling, so a given sign always means the same direction.
        const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        input.feedWheel({ev.wheel.preciseX * flip, ev.wheel.preciseY * flip});
        break;
    }

    case SDL_WINDOWEVENT:
        switch (ev.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: out.focus = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.focus = false; break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
        case SDL_WINDOWEVENT_LEAVE:
            // While a button or finger is down the pointer is kept, so a drag may cross the
            // window's edge.
            if (!mouseHeld_ && fingers_.empty()) input.feedPointerGone();
            break;
        default: break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND: out.focus = false; break;
    case SDL_APP_DIDENTERFOREGROUND: out.focus = true; break;
    case SDL_APP_TERMINATING: out.quit = true; break;
    default: break;
    }
    return out;
}

} // namespace marrowby

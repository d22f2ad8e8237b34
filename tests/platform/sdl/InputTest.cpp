// SDL events in, the engine's input state out. The window is 100 × 200 points drawn at twice
// the density (200 × 400 pixels), so every position is doubled and flipped to count from the
// bottom.
#include "platform/core/Input.h"
#include "platform/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace marrowby {
namespace {

// Turns hand-built SDL events into engine input state and checks what a game would read from it. A
// test passes events to send(), calls frame() to begin the next input frame, and only then reads
// `input`, so events sent between two frame() calls are seen together. What concerns the window or
// the app comes back in the Outcome of send() and needs no frame(). GoogleTest builds a new
// fixture for each test, so no pointer, finger or key carries over from another test.
class SdlInputTest : public ::testing::Test {
protected:
    // Sizes come first because positions are converted with them: window points, then pixels.
    // Mouse point (10, 20) becomes (20, 400 - 40) = (20, 360).
    SdlInputTest() { sdl.setSizes(100, 200, 200, 400); }

    SdlInput::Outcome send(const SDL_Event& e) { return sdl.handle(e, input); }
    void frame() { input.beginFrame(); }

    // SDL_Event is a union, so the member filled must match the type: motion for moves, button for
    // presses and releases. Buttons are always the left one; a test wanting another overwrites it
    // afterwards.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Finger positions are fractions of the window, not points: (0.25, 0.5) becomes (0.25 × 200,
    // 400 - 0.5 × 400) = (50, 200) pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event key(SDL_Keycode k, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    SdlInput sdl;
    Input input;
};

TEST_F(SdlInputTest, MouseIsThePrimaryPointerInScreenPixelsFromTheBottom) {
    send(mouse(SDL_MOUSEMOTION, 10, 20));
    frame();
    EXPECT_TRUE(input.pointerPresent());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(20, 360));
    EXPECT_EQ(input.touchCount(), 0) << "hovering is no touch";

    // No motion event precedes the press at its new place, so the position has to come from the
    // button event itself.
    send(mouse(SDL_MOUSEBUTTONDOWN, 50, 100));
    frame();
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 200));
    EXPECT_EQ(input.touchCount(), 1) << "a held button counts as one finger";

    send(mouse(SDL_MOUSEBUTTONUP, 50, 0));
    frame();
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.pointerPosition(), Vec2(100, 400));
    EXPECT_EQ(input.touchCount(), 0);

    send(window(SDL_WINDOWEVENT_LEAVE));
    frame();
    EXPECT_FALSE(input.pointerPresent());
}

TEST_F(SdlInputTest, MouseCopiesOfTouchesAndOtherButtonsAreIgnored) {
    // SDL marks mouse events it makes from touches with this id. The finger events already report
    // the touch, so counting the copy would register it twice.
    send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    right.button.button = SDL_BUTTON_RIGHT;
    send(right);
    frame();
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(SdlInputTest, FirstFingerIsThePrimaryPointerAndEveryFingerIsATouch) {
    send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f));
    frame();
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 200));
    ASSERT_EQ(input.touchCount(), 1);

    send(finger(SDL_FINGERDOWN, 9, 0.75f, 0.25f));
    // Down and motion fall in one frame, and the later position wins: (0.5 × 200, 400 - 0.25 ×
    // 400) = (100, 300).
    send(finger(SDL_FINGERMOTION, 9, 0.5f, 0.25f));
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touchPosition(1), Vec2(100, 300));
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 200)) << "the second finger does not move it";

    // Finger 9 is still down, yet it does not inherit the role of primary pointer: one touch
    // remains while the pointer is gone.
    send(finger(SDL_FINGERUP, 7, 0.3f, 0.5f));
    frame();
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_FALSE(input.pointerPresent()) << "a lifted finger leaves nothing under the pointer";

    send(finger(SDL_FINGERUP, 9, 0.5f, 0.25f));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.pointerHeld());
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackKeyAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        send(key(k));
        frame();
        EXPECT_TRUE(input.backPressed()) << k;
        send(key(k, 0, 1)); // held down: the key repeats, the back key does not
        frame();
        EXPECT_FALSE(input.backPressed()) << k;
    }
}

TEST_F(SdlInputTest, TypingArrivesAsHardwareKeyText) {
    struct Case {
        SDL_Keycode key;
        const char* text;
    };
    // Letters and Shift give no text from their key events: characters arrive through
    // SDL_TEXTINPUT, and taking them here too would type them twice.
    for (Case c : {Case{SDLK_UP, "\xEF\x9C\x80"}, Case{SDLK_DOWN, "\xEF\x9C\x81"},
                   Case{SDLK_LEFT, "\xEF\x9C\x82"}, Case{SDLK_RIGHT, "\xEF\x9C\x83"},
                   Case{SDLK_BACKSPACE, "\b"}, Case{SDLK_RETURN, "\n"}, Case{SDLK_KP_ENTER, "\n"},
                   Case{SDLK_TAB, "\t"}, Case{SDLK_a, ""}, Case{SDLK_LSHIFT, ""}}) {
        send(key(c.key));
        frame();
        EXPECT_EQ(input.typedText(), c.text) << SDL_GetKeyName(c.key);
    }
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "d\xC3\xA9j\xC3\xA0"); // "déjà"
    send(text);
    send(key(SDLK_BACKSPACE, 0, 1)); // repeats keep deleting
    send(key(SDLK_LEFT, 0, 1));      // and moving
    send(key(SDLK_LEFT, 0, 1));
    // All four events share one frame, so the text must keep their order, with the backspace
    // appended as a character rather than applied to the "à" before it.
    frame();
    EXPECT_EQ(input.typedText(), "d\xC3\xA9j\xC3\xA0\b\xEF\x9C\x82\xEF\x9C\x82");
}

TEST_F(SdlInputTest, WindowAndAppEventsComeBackToTheBackend) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(send(quit).quit);
    // Comparing with a filled optional tells "focus lost" apart from an event that says nothing
    // about focus.
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_FOCUS_LOST)).focus, std::optional<bool>(false));
    EXPECT_EQ(send(window(SDL_WINDOWEVENT_FOCUS_GAINED)).focus, std::optional<bool>(true));
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    EXPECT_EQ(send(background).focus, std::optional<bool>(false));
    EXPECT_TRUE(send(window(SDL_WINDOWEVENT_SIZE_CHANGED)).resized);
    EXPECT_TRUE(send(key(SDLK_F11)).toggleFullscreen);
    EXPECT_TRUE(send(key(SDLK_RETURN, KMOD_LALT)).toggleFullscreen);
    frame();
    EXPECT_EQ(input.typedText(), "") << "Alt+Return is no new line";
}

TEST_F(SdlInputTest, WheelTurnsAddUpForOneFrameInNotchesWithAFlippedWheelTurnedBack) {
    auto wheel = [](float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.direction = direction;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        return e;
    };
    send(wheel(0, -1));
    send(wheel(0, -0.5f));
    send(wheel(1, 1, SDL_MOUSEWHEEL_FLIPPED)); // reported opposite: really (-1, -1)
    // Were this copy counted, y would end at 2.5 instead of -1 - 0.5 - 1 = -2.5.
    send(wheel(0, 5, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)); // a touch screen's copy
    frame();
    EXPECT_FLOAT_EQ(input.wheel().x, -1);
    EXPECT_FLOAT_EQ(input.wheel().y, -2.5f);
    frame();
    EXPECT_FLOAT_EQ(input.wheel().y, 0) << "a turn lasts one frame";
}

} // namespace
} // namespace marrowby

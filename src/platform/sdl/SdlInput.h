// Turns SDL events into the engine's input: the left mouse button and the first finger down
// are the primary pointer (a held mouse button also counts as one touch, as a finger would);
// every finger is a touch; Escape and the Android back key are the back key; typed text is
// hardware-key text, with Backspace as "\b", Return and keypad Enter as "\n", Tab as "\t" and the
// arrow keys as the private-use characters U+F700 (up), U+F701 (down), U+F702 (left) and U+F703
// (right). Held keys repeat as the system repeats them. (SDL sends no text of its own for these
// keys, so each arrives once.)
// Window and app events come back as an Outcome for the backend to act on.
// Positions: SDL gives window points from the top-left; the engine wants output pixels from
// the bottom-left, so each position is scaled by output / window size and flipped.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace marrowby {

class Input;

class SdlInput {
public:
    static constexpr char32_t ARROW_UP = 0xF700;
    static constexpr char32_t ARROW_DOWN = 0xF701;
    static constexpr char32_t ARROW_LEFT = 0xF702;
    static constexpr char32_t ARROW_RIGHT = 0xF703;

    struct Outcome {
        bool quit = false;
        std::optional<bool> focus; // gained (true) or lost (false)
        bool resized = false;
        bool toggleFullscreen = false; // F11 or Alt+Return
    };

    // The window's size in points and the renderer's output size in pixels.
    void setSizes(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // Feeds what the event means into input.
    Outcome handle(const SDL_Event& event, Input& input);

    // The engine's screen point of a window point (in points from the top-left).
    Vec2 toScreen(float windowX, float windowY) const;
    // The text an arrow or editing key types ("" for any other key).
    static std::string keyText(int32_t sdlKeycode);
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

private:
    void feedFingers(Input& input) const;

    float windowW_ = 1, windowH_ = 1, outW_ = 1, outH_ = 1;
    bool mouseHeld_ = false;
    std::vector<std::pair<int64_t, Vec2>> fingers_; // in the order they went down
    std::optional<int64_t> primaryFinger_;
};

} // namespace marrowby

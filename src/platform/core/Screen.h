// The screen the game is shown on: size in pixels, dots per inch and the safe area (the part
// not covered by notches or rounded corners). Read through Engine::current().screen().
#pragma once

#include "platform/core/Math.h"

namespace marrowby {

class Screen {
public:
    virtual ~Screen() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual float dpi() const = 0;
    // In pixels from the screen's lower-left corner.
    virtual Rect safeArea() const = 0;
    // Grows whenever the size changes, so the engine knows to lay interface trees out again.
    virtual int version() const = 0;
};

} // namespace marrowby

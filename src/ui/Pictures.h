// Pictures by name for interface trees built in code, from the engine's sprite source (the
// window's backend decodes the game's art); without one — headless runs and tests — every name
// gives a sprite that carries the name and no pixels, which draws as nothing.
// The names are those of the generated art (tools/art/Manifest.h). Pictures whose boxes take
// any size (the dialog's panel, the text fields) come with the border they are drawn in nine
// slices by (SLICED; show them with an Image of type Sliced). Main thread only.
#pragma once

#include "platform/core/Sprite.h"

#include <string_view>

namespace marrowby {

class Pictures {
public:
    // A picture drawn in nine slices: its border in pixels of the art as drawn (tools/art, at
    // twice the reference), for a picture artWidth pixels wide. Each border holds a corner
    // whole — its rounding and its shadow — so that rows and columns between the corners are
    // alike and stretch without showing it.
    struct Sliced {
        std::string_view name;
        float artWidth;
        SpriteBorder border;
    };
    static constexpr Sliced SLICED[] = {
        {"dialog_panel", 600, {56, 56, 56, 56}},
        {"text_field", 520, {18, 18, 18, 18}},
    };

    // The picture called name: the source's sprite, or a named sprite without a texture when
    // there is no source or it gave none. Never null. A picture of SLICED has its border, in
    // pixels of the sprite as loaded (a picture shrunk when loaded has its border shrunk too).
    static SpritePtr Get(std::string_view name);
};

} // namespace marrowby

// Pictures: a Texture is a block of pixels (shared by every sprite cut from it); a Sprite is a
// named rectangle of a texture with a pivot, and a border for pictures drawn in nine slices. Both
// are shared values: visuals hold them through shared_ptr, and a null pointer means no picture.
#pragma once

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marrowby {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width × height × 4 bytes, rows from the top; may be empty
};

// The edges of a picture that keep their size when it is drawn larger or smaller (nine-slice
// drawing, see NineSlice.h), in pixels of the sprite's rect from each side.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;

    constexpr bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;              // pixels of the texture the sprite covers
    Vec2 pivot{0.5f, 0.5f}; // fraction of rect at the sprite's origin
    float pixelsPerUnit = 100;
    SpriteBorder border; // none: the whole picture stretches
};

using SpritePtr = std::shared_ptr<Sprite>;
using TexturePtr = std::shared_ptr<Texture>;

} // namespace marrowby

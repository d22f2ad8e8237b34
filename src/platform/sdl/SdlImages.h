// Pictures by name: PNG bytes from the game's Resources decoded with SDL2_image into sprites,
// each cached by name for the life of the SdlImages. Pictures are shrunk once, when loaded,
// to the size the window shows them at (setPixelScale), so drawing them is close to a plain
// copy and a phone-sized window holds phone-sized textures. A missing or undecodable picture
// is logged once and comes back as a sprite without a texture, which draws as nothing.
#pragma once

#include "platform/core/Sprite.h"

#include <map>
#include <string>
#include <string_view>

namespace marrowby {

class Resources;
class SdlTextures;

class SdlImages {
public:
    // The art is drawn at twice the 640 × 960 reference; in the world 100 reference units are
    // one unit, so a picture's pixels per unit start at 200.
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 200;

    // textures: where decoded pictures go at once (their pixels are then not kept); with none
    // the sprites keep their RGBA pixels and the renderer uploads them on first use.
    explicit SdlImages(const Resources& resources, SdlTextures* textures = nullptr)
        : resources_(resources), textures_(textures) {}

    // The sprite of picture name (pivot at its centre). Never null: a picture that cannot be
    // had is a sprite without a texture.
    SpritePtr sprite(std::string_view name);
    // Whether the picture exists and decodes (loads it).
    bool has(std::string_view name);

    // Pictures loaded from now on are shrunk to scale × their pixel size (never enlarged);
    // their pixels per unit shrink with them, so sprites keep their size in the world.
    void setPixelScale(float scale);
    float pixelScale() const { return scale_; }
    void setPixelsPerUnit(float ppu) { ppu_ = ppu; }

    // Forgets every cached sprite (sprites already handed out stay valid).
    void clear() { cache_.clear(); }

    // Decodes image bytes (PNG or any format SDL2_image reads) into straight-alpha RGBA; false
    // with the reason in error when they do not decode.
    static bool decode(const uint8_t* bytes, size_t size, Texture& out, std::string& error);
    // The same, shrunk in one step to scale × the picture's size (rounded, at least a pixel,
    // never enlarged) straight from the decoder's pixels, so no full-size copy of them is made;
    // fullWidth and fullHeight get the picture's own size.
    static bool decodeShrunk(const uint8_t* bytes, size_t size, float scale, Texture& out,
                             int& fullWidth, int& fullHeight, std::string& error);
    // An area-averaged copy at width × height, computed on premultiplied colour so that
    // transparent edges do not darken. Integer arithmetic, one output row at a time: besides
    // the result it needs a few rows' worth of memory, whatever the picture's size.
    static Texture shrink(const Texture& source, int width, int height);

private:
    const Resources& resources_;
    SdlTextures* textures_;
    float scale_ = 1;
    float ppu_ = DEFAULT_PIXELS_PER_UNIT;
    std::map<std::string, SpritePtr, std::less<>> cache_;
};

} // namespace marrowby

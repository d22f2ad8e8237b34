/*
 * Asks the engine's sprite source for a picture, falls back to a bare sprite carrying the name,
 * and puts the nine-slice border on listed pictures that came without one.
 */
#include "ui/Pictures.h"

#include "platform/core/Engine.h"

#include <memory>
#include <string>

namespace marrowby {

SpritePtr Pictures::Get(std::string_view name) {
    SpritePtr sprite;
    if (const Engine* engine = Engine::find(); engine && engine->sprites())
        sprite = engine->sprites()(name);
    if (!sprite) {
        sprite = std::make_shared<Sprite>();
        sprite->name = std::string(name);
    }
    for (const Sliced& sliced : SLICED) {
        if (sliced.name != name || !sprite->border.empty()) continue;
        // A copy: the source's sprite may be shared by whoever else asked for the picture.
        auto withBorder = std::make_shared<Sprite>(*sprite);
        // A dialog_panel loaded 300 wide gives 300 / 600 = 0.5, so its borders of 56 become 28; a
        // sprite without width keeps them unscaled.
        const float scale = sprite->rect.width > 0 ? sprite->rect.width / sliced.artWidth : 1;
        const SpriteBorder& b = sliced.border;
        withBorder->border = {b.left * scale, b.bottom * scale, b.right * scale, b.top * scale};
        return withBorder;
    }
    return sprite;
}

} // namespace marrowby

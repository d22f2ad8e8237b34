// Pictures by name for interface trees built in code. The window's backend installs the source
// that decodes the game's art (once, before the first scene); without one — headless runs and
// tests — every name gives a sprite that carries the name and no pixels, which draws as nothing.
// The names are those of the generated art (tools/art/Manifest.h). Main thread only.
#pragma once

#include "platform/core/Sprite.h"

#include <functional>
#include <string_view>

namespace marrowby {

class Pictures {
public:
    using Source = std::function<SpritePtr(std::string_view name)>;

    // Installs (or, with an empty function, removes) the source for the rest of the run.
    static void SetSource(Source source);
    // The picture called name: the source's sprite, or a named sprite without a texture when
    // there is no source or it gave none. Never null.
    static SpritePtr Get(std::string_view name);
};

} // namespace marrowby

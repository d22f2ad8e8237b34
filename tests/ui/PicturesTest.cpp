// Pictures by name: the panels drawn in nine slices get their border in pixels of the sprite
// as loaded (half of it for a picture shrunk to half), on a copy, so the source's own sprite is
// left as it was; every other picture comes as the source gave it.
#include "ui/Pictures.h"

#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace marrowby;

namespace {

// A harness whose engine's pictures come from source.
Harness::Options withSprites(Engine::SpriteSource source) {
    Harness::Options o;
    o.sprites = std::move(source);
    return o;
}

} // namespace

TEST(Pictures, SlicedPicturesGetTheirBorderInThePixelsTheyWereLoadedAt) {
    std::map<std::string, SpritePtr, std::less<>> loaded;
    for (const auto& [name, width] :
         {std::pair{"dialog_panel", 300.0f}, {"dialog_button", 140.0f}}) {
        auto s = std::make_shared<Sprite>();
        s->name = name;
        s->rect = Rect(0, 0, width, 100); // both shrunk to half when loaded
        loaded[name] = s;
    }
    Harness h(withSprites([&](std::string_view name) -> SpritePtr {
        auto it = loaded.find(name);
        return it == loaded.end() ? nullptr : it->second;
    }));

    const SpritePtr panel = Pictures::Get("dialog_panel");
    ASSERT_NE(panel, nullptr);
    const SpriteBorder& full = Pictures::SLICED[0].border;
    EXPECT_FLOAT_EQ(panel->border.left, full.left / 2);
    EXPECT_FLOAT_EQ(panel->border.top, full.top / 2);
    EXPECT_EQ(panel->rect.width, 300);
    EXPECT_TRUE(loaded["dialog_panel"]->border.empty()) << "the source's sprite was changed";

    EXPECT_EQ(Pictures::Get("dialog_button"), loaded["dialog_button"]);
    EXPECT_TRUE(Pictures::Get("dialog_button")->border.empty());

    // Without pixels (no source) the border is the art's own, and nothing is drawn anyway.
    const SpritePtr missing = Pictures::Get("text_field");
    EXPECT_EQ(missing->texture, nullptr);
    EXPECT_EQ(missing->name, "text_field");
    EXPECT_FLOAT_EQ(missing->border.left, Pictures::SLICED[1].border.left);
}

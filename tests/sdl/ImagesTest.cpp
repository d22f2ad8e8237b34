// Pictures by name: decoded from PNG bytes, shrunk to what the window needs, drawn, or — when
// missing — logged once and drawn as nothing.
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/SdlImages.h"
#include "sdl/support/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace marrowby {
namespace {

using test::Offscreen;
using test::Rgba;

// PNG bytes of a w × h picture whose pixels come from fn(x, y) as RGBA.
template <class F> Bytes png(int w, int h, F fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = fn(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b), p[3] = uint8_t(c.a);
        }
    // A name of this process's own: ctest runs the tests of this file in parallel processes.
    char name[64];
    std::snprintf(name, sizeof name, "marrowby-sdl-images-test-%u.png", std::random_device{}());
    auto file = std::filesystem::temp_directory_path() / name;
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(file, std::ios::binary);
    Bytes b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    return b;
}

TEST(SdlImages, DecodesPngBytesIntoStraightAlphaPixels) {
    Bytes b = png(3, 2, [](int x, int y) { return Rgba{x * 100, y * 200, 7, 255 - x}; });
    Texture t;
    std::string error;
    ASSERT_TRUE(SdlImages::decode(b.data(), b.size(), t, error)) << error;
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    const size_t i = (1 * 3 + 2) * 4; // x 2, y 1 (rows from the top)
    EXPECT_EQ(t.rgba[i], 200);
    EXPECT_EQ(t.rgba[i + 1], 200);
    EXPECT_EQ(t.rgba[i + 3], 253);

    const char junk[] = "definitely not a picture";
    EXPECT_FALSE(SdlImages::decode(reinterpret_cast<const uint8_t*>(junk), sizeof junk, t, error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlImages, ShrinkingAveragesWithoutDarkeningTransparentEdges) {
    // Opaque red next to fully transparent black: the average is half-transparent red, not a
    // dark half-transparent brown.
    Texture t;
    t.width = 4;
    t.height = 2;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            t.rgba.insert(t.rgba.end(), {uint8_t(x % 2 ? 0 : 255), 0, 0, uint8_t(x % 2 ? 0 : 255)});
    Texture s = SdlImages::shrink(t, 2, 1);
    ASSERT_EQ(s.rgba.size(), 8u);
    EXPECT_EQ(s.rgba[0], 255);
    EXPECT_NEAR(s.rgba[3], 128, 1);
    // Non-integer ratios keep the total coverage: 3 → 2 of an opaque row stays opaque.
    Texture row;
    row.width = 3;
    row.height = 1;
    row.rgba = {0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255};
    Texture r2 = SdlImages::shrink(row, 2, 1);
    EXPECT_EQ(r2.rgba[3], 255);
    EXPECT_EQ(r2.rgba[7], 255);
    EXPECT_EQ(r2.rgba[6], 255);
}

TEST(SdlImages, PicturesShrinkToTheWindowButKeepTheirSizeInTheWorld) {
    Offscreen view(100, 100);
    view.harness().resources().Add("card", png(40, 20, [](int, int) {
                                       return Rgba{0, 255, 0, 255};
                                   }));
    SdlImages images(view.harness().resources(), &view.renderer().textures());
    images.setPixelScale(0.5f);
    SpritePtr s = images.sprite("card");
    ASSERT_TRUE(s->texture);
    EXPECT_EQ(s->texture->width, 20);
    EXPECT_EQ(s->texture->height, 10);
    EXPECT_TRUE(s->texture->rgba.empty()) << "the renderer holds the pixels";
    EXPECT_FLOAT_EQ(s->rect.width / s->pixelsPerUnit, 40 / SdlImages::DEFAULT_PIXELS_PER_UNIT);
    EXPECT_EQ(images.sprite("card"), s) << "cached by name";

    // 0.2 × 0.1 world units at 50 pixels per unit: 10 × 5 pixels on screen.
    view.renderer().camera.orthographicSize = 1;
    Element::create("card")->addComponent<WorldSprite>([&](WorldSprite& w) { w.sprite = s; });
    view.frame();
    EXPECT_NEAR(view.count({0, 255, 0, 255}, 0, 0, 100, 100, 40), 50, 8);
}

TEST(SdlImages, AMissingPictureIsLoggedOnceAndDrawsNothing) {
    Offscreen view(100, 100);
    view.harness().resources().Add("garbled", std::string_view("PNG? no"));
    SdlImages images(view.harness().resources(), &view.renderer().textures());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(images.has("nowhere"));
        EXPECT_FALSE(images.has("garbled"));
    }
    EXPECT_EQ(view.harness().countLogged("PICTURE NOT FOUND: nowhere"), 1);
    EXPECT_EQ(view.harness().countLogged("PICTURE NOT READABLE: garbled"), 1);

    Element* e = Element::create("img");
    e->setSizeDelta({100, 100});
    e->addComponent<Image>([&](Image& i) { i.sprite = images.sprite("nowhere"); });
    Element::create("w")->addComponent<WorldSprite>(
        [&](WorldSprite& w) { w.sprite = images.sprite("garbled"); });
    view.frame();
    EXPECT_EQ(view.count({0, 0, 0, 255}, 0, 0, 100, 100, 0), 100 * 100);
}

} // namespace
} // namespace marrowby

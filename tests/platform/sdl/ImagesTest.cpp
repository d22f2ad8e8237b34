// Pictures by name: decoded from PNG bytes, shrunk to what the window needs, drawn, or — when
// missing — logged once and drawn as nothing.
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/support/Offscreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace marrowby {
namespace {

using test::Offscreen;
using test::Rgba;

// PNG bytes of a w × h picture whose pixels come from fn(x, y) as RGBA; with alpha false the
// PNG has no alpha channel (RGB, as the table's picture is stored).
template <class F> Bytes png(int w, int h, F fn, bool alpha = true) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
        0, w, h, alpha ? 32 : 24, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    const int bytes = alpha ? 4 : 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba c = fn(x, y);
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * bytes;
            p[0] = uint8_t(c.r), p[1] = uint8_t(c.g), p[2] = uint8_t(c.b);
            if (alpha) p[3] = uint8_t(c.a);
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

// A w × h picture of pseudo-random pixels, some transparent, some half so.
Texture noise(int w, int h, uint32_t seed) {
    std::mt19937 rng(seed);
    Texture t;
    t.width = w;
    t.height = h;
    for (int i = 0; i < w * h; ++i) {
        const uint32_t v = rng();
        const int alphas[] = {0, 255, 255, int(v >> 24)};
        t.rgba.insert(t.rgba.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16),
                                     uint8_t(alphas[(v >> 12) & 3])});
    }
    return t;
}

Rgba pixel(const Texture& t, size_t i) {
    return Rgba{t.rgba[4 * i], t.rgba[4 * i + 1], t.rgba[4 * i + 2], t.rgba[4 * i + 3]};
}

// The obvious area average: each output pixel integrates the source over the rectangle it
// covers, in doubles, colour weighted by alpha.
std::vector<double> areaAverage(const Texture& src, int w, int h) {
    const double sx = double(src.width) / w, sy = double(src.height) / h;
    std::vector<double> out;
    for (int oy = 0; oy < h; ++oy)
        for (int ox = 0; ox < w; ++ox) {
            double sum[4] = {0, 0, 0, 0};
            for (int y = 0; y < src.height; ++y)
                for (int x = 0; x < src.width; ++x) {
                    const double cover = std::max(0.0, std::min(x + 1.0, (ox + 1) * sx) -
                                                           std::max(x * 1.0, ox * sx)) *
                                         std::max(0.0, std::min(y + 1.0, (oy + 1) * sy) -
                                                           std::max(y * 1.0, oy * sy));
                    const uint8_t* p = &src.rgba[(size_t(y) * src.width + x) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += cover * p[3] * p[c];
                    sum[3] += cover * p[3];
                }
            for (int c = 0; c < 3; ++c) out.push_back(sum[3] > 0 ? sum[c] / sum[3] : 0);
            out.push_back(sum[3] / (sx * sy));
        }
    return out;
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

TEST(SdlImages, ShrinkingMatchesTheAreaAverageAtEveryRatio) {
    const Texture src = noise(37, 23, 7);
    const struct {
        int w, h;
    } sizes[] = {{36, 22}, {19, 12}, {16, 10}, {10, 23}, {37, 5}, {3, 2}, {1, 1}};
    for (const auto& size : sizes) {
        const Texture s = SdlImages::shrink(src, size.w, size.h);
        ASSERT_EQ(s.rgba.size(), size_t(size.w) * size.h * 4);
        const std::vector<double> want = areaAverage(src, size.w, size.h);
        for (size_t i = 0; i < want.size(); ++i) {
            // Colour under alpha that rounds to nothing is invisible and may be anything.
            if (i % 4 != 3 && s.rgba[i | 3] == 0) continue;
            ASSERT_NEAR(s.rgba[i], want[i], 1.0)
                << size.w << " x " << size.h << ", pixel " << i / 4 << ", channel " << i % 4;
        }
    }
}

TEST(SdlImages, ShrinkingKeepsAFlatColourExactly) {
    Texture flat;
    flat.width = 29;
    flat.height = 31;
    for (int i = 0; i < 29 * 31; ++i) flat.rgba.insert(flat.rgba.end(), {201, 13, 77, 255});
    for (const int w : {28, 17, 11, 7, 3}) {
        const Texture s = SdlImages::shrink(flat, w, w + 1);
        for (size_t i = 0; i < s.rgba.size() / 4; ++i)
            ASSERT_EQ(pixel(s, i).str(), (Rgba{201, 13, 77, 255}).str()) << w;
    }
}

TEST(SdlImages, PixelsThatDoNotMatchTheSizeShrinkToNothing) {
    Texture t = noise(8, 8, 1);
    t.height = 9; // one row more than there are pixels
    const Texture s = SdlImages::shrink(t, 4, 4);
    EXPECT_TRUE(s.rgba.empty());
}

TEST(SdlImages, DecodingShrunkEqualsDecodingThenShrinking) {
    // RGB pictures are read as they are, without a full-size RGBA copy: they must come out
    // opaque and in the same colours as an RGBA picture of the same pixels.
    auto colour = [](int x, int y) { return Rgba{x * 9, y * 11, (x * y) % 256, 255}; };
    for (const bool alpha : {true, false}) {
        const Bytes b = png(27, 18, colour, alpha);
        Texture full, shrunk;
        std::string error;
        int fullWidth = 0, fullHeight = 0;
        ASSERT_TRUE(SdlImages::decode(b.data(), b.size(), full, error)) << error;
        ASSERT_EQ(full.rgba.size(), 27u * 18 * 4);
        EXPECT_EQ(pixel(full, 27 + 3).str(), colour(3, 1).str()) << "alpha " << alpha;
        ASSERT_TRUE(
            SdlImages::decodeShrunk(b.data(), b.size(), 0.4f, shrunk, fullWidth, fullHeight, error))
            << error;
        EXPECT_EQ(fullWidth, 27);
        EXPECT_EQ(fullHeight, 18);
        EXPECT_EQ(shrunk.width, 11);
        EXPECT_EQ(shrunk.height, 7);
        EXPECT_EQ(shrunk.rgba, SdlImages::shrink(full, 11, 7).rgba) << "alpha " << alpha;

        // Scale 1 (or more) leaves the picture as it is.
        ASSERT_TRUE(
            SdlImages::decodeShrunk(b.data(), b.size(), 1, shrunk, fullWidth, fullHeight, error));
        EXPECT_EQ(shrunk.rgba, full.rgba);
    }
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

// The world camera shows the whole 640 × 960 reference (6.4 × 9.6 world units) on every output
// shape, at one scale across and up, and lines up with an interface canvas that holds the
// reference the same way.
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/support/Offscreen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace marrowby {
namespace {

using test::Offscreen;
using test::Rgba;
using test::solidSprite;

const Rgba RED{255, 0, 0, 255};
const Rgba BLUE{0, 0, 255, 255};

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, pixels = 0;
};

Box boxOf(const Offscreen& v, Rgba c) {
    Box b;
    for (int y = 0; y < v.surface()->h; ++y)
        for (int x = 0; x < v.surface()->w; ++x) {
            if (!v.pixel(x, y).near(c, 8)) continue;
            ++b.pixels;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

// A square world sprite of side world units centred at (x, y).
Element* square(const char* name, Color c, float x, float y, float side) {
    Element* e = Element::create(name);
    e->setLocalPosition({x, y, 0});
    e->setLocalScale({side, side, 1});
    e->addComponent<WorldSprite>([&](WorldSprite& s) { s.sprite = solidSprite(c); });
    return e;
}

struct Shape {
    int width, height;
    bool widthFits; // the reference's width fills the output (else its height does)
};
const Shape SHAPES[] = {
    {540, 960, true},   // a 9:16 phone
    {360, 800, true},   // a 9:20 phone
    {640, 960, true},   // the reference itself: both fit
    {768, 1024, false}, // a 3:4 tablet
    {960, 640, false},  // landscape
};

TEST(Camera, ShowsTheWholeReferenceAtOneScaleOnEveryShape) {
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        Offscreen view(s.width, s.height);
        view.frame();
        const SdlRenderer& r = view.renderer();
        const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
        const Vec2 lowerLeft = r.worldToOutput({-3.2f, -4.8f, 0});
        const Vec2 upperRight = r.worldToOutput({3.2f, 4.8f, 0});
        EXPECT_GE(lowerLeft.x, -0.01f);
        EXPECT_LE(upperRight.x, w + 0.01f);
        EXPECT_GE(upperRight.y, -0.01f);
        EXPECT_LE(lowerLeft.y, h + 0.01f);
        if (s.widthFits) {
            EXPECT_NEAR(lowerLeft.x, 0, 0.01f);
            EXPECT_NEAR(upperRight.x, w, 0.01f);
        }
        if (!s.widthFits || s.width * 960 == s.height * 640) {
            EXPECT_NEAR(upperRight.y, 0, 0.01f);
            EXPECT_NEAR(lowerLeft.y, h, 0.01f);
        }
        const Vec2 origin = r.worldToOutput({0, 0, 0});
        EXPECT_NEAR(origin.x, w / 2, 0.01f);
        EXPECT_NEAR(origin.y, h / 2, 0.01f);
        const float across = r.worldToOutput({1, 0, 0}).x - origin.x;
        const float up = origin.y - r.worldToOutput({0, 1, 0}).y;
        EXPECT_NEAR(across, up, 1e-3f) << "the aspect is kept";
    }

    Camera heightOnly;
    heightOnly.referenceAspect = 0;
    EXPECT_FLOAT_EQ(heightOnly.halfHeight(540, 960), 4.8f);
    EXPECT_FLOAT_EQ(Camera().halfHeight(0, 0), 4.8f) << "no output yet";
}

TEST(Camera, SideSeatsAtTheReferenceEdgesAreInThePictureOfATallPhone) {
    Offscreen view(540, 960);
    // Squares whose outer edges touch the reference's left and right edges.
    square("left", {1, 0, 0}, -3.0f, 1.5f, 0.4f);
    square("right", {1, 0, 0}, 3.0f, 1.5f, 0.4f);
    view.frame();
    const float side = 0.4f * 540 / 6.4f; // pixels
    EXPECT_NEAR(boxOf(view, RED).pixels, 2 * side * side, 2 * 2 * side);
    const Box b = boxOf(view, RED);
    EXPECT_LE(b.left, 1);
    EXPECT_GE(b.right, 538);
}

TEST(Camera, WorldAndInterfaceCanvasLineUp) {
    // A world square and an interface square at the same reference place (2.5, 3.0) units,
    // 250 × 300 reference pixels from the centre, each 40 reference pixels wide. The canvas
    // holds the whole reference as the camera does: width matched on narrow shapes, height on
    // wide ones.
    for (const Shape& s : SHAPES) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        Offscreen view(s.width, s.height);
        Element* world = square("world", {1, 0, 0}, 2.5f, 3.0f, 0.4f);
        Element* canvas = Element::create("canvas");
        const bool narrow = s.width * 960 < s.height * 640;
        canvas->addComponent<CanvasScaler>(
            [&](CanvasScaler& c) { c.matchWidthOrHeight = narrow ? 0.0f : 1.0f; });
        Element* ui = Element::create("ui", canvas);
        ui->setSizeDelta({40, 40});
        ui->setAnchoredPosition({250, 300});
        ui->addComponent<Image>([](Image& i) { i.color = Color(0, 0, 1); });

        ui->setActive(false);
        view.frame();
        const Box w = boxOf(view, RED);
        world->setActive(false);
        ui->setActive(true);
        view.frame();
        const Box i = boxOf(view, BLUE);
        ASSERT_GT(w.pixels, 0);
        ASSERT_GT(i.pixels, 0);
        EXPECT_NEAR(w.left, i.left, 1);
        EXPECT_NEAR(w.right, i.right, 1);
        EXPECT_NEAR(w.top, i.top, 1);
        EXPECT_NEAR(w.bottom, i.bottom, 1);
    }
}

} // namespace
} // namespace marrowby

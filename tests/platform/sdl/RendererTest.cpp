// The renderer draws a known scene into memory; these tests read pixels back. The picture is
// 200 × 200 and the camera shows 2 × 2 world units, so one world unit is 100 pixels and the
// world origin is the picture's centre.
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/support/Offscreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace marrowby {
namespace {

using test::Offscreen;
using test::Rgba;
using test::solidSprite;

const Rgba BLACK{0, 0, 0, 255};
const Rgba RED{255, 0, 0, 255};
const Rgba GREEN{0, 255, 0, 255};
const Rgba BLUE{0, 0, 255, 255};
const Rgba WHITE{255, 255, 255, 255};

class RendererTest : public ::testing::Test {
protected:
    RendererTest() { view.renderer().camera.orthographicSize = 1; }

    Element* sprite(const char* name, Color c, Vec3 at, Element* parent = nullptr) {
        Element* e = Element::create(name, parent);
        e->setLocalPosition(at);
        e->addComponent<WorldSprite>([&](WorldSprite& s) { s.sprite = solidSprite(c); });
        return e;
    }

    // An interface element covering [x, x + w) × [y, y + h) screen pixels from the bottom-left.
    Element* panel(const char* name, Color c, Rect r, Element* parent = nullptr) {
        Element* e = Element::create(name, parent);
        e->setAnchors({0, 0}, {0, 0});
        e->setPivot({0, 0});
        e->setSizeDelta({r.width, r.height});
        e->setAnchoredPosition({r.x, r.y});
        e->addComponent<Image>([&](Image& i) { i.color = c; });
        return e;
    }

    Offscreen view{200, 200};
};

TEST_F(RendererTest, WorldSpriteLandsWhereTheCameraPutsIt) {
    sprite("red", {1, 0, 0}, {0.5f, 0.5f, 0});
    view.frame();
    // The unit square centred on (0.5, 0.5) is the picture's upper-right quarter.
    EXPECT_TRUE(view.pixel(150, 50).near(RED)) << view.pixel(150, 50).str();
    EXPECT_TRUE(view.pixel(103, 97).near(RED));
    EXPECT_TRUE(view.pixel(50, 150).near(BLACK));
    EXPECT_TRUE(view.pixel(96, 50).near(BLACK));
    EXPECT_TRUE(view.pixel(150, 104).near(BLACK));

    view.renderer().camera.position = {0.5f, 0.5f};
    view.frame();
    EXPECT_TRUE(view.pixel(100, 100).near(RED)) << "the camera moved onto the sprite";
    EXPECT_TRUE(view.pixel(10, 10).near(BLACK));
}

TEST_F(RendererTest, NearerSpritesAreDrawnLaterAndTiesKeepTreeOrder) {
    struct Case {
        float zFirst, zSecond;
        Rgba seen;
    };
    for (Case c : {Case{0, 1, RED}, Case{1, 0, BLUE}, Case{0.5f, 0.5f, BLUE}, Case{-3, -2, RED}}) {
        Element* first = sprite("first", {1, 0, 0}, {0, 0, c.zFirst});
        Element* second = sprite("second", {0, 0, 1}, {0.2f, 0, c.zSecond});
        view.frame();
        EXPECT_TRUE(view.pixel(110, 100).near(c.seen))
            << "z " << c.zFirst << " then " << c.zSecond << ": " << view.pixel(110, 100).str();
        first->destroy();
        second->destroy();
    }
}

TEST_F(RendererTest, AlphaAndTintBlendOverWhatIsBelow) {
    Element* back = sprite("white", {1, 1, 1}, {0, 0, 5});
    back->setLocalScale({2, 2, 1});
    Element* half = sprite("half red", {1, 0, 0}, {-0.5f, 0, 0});
    half->findComponent<WorldSprite>()->color = Color(1, 1, 1, 0.5f);
    Element* tinted = sprite("tinted", {1, 1, 1}, {0.5f, 0, 0});
    tinted->findComponent<WorldSprite>()->color = Color(0, 1, 0, 1);
    view.frame();
    EXPECT_TRUE(view.pixel(50, 100).near({255, 128, 128, 255}, 4)) << view.pixel(50, 100).str();
    EXPECT_TRUE(view.pixel(150, 100).near(GREEN)) << view.pixel(150, 100).str();
    EXPECT_TRUE(view.pixel(100, 5).near(WHITE));
}

TEST_F(RendererTest, RotatedAndStretchedQuadCoversItsTurnedExtent) {
    Element* e = sprite("bar", {1, 0, 0}, {0, 0, 0});
    e->setLocalScale({1.6f, 0.4f, 1});
    e->setLocalEulerAngles({0, 0, 90});
    view.frame();
    // 1.6 wide and 0.4 high, turned upright: 40 pixels across, 160 down.
    for (auto [x, y] : {std::pair{100, 25}, {100, 175}, {82, 100}, {118, 100}})
        EXPECT_TRUE(view.pixel(x, y).near(RED)) << x << "," << y << " " << view.pixel(x, y).str();
    for (auto [x, y] : {std::pair{25, 100}, {175, 100}, {77, 100}, {123, 100}, {100, 15}})
        EXPECT_TRUE(view.pixel(x, y).near(BLACK)) << x << "," << y;
}

TEST_F(RendererTest, CardTurningEdgeOnNarrowsToALineAndOpensAgain) {
    Element* card = sprite("card", {1, 0, 0}, {0, 0, 0});
    for (float sx : {1.0f, 0.5f, 0.1f, 0.0f, 0.1f, 0.5f, 1.0f}) {
        card->setLocalScale({sx, 1, 1});
        view.frame();
        const int lit = view.count(RED, 0, 100, 200, 101, 60);
        EXPECT_NEAR(lit, 100 * sx, 2.0) << "scale " << sx;
        // The height never changes while the width does.
        EXPECT_EQ(view.count(RED, 100, 0, 101, 200, 60), sx > 0 ? 100 : 0) << "scale " << sx;
    }
}

TEST_F(RendererTest, FlipXMirrorsThePicture) {
    auto tex = std::make_shared<Texture>();
    tex->width = 16;
    tex->height = 8;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) { // red left half, blue right half
            const uint8_t red = x < 8 ? 255 : 0;
            tex->rgba.insert(tex->rgba.end(), {red, 0, uint8_t(255 - red), 255});
        }
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = Rect(0, 0, 16, 8);
    s->pixelsPerUnit = 8;
    Element* e = Element::create("two");
    auto* ws = e->addComponent<WorldSprite>([&](WorldSprite& w) { w.sprite = s; });
    e->setLocalScale({0.5f, 0.5f, 1}); // 1 × 0.5 units
    view.frame();
    EXPECT_GT(view.pixel(60, 100).r, 200);
    EXPECT_GT(view.pixel(140, 100).b, 200);
    ws->flipX = true;
    view.frame();
    EXPECT_GT(view.pixel(60, 100).b, 200);
    EXPECT_GT(view.pixel(140, 100).r, 200);
}

TEST_F(RendererTest, InterfaceUsesScreenPixelsFromTheBottomLeftAndDrawsOverTheWorld) {
    sprite("world", {1, 0, 0}, {0, 0, 0})->setLocalScale({2, 2, 1}); // fills the picture
    Element* a = panel("a", {0, 1, 0}, {10, 20, 50, 30});
    panel("b", {0, 0, 1}, {30, 0, 20, 20}, a); // child: drawn after its parent
    view.frame();
    // a covers rows 150..179 from the top; its child overlaps its left-bottom part.
    EXPECT_TRUE(view.pixel(20, 165).near(GREEN)) << view.pixel(20, 165).str();
    EXPECT_TRUE(view.pixel(50, 170).near(BLUE)) << view.pixel(50, 170).str();
    EXPECT_TRUE(view.pixel(20, 35).near(RED)) << "the y axis points up";
    EXPECT_TRUE(view.pixel(100, 100).near(RED));
}

TEST_F(RendererTest, AScrollViewShowsItsContentOnlyInsideItsViewport) {
    // A viewport over x 50..150, y 50..150 (rows 50..149 from the top), with a red content
    // twice its size and in it a strip of a nested horizontal view that is green inside, blue
    // beyond.
    Element* viewport = panel("viewport", {0, 0, 0}, {50, 50, 100, 100});
    viewport->addComponent<ScrollView>();
    Element* content = panel("content", {1, 0, 0}, {-50, -50, 200, 200}, viewport);
    Element* strip = panel("strip", {0, 1, 0}, {60, 60, 20, 200}, content); // x 60..80
    strip->addComponent<ScrollView>();
    panel("beyond", {0, 0, 1}, {0, 0, 100, 20}, strip); // x 60..160, y 60..80
    view.frame();
    struct Probe {
        int x, row;
        Rgba seen;
        const char* what;
    };
    const Probe probes[] = {
        {100, 100, RED, "the content inside the viewport"},
        {20, 100, BLACK, "the content left of it is cut"},
        {100, 20, BLACK, "and above it"},
        {175, 175, BLACK, "and below on the right"},
        {70, 130, BLUE, "the nested content inside both"},
        {90, 130, RED, "cut by the strip: the list shows there"},
        {70, 40, BLACK, "the strip itself cut by the viewport"},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(view.pixel(p.x, p.row).near(p.seen))
            << p.what << ": " << view.pixel(p.x, p.row).str();

    // Scrolled, the cut stays where the viewport is.
    content->setAnchoredPosition({-120, -50});
    view.frame();
    EXPECT_TRUE(view.pixel(60, 100).near(RED)) << view.pixel(60, 100).str();
    EXPECT_TRUE(view.pixel(40, 100).near(BLACK)) << view.pixel(40, 100).str();
    EXPECT_TRUE(view.pixel(140, 100).near(BLACK)) << "the content's right edge is at x 130";
    viewport->findComponent<ScrollView>()->clipsContent = false;
    view.frame();
    EXPECT_TRUE(view.pixel(20, 100).near(RED)) << "no clip";
}

TEST_F(RendererTest, GroupAlphaFadesAWholeSubtree) {
    struct Case {
        float outer, inner;
        int grey;
    };
    for (Case c : {Case{1, 1, 255}, Case{0.5f, 1, 128}, Case{0.5f, 0.5f, 64}, Case{0, 1, 0}}) {
        Element* outer = Element::create("outer");
        outer->addComponent<GroupAlpha>()->setAlpha(c.outer);
        Element* inner = Element::create("inner", outer);
        inner->addComponent<GroupAlpha>()->setAlpha(c.inner);
        panel("white", {1, 1, 1}, {0, 0, 200, 200}, inner);
        view.frame();
        Rgba p = view.pixel(100, 100);
        EXPECT_TRUE(p.near({c.grey, c.grey, c.grey, 255}, 3))
            << c.outer << " x " << c.inner << ": " << p.str();
        outer->destroy();
    }
}

TEST_F(RendererTest, ImageWithoutASpriteIsItsColourButAMissingPictureIsNothing) {
    panel("plain", {1, 1, 1}, {0, 0, 100, 200});
    Element* missing = panel("missing", {1, 1, 1}, {100, 0, 100, 200});
    auto placeholder = std::make_shared<Sprite>();
    placeholder->name = "no such picture";
    missing->findComponent<Image>()->sprite = placeholder;
    view.frame();
    EXPECT_TRUE(view.pixel(50, 100).near(WHITE));
    EXPECT_TRUE(view.pixel(150, 100).near(BLACK));
}

// An 8 x 8 picture: a red ring two pixels wide around a blue centre, with its border on the
// ring, at 50 pixels per unit (a border shows 4 units wide, 4 screen pixels here).
SpritePtr ringSprite() {
    auto tex = std::make_shared<Texture>();
    tex->name = "ring";
    tex->width = tex->height = 8;
    tex->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool ring = x < 2 || x >= 6 || y < 2 || y >= 6;
            uint8_t* p = &tex->rgba[static_cast<size_t>((y * 8 + x) * 4)];
            p[0] = ring ? 255 : 0;
            p[2] = ring ? 0 : 255;
            p[3] = 255;
        }
    }
    auto s = std::make_shared<Sprite>();
    s->name = "ring";
    s->texture = tex;
    s->rect = Rect(0, 0, 8, 8);
    s->pixelsPerUnit = 50;
    s->border = {2, 2, 2, 2};
    return s;
}

TEST_F(RendererTest, ASlicedImageKeepsItsBorderAtItsSizeWhileTheCentreStretches) {
    // 100 x 160 screen pixels: 40..140 across, 20..180 from the top of the picture.
    Element* e = panel("panel", {1, 1, 1}, {40, 20, 100, 160});
    auto* image = e->findComponent<Image>();
    image->sprite = ringSprite();
    struct Case {
        ImageType type;
        int ringAcross, ringUp; // red pixels on the middle row and column
        int slack;              // smoothing blurs the ring's inner edge over half a texel
    };
    // Stretched whole, the ring is a quarter of each side (25 and 40 pixels on each side).
    for (const Case c : {Case{ImageType::Sliced, 8, 8, 2}, Case{ImageType::Simple, 50, 80, 8}}) {
        SCOPED_TRACE(c.type == ImageType::Sliced ? "sliced" : "simple");
        image->type = c.type;
        view.frame();
        EXPECT_NEAR(view.count(RED, 40, 100, 140, 101, 90), c.ringAcross, c.slack);
        EXPECT_NEAR(view.count(RED, 90, 20, 91, 180, 90), c.ringUp, c.slack);
        EXPECT_TRUE(view.pixel(41, 21).near(RED, 40)) << view.pixel(41, 21).str();
        EXPECT_TRUE(view.pixel(139, 179).near(RED, 40)) << view.pixel(139, 179).str();
        EXPECT_TRUE(view.pixel(90, 100).near(BLUE, 40));
    }
    // Between the corner and the centre, sliced: blue just past the border on every side.
    image->type = ImageType::Sliced;
    view.frame();
    for (auto [x, y] : {std::pair{48, 100}, {132, 100}, {90, 28}, {90, 172}})
        EXPECT_TRUE(view.pixel(x, y).near(BLUE, 40))
            << x << "," << y << " " << view.pixel(x, y).str();
    EXPECT_TRUE(view.pixel(20, 100).near(BLACK)) << "nothing drawn outside the rectangle";
}

TEST_F(RendererTest, SlicesThatMeetBetweenPixelsLeaveNoSeam) {
    // One colour all over, so any pixel of another inside is a gap between two slices.
    SpritePtr sprite = solidSprite({1, 0, 0}, 8, 8, 50);
    sprite->border = {3, 3, 3, 3};
    for (float offset : {0.3f, 0.5f, 0.7f}) {
        Element* e = panel("panel", {1, 1, 1}, {40 + offset, 20 + offset, 100.4f, 160.6f});
        auto* image = e->findComponent<Image>();
        image->sprite = sprite;
        image->type = ImageType::Sliced;
        view.frame();
        const int inside = (138 - 42) * (178 - 22);
        EXPECT_EQ(view.count(RED, 42, 22, 138, 178, 8), inside) << "offset " << offset;
        e->destroy();
    }
}

TEST_F(RendererTest, InactiveElementsAndDisabledVisualsAreNotDrawn) {
    Element* hidden = panel("hidden", {1, 1, 1}, {0, 0, 100, 200});
    hidden->setActive(false);
    panel("off", {1, 1, 1}, {100, 0, 100, 200})->findComponent<Image>()->setEnabled(false);
    view.frame();
    EXPECT_EQ(view.count(WHITE, 0, 0, 200, 200), 0);
}

// ---- labels ---------------------------------------------------------------------------------

struct Ink {
    int pixels = 0, grey = 0;
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

Ink inkOf(const Offscreen& v, int x0, int y0, int x1, int y1) {
    Ink ink;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int g = v.pixel(x, y).g;
            if (g < 30) continue;
            ++ink.pixels;
            if (g < 220) ++ink.grey;
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    return ink;
}

Label* label(Element* parent, const char* name, std::u16string text, float size, Rect r) {
    Element* e = Element::create(name, parent);
    e->setAnchors({0, 0}, {0, 0});
    e->setPivot({0, 0});
    e->setSizeDelta({r.width, r.height});
    e->setAnchoredPosition({r.x, r.y});
    return e->addComponent<Label>([&](Label& l) {
        l.text = std::move(text);
        l.fontSize = size;
        l.color = Color(0, 1, 0);
    });
}

TEST_F(RendererTest, LabelTextIsDrawnInsideItsRectangle) {
    label(nullptr, "hello", u"Hello", 24, {20, 120, 160, 40});
    view.frame();
    // The rectangle spans rows 40..79 from the top and columns 20..179.
    Ink inside = inkOf(view, 20, 40, 180, 80);
    EXPECT_GT(inside.pixels, 60);
    EXPECT_LT(inside.left, 26) << "left aligned";
    EXPECT_EQ(inkOf(view, 0, 0, 200, 40).pixels + inkOf(view, 0, 80, 200, 200).pixels, 0);
    EXPECT_GE(view.renderer().counts().glyphs, 5);
}

// The result of a hand is written over the felt while white chips fly under it: a shadow keeps
// it readable. It lies under the text, moved right and down, and is absent unless asked for.
TEST_F(RendererTest, LabelShadowLiesUnderTheTextMovedRightAndDown) {
    Label* l = label(nullptr, "shadowed", u"Hello", 24, {20, 120, 160, 40});
    auto redInk = [this] {
        Ink ink;
        for (int y = 30; y < 90; ++y)
            for (int x = 10; x < 190; ++x) {
                const Rgba p = view.pixel(x, y);
                if (p.r < 100 || p.g > 60) continue;
                ++ink.pixels;
                ink.bottom = std::max(ink.bottom, y);
                ink.right = std::max(ink.right, x);
            }
        return ink;
    };
    view.frame();
    const Ink text = inkOf(view, 10, 30, 190, 90);
    ASSERT_GT(text.pixels, 60);
    EXPECT_EQ(redInk().pixels, 0);

    l->shadowColor = Color(1, 0, 0);
    l->shadowOffset = {3, -3};
    view.frame();
    const Ink shadow = redInk();
    EXPECT_GT(shadow.pixels, 20);
    EXPECT_GE(shadow.right, text.right + 2);
    EXPECT_GE(shadow.bottom, text.bottom + 2);
    // Drawn first: the text keeps (nearly) all of its own pixels.
    EXPECT_GE(inkOf(view, 10, 30, 190, 90).pixels, text.pixels * 9 / 10);
}

TEST_F(RendererTest, LabelShownLargerIsRenderedAtThatSizeNotEnlarged) {
    label(nullptr, "small", u"Mm", 20, {0, 150, 100, 50});
    Element* big = Element::create("big");
    big->setLocalScale({3, 3, 1});
    label(big, "large", u"Mm", 20, {0, 0, 66, 30}); // 3 × as large on screen
    view.frame();
    Ink small = inkOf(view, 0, 0, 100, 50);
    Ink large = inkOf(view, 0, 110, 200, 200);
    ASSERT_GT(small.pixels, 0);
    ASSERT_GT(large.pixels, 0);
    const double hs = small.bottom - small.top + 1, hl = large.bottom - large.top + 1;
    EXPECT_NEAR(hl / hs, 3.0, 0.35);
    // Glyphs made at the larger size keep one-pixel soft edges; an enlarged small glyph would
    // have edges three pixels wide, so the grey share of its ink would not fall.
    const double greyS = double(small.grey) / small.pixels,
                 greyL = double(large.grey) / large.pixels;
    EXPECT_LT(greyL, greyS * 0.6) << greyS << " vs " << greyL;
}

TEST_F(RendererTest, PrivateUseGlyphIsAFilledSquareUntilAnIconIsGiven) {
    label(nullptr, "icon", u"\uE001", 40, {80, 80, 40, 50});
    view.frame();
    // The square stands on the baseline, one font size wide.
    Ink sq = inkOf(view, 70, 60, 130, 130);
    EXPECT_NEAR(sq.right - sq.left + 1, 35, 4);
    EXPECT_NEAR(sq.bottom - sq.top + 1, 35, 4);
    EXPECT_TRUE(view.pixel((sq.left + sq.right) / 2, (sq.top + sq.bottom) / 2).near(GREEN));

    SpritePtr blue = solidSprite({0, 0, 1});
    view.renderer().setIconSource([&](char32_t cp) { return cp == 0xE001 ? blue : nullptr; });
    view.frame();
    EXPECT_TRUE(view.pixel((sq.left + sq.right) / 2, (sq.top + sq.bottom) / 2).near(BLUE));
}

// ---- the interface canvas -------------------------------------------------------------------

TEST(RendererCanvas, ReferenceLayoutCoversAScaledScreen) {
    Offscreen view(320, 480);
    Element* canvas = Element::create("canvas");
    canvas->addComponent<CanvasScaler>();
    Element* full = Element::create("full", canvas);
    full->setAnchors({0, 0}, {1, 1});
    full->setSizeDelta({0, 0});
    full->addComponent<Image>([](Image& i) { i.color = Color(0, 0, 1); });
    Element* box = Element::create("box", canvas);
    box->setSizeDelta({100, 100}); // reference units, centred on the canvas
    box->addComponent<Image>([](Image& i) { i.color = Color(1, 0, 0); });
    view.frame();
    EXPECT_EQ(view.count(BLUE, 0, 0, 320, 480) + view.count(RED, 0, 0, 320, 480), 320 * 480);
    EXPECT_NEAR(view.count(RED, 0, 0, 320, 480), 50 * 50, 110);
    EXPECT_TRUE(view.pixel(160, 240).near(RED));

    // The screen reports twice the picture's pixels (a high-density window): the canvas is at
    // scale 1 and the renderer maps its pixels onto the smaller output.
    view.harness().screen().setSize(640, 960);
    view.frame();
    EXPECT_FLOAT_EQ(canvas->findComponent<CanvasScaler>()->scaleFactor(), 1);
    EXPECT_NEAR(view.count(RED, 0, 0, 320, 480), 50 * 50, 110);
    EXPECT_TRUE(view.pixel(160, 240).near(RED));
}

} // namespace
} // namespace marrowby

namespace marrowby {
namespace {

// ---- software-renderer shortcuts must not change what is seen ------------------------------

TEST_F(RendererTest, SteadyTintsLookTheSameOnceTheyAreBakedIntoACopy) {
    sprite("white", {1, 1, 1}, {0, 0, 5})->setLocalScale({2, 2, 1});
    Element* shadow = sprite("shadow", {0.2f, 0.4f, 0.9f}, {0, 0, 0});
    shadow->findComponent<WorldSprite>()->color = Color(1, 0.5f, 1, 0.45f);
    view.frame(); // tinted on the fly
    const Rgba first = view.pixel(100, 100);
    EXPECT_EQ(view.renderer().textures().tintedCount(), 0);
    view.frame();
    view.frame(); // the same tint again: from a tinted copy now
    EXPECT_EQ(view.renderer().textures().tintedCount(), 1);
    EXPECT_TRUE(view.pixel(100, 100).near(first, 2))
        << first.str() << " vs " << view.pixel(100, 100).str();
    // A fade changes the tint every frame and is drawn on the fly, never copied.
    for (int i = 0; i < 10; ++i) {
        shadow->findComponent<WorldSprite>()->color = Color(1, 0.5f, 1, 0.9f - 0.05f * i);
        view.frame();
    }
    EXPECT_EQ(view.renderer().textures().tintedCount(), 1);
    const int expected = static_cast<int>(255 - 0.45f * 255 * (1 - 0.2f));
    EXPECT_NEAR(view.pixel(100, 100).r, expected, 3);
}

TEST_F(RendererTest, TurnedPictureThatStaysPutIsCopiedFromADrawingOfItself) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 32;
    for (int y = 0; y < 32; ++y) // four coloured quarters, so a wrong turn would show
        for (int x = 0; x < 32; ++x)
            tex->rgba.insert(tex->rgba.end(), {uint8_t(x < 16 ? 255 : 0), uint8_t(y < 16 ? 255 : 0),
                                               uint8_t(x >= 16 ? 255 : 0), 255});
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = Rect(0, 0, 32, 32);
    s->pixelsPerUnit = 32;
    Element* card = Element::create("card");
    card->addComponent<WorldSprite>([&](WorldSprite& w) {
        w.sprite = s;
        w.color = Color(1, 1, 1, 0.8f);
    });
    card->setLocalPosition({0.13f, -0.21f, 0});
    card->setLocalEulerAngles({0, 0, 27});
    view.frame();
    EXPECT_EQ(view.renderer().counts().predrawn, 0);
    std::vector<Rgba> direct;
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 200; x += 3) direct.push_back(view.pixel(x, y));
    view.frame();
    view.frame();
    EXPECT_EQ(view.renderer().counts().predrawn, 1);
    size_t i = 0;
    int off = 0;
    for (int y = 0; y < 200; y += 3)
        for (int x = 0; x < 200; x += 3) off += !view.pixel(x, y).near(direct[i++], 8);
    EXPECT_EQ(off, 0);

    card->setLocalEulerAngles({0, 0, 28}); // moving again: drawn directly
    view.frame();
    EXPECT_EQ(view.renderer().counts().predrawn, 0);
}

TEST_F(RendererTest, TurnedAndMirroredPicturesKeepTheirOrientation) {
    auto tex = std::make_shared<Texture>();
    tex->width = tex->height = 32;
    for (int y = 0; y < 32; ++y) // yellow, cyan over red, blue
        for (int x = 0; x < 32; ++x)
            tex->rgba.insert(tex->rgba.end(), {uint8_t(x < 16 ? 255 : 0), uint8_t(y < 16 ? 255 : 0),
                                               uint8_t(x >= 16 ? 255 : 0), 255});
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = Rect(0, 0, 32, 32);
    s->pixelsPerUnit = 32;
    Element* e = Element::create("quarters");
    auto* ws = e->addComponent<WorldSprite>([&](WorldSprite& w) { w.sprite = s; });
    const Rgba Y{255, 255, 0, 255}, C{0, 255, 255, 255}, R{255, 0, 0, 255}, B{0, 0, 255, 255};
    // Where the quarters land: at quarter turns the picture stays upright; at 45 degrees the
    // quarters sit left, top, bottom and right of the centre.
    struct Case {
        float degrees;
        bool flipX;
        Rgba at[4];
    };
    const int square[4][2] = {{75, 75}, {125, 75}, {75, 125}, {125, 125}};
    const int diamond[4][2] = {{65, 100}, {100, 65}, {100, 135}, {135, 100}};
    for (Case c : {Case{90, false, {C, B, Y, R}}, Case{90, true, {Y, R, C, B}},
                   Case{-90, false, {R, Y, B, C}}, Case{180, false, {B, R, C, Y}},
                   Case{45, false, {Y, C, R, B}}, Case{45, true, {C, Y, B, R}},
                   Case{-135, false, {B, R, C, Y}}}) {
        ws->flipX = c.flipX;
        e->setLocalEulerAngles({0, 0, c.degrees});
        const bool quarter = std::fmod(std::fabs(c.degrees), 90.0f) == 0;
        for (int f = 0; f < 3; ++f) { // moving on the first frame, copied on the third
            view.frame();
            for (int k = 0; k < 4; ++k) {
                const int x = quarter ? square[k][0] : diamond[k][0];
                const int y = quarter ? square[k][1] : diamond[k][1];
                EXPECT_TRUE(view.pixel(x, y).near(c.at[k], 40))
                    << c.degrees << (c.flipX ? " mirrored" : "") << " frame " << f << " at " << x
                    << "," << y << ": " << view.pixel(x, y).str();
            }
        }
    }
}

TEST_F(RendererTest, OpaqueCoverSkipsTheClearAndAnythingElseClears) {
    Element* cover = sprite("cover", {0, 0, 1}, {0, 0, 1});
    cover->setLocalScale({2.5f, 2.5f, 1});
    view.frame();
    EXPECT_FALSE(view.renderer().counts().cleared);
    EXPECT_TRUE(view.pixel(1, 1).near(BLUE));
    cover->setLocalScale({1.5f, 2.5f, 1}); // no longer covers the sides
    view.frame();
    EXPECT_TRUE(view.renderer().counts().cleared);
    EXPECT_TRUE(view.pixel(1, 1).near(BLACK));
}

TEST_F(RendererTest, QuadsHangingOffThePictureAreCutNotCrashedOn) {
    // Large pictures turned and pushed over every edge; SDL alone can read past a tall texture
    // when a triangle hangs far over the right edge.
    SpritePtr tall = solidSprite({1, 0, 0}, 64, 960, 100);
    Element* e = Element::create("tall");
    e->addComponent<WorldSprite>([&](WorldSprite& w) { w.sprite = tall; });
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 200; ++i) {
        e->setLocalPosition({next() * 6 - 3, next() * 6 - 3, 0});
        e->setLocalEulerAngles({0, 0, next() < 0.3f ? 0 : next() * 360});
        e->setLocalScale({next() * 8, next() * 2, 1});
        view.frame();
    }
    e->setLocalPosition({1.2f, 0, 0}); // the left 0.2 units show, the rest hangs off the right
    e->setLocalEulerAngles({0, 0, 0});
    e->setLocalScale({30, 0.01f, 1});
    view.frame();
    EXPECT_TRUE(view.pixel(199, 100).near(RED));
    EXPECT_TRUE(view.pixel(185, 100).near(RED));
}

TEST_F(RendererTest, APictureThrownToNoPlaceDrawsNothingAndTheRestIsDrawn) {
    sprite("red", {1, 0, 0}, {0.5f, 0.5f, 0});
    Element* lost = sprite("lost", {0, 0, 1}, {0, 0, 0});
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        Vec3 position, scale;
    };
    for (const Case& c : {Case{"stretched without end", {0, 0, 0}, {inf, 1, 1}},
                          Case{"at no position", {std::nanf(""), 0, 0}, {1, 1, 1}},
                          Case{"of no size", {0, 0, 0}, {0, 0, 1}}}) {
        lost->setLocalPosition(c.position);
        lost->setLocalScale(c.scale);
        view.frame();
        EXPECT_TRUE(view.pixel(150, 50).near(RED)) << c.what;
        EXPECT_EQ(view.count(BLUE, 0, 0, 200, 200, 60), 0) << c.what;
    }
}

// A window's frame that would show what the window already shows is not drawn again; every
// kind of change on screen draws the next frame, and the picture left in place stays right.
TEST_F(RendererTest, AFrameThatChangesNothingIsNotDrawnAgain) {
    SdlRenderer& r = view.renderer();
    r.skipUnchangedFrames = true;
    Element* world = sprite("world", {1, 0, 0}, {0.5f, 0.5f, 0});
    Element* ui = panel("ui", {0, 0, 1}, {0, 0, 50, 50});
    Label* text = label(nullptr, "text", u"Hi", 24, {100, 0, 100, 40});
    Element* group = Element::create("group");
    GroupAlpha* fade = group->addComponent<GroupAlpha>();
    panel("faded", {0, 1, 0}, {60, 0, 30, 30}, group);
    Element* box = panel("box", {1, 1, 0}, {10, 100, 40, 40});
    panel("wider", {1, 0, 1}, {-10, 0, 60, 40}, box); // sticks out of the box on both sides

    view.frame();
    ASSERT_TRUE(r.drew()) << "the first frame";
    view.frame();
    EXPECT_FALSE(r.drew()) << "nothing changed";
    EXPECT_TRUE(view.pixel(150, 50).near(RED)) << "the picture stays as it was drawn";
    EXPECT_TRUE(view.pixel(25, 175).near(BLUE));

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    Image* image = ui->findComponent<Image>();
    WorldSprite* picture = world->findComponent<WorldSprite>();
    const Change changes[] = {
        {"a sprite moves",
         [&] {
             world->setLocalPosition({0.4f, 0.5f, 0});
         }},
        {"a sprite's picture is replaced",
         [&] {
             picture->sprite = solidSprite({1, 1, 0});
         }},
        {"a panel changes colour",
         [&] {
             image->color = {0, 1, 0};
         }},
        {"a panel moves",
         [&] {
             ui->setAnchoredPosition({1, 0});
         }},
        {"a label's text changes", [&] { text->text = u"Ho"; }},
        {"a label's colour changes", [&] { text->color = Color(1, 1, 1); }},
        {"a group fades", [&] { fade->setAlpha(0.5f); }},
        {"an element is hidden", [&] { world->setActive(false); }},
        {"a scroll view starts clipping", [&] { box->addComponent<ScrollView>(); }},
        {"the clear colour changes", [&] { r.clearColor = Color(0.2f, 0.2f, 0.2f); }},
        {"the window asks for it", [&] { r.invalidate(); }},
    };
    for (const Change& c : changes) {
        c.make();
        view.frame();
        EXPECT_TRUE(r.drew()) << c.what;
        view.frame();
        EXPECT_FALSE(r.drew()) << "after " << c.what;
    }
    // What the last drawn frame showed is what stays: the panel moved and turned green, the
    // sprite hidden, the clear colour grey.
    EXPECT_TRUE(view.pixel(25, 175).near(GREEN)) << view.pixel(25, 175).str();
    EXPECT_TRUE(view.pixel(150, 50).near({51, 51, 51, 255})) << view.pixel(150, 50).str();
}

} // namespace
} // namespace marrowby

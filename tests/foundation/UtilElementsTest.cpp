// Util's element operations: which visual an element's alpha and colour land on, pointer
// handlers with their captured arguments, and pictures loaded from the data folder.
#include "foundation/Util.h"
#include "platform/core/EventTrigger.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// Separate bits, so one int can name both the set of visuals an element carries and the set that a
// call changed.
enum Kind { WORLD = 1, IMAGE = 2, LABEL = 4, RAW = 8, GROUP = 16 };

// An element carrying the given visuals, added in the reverse of their precedence so the
// choice cannot come from the order they were attached in.
Element* withVisuals(int kinds) {
    Element* e = Element::create("visual");
    if (kinds & GROUP) e->addComponent<GroupAlpha>();
    if (kinds & RAW) e->addComponent<RawImage>();
    if (kinds & LABEL) e->addComponent<Label>();
    if (kinds & IMAGE) e->addComponent<Image>();
    if (kinds & WORLD) e->addComponent<WorldSprite>();
    return e;
}

// Which visuals of e no longer have their start alpha of 1.
int changedAlpha(const Element* e) {
    // Compares with the start value of 1, so a test must set some other alpha or the change goes
    // unseen.
    int out = 0;
    if (auto* c = e->findComponent<WorldSprite>(); c && c->color.a != 1) out |= WORLD;
    if (auto* c = e->findComponent<Image>(); c && c->color.a != 1) out |= IMAGE;
    if (auto* c = e->findComponent<Label>(); c && c->color.a != 1) out |= LABEL;
    if (auto* c = e->findComponent<RawImage>(); c && c->color.a != 1) out |= RAW;
    if (auto* c = e->findComponent<GroupAlpha>(); c && c->alpha() != 1) out |= GROUP;
    return out;
}

// Which visuals of e no longer have their start colour of white.
int changedColor(const Element* e) {
    int out = 0;
    if (auto* c = e->findComponent<WorldSprite>(); c && c->color != Color::white()) out |= WORLD;
    if (auto* c = e->findComponent<Image>(); c && c->color != Color::white()) out |= IMAGE;
    if (auto* c = e->findComponent<Label>(); c && c->color != Color::white()) out |= LABEL;
    if (auto* c = e->findComponent<RawImage>(); c && c->color != Color::white()) out |= RAW;
    // A group has no colour of its own, so its alpha is the only sign that SetColor reached it.
    if (auto* c = e->findComponent<GroupAlpha>(); c && c->alpha() != 1) out |= GROUP;
    return out;
}

} // namespace

// The order is world sprite, image, label, raw image, group, and the first kind present takes the
// change. The raw image is the exception: SetAlpha also goes on to the group beside it, SetColor
// does not.
TEST(UtilElements, AlphaAndColourGoToTheFirstVisualKindTheElementCarries) {
    struct Case {
        int kinds;
        int alphaOn; // what SetAlpha changes
        int colorOn; // what SetColor changes
        // GetAlpha knows only the first three kinds. For a raw image or a group it gives 0 even
        // right after SetAlpha has changed them, so 0 doesn't prove that an element is invisible.
        bool readsAlpha;
    } cases[] = {
        {WORLD | IMAGE | LABEL | RAW | GROUP, WORLD, WORLD, true},
        {IMAGE | LABEL | RAW, IMAGE, IMAGE, true},
        {LABEL | RAW | GROUP, LABEL, LABEL, true},
        {RAW | GROUP, RAW | GROUP, RAW, false}, // a raw image's alpha also reaches the group
        {RAW, RAW, RAW, false},
        {GROUP, GROUP, 0, false},
        {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Harness h;
        Element* e = withVisuals(c.kinds);
        Util::SetAlpha(e, 0.25f);
        EXPECT_EQ(changedAlpha(e), c.alphaOn) << "kinds " << c.kinds;
        EXPECT_FLOAT_EQ(Util::GetAlpha(e), c.readsAlpha ? 0.25f : 0.0f) << "kinds " << c.kinds;

        // A second element, since SetAlpha has already moved the first away from its start values.
        Element* f = withVisuals(c.kinds);
        // The alpha of 0.5 matters: with 1, a group that was wrongly changed would look untouched.
        Util::SetColor(f, Color(1, 0, 0, 0.5f));
        EXPECT_EQ(changedColor(f), c.colorOn) << "kinds " << c.kinds;
    }
}

TEST(UtilElements, SetAlphaKeepsTheColourAndSetColorTakesItsAlpha) {
    Harness h;
    Element* e = withVisuals(IMAGE);
    Image* image = e->findComponent<Image>();
    // Three different channel values, so that a swapped or overwritten one would show below.
    image->color = Color(0.2f, 0.4f, 0.6f, 1);
    Util::SetAlpha(e, 0.5f);
    EXPECT_EQ(image->color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    Util::SetColor(e, Color(1, 0, 0, 0.75f));
    EXPECT_FLOAT_EQ(Util::GetAlpha(e), 0.75f);

    // The overload for a label works on the component directly, with no choice between visuals.
    Label* label = withVisuals(LABEL)->findComponent<Label>();
    label->color = Color(0, 1, 0, 1);
    Util::SetAlpha(label, 0.1f);
    EXPECT_EQ(label->color, Color(0, 1, 0, 0.1f));

    // Null handles (what a Ref to a destroyed element reads) are ignored.
    Util::SetAlpha(static_cast<Element*>(nullptr), 1);
    Util::SetAlpha(static_cast<Label*>(nullptr), 1);
    Util::SetColor(nullptr, Color::black());
    // The same 0 that an element without a readable visual gives.
    EXPECT_EQ(Util::GetAlpha(nullptr), 0);
}

TEST(UtilElements, EventTriggerListenersRunWithTheirCapturedArguments) {
    Harness h;
    Element* button = Element::create("button");
    button->setSizeDelta({200, 80});
    std::vector<std::string> calls;
    // Listeners may take no argument or one value that is handed over at registration; the int,
    // bool and string versions follow.
    Util::AddEventTriggerListener(button, PointerEventKind::Down, [&] { calls.push_back("down"); });
    Util::AddEventTriggerListener(
        button, PointerEventKind::Click,
        [&](int v) { calls.push_back("int " + std::to_string(v)); }, 7);
    Util::AddEventTriggerListener(
        button, PointerEventKind::Click,
        [&](bool v) { calls.push_back(v ? "bool true" : "bool false"); }, false);
    Util::AddEventTriggerListener(
        button, PointerEventKind::Up, [&](const std::string& v) { calls.push_back("text " + v); },
        std::string("fold"));
    // The first call adds the trigger component and the later ones must find and reuse it.
    EXPECT_EQ(button->findComponents<EventTrigger>().size(), 1u);

    ASSERT_TRUE(h.tap(*button));
    // A tap sends down, up and click in that order, so "fold" comes second although it was
    // registered last. The two click listeners keep the order in which they were added.
    EXPECT_EQ(calls, (std::vector<std::string>{"down", "text fold", "int 7", "bool false"}));
    calls.clear();
    ASSERT_TRUE(h.tap(*button));
    EXPECT_EQ(calls.size(), 4u); // registered once, run on every event
}

TEST(UtilElements, ListenerIsAddedToAnExistingTrigger) {
    Harness h;
    Element* e = Element::create("e");
    auto* trigger = e->addComponent<EventTrigger>();
    trigger->add(PointerEventKind::Click, [](const PointerEvent&) {});
    Util::AddEventTriggerListener(e, PointerEventKind::Click, [] {});
    EXPECT_EQ(e->findComponents<EventTrigger>().size(), 1u);
    // The listener that was there before is kept and the new one is added beside it.
    EXPECT_EQ(trigger->entries.size(), 2u);
    // A null element is ignored, as in the alpha and colour calls.
    Util::AddEventTriggerListener(nullptr, PointerEventKind::Click, [] {});
}

// ---- pictures from the data folder -----------------------------------------------------------

namespace {

// A stand-in for the backend's decoder: "IMG" then width and height bytes, then pixels.
bool decodeTestImage(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    // The size check comes first, which is what allows bytes 0 to 4 to be read here and below.
    if (bytes.size() < 5 || bytes[0] != 'I' || bytes[1] != 'M' || bytes[2] != 'G') {
        // This text reaches the log: the undecodable case further down looks for it behind "does
        // not decode".
        error = "not an image";
        return false;
    }
    out.width = bytes[3];
    out.height = bytes[4];
    // Four bytes per pixel, so the 4 by 3 picture below gets 48. The pixel values are made up and
    // not read from the file.
    out.rgba.assign(static_cast<size_t>(out.width * out.height * 4), 0x7f);
    return true;
}

// A harness whose engine decodes pictures with decodeTestImage.
Harness::Options decoding() {
    Harness::Options o;
    o.imageDecoder = decodeTestImage;
    return o;
}

// Binary mode keeps the bytes as given on platforms that translate line ends. The stream is a
// temporary, so the file is closed before the next statement can load it.
void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A 1 by 1 texture with four different bytes, which makes it easy to tell whether a load has
// touched it.
TexturePtr previousTexture() {
    auto t = std::make_shared<Texture>();
    t->name = "promo";
    t->width = 1;
    t->height = 1;
    t->rgba = {1, 2, 3, 4};
    return t;
}

} // namespace

TEST(UtilElements, LoadSpriteFromFileDecodesIntoTheTextureAndCoversItWhole) {
    Harness h(decoding());
    writeFile(h.dataFolder() / "promo.img", std::string("IMG") + char(4) + char(3));
    TexturePtr texture = previousTexture();
    SpritePtr sprite = Util::LoadSpriteFromFile("promo.img", texture);
    // Asserted and not just expected, because the lines below dereference the sprite.
    ASSERT_NE(sprite, nullptr);
    // The sprite shares the caller's texture object, so whoever already holds that texture sees
    // the new picture too.
    EXPECT_EQ(sprite->texture, texture);
    EXPECT_EQ(texture->width, 4);
    EXPECT_EQ(texture->height, 3);
    EXPECT_EQ(texture->rgba.size(), 48u);
    // The rectangle comes from the decoded size of 4 by 3, not from the 1 by 1 the texture had
    // before.
    EXPECT_EQ(sprite->rect, (Rect{0, 0, 4, 3}));
    EXPECT_EQ(sprite->pivot, (Vec2{0, 0}));
    EXPECT_EQ(sprite->pixelsPerUnit, 100);
    EXPECT_TRUE(h.logged("LOADING SPRITE FROM FILE: " + h.dataFolder().string() + "/promo.img"));
}

// The caller's texture may change only once a load has succeeded. Each failure returns null, logs
// its own reason and leaves the old picture in place.
TEST(UtilElements, PictureThatCannotBeHadLeavesTheTextureAsItWas) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        bool decoder;
        // The string literals need their s suffix: as a plain C string, "IMG\0\0" would end at the
        // first zero and be refused as too short. With five bytes the decoder succeeds with a size
        // of 0 by 0, and it is the loader that must turn the empty picture down.
        std::optional<std::string> content; // none: no file
        const char* logged;
    } cases[] = {
        {"missing file", true, std::nullopt, "no file"},
        {"undecodable", true, "GIF89a"s, "does not decode: not an image"},
        {"empty image", true, "IMG\0\0"s, "does not decode"},
        {"no decoder", false, "IMG\4\4"s, "no image decoder"},
    };
    for (const Case& c : cases) {
        // Default options leave the decoder unset, so even a file with a valid header can't be
        // loaded.
        Harness h(c.decoder ? decoding() : Harness::Options{});
        if (c.content) writeFile(h.dataFolder() / "promo.img", *c.content);
        TexturePtr texture = previousTexture();
        EXPECT_EQ(Util::LoadSpriteFromFile("promo.img", texture), nullptr) << c.what;
        EXPECT_EQ(texture->width, 1) << c.what;
        EXPECT_EQ(texture->rgba, (std::vector<uint8_t>{1, 2, 3, 4})) << c.what;
        EXPECT_TRUE(h.logged(c.logged)) << c.what;
    }
}

/*
 * Builds a card-table scene once and leaves small components to animate it from then on.
 * BuildDemoScene creates the elements, gives world sprites either loaded art or a flat quad, and
 * attaches the components that move, fade or flip them. The animating components work out their
 * state from the engine's total time instead of adding up steps, so a given time gives the same
 * pose. The canvas half is laid out in reference units, and FitCanvas picks which screen side sets
 * its scale.
 */
#include "demo/DemoScene.h"

#include "platform/core/Audio.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Visuals.h"
#include "platform/sdl/SdlImages.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace marrowby::demo {

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// A flat-coloured sprite of w × h world units, standing in for a picture that is missing.
SpritePtr colouredQuad(Color c, float w, float h) {
    auto tex = std::make_shared<Texture>();
    tex->name = "quad";
    tex->width = 16;
    // Sixteen pixels span w, and the height follows the aspect: a 0.9 × 1.26 card gives 22.4,
    // rounded to 22 rows. The minimum of 1 keeps a very flat quad from having no rows; w must not
    // be zero.
    tex->height = std::max(1, static_cast<int>(std::lround(16 * h / w)));
    tex->rgba.resize(static_cast<size_t>(tex->width) * tex->height * 4);
    for (size_t i = 0; i < tex->rgba.size(); i += 4) {
        tex->rgba[i] = static_cast<uint8_t>(c.r * 255);
        tex->rgba[i + 1] = static_cast<uint8_t>(c.g * 255);
        tex->rgba[i + 2] = static_cast<uint8_t>(c.b * 255);
        tex->rgba[i + 3] = static_cast<uint8_t>(c.a * 255);
    }
    auto s = std::make_shared<Sprite>();
    s->name = "quad";
    s->texture = tex;
    s->rect = Rect(0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height));
    s->pixelsPerUnit = static_cast<float>(tex->width) / w;
    return s;
}

// The picture, or a coloured quad of the picture's intended size in world units.
SpritePtr pictureOr(SdlImages& images, const char* name, Color fallback, float w, float h) {
    return images.has(name) ? images.sprite(name) : colouredQuad(fallback, w, h);
}

Element* worldSprite(const char* name, SpritePtr sprite, Vec3 at, Element* parent = nullptr) {
    Element* e = Element::create(name, parent);
    e->setLocalPosition(at);
    e->addComponent<WorldSprite>([&](WorldSprite& s) { s.sprite = std::move(sprite); });
    return e;
}

// Turns its card over and over: the width follows |cos|, and the face changes while the card
// is edge-on, as a card turned on the table would look from above.
class FlipCard : public Component {
public:
    SpritePtr front, back;
    float period = 2.4f; // seconds for a whole turn (two faces)

protected:
    void update() override {
        const float t = static_cast<float>(Engine::current().time());
        // With the period of 2.4 s the front is full width at 0 s, the card is edge-on at 0.6 s,
        // the back is full width at 1.2 s, and it is edge-on again at 1.8 s.
        const float c = std::cos(2 * PI * t / period);
        Vec3 s = element()->localScale();
        // The width is scaled from the saved base_ and not from the current x, which already holds
        // the last frame's cosine and would shrink towards zero.
        element()->setLocalScale({std::fabs(c) * base_, s.y, s.z});
        if (auto* ws = element()->findComponent<WorldSprite>()) ws->sprite = c >= 0 ? front : back;
    }
    // Must run before the first update(), which overwrites the x scale this saves.
    void start() override { base_ = element()->localScale().x; }

private:
    float base_ = 1;
};

// A chip flying from the player's stack to the pot on an arc, shrinking a little as it lands.
class FlyingChip : public Component {
public:
    Vec3 from, to;
    float seconds = 0.9f;
    float pause = 0.5f;

protected:
    void update() override {
        // One cycle lasts 1.4 s with the default values: 0.9 s of flight, then 0.5 s at rest,
        // during which k stays clamped at 1 and the chip sits at its target.
        const float t = std::fmod(static_cast<float>(Engine::current().time()), seconds + pause);
        const float k = std::min(1.0f, t / seconds);
        // Smoothstep: slow at both ends, so k of 0.25 gives about 0.16 while 0.5 gives 0.5.
        const float ease = k * k * (3 - 2 * k);
        Vec3 p = lerp(from, to, ease);
        // The lift follows k, peaks at 0.6 units halfway and is zero at both ends, so the path
        // still starts at from and ends at to.
        p.y += std::sin(k * PI) * 0.6f;
        element()->setLocalPosition(p);
        const float sc = 1 - 0.25f * ease;
        element()->setLocalScale({sc, sc, 1});
        element()->setLocalEulerAngles({0, 0, 360 * ease});
    }
};

// Fades its group in and out.
class Pulse : public Component {
public:
    float period = 3;

protected:
    void update() override {
        if (auto* g = element()->findComponent<GroupAlpha>()) {
            const float t = static_cast<float>(Engine::current().time());
            // Swings between 1.0 and 0.1, so the group never vanishes: full at 0 s, faintest at
            // 1.5 s with the default period.
            g->setAlpha(0.55f + 0.45f * std::cos(2 * PI * t / period));
        }
    }
};

// The demo's button: presses in, clicks, counts.
class DemoButton : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerClickHandler {
public:
    Label* caption = nullptr;

    void onPointerDown(const PointerEvent&) override {
        element()->setLocalScale({0.94f, 0.94f, 1});
        Engine::current().audio().play("clickPress");
    }
    void onPointerUp(const PointerEvent&) override {
        element()->setLocalScale({1, 1, 1});
        Engine::current().audio().play("clickRelease");
    }
    void onPointerClick(const PointerEvent&) override {
        ++clicks_;
        Log::line("DEMO BUTTON CLICKED: " + std::to_string(clicks_));
        if (caption) {
            std::string s = "CLICKED " + std::to_string(clicks_);
            caption->text = std::u16string(s.begin(), s.end());
        }
        if (auto* img = element()->findComponent<Image>())
            img->color = clicks_ % 2 ? Color(0.75f, 0.9f, 1) : Color::white();
    }

private:
    int clicks_ = 0;
};

// Keeps the whole reference canvas on screen: a screen wider than 2:3 (a desktop in landscape)
// is matched by its height, a taller one by its width.
class FitCanvas : public Component {
protected:
    void update() override {
        auto* scaler = element()->findComponent<CanvasScaler>();
        // The screen is looked at on each update, so a resized window is followed. 1920 × 1080
        // gives 1.78, above 0.667, and matches by height (1); 540 × 960 gives 0.56 and matches by
        // width (0).
        const Rect r = Engine::current().screenRect();
        if (!scaler || r.height <= 0) return;
        const float match = r.width / r.height > 640.0f / 960.0f ? 1.0f : 0.0f;
        if (match != scaler->matchWidthOrHeight) {
            scaler->matchWidthOrHeight = match;
            scaler->apply();
        }
    }
};

// An interface element of size w × h reference units, its pivot at anchor (ax, ay) of the
// parent offset by (x, y).
Element* uiElement(const char* name, Element* parent, Vec2 anchor, Vec2 at, Vec2 size) {
    Element* e = Element::create(name, parent);
    // Both anchors sit on one point, so the element does not stretch with its parent and the size
    // delta is its whole size.
    e->setAnchors(anchor, anchor);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    return e;
}

Label* uiLabel(const char* name, Element* parent, std::u16string text, float size,
               Color colour = Color::white()) {
    Element* e = Element::create(name, parent);
    // Anchors on opposite corners with a zero size delta make the label fill its parent, so the
    // centred text lies in the parent's middle.
    e->setAnchors({0, 0}, {1, 1});
    e->setSizeDelta({0, 0});
    return e->addComponent<Label>([&](Label& l) {
        l.text = std::move(text);
        l.fontSize = size;
        l.color = colour;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        // The label covers its whole parent, so it is kept out of pointer hits; otherwise the
        // caption would lie over the button's image.
        l.raycastTarget = false;
    });
}

} // namespace

void BuildDemoScene(SdlImages& images) {
    // ---- the world: 1 unit is 100 reference units; the camera shows 9.6 units of height ----
    Element* world = Element::create("World");
    // Smaller z is nearer the viewer: the table at 20 lies behind shadows at 1, cards at 0 and the
    // flying chip at -1.
    worldSprite("Table", pictureOr(images, "table", {0.05f, 0.35f, 0.18f}, 6.4f, 9.6f), {0, 0, 20},
                world);

    const char* board[] = {"As", "Kh", "Td", "7c", "2s"};
    for (int i = 0; i < 5; ++i) {
        // Centres the row on x = 0: the cards stand at -1.96, -0.98, 0, 0.98 and 1.96, leaving
        // 0.08 between cards 0.9 wide.
        const float x = (static_cast<float>(i) - 2) * 0.98f;
        Element* shadow =
            worldSprite("Shadow", pictureOr(images, "card_shadow", {0, 0, 0, 0.4f}, 1.02f, 1.38f),
                        {x + 0.02f, 0.57f, 1}, world);
        shadow->findComponent<WorldSprite>()->color = Color(1, 1, 1, 0.45f);
        Element* card =
            worldSprite(board[i], pictureOr(images, board[i], {0.96f, 0.96f, 0.93f}, 0.9f, 1.26f),
                        {x, 0.6f, 0}, world);
        if (i == 2) {
            card->addComponent<FlipCard>([&](FlipCard& f) {
                f.front = card->findComponent<WorldSprite>()->sprite;
                f.back = pictureOr(images, "back", {0.15f, 0.25f, 0.7f}, 0.9f, 1.26f);
            });
            shadow->addComponent<FlipCard>([&](FlipCard& f) {
                // The same sprite on both faces leaves only the width changing. With the same
                // period and clock as the card's, the shadow narrows in step with it.
                f.front = f.back = shadow->findComponent<WorldSprite>()->sprite;
            });
        }
    }

    // The player's two cards, fanned.
    for (int i = 0; i < 2; ++i) {
        const char* name = i == 0 ? "Qs" : "Qh";
        // The cards are 1.125 wide after scaling but only 0.64 apart, so they overlap; the second
        // one's z of -0.1 puts it in front.
        Element* card = worldSprite(
            name, pictureOr(images, name, {0.96f, 0.96f, 0.93f}, 0.9f, 1.26f),
            {-0.32f + 0.64f * static_cast<float>(i), -2.7f, -0.1f * static_cast<float>(i)}, world);
        card->setLocalEulerAngles({0, 0, i == 0 ? 8.0f : -8.0f});
        card->setLocalScale({1.25f, 1.25f, 1});
    }

    // Chip stacks: each chip a little higher and nearer than the one under it.
    const char* chips[] = {"chip5b", "chip25b", "chip100b", "chip500b"};
    // Matched to chips by index, so both arrays must keep the same order and length.
    const Color chipColours[] = {
        {0.8f, 0.1f, 0.1f}, {0.1f, 0.6f, 0.2f}, {0.1f, 0.1f, 0.1f}, {0.5f, 0.2f, 0.6f}};
    for (int s = 0; s < 4; ++s) {
        const float x = -1.4f + 0.62f * static_cast<float>(s);
        for (int k = 0; k < 3 + s; ++k)
            worldSprite(chips[s], pictureOr(images, chips[s], chipColours[s], 0.5f, 0.5f),
                        {x, -1.15f + 0.06f * static_cast<float>(k), -0.01f * static_cast<float>(k)},
                        world)
                ->setLocalScale({0.8f, 0.8f, 1});
    }
    worldSprite("Dealer", pictureOr(images, "dealer_button", {0.95f, 0.95f, 0.9f}, 0.45f, 0.45f),
                {1.6f, -1.1f, 0}, world)
        ->setLocalScale({0.8f, 0.8f, 1});
    Element* flying =
        worldSprite("Flying chip", pictureOr(images, "chip100b", {0.1f, 0.1f, 0.1f}, 0.5f, 0.5f),
                    {0, -2, -1}, world);
    flying->addComponent<FlyingChip>([](FlyingChip& f) {
        f.from = {1.2f, -2.3f, -1};
        f.to = {0.0f, -0.55f, -1};
    });

    // ---- the interface canvas, in 640 × 960 reference units ----------------------------------
    Element* canvas = Element::create("Canvas");
    canvas->addComponent<CanvasScaler>();
    canvas->addComponent<FitCanvas>();

    // Anchored to the top edge, so negative offsets move down; the button below is anchored to the
    // bottom edge and uses a positive one.
    Element* title = uiElement("Title", canvas, {0.5f, 1}, {0, -70}, {600, 70});
    uiLabel("Text", title, u"Marrowby Hold\u2019em", 44, {1, 0.93f, 0.7f});
    Element* sub = uiElement("Subtitle", canvas, {0.5f, 1}, {0, -128}, {600, 40});
    uiLabel("Text", sub, u"a demo of the window \uE001 cards, chips and text", 22,
            {0.9f, 0.95f, 0.9f});

    Element* banner = uiElement("Banner", canvas, {0.5f, 0.5f}, {0, 230}, {520, 86});
    banner->addComponent<GroupAlpha>();
    banner->addComponent<Pulse>();
    banner->addComponent<Image>([&](Image& i) {
        if (images.has("status_banner"))
            i.sprite = images.sprite("status_banner");
        else
            i.color = Color(0, 0, 0, 0.55f);
        i.raycastTarget = false;
    });
    uiLabel("Text", banner, u"POT 1,250", 34, {1, 0.85f, 0.3f});

    Element* button = uiElement("Button", canvas, {0.5f, 0}, {0, 90}, {300, 110});
    Label* caption = nullptr;
    button->addComponent<Image>([&](Image& i) {
        if (images.has("button_action"))
            i.sprite = images.sprite("button_action");
        else
            i.color = Color(0.2f, 0.65f, 0.3f);
    });
    caption = uiLabel("Caption", button, u"CLICK ME", 34);
    // Added once the caption exists, since the button keeps the pointer to it.
    button->addComponent<DemoButton>([&](DemoButton& b) { b.caption = caption; });
}

} // namespace marrowby::demo

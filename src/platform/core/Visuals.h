// The visual components a backend draws: interface images, labels and raw textures (all
// Graphics: colour, and whether they catch the pointer), world sprites, and a group alpha that
// fades a whole subtree. They hold data only; the sdl backend renders them, the headless
// backend does not. Each lives on the element it shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Sprite.h"
#include "platform/core/TextLayout.h"

#include <string>

namespace marrowby {

// The common part of interface visuals.
class Graphic : public Component {
public:
    Color color = Color::white();
    // Catches the pointer: it takes pointer events for its element (and parents) and hides
    // whatever lies under it.
    bool raycastTarget = true;
};

// How an Image fills its rectangle.
enum class ImageType {
    Simple, // the whole picture stretched over the rectangle
    Sliced, // nine slices: the sprite's border keeps its size, the centre stretches (NineSlice)
};

// An interface image showing a sprite tinted by its colour.
class Image : public Graphic {
public:
    SpritePtr sprite;
    // Sliced draws a sprite without a border as Simple does.
    ImageType type = ImageType::Simple;
    // Keep the sprite's aspect ratio inside the rectangle (Simple only).
    bool preserveAspect = false;
};

// A label: text laid out in its element's rectangle.
class Label : public Graphic {
public:
    std::u16string text;
    std::string font = TextLayout::DEFAULT_FONT;
    float fontSize = 14;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    // The glyphs drawn once more underneath, in this colour and this far right and down (in
    // the label's own units), so that the text stays readable over pictures of its own colour.
    // None while the colour's alpha is 0.
    Color shadowColor{0, 0, 0, 0};
    Vec2 shadowOffset{1.5f, -1.5f};
};

// A texture shown as it is (video frames, downloaded pictures).
class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};
};

// A sprite in the world (cards, chips, the table), drawn by depth: smaller z is nearer.
class WorldSprite : public Component {
public:
    SpritePtr sprite;
    // The material's colour: tint and alpha.
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;
};

// One alpha applied on top of every visual in the element's subtree.
class GroupAlpha : public Component {
public:
    // Limited to 0..1.
    void setAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    float alpha() const { return alpha_; }
    // False: nothing in the subtree catches the pointer.
    bool blocksRaycasts = true;
    // False: the subtree's controls ignore input (they still catch it when blocking).
    bool interactable = true;

private:
    float alpha_ = 1;
};

} // namespace marrowby

// Chips on the table. A chip is a pair of elements: the carrier (the shadow picture, named by
// the chip's type "0".."3", an index into GameBoard::chipValues) and the face, a child of the
// carrier that follows every move. Lists of chips hold Refs to carriers: a chip destroyed
// while it is still listed (won chips vanish on the winner's stack) reads as none.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>
#include <vector>

namespace marrowby {

class CustomAnimator;
class Element;

using ChipList = std::vector<Ref<Element>>;

class ChipStack {
public:
    // The sprite every carrier shows.
    static constexpr const char* SHADOW_SPRITE = "chip_shadow";
    static constexpr float SHADOW_ALPHA = 0.4f;
    // Where the face sits on its carrier: opponents' faces float higher above their shadows.
    static constexpr Vec3 OPPONENT_FACE_OFFSET{0, 0, -0.1f};
    static constexpr Vec3 HERO_FACE_OFFSET{0, 0, -0.01f};

    // The chip's type read from the carrier's name; -1 for none or a name that is no type.
    static int ChipType(const Element* chip);
    // The value of the chip at the current table's denominations; 0 when it has no type.
    static int ChipValue(const Element* chip);
    // The face sprite of a type at the current table: "chip" + value + "b" (chip25b).
    static std::string FaceSpriteName(int type);
    // Every picture a chip animator's sprite box needs for any table: the shadow and the nine
    // faces of the five tables' denominations.
    static std::vector<std::string> SpriteNames();

    // Makes one chip from chipTemplate (an element with a world sprite): a carrier under
    // parent showing the shadow at SHADOW_ALPHA, named by type, at localPosition, and its face
    // at faceOffset. Sprites come from spriteSource's sprite box. Returns the carrier.
    static Element* CreateChip(const Element& chipTemplate, Element* parent, int type,
                               Vec3 localPosition, Vec3 faceOffset,
                               const CustomAnimator& spriteSource);
};

} // namespace marrowby

/*
 * Builds chips as carrier and face pairs and reads a chip's type and value back from them. The
 * type is kept only as the carrier's name, which CreateChip writes and ChipType parses. Values and
 * face pictures are looked up in GameBoard::chipValues on demand, so that array must hold the
 * current table's denominations first.
 */
#include "table/ChipStack.h"

#include "anim/CustomAnimator.h"
#include "foundation/StringUtils.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "table/GameBoard.h"

namespace marrowby {

namespace {

void putSprite(Element* e, SpritePtr sprite) {
    if (auto* s = e->findComponent<WorldSprite>())
        s->sprite = std::move(sprite);
    else if (auto* i = e->findComponent<Image>())
        i->sprite = std::move(sprite);
}

} // namespace

int ChipStack::ChipType(const Element* chip) {
    if (!chip) return -1;
    // A name that is no number gives -1, so passing the face ("face") instead of its carrier
    // yields no type.
    const int type = StringUtils::toInt(chip->name(), -1);
    return type >= 0 && type < 4 ? type : -1;
}

// With chipValues at 10, 50, 100, 500 a carrier named "2" is worth 100.
int ChipStack::ChipValue(const Element* chip) {
    const int type = ChipType(chip);
    return type < 0 ? 0 : GameBoard::chipValues[static_cast<size_t>(type)];
}

std::string ChipStack::FaceSpriteName(int type) {
    if (type < 0 || type > 3) return {};
    return "chip" + std::to_string(GameBoard::chipValues[static_cast<size_t>(type)]) + "b";
}

std::vector<std::string> ChipStack::SpriteNames() {
    return {SHADOW_SPRITE, "chip1b",   "chip5b",   "chip10b",   "chip25b",
            "chip50b",     "chip100b", "chip500b", "chip1000b", "chip5000b"};
}

Element* ChipStack::CreateChip(const Element& chipTemplate, Element* parent, int type,
                               Vec3 localPosition, Vec3 faceOffset,
                               const CustomAnimator& spriteSource) {
    Element* carrier = Element::instantiate(chipTemplate, parent);
    carrier->setName(std::to_string(type));
    carrier->setActive(true);
    putSprite(carrier, spriteSource.GetSprite(std::string(SHADOW_SPRITE)));
    Util::SetAlpha(carrier, SHADOW_ALPHA);
    carrier->setLocalPosition(localPosition);

    Element* face = Element::instantiate(chipTemplate, carrier);
    face->setName("face");
    face->setActive(true);
    putSprite(face, spriteSource.GetSprite(FaceSpriteName(type)));
    face->setLocalPosition(faceOffset);
    // The face takes the carrier's size from its parent.
    face->setLocalScale(Vec3{1, 1, 1});
    // Cancels the template's own rotation, so the face stays parallel to its carrier.
    face->setLocalEulerAngles(Vec3{});
    return carrier;
}

} // namespace marrowby

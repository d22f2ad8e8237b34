#include "table/BoardBuilder.h"

#include "engine/Deck.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/ChipStack.h"
#include "table/GameBoard.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {

// The dealt opponent cards lie at 1.4 template scales; the markers hold a sixth of it because
// tossing scales from six times the marker.
constexpr float HOLE_MARKER_SCALE = 1.4f / 6.0f;
constexpr float DISCARD_MARKER_SCALE = 0.15f;
constexpr float SHOWDOWN_MARKER_SCALE = 0.7f;
// Where each opponent's two cards lie (the middle of the pair): beside the picture on the
// board's side, between the seats' bets and above the board's cards; the top seat's below its
// stack, to the left of its bet.
constexpr std::array<Vec3, 5> CARD_PAIRS{{
    {-2.0f, 1.56f, 0},
    {-1.4f, 4.35f, 0},
    {-0.3f, 3.85f, 0},
    {1.4f, 4.35f, 0},
    {2.0f, 1.56f, 0},
}};
constexpr float HOLE_CARDS_APART = 0.25f;
constexpr float SHOWDOWN_CARDS_APART = 0.45f;
constexpr float HOLE_CARD_TILT = 10.0f;
// The dealer button's place by each seat, in a gap between its labels and its bet.
constexpr std::array<Vec3, 6> DEALER_BUTTON_PLACES{{
    {0.75f, -3.6f, 0},
    {-2.25f, 2.3f, 0},
    {-2.3f, 3.25f, 0},
    {0.72f, 5.2f, 0},
    {2.3f, 3.25f, 0},
    {2.25f, 2.3f, 0},
}};
// Folded cards fly halfway to the middle of the board.
constexpr Vec3 DISCARD_TOWARDS{0, 1.2f, 0};
// The table picture lies behind everything.
constexpr float BACKGROUND_Z = 20;
// The button sits above the cloth and below flying chips.
constexpr float DEALER_BUTTON_Z = -2;

Element* worldSprite(const std::string& name, Element* parent, const char* picture) {
    Element* e = Element::create(name, parent);
    e->addComponent<WorldSprite>([&](WorldSprite& s) {
        if (picture) s.sprite = Pictures::Get(picture);
    });
    return e;
}

Element* marker(const std::string& name, Element* parent, Vec3 at, float angle, float scale) {
    Element* e = Element::create(name, parent);
    e->setLocalPosition(at);
    e->setLocalEulerAngles(Vec3{0, 0, angle});
    e->setLocalScale(Vec3{scale, scale, 1});
    return e;
}

Label* label(const std::string& name, Element* canvas, Vec2 at, Vec2 size, float fontSize) {
    Element* e = Element::create(name, canvas);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    return e->addComponent<Label>([&](Label& l) {
        l.fontSize = fontSize;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.raycastTarget = false;
    });
}

} // namespace

Vec2 BoardBuilder::ReferenceOffset(Vec3 p) {
    return Vec2{p.x, p.y} * (TABLE_SCALE * REFERENCE_PIXELS_PER_UNIT);
}

void BoardBuilder::FillChipSprites(CustomAnimator& animator) {
    for (const std::string& name : ChipStack::SpriteNames())
        animator.spriteBox.push_back(Pictures::Get(name));
}

void BoardBuilder::FillCardSprites(CustomAnimator& animator) {
    for (const char* name : {"card_shadow", "card_shadow_small", "back", "back_small"})
        animator.spriteBox.push_back(Pictures::Get(name));
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            animator.spriteBox.push_back(Pictures::Get(Deck::fullCardName((rank + 1) * 16 + suit)));
}

BoardBuilder::Parts BoardBuilder::buildBoard(Element* worldParent, Element* canvas) {
    Parts parts;

    Element* background = worldSprite("TablePicture", worldParent, "table");
    background->setLocalPosition(Vec3{0, 0, BACKGROUND_Z});

    Element* table = Element::create("TableSpace", worldParent);
    table->setLocalScale(Vec3{TABLE_SCALE, TABLE_SCALE, 1});
    parts.tableSpace = table;

    Element* board = Element::create("GameBoard", table);
    parts.board = board;
    parts.cardLayer = Element::create("Cards", table);
    parts.chipLayer = Element::create("Chips", table);

    parts.cardTemplate = worldSprite("CardTemplate", table, "back");
    parts.cardTemplate->setLocalScale(Vec3{CARD_SCALE, CARD_SCALE, 1});
    parts.cardTemplate->setActive(false);
    parts.chipTemplate = worldSprite("ChipTemplate", table, ChipStack::SHADOW_SPRITE);
    parts.chipTemplate->setLocalScale(Vec3{CHIP_SCALE, CHIP_SCALE, 1});
    parts.chipTemplate->setActive(false);

    parts.potLoc = Element::create("PotLocation", table);
    parts.potLoc->setLocalPosition(POT_LOCATION);
    parts.dummyDealer = Element::create("DealerOrigin", table);
    parts.dummyDealer->setLocalPosition(DEALER_ORIGIN);

    Element* markers = Element::create("Markers", table);
    for (size_t seat = 0; seat < DEALER_BUTTON_PLACES.size(); ++seat) {
        const Vec3 at = DEALER_BUTTON_PLACES[seat];
        parts.dealerButtons[seat] = marker("DealerButton" + std::to_string(seat), markers,
                                           Vec3{at.x, at.y, DEALER_BUTTON_Z}, 0, 1);
    }
    parts.dealerButton = worldSprite("DealerButton", table, "dealer_button");
    parts.dealerButton->setLocalScale(Vec3{DEALER_BUTTON_SCALE, DEALER_BUTTON_SCALE, 1});
    parts.dealerButton->setLocalPosition(parts.dealerButtons[0]->localPosition());
    parts.dealerButton->setActive(false);

    auto* cards = board->addComponent<CardAnimator>([&](CardAnimator& a) {
        FillCardSprites(a);
        a.cardTemplate = parts.cardTemplate;
        a.dummyDealer = parts.dummyDealer;
        a.sprites = parts.cardLayer;
        for (size_t k = 0; k < 10; ++k) {
            const Vec3 pair = CARD_PAIRS[k / 2];
            const float side = k % 2 == 0 ? -0.5f : 0.5f;
            const Vec3 hole = pair + Vec3{side * HOLE_CARDS_APART, 0, 0};
            const Vec3 shown = pair + Vec3{side * SHOWDOWN_CARDS_APART, 0, 0};
            const Vec3 discard = hole + (DISCARD_TOWARDS - hole) * 0.5f;
            const std::string n = std::to_string(k);
            // The second card lies a little nearer, overlapping the first.
            const float z = k % 2 == 0 ? 0 : -0.02f;
            a.opponentHoleCards[k] = marker("Hole" + n, markers, Vec3{hole.x, hole.y, z},
                                            side * 2 * HOLE_CARD_TILT, HOLE_MARKER_SCALE);
            a.opponentShowdownCards[k] = marker(
                "Shown" + n, markers, Vec3{shown.x, shown.y, z - 0.5f}, 0, SHOWDOWN_MARKER_SCALE);
            a.opponentDiscardedCards[k] =
                marker("Discard" + n, markers, Vec3{discard.x, discard.y, z}, side * 60,
                       DISCARD_MARKER_SCALE);
        }
    });
    auto* chips = board->addComponent<ChipAnimator>([](ChipAnimator& a) { FillChipSprites(a); });
    parts.cardAnimator = cards;
    parts.chipAnimator = chips;

    parts.gameBoard = board->addComponent<GameBoard>([&](GameBoard& b) {
        b.potLoc = parts.potLoc;
        b.dealerButton = parts.dealerButton;
        for (size_t i = 0; i < 6; ++i) b.dealerButtons[i] = parts.dealerButtons[i];
    });

    if (canvas) {
        const Vec2 pot = ReferenceOffset(POT_LOCATION);
        // The message shows while the pot's chips fly to the winners (the pot label is hidden
        // then), so it takes the piles' place.
        parts.potText = label("PotText", canvas, pot + Vec2{0, -63}, {300, 40}, 30);
        parts.message = label("Message", canvas, pot + Vec2{0, 4}, {540, 94}, 26);
        // The pot's chips fly under it to the winner, and the one-chips are as white as the
        // text.
        parts.message->shadowColor = Color(0, 0, 0, 0.75f);
        parts.message->shadowOffset = Vec2{2, -2};
        parts.gameBoard->potText = parts.potText;
        parts.gameBoard->message = parts.message;
    }
    return parts;
}

} // namespace marrowby

/*
 * Assembles the hero seat and the five opponent seats as element trees and hands their pointers to
 * the caller and to the board. Table-space elements are built on every call, while labels and
 * controls are built only when a canvas is given; without one their pointers stay null and reach
 * the seat components as null. Within a seat, the elements come before the component that uses
 * them, because each component's initialiser copies the pointers. The hero is built first, then
 * the opponents by view, then the catalogue, and the board's seat fields are filled last from the
 * finished Parts.
 */
#include "table/SeatBuilder.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/PointerEvents.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/Opponent.h"
#include "table/OpponentCatalogue.h"
#include "table/Player.h"
#include "table/RaiseButton.h"
#include "ui/Pictures.h"

#include <string>

namespace marrowby {

namespace {

// The dark disc is a 0.32-unit circle picture, drawn a little inside the face.
constexpr float DISC_SCALE = 2.7f;
constexpr float DISC_ALPHA_TINT = 1.0f;
// Pictures lie behind the cards, discs between the two.
constexpr float PICTURE_Z = 1.0f;
constexpr float DISC_Z = 0.5f;

// A holder of zero size at zero offset, so children placed under it keep the same coordinates they
// would have directly under the parent.
Element* group(const std::string& name, Element* parent) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(Vec2{0, 0});
    e->setAnchoredPosition(Vec2{0, 0});
    return e;
}

// The text is not a raycast target: the FOLD and raise texts cover their buttons at full size and
// would otherwise catch the pointer in the button's place.
Label* label(const std::string& name, Element* parent, Vec2 at, Vec2 size, float fontSize,
             std::string_view text = "") {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    return e->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(text);
        l.fontSize = fontSize;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.raycastTarget = false;
    });
}

// Gives only the picture and the place. The caller adds the text, the click listener or drag
// component, and the initial hidden state.
Element* button(const std::string& name, Element* parent, Vec2 at, const char* picture) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(SeatBuilder::BUTTON_SIZE);
    e->setAnchoredPosition(at);
    e->addComponent<Image>([&](Image& i) { i.sprite = Pictures::Get(picture); });
    return e;
}

Element* tableElement(const std::string& name, Element* parent, Vec3 at) {
    Element* e = Element::create(name, parent);
    e->setLocalPosition(at);
    return e;
}

void buildHero(const BoardBuilder::Parts& board, Element* canvas, SeatBuilder::Parts& parts) {
    Element* seat = Element::create("Player", board.tableSpace);
    parts.heroSeat = seat;
    Element* stack = tableElement("PlayerStack", board.tableSpace, SeatBuilder::HERO_STACK);
    Element* bet = tableElement("PlayerPushLocation", board.tableSpace, SeatBuilder::HERO_BET);

    Label* action = nullptr;
    Label* stackText = nullptr;
    Label* pushText = nullptr;
    Element* fold = nullptr;
    Element* foldText = nullptr;
    Element* raise = nullptr;
    Element* raiseText = nullptr;
    Element* help = nullptr;
    // These pointers are passed on to Player below whether or not this block runs, so a control
    // added here needs a null default above as well.
    if (canvas) {
        action = label("PlayerAction", canvas, SeatBuilder::HERO_ACTION_TEXT, {200, 30}, 24);
        stackText = label("PlayerStackText", canvas, SeatBuilder::HERO_STACK_TEXT, {280, 26}, 20);
        pushText = label("PlayerPushText", canvas, SeatBuilder::HERO_BET_TEXT, {120, 26}, 20);
        // Hidden through its alpha while the element stays active, unlike the buttons and the
        // hint, which are deactivated.
        Util::SetAlpha(pushText, 0);

        fold = button("FoldButton", canvas, SeatBuilder::FOLD_BUTTON, "button_fold");
        foldText =
            label("FoldButtonText", fold, {0, 0}, SeatBuilder::BUTTON_SIZE, 22, "FOLD")->element();
        fold->setActive(false);

        raise = button("RaiseButton", canvas, SeatBuilder::RAISE_BUTTON, "button_raise");
        Label* raiseLabel = label("RaiseButtonText", raise, {0, 0}, SeatBuilder::BUTTON_SIZE, 20,
                                  RaiseButton::BUTTON_TEXT);
        raiseText = raiseLabel->element();
        // A child of the button, so it moves along when the button is dragged. Its centre is 52
        // pixels above the button's; with half heights of 26 and 20 that leaves a gap of 6 pixels.
        Element* amount = Element::create("RaiseAmount", raise);
        amount->setSizeDelta(Vec2{150, 40});
        amount->setAnchoredPosition(SeatBuilder::RAISE_AMOUNT_OFFSET);
        amount->addComponent<Image>([](Image& i) {
            i.color = Color{0, 0, 0, 0.6f};
            i.raycastTarget = false;
        });
        Label* amountText = label("RaiseAmountText", amount, {0, 0}, {150, 40}, 26);
        amount->setActive(false);

        // The hint reaches from y -382.5 to -217.5 and the raise button's top edge is at -379, so
        // they overlap by 3.5 pixels. With raycastTarget off, the hint does not catch presses in
        // that strip.
        help = Element::create("RaiseHelp", canvas);
        help->setSizeDelta(Vec2{110, 165});
        help->setAnchoredPosition(SeatBuilder::RAISE_HELP);
        help->addComponent<Image>([](Image& i) {
            i.sprite = Pictures::Get("raise_help");
            i.raycastTarget = false;
        });
        help->setActive(false);

        parts.raiseButton = raise->addComponent<RaiseButton>([&](RaiseButton& r) {
            r.amount = amount;
            r.amountText = amountText;
            r.buttonText = raiseLabel;
            r.raiseHelp = help;
        });
        raise->setActive(false);
        parts.foldButton = fold;
        parts.raiseButtonElement = raise;
        parts.raiseHelp = help;
    }

    seat->addComponent<ChipAnimator>([](ChipAnimator& a) { BoardBuilder::FillChipSprites(a); });
    // This animator belongs to the hero's seat alone; the cardAnimator given to Player below is
    // the board's, a separate component.
    seat->addComponent<CardAnimator>([](CardAnimator& a) { BoardBuilder::FillCardSprites(a); });
    parts.player = seat->addComponent<Player>([&](Player& p) {
        p.actionText = action;
        p.stackText = stackText;
        p.pushText = pushText;
        p.chipTemplate = board.chipTemplate;
        p.playerStack = stack;
        p.sprites = board.chipLayer;
        p.pushLoc = bet;
        p.foldButton = fold;
        p.foldButtonText = foldText;
        p.raiseButton = raise;
        p.raiseButtonText = raiseText;
        p.raiseHelp = help;
        p.cardAnimator = board.cardAnimator;
    });
    if (fold) {
        // The listener captures its own Ref, not parts, which is a reference to the caller's local
        // and is gone by the time of a click. The Ref is tested so that a click after the player
        // is destroyed does nothing.
        Ref<Player> player = parts.player;
        Util::AddEventTriggerListener(fold, PointerEventKind::Click, [player] {
            if (player) player->FoldHand();
        });
    }
}

// Two indexes run side by side: view (0 to 4) selects the bet place and the slots in Parts, and
// num (1 to 5) selects the seat centre, the element names and opponentNum. View 0, for example, is
// "Opponent1" at SEAT_CENTRES[1] with its bet at (-0.85, 1.6).
void buildOpponent(const BoardBuilder::Parts& board, Element* canvas, int view,
                   SeatBuilder::Parts& parts) {
    const int num = view + 1;
    const std::string n = std::to_string(num);
    const Vec3 c = BoardBuilder::SEAT_CENTRES[static_cast<size_t>(num)];
    const Vec3 bet = SeatBuilder::OPPONENT_BETS[static_cast<size_t>(view)];

    Element* seat = tableElement("Opponent" + n, board.tableSpace, Vec3{c.x, c.y, PICTURE_Z});
    seat->setLocalScale(Vec3{SeatBuilder::PICTURE_SCALE, SeatBuilder::PICTURE_SCALE, 1});
    seat->addComponent<WorldSprite>();
    Element* disc = tableElement("OpponentDisc" + n, board.tableSpace, Vec3{c.x, c.y, DISC_Z});
    // The disc is a sibling of the seat, so the seat's 0.75 scale does not shrink it. It measures
    // 0.32 * 2.7 = 0.864 units against a face of 1.28 * 0.75 = 0.96, which leaves a rim of 0.048
    // all round; changing either scale changes that rim.
    disc->setLocalScale(Vec3{DISC_SCALE, DISC_SCALE, 1});
    disc->addComponent<WorldSprite>([](WorldSprite& s) {
        s.sprite = Pictures::Get("status_circle");
        s.color = Color{0, 0, 0, DISC_ALPHA_TINT};
    });
    Element* stack = tableElement("OpponentStack" + n, board.tableSpace, Vec3{c.x, c.y, 0});
    Element* pushLoc = tableElement("OpponentPushLocation" + n, board.tableSpace, bet);

    Element* labels = nullptr;
    Label* name = nullptr;
    Label* stackText = nullptr;
    Label* pushText = nullptr;
    Label* action = nullptr;
    if (canvas) {
        // One parent for the four labels, so that Opponent can handle them together through its
        // labels pointer as well as singly.
        labels = group("Opponent" + n + "Labels", canvas);
        // Labels are placed from table-space points converted to canvas offsets. The conversion
        // happens once, here, so moving a seat element later leaves its labels behind. For view 0
        // the bet text is converted from (-0.85, 1.6 - 0.4) = (-0.85, 1.2).
        auto at = [](Vec3 p) { return BoardBuilder::ReferenceOffset(p); };
        name = label("OpponentName" + n, labels, at(c + SeatBuilder::NAME_OFFSET), {150, 24}, 18);
        stackText = label("OpponentStackText" + n, labels, at(c + SeatBuilder::STACK_OFFSET),
                          {120, 24}, 18);
        pushText = label("OpponentPushText" + n, labels, at(bet + SeatBuilder::BET_TEXT_OFFSET),
                         {110, 24}, 18);
        Util::SetAlpha(pushText, 0);
        action = label("OpponentAction" + n, labels, at(c), {130, 30}, 20);
    }

    seat->addComponent<ChipAnimator>([](ChipAnimator& a) { BoardBuilder::FillChipSprites(a); });
    Opponent* opponent = seat->addComponent<Opponent>([&](Opponent& o) {
        o.opponentNum = num;
        o.cardAnimator = board.cardAnimator;
        o.actionText = action;
        o.stackText = stackText;
        o.pushText = pushText;
        o.blackCircle = disc;
        o.sprites = board.chipLayer;
        o.stackCenter = stack;
        o.chipTemplate = board.chipTemplate;
        o.pushLoc = pushLoc;
        o.labels = labels;
    });
    parts.opponents[static_cast<size_t>(view)] = opponent;
    parts.opponentNames[static_cast<size_t>(view)] = name;
}

} // namespace

SeatBuilder::Parts SeatBuilder::buildSeats(const BoardBuilder::Parts& board, Element* canvas) {
    Parts parts;
    buildHero(board, canvas, parts);
    for (int view = 0; view < 5; ++view) buildOpponent(board, canvas, view, parts);

    Element* catalogue = Element::create("OpponentCatalogue", board.tableSpace);
    parts.catalogue =
        catalogue->addComponent<OpponentCatalogue>([](OpponentCatalogue& c) { c.FillDefault(); });

    // The board is optional; without it the returned Parts is the only record of the seats. The
    // names copied here are null when there was no canvas.
    if (GameBoard* b = board.gameBoard) {
        b->player = parts.player;
        for (size_t i = 0; i < 5; ++i) {
            b->opponents[i] = parts.opponents[i];
            b->opponentNames[i] = parts.opponentNames[i];
        }
    }
    return parts;
}

} // namespace marrowby

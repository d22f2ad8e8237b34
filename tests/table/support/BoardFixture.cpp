/*
 * Assembles the table in dependency order and keeps pointers to its parts for tests to use. The
 * constructor creates the world and canvas, lets the board builder fill them, then adds the
 * catalogue, the hero seat and the opponent seats, and links the seats into the game board last.
 * Seat centres put the hero at index 0, so opponent i sits at centre i + 1. Chips laid afterwards
 * share the board's template and layer but take their sprites from the seat's own animator.
 */
#include "table/support/BoardFixture.h"

#include "foundation/Utf.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/GameBoard.h"
#include "table/Opponent.h"
#include "table/OpponentCatalogue.h"
#include "table/Player.h"
#include "ui/Pictures.h"

namespace marrowby {

namespace {

Label* label(const std::string& name, Element* canvas) {
    return Element::create(name, canvas)->addComponent<Label>();
}

Element* at(const std::string& name, Element* parent, Vec3 p) {
    Element* e = Element::create(name, parent);
    e->setLocalPosition(p);
    return e;
}

} // namespace

BoardFixture::BoardFixture(Harness::Options options, bool start, int identities) : h(options) {
    world = Element::create("World");
    canvas = Element::create("Canvas");
    canvas->addComponent<CanvasScaler>();
    board = BoardBuilder::buildBoard(world, canvas);
    Element* table = board.tableSpace;
    const auto& seats = BoardBuilder::SEAT_CENTRES;

    catalogue = Element::create("Catalogue")->addComponent<OpponentCatalogue>([&](auto& c) {
        if (identities == 0) {
            c.FillDefault();
            return;
        }
        // Face and name are pushed in the same pass, so one index finds both: identities = 2 gives
        // face_women_0 with "Identity 0" and face_women_1 with "Identity 1".
        for (int i = 0; i < identities; ++i) {
            c.women.push_back(Pictures::Get("face_women_" + std::to_string(i)));
            c.womenNames.push_back("Identity " + std::to_string(i));
        }
    });

    Element* hero = Element::create("Hero", table);
    playerAnimator =
        hero->addComponent<ChipAnimator>([](ChipAnimator& a) { BoardBuilder::FillChipSprites(a); });
    hero->addComponent<CardAnimator>();
    playerStack = at("PlayerStack", table, seats[0]);
    Element* heroBet = at("PlayerPushLoc", table, seats[0] + Vec3{0, 1.2f, 0});
    foldButton = Element::create("FoldButton", canvas);
    foldButton->addComponent<Image>();
    foldButton->setActive(false);
    player = hero->addComponent<Player>([&](Player& p) {
        p.playerStack = playerStack;
        p.pushLoc = heroBet;
        p.sprites = board.chipLayer;
        p.chipTemplate = board.chipTemplate;
        p.cardAnimator = board.cardAnimator;
        p.foldButton = foldButton;
        p.actionText = label("HeroAction", canvas);
        p.stackText = label("HeroStack", canvas);
        p.pushText = label("HeroBet", canvas);
    });

    for (size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        Element* seat = at("Opponent" + n, table, seats[i + 1]);
        seat->addComponent<WorldSprite>();
        opponentAnimators[i] = seat->addComponent<ChipAnimator>(
            [](ChipAnimator& a) { BoardBuilder::FillChipSprites(a); });
        stackCentres[i] = at("StackCenter" + n, table, seats[i + 1] + Vec3{0, -0.5f, 0});
        // Scaling by 0.6 puts the bet spot on the line from the seat to the table space's origin,
        // 40% of the way in. The hero's spot is a fixed offset of 1.2 from the seat instead.
        Element* bet = at("PushLoc" + n, table, seats[i + 1] * 0.6f);
        opponents[i] = seat->addComponent<Opponent>([&](Opponent& o) {
            // Numbered 1 to 5 to match the seat centres, while the fixture's arrays run from 0 to
            // 4.
            o.opponentNum = static_cast<int>(i) + 1;
            o.stackCenter = stackCentres[i];
            o.pushLoc = bet;
            o.sprites = board.chipLayer;
            o.chipTemplate = board.chipTemplate;
            o.cardAnimator = board.cardAnimator;
            o.actionText = label("Action" + n, canvas);
            o.stackText = label("Stack" + n, canvas);
            o.pushText = label("Bet" + n, canvas);
        });
        names[i] = label("Name" + n, canvas);
    }

    // The seats need the board's chip layer and template, so the board is built before them and
    // gets its seat pointers only here, still ahead of the first frame.
    GameBoard* b = board.gameBoard;
    b->player = player;
    for (size_t i = 0; i < 5; ++i) {
        b->opponents[i] = opponents[i];
        b->opponentNames[i] = names[i];
    }
    if (start) h.runFrames(1);
}

// The seat must be 0 to 5, as nothing checks it. The chip lies at the seat centre itself, not at
// the bet spot. The hero's list is a static of Player, while each opponent owns one: seat 3 uses
// the animator and list at index 2.
Element* BoardFixture::betChip(int seat, int type) {
    const Vec3 p = BoardBuilder::SEAT_CENTRES[static_cast<size_t>(seat)];
    const ChipAnimator& sprites = seat == 0 ? *playerAnimator : *opponentAnimators[seat - 1];
    Element* chip = ChipStack::CreateChip(*board.chipTemplate, board.chipLayer, type, p,
                                          ChipStack::OPPONENT_FACE_OFFSET, sprites);
    if (seat == 0)
        Player::chipsOnTable.emplace_back(chip);
    else
        opponents[static_cast<size_t>(seat - 1)]->chipsOnTable.emplace_back(chip);
    return chip;
}

std::string BoardFixture::text(const Label* label) {
    return label ? toUtf8(label->text) : std::string("<no label>");
}

} // namespace marrowby

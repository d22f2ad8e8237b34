// Builds the seats' part of the table scene on top of the board (BoardBuilder): the hero seat
// (Player with its chip animator and fold queue, stack, chip layer and bet area in table space;
// action, stack and bet labels, the fold button, the "SET RAISE" control with its amount
// display and the drag hint on the interface canvas), the five opponent seats (pictures, dark
// discs, stacks and bet areas in table space; name, stack, bet and action labels on the
// canvas) and the opponent catalogue. It wires the seats into the board (GameBoard::player,
// opponents, opponentNames); the scene then wires the controller's controls into the hero seat
// (Player::check, Player::fastForwardButton) and binds nothing else: the fold button already
// calls Player::FoldHand and the raise control takes its own drags.
//
// Positions: table-space points in BoardBuilder's units; canvas points in reference pixels from
// the canvas centre (the 640 x 960 reference screen), the same frame BoardBuilder's labels use.
#pragma once

#include "platform/core/Math.h"
#include "table/BoardBuilder.h"

#include <array>

namespace marrowby {

class Element;
class Label;
class Opponent;
class OpponentCatalogue;
class Player;
class RaiseButton;

class SeatBuilder {
public:
    // ---- the hero ----

    // Table space: the stack (preview chips stand around it, won chips land on it) and the
    // bet area.
    static constexpr Vec3 HERO_STACK{2.5f, -3.125f, -1};
    // The bet lies right of the pot label's line, clear of the hero's cards and of the preview
    // columns around the stack, with room for two rows of chips below the label's line.
    static constexpr Vec3 HERO_BET{1.05f, -2.75f, 0};
    // Canvas.
    static constexpr Vec2 HERO_ACTION_TEXT{-104, -245};
    static constexpr Vec2 HERO_STACK_TEXT{170, -457};
    static constexpr Vec2 HERO_BET_TEXT{84, -252};
    static constexpr Vec2 FOLD_BUTTON{95, -405};
    static constexpr Vec2 RAISE_BUTTON{240, -405};
    static constexpr Vec2 BUTTON_SIZE{140, 52};
    // The amount display rides above the raise button.
    static constexpr Vec2 RAISE_AMOUNT_OFFSET{0, 52};
    static constexpr Vec2 RAISE_HELP{240, -300};
    // Where the controller's action button fits beside the fold and raise buttons.
    static constexpr Vec2 ACTION_BUTTON{167, -342};

    // ---- the opponents (index 0..4 = player index 1..5), table space ----

    // Each bet lies on its own seat's side of the board, past the seat's cards: the side seats'
    // just above the board, the upper seats' between their cards and the side seats' bets, the
    // top seat's straight below its cards. Room for two rows of chips and the label below them
    // keeps every bet off every seat's cards, face down or shown.
    static constexpr std::array<Vec3, 5> OPPONENT_BETS{{
        {-0.85f, 1.6f, 0},
        {-1.55f, 3.1f, 0},
        {0.0f, 2.65f, 0},
        {1.55f, 3.1f, 0},
        {0.85f, 1.6f, 0},
    }};
    // The pictures are drawn at this scale (a face is 1.28 table units across at scale 1).
    static constexpr float PICTURE_SCALE = 0.75f;
    // Labels around each picture, as table-space offsets from the seat's centre.
    static constexpr Vec3 NAME_OFFSET{0, 0.68f, 0};
    static constexpr Vec3 STACK_OFFSET{0, -0.66f, 0};
    static constexpr Vec3 BET_TEXT_OFFSET{0, -0.4f, 0};

    struct Parts {
        Player* player = nullptr;
        RaiseButton* raiseButton = nullptr;
        Element* heroSeat = nullptr;
        Element* foldButton = nullptr;
        Element* raiseButtonElement = nullptr;
        Element* raiseHelp = nullptr;
        std::array<Opponent*, 5> opponents{};
        std::array<Label*, 5> opponentNames{};
        OpponentCatalogue* catalogue = nullptr;
    };

    // Builds the seats over the board's parts: table-space elements under board.tableSpace,
    // labels and controls under canvas (an element laid out on the 640 x 960 reference canvas;
    // null leaves them out, for tests of the table space alone). Fills the board's seat fields.
    static Parts buildSeats(const BoardBuilder::Parts& board, Element* canvas);
};

} // namespace marrowby

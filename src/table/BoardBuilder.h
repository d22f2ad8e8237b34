// Builds the board's part of the table scene: the table picture, the table space with the
// board element (GameBoard, its CardAnimator and ChipAnimator), the card and chip layers, the
// pot location, the six dealer-button markers and the button, the dealer origin, the 30
// opponent card markers, the card and chip templates, and the pot and message labels on the
// interface canvas. The scene builder then wires the seats into the board (GameBoard::player,
// opponents, opponentNames) before the first frame.
//
// One table space for everything that moves: chips fly from seat to pot to stack by their
// local positions, so every seat's chip layer, stack, bet area and the pot location must lie in
// the same local frame. Put the seats' elements under BoardParts::tableSpace (or under elements
// there with an identity transform), in its units: on the 640 x 960 reference screen the table
// space spans x -4..4 and y -6..6 (one unit is 80 reference pixels), with the board in the
// middle, the hero's cards at the bottom left and the five opponents around the top half
// (SEAT_CENTRES).
#pragma once

#include "platform/core/Math.h"

#include <array>

namespace marrowby {

class CardAnimator;
class ChipAnimator;
class CustomAnimator;
class Element;
class GameBoard;
class Label;

class BoardBuilder {
public:
    // World units per table-space unit: fits the hero's doubled cards above the bottom edge.
    static constexpr float TABLE_SCALE = 0.8f;
    // Reference pixels per world unit (the camera shows 9.6 units of height on 960 pixels).
    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100;
    // The table-space scale of the card and chip templates.
    static constexpr float CARD_SCALE = 1.0f;
    static constexpr float CHIP_SCALE = 0.75f;
    static constexpr float DEALER_BUTTON_SCALE = 0.6f;

    // Where each player index sits, in table-space units: the hero below the board, the
    // opponents from the left round the top to the right.
    static constexpr std::array<Vec3, 6> SEAT_CENTRES{{
        {1.6f, -4.2f, 0},
        {-3.0f, 1.9f, 0},
        {-2.3f, 4.3f, 0},
        {0.0f, 5.1f, 0},
        {2.3f, 4.3f, 0},
        {3.0f, 1.9f, 0},
    }};
    static constexpr Vec3 POT_LOCATION{0, -1.3f, 0};
    static constexpr Vec3 DEALER_ORIGIN{0, 2.6f, 0};

    struct Parts {
        Element* tableSpace = nullptr;
        Element* board = nullptr;
        GameBoard* gameBoard = nullptr;
        CardAnimator* cardAnimator = nullptr;
        ChipAnimator* chipAnimator = nullptr;
        // Cards are parented here; a layer for chips that seats may share.
        Element* cardLayer = nullptr;
        Element* chipLayer = nullptr;
        Element* potLoc = nullptr;
        Element* dealerButton = nullptr;
        std::array<Element*, 6> dealerButtons{};
        Element* dummyDealer = nullptr;
        // Inactive templates: a card showing its back, a chip carrier.
        Element* cardTemplate = nullptr;
        Element* chipTemplate = nullptr;
        Label* potText = nullptr;
        Label* message = nullptr;
    };

    // Builds the board under worldParent (null: a root) and its labels under canvas, an
    // element laid out on the 640 x 960 reference canvas (null: the labels are left out).
    static Parts buildBoard(Element* worldParent, Element* canvas);

    // The pictures a chip animator needs (shadow and every table's faces) into its sprite box.
    static void FillChipSprites(CustomAnimator& animator);
    // The pictures the card dealer needs: shadows, backs and the 52 faces.
    static void FillCardSprites(CustomAnimator& animator);

    // Where a point of the table space appears on the reference canvas, measured from the
    // canvas centre: for placing labels next to table elements.
    static Vec2 ReferenceOffset(Vec3 tableSpacePoint);
};

} // namespace marrowby

// A headless table for the board's tests: the board as the scene gets it (BoardBuilder) with
// the hero seat, five opponent seats and the opponent catalogue in the same table space, each
// seat with its chip animator, stack, bet area and labels, plus helpers to lay chips in front of
// seats and read labels. With start the first frame runs in the constructor, so every component
// has started; frame numbers in the tests count from the frame in which a step was queued.
#pragma once

#include "platform/core/Element.h"
#include "platform/headless/Harness.h"
#include "table/BoardBuilder.h"
#include "table/ChipStack.h"

#include <array>
#include <functional>
#include <string>

namespace marrowby {

class ChipAnimator;
class Label;
class Opponent;
class OpponentCatalogue;
class Player;

struct BoardFixture {
    Harness h;
    Element* world = nullptr;
    Element* canvas = nullptr;
    BoardBuilder::Parts board;
    Player* player = nullptr;
    ChipAnimator* playerAnimator = nullptr;
    Element* playerStack = nullptr;
    Element* foldButton = nullptr;
    std::array<Opponent*, 5> opponents{};
    std::array<ChipAnimator*, 5> opponentAnimators{};
    std::array<Element*, 5> stackCentres{};
    std::array<Label*, 5> names{};
    OpponentCatalogue* catalogue = nullptr;

    // identities: the catalogue's size, all women (0: the generated faces and built-in names).
    explicit BoardFixture(Harness::Options options = {}, bool start = true, int identities = 0);

    // Makes a chip of type in front of a seat (0 hero, 1..5 opponents) and lists it there.
    Element* betChip(int seat, int type);
    // The text of a label as UTF-8.
    static std::string text(const Label* label);
};

} // namespace marrowby

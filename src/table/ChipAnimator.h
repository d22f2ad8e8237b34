// The chip sequencer: a CustomAnimator that builds the flights of chips (a seat's bet to its bet
// area, bets into the pot piles, the pot to a winner's stack) and owns the end callbacks that
// update the bet, pot and stack labels when the chips land, so a label never shows an amount
// before its chips have arrived. Every opponent seat element carries one next to its Opponent,
// the hero seat has one (Player::animator) and the board has one (GameBoard::chipAnimator); the
// callbacks act on the seat on this animator's own element.
//
// All flights move the chip's carrier in its parent's local space towards endLoc, which is a
// local position in that same space (the seats' chip layers, the pot location and the stacks
// share one table space; see BoardBuilder).
#pragma once

#include "anim/CustomAnimator.h"
#include "platform/core/Math.h"

#include <array>
#include <optional>
#include <string>

namespace marrowby {

class Element;

class ChipAnimator : public CustomAnimator {
public:
    // Bet chips lie in rows of this many, centred on the bet area.
    static constexpr int CHIPS_PER_ROW = 8;
    static constexpr float BET_FLIGHT_SECONDS = 0.2f;
    static constexpr float POT_FLIGHT_SECONDS = 0.3f;
    static constexpr float OPPONENT_COLLECT_SECONDS = 0.4f;
    // The hero's won chips fly for this many seconds per unit of distance.
    static constexpr float HERO_COLLECT_SECONDS_PER_UNIT = 0.08f;
    // A chip in the pot shows a fainter shadow than one in flight.
    static constexpr float POT_SHADOW_ALPHA = 0.2f;

    // How many chips of each type (index into GameBoard::chipValues) make up amount, largest
    // first. An amount below the smallest chip, or a remainder below it, takes one more
    // smallest chip, so every positive amount shows at least one chip.
    static std::array<int, 4> ChipBreakdown(int amount);
    // The value of a breakdown at the current table.
    static int BreakdownValue(const std::array<int, 4>& counts);
    // The number of chips in a breakdown.
    static int BreakdownCount(const std::array<int, 4>& counts);

    // Queues one bet chip's 0.2 s flight from where it is to its place in the bet rows around
    // endLoc, scaling from scale1 to scale2. Asynchronous except the last chip of the bet, whose
    // landing sets the seat's bet label to pushedChipsAndChipsToPush.
    void AnimateChip(bool isPlayer, Element* chip, int totalChips, int chipNum, bool isLast,
                     int pushedChipsAndChipsToPush, Vec3 scale1, Vec3 scale2, Vec3 endLoc,
                     int numChipsOnTable);
    // Queues one chip's 0.3 s flight onto a pot pile at endLoc; the last chip's landing sets
    // the pot label to newChipTotal.
    void AnimatePotCollect(Element* chip, bool isLast, int newChipTotal, Vec3 endLoc);
    // Queues one pot chip's flight to a winner's stack at endLoc, where it vanishes (chipNum
    // counts the chips of the collection from 0, in order of flight). The hero's chips each
    // set the stack label to their running total newChipTotal; an opponent's last chip does.
    // Inside a collection (BeginCollection) the landings count towards that collection only:
    // see there.
    void AnimatePlayerCollect(bool isPlayer, int chipNum, Element* chip, bool isLast,
                              int newChipTotal, Vec3 endLoc);

    // ---- winnings on their way to this animator's seat ----
    //
    // Chips land in the order of their flight times, not of their queueing: the hero's fly for
    // a time that follows their distance, and one seat may be paid a second pot layer while the
    // chips of the first are still in the air. So a collection's landings never take the stack
    // down, never past the collection's final stack, and stop counting once the collection's
    // last chip (or a later collection's) has set the final stack; the stack then ends exactly
    // where the rules put it, whatever order the chips land in.

    // Opens a collection that ends with the seat's stack (the hero's when isPlayer) at
    // finalStack; the chips queued by AnimatePlayerCollect until EndCollection belong to it.
    void BeginCollection(bool isPlayer, int finalStack);
    void EndCollection();
    // The stack the seat ends at once every collection opened so far has landed; none when
    // they all have.
    std::optional<int> PromisedStack() const;
    // Shows the promised stack at once (before a new hand reads the seats, or the hero leaves);
    // chips still in flight then land without changing it.
    void SettleCollections();

    // ---- end callbacks: arg is a decimal number; anything else changes nothing ----

    // The Opponent on this element shows arg as its bet.
    void SetPushChips(const std::string& arg);
    // The hero shows arg as its bet.
    void SetPlayerPushChips(const std::string& arg);
    // The board's pot label shows arg.
    void SetPotChips(const std::string& arg);
    // The Opponent on this element shows arg as its stack.
    void SetOpponentStack(const std::string& arg);
    // The hero's stack becomes arg, and "chips_on_table" follows it at once (saved).
    void SetPlayerStack(const std::string& arg);

private:
    // A collected chip landed: see the winnings section above.
    void LandCollectedChip(bool isPlayer, int collection, int finalStack, bool isLast,
                           int newChipTotal);
    int SeatStack(bool isPlayer) const;
    void ShowSeatStack(bool isPlayer, int stack);

    // Collections are numbered from 1; 0 means none.
    int collectionsBegun_ = 0;
    int collectionsLanded_ = 0;
    // The collection AnimatePlayerCollect queues for, and its final stack.
    int collecting_ = 0;
    int collectingFinal_ = 0;
    // The seat's stack once collection collectionsBegun_ has landed, and whose it is.
    int promisedStack_ = 0;
    bool promisedToHero_ = false;
};

} // namespace marrowby

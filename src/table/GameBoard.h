// The poker table as a whole: the pot label and the chip piles in the middle, the dealer
// button, the central message line, the chip denominations of the current table, and the
// hand-over of chips from the seats to the pot and from the pot to the winners. One component
// on the table scene's board element, reached through GameBoard::singleton; the same element
// carries the board's CardAnimator and ChipAnimator, on which the table-wide movements queue.
// When the table opens the board also seats five different opponent identities (faces, names,
// AI skews) and fades their pictures in.
//
// The table controller owns the hand; the board only shows it. Amounts reach the labels
// through the chips' end callbacks, never before the chips that make them have landed.
//
// Sections: scene wiring | table-wide statics | operations | lifecycle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "table/ChipStack.h"

#include <array>
#include <optional>
#include <string_view>

namespace marrowby {

class CardAnimator;
class ChipAnimator;
class Element;
class Label;
class Opponent;
class Player;

class GameBoard : public Component {
public:
    // ================= Scene wiring =================

    // The central message line (winner announcements).
    Ref<Label> message;
    Ref<Player> player;
    // Index 0..4 = player indexes 1..5.
    std::array<Ref<Opponent>, 5> opponents;
    // Pot piles are laid out around its local position.
    Ref<Element> potLoc;
    Ref<Label> potText;
    // Where the dealer button sits for player index 0 (hero) to 5.
    std::array<Ref<Element>, 6> dealerButtons;
    Ref<Element> dealerButton;
    // The opponents' name labels, which the table controller reads the names from; the board
    // writes the seated identities' names into them.
    std::array<Ref<Label>, 5> opponentNames;

    // ================= Table-wide statics =================

    static constexpr int NUM_PILES = 12;
    // A pile holds one chip type and at most this many chips; the last pile takes the rest.
    static constexpr int CHIPS_PER_PILE = 25;
    // The pot label's alpha while it shows an amount, and the opponents' pictures when seated.
    static constexpr float POT_TEXT_ALPHA = 230.0f / 255.0f;
    static constexpr float SEAT_PICTURE_ALPHA = 203.0f / 255.0f;
    // Frames over which the seated pictures fade in.
    static constexpr int FADE_IN_FRAMES = 60;

    // The board of the open table (none between tables).
    static Ref<GameBoard> singleton;
    // Chip denominations of the current table, smallest first; a chip's type indexes it.
    static std::array<int, 4> chipValues;
    // Chips and chip type of each pot pile; none until the first gathering of a hand (the
    // table controller resets them at every new hand).
    static std::optional<std::array<int, NUM_PILES>> chipCounts;
    static std::optional<std::array<int, NUM_PILES>> chipTypes;
    // The amount in the pot label.
    static int currentPot;
    // Always 0: cards are dealt from the dealer origin.
    static int dealerIndex;
    static Ref<CardAnimator> cardAnimator;
    static Ref<ChipAnimator> chipAnimator;
    // Every chip gathered into the pot this hand.
    static ChipList chipsInPot;

    // ================= Operations =================

    // Shows numChips in the pot label ("$" + abbreviation); 0 hides the label and forgets the
    // pot's chips.
    void SetPot(int numChips);
    // Shows the result text; a text too long or too tall for the message's rectangle is drawn
    // smaller, so that its lines never wrap or spill onto the cards around it.
    void SetMessage(std::string_view m);
    // -1 hides the button; 0..5 shows it and queues its 0.2 s blocking move to that seat's
    // marker on the board's chip animator.
    void MoveDealerButton(int playerNum);

    // Sets chipValues for table 0..4 (other numbers keep the current values).
    static void SetChipValuesForTable(int tableNum);
    // The chips lying in front of the seats, opponent seats 0..4 and then the hero; with clear
    // the seats forget theirs (bet labels hidden).
    static ChipList ReturnAllPushChipsAndClear(bool clear);
    // The opponent seat 0..4 of the open board, or null.
    static Opponent* ReturnOpponent(int opponentNum);
    // Flies every chip in front of the seats onto the pot piles; the pot label shows the new
    // amount when the last one lands.
    static void GatherChipsToPot();
    // Flies chips to the winner's stack (playerIndex 0 the hero, 1..5 the opponents), where
    // the stack ends at its old value plus realPushTotal whatever the chips' face values add
    // up to. Returns the winner's chip animator, for the caller to queue what follows (null
    // when there is no such seat).
    static ChipAnimator* CollectChipsForWinner(const ChipList& chips, int playerIndex,
                                               int realPushTotal);
    // The tournament rules dialog.
    void ShowRules();

    // Where pile p's n-th chip (from 1) lies, relative to the pot location.
    static Vec3 PileOffset(int pile, int n);

protected:
    void start() override;
    void update() override;

private:
    Routine LateStart();
    void seatOpponents();

    // -1 until the board starts, -999 when the fade-in is over.
    int updateCount = -1;
    // The message's font size as the scene built it; 0 until the first message.
    float messageFontSize_ = 0;
};

} // namespace marrowby

// One computer opponent's seat on the table: its picture (the seat element's own visual, whose
// alpha is the seat's brightness), the stack, bet and action labels, the dark disc behind the
// action, the chips in front of the seat and the seat's two cards. It shows actions and bets,
// turns its cards face up or tosses them, and dims the seat when the opponent folds.
//
// The seat element carries this component and the seat's ChipAnimator; the labels live on the
// interface canvas, the chip layer, stack and bet area in the board's table space (chips fly
// between them by local position). The seat's cards are the board card animator's, at card
// indexes 2 * opponentNum + 5 and + 6. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "table/ChipStack.h"

#include <string>
#include <string_view>

namespace marrowby {

class CardAnimator;
class ChipAnimator;
class Element;
class Label;

class Opponent : public Component {
public:
    // ---- set in the scene ----

    // The seat's player index, 1..5.
    int opponentNum = 1;
    Ref<CardAnimator> cardAnimator;
    Ref<Label> actionText;
    Ref<Label> stackText;
    Ref<Label> pushText;
    Ref<Element> blackCircle;
    // Chip carriers are parented here.
    Ref<Element> sprites;
    // Bet chips start here; won chips fly here.
    Ref<Element> stackCenter;
    Ref<Element> chipTemplate;
    Ref<Element> pushLoc;
    // The seat's labels on the interface canvas, grouped: shown and hidden with the seat, so a
    // seat that leaves the table (its element deactivated) takes its labels with it.
    Ref<Element> labels;

    // ---- state ----

    // The ChipAnimator on the seat element (found at start).
    Ref<ChipAnimator> animator;
    // The seat's stack as shown; the controller reads it at the start of each hand.
    int chipsInStack = 0;
    // The bet in this stage as shown.
    int pushChips = 0;
    // The chips lying in the seat's bet area.
    ChipList chipsOnTable;

    // Alphas the seat returns to at the start of each hand.
    static constexpr float ENABLED_PICTURE_ALPHA = 203.0f / 255.0f;
    static constexpr float ENABLED_STACK_ALPHA = 195.0f / 255.0f;
    // A folded seat's picture, and its stack label: dimmed too, but still readable, since a
    // folded seat's stack still counts for the rest of the table.
    static constexpr float DISABLED_ALPHA = 0.2f;
    static constexpr float FOLDED_STACK_ALPHA = 0.55f;
    static constexpr float LABEL_ALPHA = 0.8f;
    static constexpr float CIRCLE_ALPHA = 0.65f;
    static constexpr float FADE_SECONDS = 0.5f;
    // How long an action stays before it fades, normally and with animation off.
    static constexpr float MESSAGE_SECONDS = 2.0f;
    static constexpr float MESSAGE_SECONDS_INSTANT = 0.25f;
    // How long after a fold the seat dims.
    static constexpr float DISABLE_SECONDS = 1.0f;
    static constexpr float SHOW_CARD_SECONDS = 0.25f;
    static constexpr float TOSS_CARD_SECONDS = 0.5f;

    // The seat's first and second card index.
    int firstCardIndex() const { return 2 * opponentNum + 5; }
    int secondCardIndex() const { return 2 * opponentNum + 6; }

    // Shows the action over the dark disc; autoFade fades it after a while.
    void ShowActionMessage(std::string_view message, bool autoFade);
    // Shows the action and bets numChips: the chips fly from the stack to the bet area, the bet
    // label follows when the last one lands, the stack label drops at once.
    void PushChips(std::string_view message, int numChips);
    // "$" + abbreviation of numChips.
    void SetStack(int numChips);
    // The bet label; 0 hides it and forgets the chips in front of the seat.
    void SetPushChips(int numChips);
    // Only the label, for numChips (0 hides it): between the pots of a showdown it shows what
    // of the bet is still to be paid out.
    void ShowPushLabel(int numChips);
    // Turns both cards face up, the first opening alongside the second.
    void ShowHand(int cardValue1, int cardValue2);
    // Moves one card to its showdown place and opens it showing cardName.
    void ShowCard(int cardIndex, bool async, const std::string& cardName);
    // Tosses one card to its discard place, fading out.
    void TossCard(int cardIndex, bool async);
    // Shows "FOLD", tosses both cards and dims the seat a moment later.
    void FoldHand();
    // Brightens the seat for a new hand, at once.
    void EnableOpponent();

    // Routines (started by the operations above).
    Routine DisableOpponent();
    // Waits a moment and fades the action text and its disc, unless another message has been
    // shown since (a seat's next action can come within the moment, as after its blind).
    Routine FadeMessage();

protected:
    void start() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Counts the action messages shown, so a fade meant for one leaves the next alone.
    int messagesShown_ = 0;
};

} // namespace marrowby

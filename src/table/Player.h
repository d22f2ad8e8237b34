// The hero's seat on the table: the stack, bet and action labels, the chips in front of the
// hero, the fold and raise buttons with their fades, the one-time drag hint of the raise
// control, and the toss of the hero's cards on a fold. Chips the hero is about to bet are
// first laid out next to the stack as a preview (built from the amount by the chip
// breakdown); pushing them flies them to the bet area.
//
// One per table scene, reached through Player::singleton. Its amounts are static so the table
// controller, the raise control and the chips' end callbacks can reach them. The seat element
// carries this component, the hero's ChipAnimator (Player::animator, also the buttons' fade
// queue) and a CardAnimator used only as a plain queue for the fold (cardAnimator2). Labels and
// buttons live on the interface canvas; the stack, chip layer and bet area in the board's table
// space. Rule state is read through Game::singleton. Main thread only.
//
// Sections: scene wiring | run-wide state | operations | lifecycle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "table/ChipStack.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace marrowby {

class CardAnimator;
class ChipAnimator;
class CustomAnimation;
class Element;
class Game;
class Label;

class Player : public Component {
public:
    // ================= Scene wiring =================

    Ref<Label> actionText;
    // "Stack: $" + amount.
    Ref<Label> stackText;
    // The hero's bet in this stage, "$" + amount.
    Ref<Label> pushText;
    Ref<Element> chipTemplate;
    // Preview chips are laid out around its local position; won chips fly to it.
    Ref<Element> playerStack;
    // The layer chip carriers are parented to.
    Ref<Element> sprites;
    // The hero's bet area.
    Ref<Element> pushLoc;
    Ref<Element> foldButton;
    Ref<Element> foldButtonText;
    Ref<Element> raiseButton;
    Ref<Element> raiseButtonText;
    // The drag hint next to the raise control.
    Ref<Element> raiseHelp;
    // The board's card dealer (holds the dealt card elements).
    Ref<CardAnimator> cardAnimator;
    // The controller's check indicator, action button and fast-forward button, which a fold
    // switches (the raise control switches the check indicator too). Set by the scene; may
    // stay none.
    Ref<Element> check;
    Ref<Element> actionButton;
    Ref<Element> fastForwardButton;
    // The hint's home position; (0, 0) until it is first shown.
    Vec2 helpPos0{};

    // ================= Run-wide state =================

    static constexpr float LABEL_ALPHA = 0.8f;
    static constexpr float BUTTON_FADE_SECONDS = 0.25f;
    static constexpr float DIMMED_ALPHA = 0.4f;
    static constexpr float BUTTON_TEXT_ALPHA = 0.8f;
    static constexpr float ACTION_FADE_SECONDS = 0.5f;
    static constexpr float MESSAGE_SECONDS = 2.0f;
    static constexpr float MESSAGE_SECONDS_INSTANT = 0.25f;
    static constexpr float TOSS_HALF_SECONDS = 0.25f;
    // Preview chips are drawn a third larger than bet chips; pushing shrinks them back.
    static constexpr float PREVIEW_CHIP_SCALE = 1.0f / 0.75f;
    // Each preview chip sits this much above the one below it in its column.
    static constexpr float PREVIEW_CHIP_STEP = 0.03f;
    // Pushed chips fly above everything on the cloth.
    static constexpr float PUSHED_CHIP_Z = -9.0f;
    // The drag hint rises this far, then sweeps down to RAISE_HELP_LOW below its home.
    static constexpr float RAISE_HELP_HIGH = 400;
    static constexpr float RAISE_HELP_LOW = -200;
    static constexpr float RAISE_HELP_RISE_SECONDS = 1.0f;
    static constexpr float RAISE_HELP_SWEEP_SECONDS = 1.5f;
    // The preference that, once not 0, keeps the drag hint away for good.
    static constexpr const char* RAISE_HELP_PREF = "raise_help4";

    static Ref<ChipAnimator> animator;
    static Ref<CardAnimator> cardAnimator2;
    static Ref<Player> singleton;
    // The hero's stack as shown; the controller reads it at the start of each hand.
    static int chipsInStack;
    // The hero's bet in this stage as shown.
    static int pushedChips;
    // The bet once the chips now previewed are pushed.
    static int pushedChipsAndChipsToPush;
    // Chips in the hero's bet area.
    static ChipList chipsOnTable;
    // The value of the previewed chips: what the hero's confirmed action puts in.
    static int amountToPush;
    // How often the drag hint was asked for in this run.
    static int raiseHelpCount;
    // False while the seat recomputes the chips it will push; the controller waits a frame
    // before reading amountToPush then.
    static bool actionReady;

    // ================= Operations =================

    // The action label, at alpha 0.8.
    void ShowActionMessage(std::string_view message);
    // Shows the hero's action ("CALL $40"; "ALL IN" alone) and stages the chips it puts in:
    // amountToPush becomes their value, and with updateChips the preview chips are built. A
    // negative numChips only clears the action text. Existing preview chips stay.
    static void SetChips(std::string_view message, int numChips, bool updateChips);
    // Flies the preview chips to the bet area and takes newAmountToPush off the stack (kept
    // under "chips_on_table"). Nothing without preview chips.
    void PushChips(int newAmountToPush);
    // One preview chip of type chipIndex, chipNum places up its column.
    void CreatePlayerChip(int chipIndex, int chipNum);
    // Destroys every preview chip.
    static void DestroyPushChips();
    // "Stack: $" + abbreviation.
    void SetStack(int numChips);
    // The bet label; 0 hides it and forgets the chips in the bet area.
    void SetPushChips(int numChips);
    // Only the label, for numChips (0 hides it): between the pots of a showdown it shows what
    // of the bet is still to be paid out.
    void ShowPushLabel(int numChips);
    // The fold button: folds the hero's hand unless folding is off or nothing is owed.
    void FoldHand();
    // The two halves of a folded card's toss (card 5 or 6): halfway to the middle while
    // flattening, then face down at half size, fading out at the middle.
    void TossCard1(int cardIndex, bool async);
    void TossCard2(int cardIndex, bool async);
    void ShowFoldButton();
    void FadeFoldButton();
    void DisableFold(const std::string& args);
    // Brings up the raise control when the hero can put in more than a call.
    void ShowRaiseButton();
    void FadeRaiseButton();
    void DisableRaise(const std::string& args);
    // The drag hint: once per run, while the hint was never dismissed.
    void AnimateRaiseHelp(const std::string& arg);
    // Fades the action text now; a message shown before the fade is over stays up.
    void FadeActionTextImmediately();
    // Waits a moment and fades the action text, unless another message has been shown since
    // (heads-up the hero's turn can come before its blind's message has had its time).
    Routine FadeMessage();
    void StartFadeMessage();

    // The fold button is dimmed (nothing to call).
    bool foldDimmed() const { return foldDimmed_; }
    // Preview chips now laid out.
    static int previewChipCount();
    // A copy of the preview chips, in the order they were built.
    static ChipList previewChips();

protected:
    void start() override;
    void update() override;

private:
    // The fold button follows what the hero owes.
    void updateFoldDimming(const Game& game);

    static void resetRunState();

    bool foldDimmed_ = false;
    // Counts the action messages shown, so a fade meant for one leaves the next alone.
    int messagesShown_ = 0;
    std::weak_ptr<CustomAnimation> actionFade_;
    static const bool registered_;
    static ChipList chipsToPush2;
    static std::recursive_mutex chipsToPush2Lock;
};

} // namespace marrowby

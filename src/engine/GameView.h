// What the table controller asks of the world around it: the seat views, the board, the sounds
// and the sequencers that pace a hand. The animated table implements it with its components;
// the headless runner (HandRunner) with plain counters and a work queue, so the same rule and
// flow code drives both. The controller never owns its view; the view outlives the controller.
//
// Pacing contract: a hand is one chain of continuations. Every resolved step queues exactly one
// GameStep (through AddEndMethod or StartRoutine), and the view later hands it back to
// Game::runStep. A view may run it at once or after its animations; it must not run it from
// inside the call that queued it, so nothing recurses.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowby {

class Game;

// The continuations of a hand, in the order a hand usually meets them.
enum class GameStep : uint8_t {
    NewHand,               // the automatic new hand after a fast-forwarded payout
    NewHand0,              // the new-hand routine, after its short wait
    BlindsPosted,          // the blind chips have moved: deal the hole cards
    CardsDealtBeginPlay,   // the hole cards are out: pre-flop betting starts
    DeterminePlayerAction, // the turn driver
    DealFlopDone,
    DealTurnDone,
    DealRiverDone,
    DetermineWinner, // one layer of the payout
    // A layer's chips have landed: its message stays up for a while, with or without
    // animation, before the next layer's replaces it.
    ReadLayerMessage,
    EnableTapToStart // the hand is over
};

// Which step queue a continuation waits on. The controller's own queue only paces (delays,
// sounds, callbacks); the board's card and chip queues carry the dealing and the bets; each
// seat has the queue its won chips fly on.
struct Sequencer {
    enum Kind : uint8_t { Dummy, Cards, Chips, WinnerChips };
    Kind kind = Dummy;
    int seat = -1; // the winning seat, for WinnerChips

    static constexpr Sequencer dummyAnimator() { return {Dummy, -1}; }
    static constexpr Sequencer cardAnimator() { return {Cards, -1}; }
    static constexpr Sequencer chipAnimator() { return {Chips, -1}; }
    static constexpr Sequencer winnerChips(int seat) { return {WinnerChips, seat}; }
};

class GameView {
public:
    virtual ~GameView() = default;

    // ---- Hero seat ----
    virtual int PlayerChipsInStack() = 0;
    // Clears the counts of chips pushed and about to be pushed.
    virtual void PlayerResetPushedChips() {}
    // Stages numChips to push, showing message ("CALL", "POST").
    virtual void PlayerSetChips(std::string_view message, int numChips, bool updateChips) {}
    virtual void PlayerFadeMessage() {}
    virtual void PlayerPushChips(int amount) {}
    virtual void PlayerShowActionMessage(std::string_view message) {}
    virtual void PlayerSetStack(int numChips) {}
    virtual void PlayerShowRaiseButton() {}
    virtual void PlayerFadeRaiseButton() {}
    virtual void PlayerFadeFoldButton() {}
    virtual void PlayerFadeActionTextImmediately() {}

    // ---- Opponent seats (view index = seat - 1) ----
    virtual int OpponentChipsInStack(int view) = 0;
    // The text of the opponent's name label.
    virtual std::string_view OpponentName(int view) = 0;
    virtual void OpponentResetPushChips(int view) {}
    virtual void OpponentEnable(int view) {}
    // The seat has left the table.
    virtual void OpponentHide(int view) {}
    virtual void OpponentPushChips(int view, std::string_view message, int amount) {}
    virtual void OpponentFoldHand(int view) {}
    virtual void OpponentShowActionMessage(int view, std::string_view message, bool fade) {}
    virtual void OpponentShowHand(int view, int card1, int card2) {}
    virtual void OpponentSetStack(int view, int numChips) {}

    // ---- Board ----
    virtual void SetMessage(std::string_view message) {}
    virtual void SetPot(int numChips) {}
    // -1 hides the button.
    virtual void MoveDealerButton(int seat) {}
    virtual void GatherChipsToPot() {}
    virtual void HidePotText() {}
    // Queues one card on the card sequencer: 0..4 board, 5 + 2 * seat + r hole cards.
    virtual void DealCard(int cardIndex, int card) {}
    virtual void RemoveAllCards() {}
    // Moves amount chips from the pot to seat; when they land the seat's stack grows by amount
    // (the amount is exact; the chip picture is the view's business). Returns the queue on which
    // the caller continues.
    virtual Sequencer CollectChipsForWinner(int seat, int amount) = 0;

    // ---- Table controls ----
    virtual void HideFastForward() {}
    // Stops animations and sounds for the rest of the hand.
    virtual void FastForward() {}
    // Hides the hero's fold and raise buttons and shows the input-blocking overlay.
    virtual void BlockInput() {}
    // The hero's turn: shows the action button, with the check indicator when nothing is owed.
    // The hand then waits until Game::TakeAction0 or the hero's fold arrives.
    virtual void ShowActionButton(bool checkIndicator) {}
    virtual void FadeCheck() {}
    // The hand is over and the table waits for the new-hand button.
    virtual void ShowNewHandButton() {}
    // The visit is over; text says whether the hero won or lost.
    virtual void ShowLeaveTable(std::string_view text) {}

    // ---- Pacing ----
    virtual void AddDelay(Sequencer on, double seconds) {}
    virtual void AddSound(Sequencer on, std::string_view name) {}
    // After the blocking steps already queued on `on`, hand step back to Game::runStep.
    virtual void AddEndMethod(Sequencer on, GameStep step) = 0;
    // A routine of the controller, independent of the sequencers: wait, then run step.
    virtual void StartRoutine(double seconds, GameStep step) = 0;

    // False lets a simulator skip building the result texts (they cost allocations); the
    // amounts paid are the same either way.
    virtual bool wantsText() const { return true; }
};

// Where an opponent's two output signals come from when it is its turn: the network committee
// at the real table, a built-in bot in the simulator. s0 <= 0 folds (checks when nothing is owed),
// s0 > 0 with s1 <= 0 calls, both above 0 raise by about s1 times the pot.
class SignalSource {
public:
    virtual ~SignalSource() = default;
    virtual std::array<double, 2> signalsFor(const Game& game, int seat) = 0;
};

} // namespace marrowby

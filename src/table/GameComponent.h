// The table controller on the table scene: the component that owns the engine's Game for one
// visit, shows it through the real seats, board, sounds and sequencers (it is the Game's
// GameView), and drives it from frames: the first-frame setup, the fold watcher every frame,
// the short routines of a new hand and of the hero's action, the end-of-hand buttons,
// fast-forward, the animation and sound preferences, blind increases and leaving the table.
//
// One per table scene, reached through GameComponent::singleton (and the rules through
// Game::singleton once it has started). The Game lives exactly as long as this component; the
// continuations it queues on the board's and seats' sequencers hold a Ref to it and do nothing
// once it is gone. Main thread only.
//
// Sections: scene wiring | run-wide state | entry points bound to controls | table visit |
// the view of the rules | lifecycle.
#pragma once

#include "engine/Game.h"
#include "engine/GameView.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "table/ChipStack.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class CustomAnimator;
class Element;
class GameBoard;
class Label;
class OpponentBrain;
class Opponent;
class Player;
class PopulationNN;

class GameComponent : public Component, public GameView {
public:
    // ================= Scene wiring =================

    // The check indicator, shown over the action button when nothing is owed.
    Ref<Element> check;
    // Confirms the hero's staged action (TakeAction).
    Ref<Element> actionButton;
    // Catches taps on the table while a hand plays, so only the seat's own controls answer.
    Ref<Element> canvasOverlay;
    Ref<Element> newHandButton;
    Ref<Element> fastFowardButton;
    // The whole-table tap area before the first hand and between hands.
    Ref<Element> tapToStart;
    // The end of the visit: "You win!" or "You've lost." and a tap anywhere to leave.
    Ref<Element> leaveTableButton;
    Ref<Label> leaveTableText;
    Ref<Player> player;
    std::array<Ref<Opponent>, Game::MAX_PLAYERS - 1> opponents;
    std::array<Ref<Label>, Game::MAX_PLAYERS - 1> opponentNames;
    Ref<GameBoard> gameBoard;

    // ================= Run-wide state =================

    // The controller of the open table (none between tables).
    static Ref<GameComponent> singleton;
    // The tapToStart element's opacity while the table waits for the next hand.
    static constexpr float TAP_TO_START_ALPHA = 125.0f / 255.0f;
    static constexpr float ACTION_DELAY = 0.1f;
    static constexpr float AUTO_START_DELAY = 2.0f;
    static constexpr float CHECK_FADE_SECONDS = 0.5f;
    static constexpr const char* LEAVE_WARNING =
        "If you leave the table with chips in play, those chips will be lost.";
    static constexpr const char* LEAVE_ANYWAYS = "Leave Anyways";

    GameComponent();
    ~GameComponent() override;

    Game& game() { return *game_; }
    const Game& game() const { return *game_; }
    // The controller's own pacing queue (delays, sounds and continuations only).
    CustomAnimator* dummyAnimator() const { return dummyAnimator_.get(); }
    // The first frame's setup has run.
    bool started() const { return started_; }
    // Every hand started since the table opened, and every hand that reached its end.
    int handsStarted() const { return handsStarted_; }
    int handsEnded() const { return handsEnded_; }
    // True from a hand's start until its pot is paid (or the visit ends).
    bool handInProgress() const { return handsStarted_ > handsEnded_; }
    // The continuation the hand waits on now (the one queued last); none while a step runs,
    // while the hand waits for the hero, and between hands.
    std::optional<GameStep> pendingStep() const { return pendingStep_; }

    // ================= Entry points bound to controls =================

    // New-hand button, tap to start, and the automatic start after a fast-forwarded hand.
    void NewHand();
    // The action button: applies the staged action after a short wait.
    void TakeAction();
    // The fast-forward button: the rest of the hand runs without animation or sound.
    void FastForwardPressed();
    // Reads "prefs_animation" and "prefs_sound" into the sequencers and the sounds.
    void UseUserPrefs();

    // ================= Table visit =================

    // The leave button and the back key: leaves at once when nothing the hero put in play
    // this hand can be lost, or asks first.
    void LeaveTable();
    // Saves the opponents' per-skew results (once) and goes back to the lobby.
    void LeaveTableImmediately();
    // The table's promotion: the store page of the sibling app named by the build's settings
    // (nothing when the setting is empty).
    void crossPromo();
    // True when leaving now loses nothing: the hand is over, none was played, the hero folded,
    // or the hero's stack is where the hand started.
    bool CanLeaveWithoutLoss() const;

    // ================= The view of the rules (GameView) =================

    int PlayerChipsInStack() override;
    void PlayerResetPushedChips() override;
    void PlayerSetChips(std::string_view message, int numChips, bool updateChips) override;
    void PlayerFadeMessage() override;
    void PlayerPushChips(int amount) override;
    void PlayerShowActionMessage(std::string_view message) override;
    void PlayerSetStack(int numChips) override;
    void PlayerShowRaiseButton() override;
    void PlayerFadeRaiseButton() override;
    void PlayerFadeFoldButton() override;
    void PlayerFadeActionTextImmediately() override;

    int OpponentChipsInStack(int view) override;
    std::string_view OpponentName(int view) override;
    void OpponentResetPushChips(int view) override;
    void OpponentEnable(int view) override;
    void OpponentHide(int view) override;
    void OpponentPushChips(int view, std::string_view message, int amount) override;
    void OpponentFoldHand(int view) override;
    void OpponentShowActionMessage(int view, std::string_view message, bool fade) override;
    void OpponentShowHand(int view, int card1, int card2) override;
    void OpponentSetStack(int view, int numChips) override;

    void SetMessage(std::string_view message) override;
    void SetPot(int numChips) override;
    void MoveDealerButton(int seat) override;
    void GatherChipsToPot() override;
    void HidePotText() override;
    void DealCard(int cardIndex, int card) override;
    void RemoveAllCards() override;
    Sequencer CollectChipsForWinner(int seat, int amount) override;

    void HideFastForward() override;
    // Stops animations and sounds until the next hand restores the preferences.
    void FastForward() override;
    void BlockInput() override;
    void ShowActionButton(bool checkIndicator) override;
    void FadeCheck() override;
    void ShowNewHandButton() override;
    void ShowLeaveTable(std::string_view text) override;

    void AddDelay(Sequencer on, double seconds) override;
    void AddSound(Sequencer on, std::string_view name) override;
    void AddEndMethod(Sequencer on, GameStep step) override;
    void StartRoutine(double seconds, GameStep step) override;

    // The sequencer a continuation waits on (the controller's own when the one asked for is
    // missing, so a hand never stalls on a seat that is not there).
    CustomAnimator* animatorFor(Sequencer on);
    // Continues the hand with step, with the controller's own work around the rules' step.
    void runStep(GameStep step);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    struct PendingPayout {
        int seat;
        int amount;
    };
    // Hands the pot's chip elements to the winners of the layer being paid, once all of the
    // layer's winners are known (the rules name them one after another).
    // Every seat shows at once the stack its winnings still in flight will give it.
    void settleWinnings();
    // Between the layers of a showdown: each bet label shows what later layers still hold of it.
    void showUnpaidBets();
    void flushPayouts();
    void showBlindIncrease();
    Routine TakeActionRoutine();
    Routine RunStepLater(float seconds, GameStep step);
    void syncChipsOnTable();

    std::unique_ptr<Game> game_;
    std::unique_ptr<OpponentBrain> brain_;
    Ref<CustomAnimator> dummyAnimator_;
    std::array<std::string, Game::MAX_PLAYERS - 1> names_;
    std::vector<PendingPayout> pendingPayouts_;
    // The pot's chip elements already handed to an earlier layer's winners this hand.
    std::vector<Ref<Element>> removedChips_;
    // The chip sequencer each seat's won chips fly on in this hand, as the board reported it.
    std::array<Ref<CustomAnimator>, Game::MAX_PLAYERS> winnerAnimators_;
    std::optional<GameStep> pendingStep_;
    int handsStarted_ = 0;
    int handsEnded_ = 0;
    bool started_ = false;
    bool aiSaved_ = false;
    bool leaving_ = false;
};

} // namespace marrowby

// The table controller's rule state and operations, kept free of elements and frames.
// One Game owns one table visit: its seats, the hand in play and the betting round. It reaches
// seat views, board, sounds and sequencers only through its GameView, so the animated table and
// the headless runner play hands through exactly this code. Every member array is fixed-size:
// playing a hand allocates nothing.
//
// Sections: table-wide statics | state per table, hand and stage | betting rules | hand flow |
// showdown and pot division.
#pragma once

#include "engine/CryptoUtil.h"
#include "engine/Deck.h"
#include "engine/GameView.h"
#include "engine/HandObserver.h"

#include <array>
#include <mutex>
#include <string>
#include <string_view>

namespace marrowby {

class Game {
public:
    // ================= Table-wide statics =================

    // Seats at every table; seat 0 is the hero, seats 1..5 the opponents (view index seat - 1).
    static constexpr int MAX_PLAYERS = 6;
    static constexpr int PRE_FLOP = 0, FLOP = 1, TURN = 2, RIVER = 3;

    // The blinds posted now (doubled by blind increases) and the table's base blinds. smallBlind0
    // is the chip unit: every amount in play is a multiple of it. bigBlind0 is the smallest stack
    // with which an opponent keeps its seat. Reset to the 10/20 table by Statics::resetAll.
    // Per thread: a table played on another thread (a simulator, the server's computer
    // players) must not change the blinds of the table on the main thread, nor read them.
    static thread_local int smallBlind, bigBlind, smallBlind0, bigBlind0;

    // Pacing in seconds: after a fold, after an action when an opponent is next, after an action
    // when the hero is next (and between skipped turns).
    // Per thread like the per-hand statics below: every table's setup writes them.
    static thread_local double FOLD_DELAY, TURN_DELAY, SHORT_DELAY;
    // How long a pot's message stays up before the next pot's layer is paid.
    static constexpr double LAYER_SECONDS = 2.0;

    // The controller of the open table (the last one started), or null. This and the per-hand
    // statics below are per thread: the game has one table on the main thread, and simulators
    // play many tables on worker threads at once.
    static thread_local Game* singleton;
    // Marks the sections that must not interleave with a turn change (driver, hero action, new
    // hand, fold watcher). Everything runs on the main thread; re-entrant because the driver
    // calls rule operations that take it again. One per thread, so simulators running tables
    // on worker threads do not serialise on it.
    static thread_local std::recursive_mutex turnLock;
    static thread_local int playerFoldedCount;
    static thread_local bool raiseDisabled, foldDisabled;
    static thread_local bool moneyInHand, raisedPreFlop, reraisedPreFlop;
    static bool playingOnline;

    // The table's own generator: deck shuffles and opponent identities draw from it.
    static CryptoUtil& random();

    // ================= State =================

    // Per table.
    int dealerIndex = 0;
    std::array<bool, MAX_PLAYERS> playerGone{};
    std::array<int, MAX_PLAYERS - 1> aiSkews{};
    bool handPlayed = false;
    // "prefs_animation" as read for this hand: 0 quick, 1 slow, 2 none.
    int prefsAnimation = 0;

    // Per hand.
    std::array<int, MAX_PLAYERS> stacks{};
    std::array<int, MAX_PLAYERS> investmentInHand{};
    std::array<bool, MAX_PLAYERS> folded{};
    int currentPot = 0;
    std::array<int, 5> publicCards{};
    std::array<std::array<int, 2>, MAX_PLAYERS> holeCards{};
    std::array<double, MAX_PLAYERS> amountRaised{};
    std::array<double, MAX_PLAYERS> amountCalled{};
    int nonHeroChipsOnTable = 0;
    int heroChipsAtHandStart = 0;

    // Per stage.
    std::array<int, MAX_PLAYERS> investmentInStage{};
    std::array<bool, MAX_PLAYERS> acted{};
    int callLevel = 0;
    int lastRaiseAmount = 0;
    int playersAfterRaiserWhenRaiseMade = 0;
    int determineActionsStage = 0;
    int determineActionsN = 0;

    // Flow flags (per hand unless noted).
    bool flopDealt = false, turnDealt = false, riverDealt = false, showdownSeen = false;
    bool handOver = false;
    bool waitingToContinue = false;
    bool newHandBeingStarted = false;
    bool fastForwarding = false;
    bool autoStartDisabled = false;

    // Pot division.
    bool isSubpot = false;
    bool playerJustWon = false;
    bool chipsCollectedForSoloWinner = false;

    Deck deck;

    // The view must outlive the controller. rng shuffles the deck and draws the first dealer.
    explicit Game(GameView& view, CryptoUtil& rng = Game::random());
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    GameView& view() const { return *view_; }
    // Opponents' decisions; without a source every opponent checks or folds.
    void setSignalSource(SignalSource* source) { signals_ = source; }
    // Where the opponents' skew boost draws from (simulators give each table its own).
    void setDecisionRandom(CryptoUtil& random) { decisionRng_ = &random; }
    // Diagnostic lines cost formatting; a simulator turns them off.
    void setLogging(bool on) { logging_ = on; }
    // Who hears the hand as it is played (the hand history); null for none. Not owned.
    void setObserver(HandObserver* observer) { observer_ = observer; }
    HandObserver* observer() const { return observer_; }

    // ================= Betting rules =================

    bool inHand(int seat) const { return !playerGone[seat] && !folded[seat]; }
    int nextActivePlayer(int n) const;
    bool nextPlayerIsHero() const { return nextActivePlayer(determineActionsN) == 0; }
    int numActivePlayers() const;
    int numInHand() const;
    int whoGoesFirst(int stage) const;
    int numPlayersAfterPlayer(int stage, int playerIndex) const;
    bool isStageDone() const;
    void invest(int playerIndex, int amount, std::string_view message);
    // Whether raise() would take a raise of this size from the seat now (it changes nothing).
    bool raiseAllowed(int playerIndex, int raiseAmount) const;
    bool raise(int stage, int playerIndex, int raiseAmount);
    void takeAction(int stage, int playerIndex, std::array<double, 2> signals, bool isPlayer,
                    bool fold0, bool call0, bool check0, int raise0);
    void postBlinds();
    void newStage();
    void clearPlayerData();
    void PushChips(int playerIndex, int amount, std::string_view message);
    // An opponent's raise size for output signal s1: s1 times the pot, at least the big blind,
    // rounded up to the chip unit.
    int opponentRaiseSize(double s1) const;

    // ================= Hand flow =================

    // The controller's first frame: becomes the singleton and draws the first dealer.
    void Start();
    // Continues the hand with a step a sequencer or routine hands back.
    void runStep(GameStep step);
    void NewHand();
    void NewHand0();
    void PlayHand();
    void BlindsPosted();
    void DealHoleCards();
    void CardsDealtBeginPlay();
    void determinePlayerAction();
    void dealFlop();
    void dealTurn();
    void dealRiver();
    void dealFlopDone();
    void dealTurnDone();
    void dealRiverDone();
    void AdjustPlayerUI();
    // The hero's action once the action button's routine has waited: amountToPush is what the
    // hero's controls staged, checkShowing whether the check indicator was up.
    void TakeAction0(int amountToPush, bool checkShowing);
    // Every frame: once the hero has folded on its turn, hand the turn on after a few frames.
    void Update();
    // The fold watcher's hand-over: the next seat's turn after SHORT_DELAY.
    void HeroJustFolded();
    void EnableTapToStart();
    // The league points of the hand just ended: the chips the opponents put into a hand the
    // hero won, but no more than the hero gained (a split or a lost side pot gains less); 0
    // for a hand the hero did not win.
    int heroPointsWon() const;
    void FastForward();
    // True while the hero's controls are up and the hand waits for it.
    bool heroTurnPending() const { return heroTurnPending_; }

    // ================= Showdown and pot division =================

    bool WinnersDontChange();
    void DetermineWinner();
    // All but one have folded: the last seat in hand takes currentPot.
    void AwardUncontested();
    // The best hand rank value of a seat's hole cards and the full board.
    int handRank(int seat);

private:
    void queueNextTurn();
    void queueDriver(double delay);
    // Pays amount to seat through the view and keeps stacks in step with it.
    Sequencer payTo(int seat, int amount);
    std::string_view seatName(int seat, bool first) const;
    void appendNames(std::string& out, const std::array<int, MAX_PLAYERS>& seats, int count) const;

    GameView* view_;
    CryptoUtil* rng_;
    // Draws for the opponents' skew boost; the shared CryptoUtil::singleton() unless set.
    CryptoUtil* decisionRng_ = nullptr;
    SignalSource* signals_ = nullptr;
    HandObserver* observer_ = nullptr;
    bool logging_ = true;
    bool heroTurnPending_ = false;
    // Each seat's hand is ranked once per hand, however many layers ask.
    std::array<int, MAX_PLAYERS> rankMemo_{};
    std::string message_;
};

} // namespace marrowby

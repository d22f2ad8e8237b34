// Table-wide statics and the betting rules: who acts, when a round is over, and how one action
// moves chips.
#include "engine/Game.h"

#include "engine/GameLogLine.h"
#include "engine/OpponentBrain.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"

#include <algorithm>

namespace marrowby {

thread_local int Game::smallBlind = 10;
thread_local int Game::bigBlind = 20;
thread_local int Game::smallBlind0 = 10;
thread_local int Game::bigBlind0 = 20;
thread_local double Game::FOLD_DELAY = 0.5;
thread_local double Game::TURN_DELAY = 0.5;
thread_local double Game::SHORT_DELAY = 0.5;
thread_local Game* Game::singleton = nullptr;
thread_local std::recursive_mutex Game::turnLock;
thread_local int Game::playerFoldedCount = 0;
thread_local bool Game::raiseDisabled = false;
thread_local bool Game::foldDisabled = false;
thread_local bool Game::moneyInHand = false;
thread_local bool Game::raisedPreFlop = false;
thread_local bool Game::reraisedPreFlop = false;
bool Game::playingOnline = false;

namespace {
// The float constant that rounds an opponent's raise up to the next chip unit.
constexpr double kRoundUp = static_cast<double>(0.999f);
// No raise is ever sized above this; it keeps absurd signals from overflowing an int.
constexpr double kMaxRaiseChips = 1e9;

void resetTableStatics() {
    // Before any table is opened the table is the 10/20 one.
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;
    Game::FOLD_DELAY = Game::TURN_DELAY = Game::SHORT_DELAY = 0.5;
    Game::singleton = nullptr;
    Game::playerFoldedCount = 0;
    Game::raiseDisabled = Game::foldDisabled = false;
    Game::moneyInHand = Game::raisedPreFlop = Game::reraisedPreFlop = false;
    Game::playingOnline = false;
}
[[maybe_unused]] const bool kStaticsRegistered = Statics::add(resetTableStatics);
} // namespace

CryptoUtil& Game::random() {
    static RunWideCrypto shared;
    return shared.get();
}

Game::Game(GameView& view, CryptoUtil& rng) : deck(rng), view_(&view), rng_(&rng) {}

Game::~Game() {
    if (singleton == this) singleton = nullptr;
}

int Game::nextActivePlayer(int n) const {
    n = ((n % MAX_PLAYERS) + MAX_PLAYERS) % MAX_PLAYERS;
    // Callers guarantee a seat in hand; the bound only keeps a broken state from spinning.
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        n = (n + 1) % MAX_PLAYERS;
        if (inHand(n)) return n;
    }
    return n;
}

int Game::numActivePlayers() const {
    return static_cast<int>(std::count(playerGone.begin(), playerGone.end(), false));
}

int Game::numInHand() const {
    int foldedPresent = 0;
    for (int s = 0; s < MAX_PLAYERS; ++s)
        if (folded[s] && !playerGone[s]) ++foldedPresent;
    return numActivePlayers() - foldedPresent;
}

int Game::whoGoesFirst(int stage) const {
    std::lock_guard lock(turnLock);
    if (stage != PRE_FLOP) return nextActivePlayer(dealerIndex);
    if (numActivePlayers() >= 3)
        return nextActivePlayer(nextActivePlayer(nextActivePlayer(dealerIndex)));
    // Heads-up the dealer posts the small blind and speaks first before the flop.
    return dealerIndex;
}

int Game::numPlayersAfterPlayer(int stage, int playerIndex) const {
    int seat = whoGoesFirst(stage);
    int count = 0;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        if (inHand(seat)) ++count;
        if (seat == playerIndex) break;
        seat = (seat + 1) % MAX_PLAYERS;
    }
    return numInHand() - count;
}

bool Game::isStageDone() const {
    bool allActed = true;
    bool allMatched = true;
    int actedCount = 0;
    int withChips = 0;
    for (int s = 0; s < MAX_PLAYERS; ++s) {
        if (!inHand(s)) continue;
        const bool hasChips = stacks[s] > 0;
        if (acted[s]) ++actedCount;
        if (!acted[s] && hasChips) allActed = false;
        if (investmentInStage[s] != callLevel && hasChips) allMatched = false;
        if (hasChips) ++withChips;
    }
    // When everyone else is all-in the one player with chips has nobody to bet against, so the
    // round ends before anyone acts. But a player who still owes chips (the big blind went
    // all-in for more than this player's blind) must first call or fold: without the matched
    // test that player would be carried to the showdown for free.
    if (actedCount == 0 && withChips == 1 && allMatched) return true;
    if (numInHand() == 1) return true;
    return allMatched && allActed;
}

void Game::PushChips(int playerIndex, int amount, std::string_view message) {
    if (playerIndex != 0) {
        view_->OpponentPushChips(playerIndex - 1, message, amount);
        return;
    }
    // The hero's own bets were already shown by its raise control; only the blind needs a label.
    if (message == "POST") {
        view_->PlayerSetChips(message, amount, true);
        view_->PlayerFadeMessage();
    }
    view_->PlayerPushChips(amount);
}

void Game::invest(int playerIndex, int amount, std::string_view message) {
    int& stack = stacks[playerIndex];
    if (stack <= 0 || amount <= 0) return;
    amount = std::min(amount, stack);
    PushChips(playerIndex, amount, message);
    stack -= amount;
    investmentInStage[playerIndex] += amount;
    investmentInHand[playerIndex] += amount;
    if (playerIndex != 0) nonHeroChipsOnTable += amount;
    if (logging_)
        Log::line((GameLogLine() << "PLAYER " << playerIndex << " ADDED: " << amount
                                 << "    INVESTED: " << investmentInStage[playerIndex])
                      .view());
    if (investmentInStage[playerIndex] > callLevel) {
        callLevel = investmentInStage[playerIndex];
        if (logging_) Log::line((GameLogLine() << "NEW CALL LEVEL: " << callLevel).view());
    }
    currentPot += amount;
}

bool Game::raiseAllowed(int playerIndex, int raiseAmount) const {
    if (raiseAmount <= 0) return false;
    int deepest = 0;
    for (int s = 0; s < MAX_PLAYERS; ++s)
        if (s != playerIndex && inHand(s)) deepest = std::max(deepest, stacks[s]);
    // A raise must beat the largest raise of the round, unless it puts exactly the deepest
    // other stack at stake, or it is the hero's short stack going all-in for more than the call
    // (the hero's raise control offers that all-in, and refusing it turned the hero's all-in
    // into a call that left chips behind). The opponents keep the plain rule: their refused
    // raise becomes a call.
    const int owed = callLevel - investmentInStage[playerIndex];
    const bool shortAllIn =
        playerIndex == 0 && stacks[playerIndex] > owed && owed + raiseAmount >= stacks[playerIndex];
    return raiseAmount == deepest || raiseAmount > lastRaiseAmount || shortAllIn;
}

bool Game::raise(int stage, int playerIndex, int raiseAmount) {
    if (!raiseAllowed(playerIndex, raiseAmount)) return false;
    if (logging_) Log::line("RAISING");
    lastRaiseAmount = std::max(lastRaiseAmount, raiseAmount);
    const int payment =
        std::min(callLevel + raiseAmount - investmentInStage[playerIndex], stacks[playerIndex]);
    playersAfterRaiserWhenRaiseMade = numPlayersAfterPlayer(stage, playerIndex);
    amountRaised[playerIndex] += raiseAmount;
    invest(playerIndex, payment, callLevel > 0 ? "RAISE" : "BET");
    return true;
}

int Game::opponentRaiseSize(double s1) const {
    const int unit = std::max(smallBlind0, 1);
    double units = std::max(s1 * currentPot, static_cast<double>(bigBlind)) / unit + kRoundUp;
    if (!(units < kMaxRaiseChips / unit)) units = kMaxRaiseChips / unit;
    return unit * static_cast<int>(units);
}

void Game::queueDriver(double delay) {
    view_->AddDelay(Sequencer::dummyAnimator(), delay);
    view_->AddEndMethod(Sequencer::dummyAnimator(), GameStep::DeterminePlayerAction);
}

void Game::queueNextTurn() {
    queueDriver(nextActivePlayer(determineActionsN) == 0 ? SHORT_DELAY : TURN_DELAY);
}

void Game::takeAction(int stage, int playerIndex, std::array<double, 2> signals, bool isPlayer,
                      bool fold0, bool call0, bool check0, int raise0) {
    const int inv = investmentInStage[playerIndex];
    const int level = callLevel;
    const bool facingBet = level != inv;

    bool foldIntent = fold0;
    bool callIntent = call0;
    bool raiseIntent = raise0 > 0;
    if (!isPlayer) {
        // Each opponent identity plays with its own fixed lean before the signals are read.
        signals = OpponentBrain::applySkew(signals, aiSkews[playerIndex - 1],
                                           decisionRng_ ? *decisionRng_ : CryptoUtil::singleton(),
                                           logging_);
        foldIntent = signals[0] <= 0;
        callIntent = signals[0] > 0 && signals[1] <= 0;
        raiseIntent = signals[0] > 0 && signals[1] > 0;
    }

    acted[playerIndex] = true;

    if (foldIntent && facingBet) {
        folded[playerIndex] = true;
        if (observer_) observer_->seatActed(*this, stage, playerIndex, HandActionKind::Fold, 0);
        if (isPlayer) {
            view_->PlayerShowActionMessage("FOLD");
        } else {
            view_->OpponentFoldHand(playerIndex - 1);
            view_->AddSound(Sequencer::dummyAnimator(), "fold_opponent");
        }
        queueDriver(FOLD_DELAY);
        return;
    }

    bool refusedRaise = false;
    if (raiseIntent) {
        const int size = isPlayer ? raise0 : opponentRaiseSize(signals[1]);
        const int before = investmentInStage[playerIndex];
        const bool bet = callLevel == 0;
        if (raise(stage, playerIndex, size)) {
            if (observer_)
                observer_->seatActed(*this, stage, playerIndex,
                                     bet ? HandActionKind::Bet : HandActionKind::Raise,
                                     investmentInStage[playerIndex] - before);
            queueNextTurn();
            return;
        }
        refusedRaise = true;
    }

    if (facingBet && (callIntent || refusedRaise)) {
        const int pay = callLevel - investmentInStage[playerIndex];
        invest(playerIndex, pay, "CALL");
        amountCalled[playerIndex] += pay;
        if (observer_)
            observer_->seatActed(*this, stage, playerIndex, HandActionKind::Call,
                                 investmentInStage[playerIndex] - inv);
        queueNextTurn();
        return;
    }

    // A check: asked for, or a fold, call or refused raise with nothing to call. A hero turn
    // that reported no usable intent at all lands here too, so the hand always gets its next
    // step; facing a bet it is settled as a call, the amount the hero's controls had shown.
    HandActionKind kind = HandActionKind::Check;
    if (!isPlayer) {
        view_->AddSound(Sequencer::dummyAnimator(), "check_opponent");
        view_->OpponentShowActionMessage(playerIndex - 1, "CHECK", true);
    } else if (facingBet && !check0) {
        const int pay = callLevel - investmentInStage[playerIndex];
        invest(playerIndex, pay, "CALL");
        amountCalled[playerIndex] += pay;
        kind = HandActionKind::Call;
    } else {
        view_->AddSound(Sequencer::dummyAnimator(), "check_hero");
    }
    if (observer_)
        observer_->seatActed(*this, stage, playerIndex, kind, investmentInStage[playerIndex] - inv);
    queueNextTurn();
}

void Game::postBlinds() {
    const int start = numActivePlayers() == 2 ? dealerIndex : dealerIndex + 1;
    bool smallPosted = false;
    for (int i = 0; i < MAX_PLAYERS; ++i) {
        const int seat = (start + i) % MAX_PLAYERS;
        if (playerGone[seat]) continue;
        const int before = investmentInStage[seat];
        invest(seat, smallPosted ? bigBlind : smallBlind, "POST");
        if (observer_)
            observer_->seatActed(*this, PRE_FLOP, seat,
                                 smallPosted ? HandActionKind::BigBlind
                                             : HandActionKind::SmallBlind,
                                 investmentInStage[seat] - before);
        if (smallPosted) return;
        smallPosted = true;
    }
}

void Game::newStage() {
    playersAfterRaiserWhenRaiseMade = 0;
    callLevel = 0;
    acted.fill(false);
    investmentInStage.fill(0);
    lastRaiseAmount = 0;
}

void Game::clearPlayerData() {
    view_->PlayerResetPushedChips();
    stacks[0] = view_->PlayerChipsInStack();
    for (int v = 0; v < MAX_PLAYERS - 1; ++v) {
        stacks[v + 1] = view_->OpponentChipsInStack(v);
        view_->OpponentResetPushChips(v);
    }
    investmentInStage.fill(0);
    investmentInHand.fill(0);
    acted.fill(false);
    folded.fill(false);
    // Opponents who can no longer pay the base big blind leave; the hero never does here (its
    // visit ends at the end of the hand instead).
    for (int s = 1; s < MAX_PLAYERS; ++s) {
        if (stacks[s] < bigBlind0 && !playerGone[s]) {
            playerGone[s] = true;
            view_->OpponentHide(s - 1);
        }
    }
}

} // namespace marrowby

// The hand as a chain of continuations: new hand, blinds, hole cards, the turn driver, the
// streets, the showdown and the end of the hand. Each step queues the next one on the view.
#include "engine/Game.h"

#include "engine/GameLogLine.h"
#include "engine/PlayerStats.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace marrowby {

void Game::Start() {
    singleton = this;
    // random0 may return exactly 1.0; that must still name a seat.
    dealerIndex = std::min(static_cast<int>(rng_->random0() * MAX_PLAYERS), MAX_PLAYERS - 1);
    const bool slow = !playingOnline && prefsAnimation != 0;
    FOLD_DELAY = slow ? 1.0 : 0.5;
    TURN_DELAY = slow ? 1.5 : 0.5;
    SHORT_DELAY = 0.5;
}

void Game::runStep(GameStep step) {
    switch (step) {
    case GameStep::NewHand: NewHand(); break;
    case GameStep::NewHand0: NewHand0(); break;
    case GameStep::BlindsPosted: BlindsPosted(); break;
    case GameStep::CardsDealtBeginPlay: CardsDealtBeginPlay(); break;
    case GameStep::DeterminePlayerAction: determinePlayerAction(); break;
    case GameStep::DealFlopDone: dealFlopDone(); break;
    case GameStep::DealTurnDone: dealTurnDone(); break;
    case GameStep::DealRiverDone: dealRiverDone(); break;
    case GameStep::DetermineWinner: DetermineWinner(); break;
    case GameStep::ReadLayerMessage:
        view_->StartRoutine(LAYER_SECONDS, GameStep::DetermineWinner);
        break;
    case GameStep::EnableTapToStart: EnableTapToStart(); break;
    }
}

void Game::NewHand() {
    if (newHandBeingStarted) return;
    newHandBeingStarted = true;
    moneyInHand = raisedPreFlop = reraisedPreFlop = false;
    PlayerStats::HandPlayed();
    view_->StartRoutine(0.1, GameStep::NewHand0);
}

void Game::NewHand0() {
    nonHeroChipsOnTable = 0;
    {
        std::lock_guard lock(turnLock);
        playerFoldedCount = 0;
        isSubpot = false;
        view_->RemoveAllCards();
        handOver = false;
        fastForwarding = false;
        chipsCollectedForSoloWinner = false;
        waitingToContinue = false;
        playerJustWon = false;
        flopDealt = turnDealt = riverDealt = showdownSeen = false;
        heroTurnPending_ = false;
        view_->SetPot(0);
        view_->HideFastForward();
        raiseDisabled = true;
        for (int v = 0; v < MAX_PLAYERS - 1; ++v) view_->OpponentEnable(v);
        view_->SetMessage("");
        if (logging_) Log::line("====== NEW HAND ======");
        deck.reset(*rng_);
        if (logging_) Log::line((GameLogLine() << "NUM PLAYERS: " << MAX_PLAYERS).view());
        callLevel = 0;
        currentPot = 0;
        publicCards.fill(0);
        amountRaised.fill(0);
        amountCalled.fill(0);
        rankMemo_.fill(0);
        clearPlayerData();
        dealerIndex = nextActivePlayer(dealerIndex);
        if (logging_) Log::line((GameLogLine() << "DEALER: " << dealerIndex).view());
        view_->MoveDealerButton(dealerIndex);
        heroChipsAtHandStart = stacks[0];
        PlayHand();
        view_->BlockInput();
    }
    newHandBeingStarted = false;
}

void Game::PlayHand() {
    handPlayed = true;
    const int unit = std::max(smallBlind0, 1);
    for (int s = 0; s < MAX_PLAYERS; ++s) {
        if (stacks[s] % unit == 0) continue;
        // Every amount in play must be a multiple of the chip unit, so odd stacks round up.
        stacks[s] += unit - stacks[s] % unit;
        if (logging_) Log::line((GameLogLine() << "NEW STACKS[" << s << "]: " << stacks[s]).view());
        if (s == 0)
            view_->PlayerSetStack(stacks[s]);
        else
            view_->OpponentSetStack(s - 1, stacks[s]);
    }
    newStage();
    if (observer_) observer_->handStarted(*this);
    postBlinds();
    view_->AddEndMethod(Sequencer::chipAnimator(), GameStep::BlindsPosted);
}

void Game::BlindsPosted() {
    DealHoleCards();
}

void Game::DealHoleCards() {
    // Every seat draws, gone or not, so the deck order does not depend on who is seated.
    for (auto& hole : holeCards) {
        hole[0] = deck.removeRandomCard();
        hole[1] = deck.removeRandomCard();
    }
    rankMemo_.fill(0);
    if (observer_) observer_->holeCardsDealt(*this);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 1; i <= MAX_PLAYERS; ++i) {
            const int seat = (dealerIndex + i) % MAX_PLAYERS;
            if (playerGone[seat]) continue;
            view_->DealCard(5 + 2 * seat + pass, holeCards[seat][pass]);
        }
    }
    if (playingOnline || prefsAnimation == 0) view_->AddDelay(Sequencer::cardAnimator(), 1.0);
    view_->AddEndMethod(Sequencer::cardAnimator(), GameStep::CardsDealtBeginPlay);
}

void Game::CardsDealtBeginPlay() {
    determineActionsStage = PRE_FLOP;
    determineActionsN = whoGoesFirst(PRE_FLOP);
    determinePlayerAction();
}

void Game::determinePlayerAction() {
    std::lock_guard lock(turnLock);
    if (waitingToContinue) return;

    if (isStageDone()) {
        const int stage = determineActionsStage;
        const int inHandCount = numInHand();
        if (stage != RIVER && inHandCount != 1) view_->GatherChipsToPot();
        if (inHandCount == 1) {
            if (!chipsCollectedForSoloWinner) AwardUncontested();
            return;
        }
        if (stage == PRE_FLOP && !flopDealt) {
            flopDealt = true;
            newStage();
            dealFlop();
        } else if (stage == FLOP && !turnDealt) {
            turnDealt = true;
            newStage();
            dealTurn();
        } else if (stage == TURN && !riverDealt) {
            riverDealt = true;
            newStage();
            dealRiver();
        } else if (stage == RIVER && !showdownSeen) {
            showdownSeen = true;
            view_->HideFastForward();
            view_->PlayerFadeFoldButton();
            foldDisabled = true;
            if (logging_) Log::line("SHOWDOWN");
            for (int i = 1; i <= MAX_PLAYERS; ++i) {
                const int seat = (dealerIndex + i) % MAX_PLAYERS;
                if (seat != 0 && inHand(seat))
                    view_->OpponentShowHand(seat - 1, holeCards[seat][0], holeCards[seat][1]);
            }
            if (observer_) observer_->showdown(*this);
            view_->AddDelay(Sequencer::cardAnimator(), 0.25);
            view_->AddEndMethod(Sequencer::cardAnimator(), GameStep::DetermineWinner);
        }
        return;
    }

    const int n = determineActionsN;
    if (n != 0) {
        const bool acts =
            inHand(n) && stacks[n] > 0 && (!acted[n] || investmentInStage[n] < callLevel);
        if (acts) {
            const std::array<double, 2> s =
                signals_ ? signals_->signalsFor(*this, n) : std::array<double, 2>{0, 0};
            if (logging_)
                Log::line((GameLogLine()
                           << "PLAYER " << n << " CARDS: " << Deck::fullCardName(holeCards[n][0])
                           << Deck::fullCardName(holeCards[n][1]) << "  SIGNALS: " << s[0] << " "
                           << s[1])
                              .view());
            takeAction(determineActionsStage, n, s, false, false, false, false, 0);
        }
        determineActionsN = nextActivePlayer(n);
        if (!acts) queueDriver(SHORT_DELAY);
        return;
    }

    if ((acted[0] && investmentInStage[0] == callLevel) || stacks[0] == 0) {
        determineActionsN = nextActivePlayer(0);
        queueDriver(SHORT_DELAY);
        return;
    }
    if (folded[0]) {
        // The hero folded ahead of its turn: no controls, the fold watcher hands the turn on.
        heroTurnPending_ = true;
        return;
    }
    AdjustPlayerUI();
}

void Game::dealFlop() {
    if (logging_) Log::line("DEALING FLOP");
    for (int i = 0; i < 3; ++i) {
        publicCards[i] = deck.removeRandomCard();
        view_->DealCard(i, publicCards[i]);
    }
    if (observer_) observer_->boardDealt(*this, FLOP);
    view_->AddDelay(Sequencer::cardAnimator(), 1.0);
    view_->AddEndMethod(Sequencer::cardAnimator(), GameStep::DealFlopDone);
}

void Game::dealTurn() {
    if (logging_) Log::line("DEALING TURN");
    publicCards[3] = deck.removeRandomCard();
    view_->DealCard(3, publicCards[3]);
    if (observer_) observer_->boardDealt(*this, TURN);
    view_->AddDelay(Sequencer::cardAnimator(), 1.0);
    view_->AddEndMethod(Sequencer::cardAnimator(), GameStep::DealTurnDone);
}

void Game::dealRiver() {
    if (logging_) Log::line("DEALING RIVER");
    publicCards[4] = deck.removeRandomCard();
    view_->DealCard(4, publicCards[4]);
    if (observer_) observer_->boardDealt(*this, RIVER);
    view_->AddDelay(Sequencer::cardAnimator(), 1.0);
    view_->AddEndMethod(Sequencer::cardAnimator(), GameStep::DealRiverDone);
}

void Game::dealFlopDone() {
    determineActionsStage = FLOP;
    determineActionsN = whoGoesFirst(FLOP);
    determinePlayerAction();
}

void Game::dealTurnDone() {
    determineActionsStage = TURN;
    determineActionsN = whoGoesFirst(TURN);
    determinePlayerAction();
}

void Game::dealRiverDone() {
    determineActionsStage = RIVER;
    determineActionsN = whoGoesFirst(RIVER);
    determinePlayerAction();
}

void Game::AdjustPlayerUI() {
    if (logging_) Log::line("SHOWING RAISE BUTTON");
    view_->PlayerShowRaiseButton();
    const bool nothingOwed = investmentInStage[0] == callLevel;
    heroTurnPending_ = true;
    if (nothingOwed)
        view_->PlayerShowActionMessage("CHECK");
    else
        view_->PlayerSetChips("CALL", std::min(callLevel - investmentInStage[0], stacks[0]), true);
    view_->ShowActionButton(nothingOwed);
}

void Game::TakeAction0(int amountToPush, bool checkShowing) {
    std::lock_guard lock(turnLock);
    // A second press, or one that arrives after the turn moved on, must not resolve a turn twice:
    // each resolved turn queues its own continuation.
    if (!heroTurnPending_ || folded[0]) return;
    heroTurnPending_ = false;
    if (logging_) Log::line("TAKE ACTION PRESSED");
    raiseDisabled = true;
    view_->PlayerFadeRaiseButton();
    const int owed = callLevel - investmentInStage[0];
    int raise0 = 0;
    bool call0 = false;
    if (owed < amountToPush)
        raise0 = amountToPush - owed;
    else
        call0 = !checkShowing;
    // Only a table with an engine keeps the user's statistics; simulators playing through this
    // code on worker threads leave the shared once-per-hand flags alone.
    if (PlayerStats::Recording()) {
        // A check counts as a call: AF weighs aggression against every passive action.
        if (raise0 > 0)
            PlayerStats::BetOrRaised();
        else
            PlayerStats::Called();
        if (raise0 > 0 && determineActionsStage == PRE_FLOP) {
            if (!raisedPreFlop) {
                raisedPreFlop = true;
                PlayerStats::PreFlopRaiseFirstTimeInHand();
            }
            // Facing a raise means the call level is above the big blind, whatever the hero has
            // already put in: the big blind raising over a min-raise owes just one big blind.
            if (callLevel > bigBlind && !reraisedPreFlop) {
                reraisedPreFlop = true;
                PlayerStats::PreFlopReraiseFirstTimeInHand();
            }
        }
        if (amountToPush > 0 && !moneyInHand) {
            moneyInHand = true;
            PlayerStats::PutMoneyInPotFirstTimeInHand();
        }
    }
    takeAction(determineActionsStage, 0, {0, 0}, true, false, call0, checkShowing, raise0);
    determineActionsN = nextActivePlayer(determineActionsN);
    if (checkShowing) view_->FadeCheck();
    view_->PlayerFadeActionTextImmediately();
}

void Game::Update() {
    std::lock_guard lock(turnLock);
    if (!heroTurnPending_ || !folded[0]) return;
    // The hero view's fold takes a few frames to clear the seat; hand the turn on after that.
    if (++playerFoldedCount < 10) return;
    playerFoldedCount = 0;
    HeroJustFolded();
}

void Game::HeroJustFolded() {
    std::lock_guard lock(turnLock);
    heroTurnPending_ = false;
    if (logging_) Log::line("HERO JUST FOLDED");
    determineActionsN = nextActivePlayer(determineActionsN);
    if (logging_) Log::line((GameLogLine() << "NEXT ACTIVE PLAYER: " << determineActionsN).view());
    queueDriver(SHORT_DELAY);
}

int Game::heroPointsWon() const {
    if (!playerJustWon) return 0;
    // Points are chips won. After a split pot or a lost side pot the hero gained less than the
    // opponents put in, and only the gain counts.
    return std::max(0, std::min(nonHeroChipsOnTable, stacks[0] - heroChipsAtHandStart));
}

void Game::EnableTapToStart() {
    handOver = true;
    if (observer_) observer_->handEnded(*this);
    if (logging_) Log::line((GameLogLine() << "PLAYER JUST WON: " << playerJustWon).view());
    if (playerJustWon && PlayerStats::HasOnlineUserName()) {
        const int won = heroPointsWon();
        if (won > 0) PlayerStats::UpdateUserPoints(won);
    }
    const bool canContinue = playerJustWon || stacks[0] >= bigBlind0;
    // An opponent who ends the hand below the base big blind leaves at the next deal, so it no
    // longer counts as someone to play against: otherwise the hero would be dealt one more
    // "hand" alone at the table and win back its own blind.
    int opponentsLeft = 0;
    for (int s = 1; s < MAX_PLAYERS; ++s)
        if (!playerGone[s] && stacks[s] >= bigBlind0) ++opponentsLeft;
    if (canContinue && opponentsLeft > 0) {
        if (showdownSeen || !fastForwarding) {
            waitingToContinue = true;
            view_->ShowNewHandButton();
        } else if (!autoStartDisabled) {
            autoStartDisabled = true;
            view_->StartRoutine(2.0, GameStep::NewHand);
        }
        return;
    }
    view_->ShowLeaveTable(canContinue ? "You win!\nTap anywhere to leave the table."
                                      : "You've lost.\nTap anywhere to leave the table.");
}

void Game::FastForward() {
    view_->HideFastForward();
    fastForwarding = true;
    view_->FastForward();
}

} // namespace marrowby

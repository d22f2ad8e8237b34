#include "server/ComputerTable.h"

#include "engine/OpponentBrain.h"
#include "engine/Opponents.h"
#include "server/PointsLimits.h"

#include <algorithm>

namespace marrowby {

ComputerTable::ComputerTable(int64_t seed, int smallBlind, int bigBlind, int ownSkew)
    : smallBlind_(smallBlind), bigBlind_(bigBlind), ownSkew_(ownSkew) {
    rng_.setSeed(seed);
    view_.recordMessages = false;
}

void ComputerTable::seat() {
    view_.clearQueue();
    const int buyIn = static_cast<int>(points::BUY_IN_BIG_BLINDS) * bigBlind_;
    view_.chips.fill(buyIn);
    game_.reset();
    game_.emplace(view_, rng_);
    game_->setSignalSource(nullptr);
    game_->setLogging(false);
    // Five opponents of their own styles, drawn as the board draws faces.
    for (int& skew : game_->aiSkews)
        skew = std::min(static_cast<int>(rng_.random0() * Opponents::SKEW_LIMIT),
                        Opponents::SKEW_LIMIT - 1);
    view_.game = &*game_;
    game_->Start();
    ++tables_;
    needsTable_ = false;
}

int ComputerTable::playHand(OpponentBrain& brain, CryptoUtil& decisions) {
    // The blinds are per thread and shared by every table this thread plays: each hand sets
    // its own.
    Game::smallBlind = Game::smallBlind0 = smallBlind_;
    Game::bigBlind = Game::bigBlind0 = bigBlind_;
    if (needsTable_) seat();
    Game& g = *game_;
    g.setSignalSource(&brain);
    g.setDecisionRandom(decisions);
    view_.beginHand();
    ++hands_;

    bool finished = false;
    if (view_.queueEmpty()) g.NewHand();
    constexpr int MAX_STEPS = 100000;
    for (int step = 0; step < MAX_STEPS && !view_.overflowed(); ++step) {
        if (!view_.queueEmpty()) {
            const GameStep next = view_.popStep();
            g.runStep(next);
            if (next == GameStep::EnableTapToStart) {
                finished = true;
                break;
            }
            continue;
        }
        if (g.heroTurnPending()) {
            memberTurn(brain, decisions);
            continue;
        }
        break;
    }
    g.setSignalSource(nullptr);
    // A broken chain of steps is not played on: the next hand seats a fresh table.
    needsTable_ = view_.leaveTableShown || !finished;
    return finished ? g.heroPointsWon() : 0;
}

void ComputerTable::memberTurn(OpponentBrain& brain, CryptoUtil& decisions) {
    Game& g = *game_;
    if (g.folded[0]) {
        g.HeroJustFolded();
        return;
    }
    const int owed = g.callLevel - g.investmentInStage[0];
    const int stack = g.stacks[0];
    // The member reads the table through the opponents' networks, with a style of its own,
    // and its signals mean what an opponent's mean: fold, check or call, or raise by about s1
    // times the pot.
    OpponentBrain::Signals s = brain.signalsFor(g, 0);
    s = OpponentBrain::applySkew(s, ownSkew_, decisions, false);
    if (s[0] <= 0 && owed > 0 && !Game::foldDisabled) {
        g.folded[0] = true;
        g.HeroJustFolded();
        return;
    }
    int toPush = std::min(owed, stack);
    if (s[0] > 0 && s[1] > 0) {
        const int raise = g.opponentRaiseSize(s[1]);
        if (g.raiseAllowed(0, raise)) toPush = std::min(owed + raise, stack);
    }
    g.TakeAction0(toPush, owed == 0);
}

} // namespace marrowby

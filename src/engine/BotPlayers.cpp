/*
 * Chooses actions for the built-in players and translates an action into an opponent's two
 * signals. The scripted player and the calling station ignore the table, while the random one
 * reads the bet owed and its stack to size its raises. Its choices depend on its seed and on the
 * game state it is shown.
 */
#include "engine/BotPlayers.h"

#include "engine/Game.h"

#include <algorithm>

namespace marrowby {

std::string describe(const BotAction& action) {
    switch (action.kind) {
    case BotAction::Fold: return "fold";
    case BotAction::CheckCall: return "call";
    case BotAction::Raise: return "raise " + std::to_string(action.amount);
    }
    return "?";
}

std::array<double, 2> opponentSignals(const BotAction& action, const Game& game) {
    switch (action.kind) {
    case BotAction::Fold: return {-1.0, 0.0};
    case BotAction::CheckCall: return {1.0, -1.0};
    case BotAction::Raise: {
        const double pot = game.currentPot > 0 ? game.currentPot : 1;
        // A raise of 40 into a pot of 100 gives 0.4. An empty pot counts as 1 to avoid dividing by
        // zero, and the amount is at least 1 so the signal stays positive.
        return {1.0, std::max(action.amount, 1) / pot};
    }
    }
    return {1.0, -1.0};
}

BotAction ScriptedPlayer::act(const Game&, int) {
    if (next_ < script_.size()) return script_[next_++];
    return BotAction::checkCall();
}

BotAction CallingStation::act(const Game&, int) {
    return BotAction::checkCall();
}

RandomPlayer::RandomPlayer(int64_t seed, double foldChance, double raiseChance)
    : foldChance_(foldChance), raiseChance_(raiseChance) {
    rng_.setSeed(seed);
}

BotAction RandomPlayer::act(const Game& game, int seat) {
    const int owed = game.callLevel - game.investmentInStage[seat];
    const int stack = game.stacks[seat];
    const double r = rng_.random0();
    if (owed > 0 && r < foldChance_) return BotAction::fold();
    // One draw decides everything: with the default chances, below 0.2 folds if a bet is owed,
    // below 0.75 calls, and the rest raises. A stack that cannot exceed the bet calls too.
    if (r < 1.0 - raiseChance_ || stack <= owed) return BotAction::checkCall();

    const int unit = std::max(Game::smallBlind0, 1);
    const int most = (stack - owed) / unit;
    const int least = std::min(most, std::max(Game::bigBlind, game.lastRaiseAmount + unit) / unit);
    if (most <= 0) return BotAction::checkCall();
    // Mostly modest raises, now and then all-in.
    if (rng_.random0() < 0.15) return BotAction::raiseBy(most * unit);
    // With a unit of 5, a big blind of 10, no earlier raise and 500 chips beyond the call, least
    // is 2, most is 100 and span is 8, so raises run from 10 to 45.
    const int span = std::max(1, std::min(most - least + 1, 4 * least));
    // random0() can return exactly 1.0, so the offset is capped at span - 1.
    const int units = least + std::min(span - 1, static_cast<int>(rng_.random0() * span));
    return BotAction::raiseBy(units * unit);
}

} // namespace marrowby

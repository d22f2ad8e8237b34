#include "train/Baselines.h"

#include "engine/Game.h"
#include "engine/Statistics.h"
#include "train/SeededRandom.h"

#include <algorithm>

namespace marrowby {

BotAction ManiacPlayer::act(const Game& game, int seat) {
    const int owed = game.callLevel - game.investmentInStage[seat];
    const int stack = game.stacks[seat];
    if (stack <= owed) return BotAction::checkCall();
    // A pot-sized raise: call first, then raise by the pot as it then stands.
    const int unit = std::max(Game::smallBlind0, 1);
    int size = std::max(game.currentPot + owed, Game::bigBlind);
    size = (size + unit - 1) / unit * unit;
    return BotAction::raiseBy(size);
}

EquityPlayer::EquityPlayer(int64_t seed) : rng_(seededRandom(seed)), memo_(4096) {}

double EquityPlayer::winChance(const Game& game, int seat) {
    const auto& hole = game.holeCards[static_cast<size_t>(seat)];
    const int opponents = std::clamp(game.numInHand() - 1, 1, Statistics::TABLE_OPPONENTS);
    const bool preFlop = game.publicCards[0] == 0;
    double chance = 0;
    std::optional<Statistics::Odds> table;
    if (preFlop) table = Statistics::preFlopOdds(opponents, hole[0], hole[1]);
    if (table) {
        chance = table->x;
    } else {
        key_.clear();
        key_ += std::to_string(opponents);
        for (int c : hole) (key_ += '_') += std::to_string(c);
        for (int c : game.publicCards) (key_ += '_') += std::to_string(c);
        if (!memo_.TryGetValue(key_, chance)) {
            chance =
                Statistics::determineOdds0(hole.data(), game.publicCards.data(), opponents, rng_).x;
            memo_.Put(key_, chance);
        }
    }
    return chance;
}

BotAction EquityPlayer::act(const Game& game, int seat) {
    const double chance = winChance(game, seat);
    lastChance_ = chance;

    const int owed = game.callLevel - game.investmentInStage[static_cast<size_t>(seat)];
    const double price = owed > 0 ? owed / static_cast<double>(game.currentPot + owed) : 0.0;
    if (chance <= price) return owed > 0 ? BotAction::fold() : BotAction::checkCall();
    if (chance > 0.5 && game.stacks[static_cast<size_t>(seat)] > owed) {
        const int unit = std::max(Game::smallBlind0, 1);
        int size = std::max((game.currentPot + owed) / 2, Game::bigBlind);
        size = (size + unit - 1) / unit * unit;
        return BotAction::raiseBy(size);
    }
    return BotAction::checkCall();
}

std::string_view baselineName(Baseline b) {
    switch (b) {
    case Baseline::Random: return "random";
    case Baseline::CallingStation: return "calling-station";
    case Baseline::Maniac: return "maniac";
    case Baseline::Equity: return "equity";
    }
    return "?";
}

std::unique_ptr<BotPlayer> makeBaseline(Baseline b, int64_t seed) {
    switch (b) {
    case Baseline::Random: return std::make_unique<RandomPlayer>(seed);
    case Baseline::CallingStation: return std::make_unique<CallingStation>();
    case Baseline::Maniac: return std::make_unique<ManiacPlayer>();
    case Baseline::Equity: return std::make_unique<EquityPlayer>(seed);
    }
    return std::make_unique<CallingStation>();
}

} // namespace marrowby

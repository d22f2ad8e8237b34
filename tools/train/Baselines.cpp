/*
 * Implements the scripted opponents and the lookup between their names, enum values and objects.
 * Decisions before the flop rest on a percentile table built on first use or on the pre-flop odds;
 * later streets use WinChance, which simulates and remembers results. The players turn those
 * numbers into a fold, a check or call, or a raise, where the raise amount is counted on top of
 * the call. Players that hold a WinChance or a generator change state as they act, so their
 * results depend on the order of calls.
 */
#include "train/Baselines.h"

#include "engine/Game.h"
#include "engine/Statistics.h"
#include "train/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace marrowby {

namespace {

// Undoes the coding (rank + 1) * 16 + suit: the ace of suit 0 is 15 * 16 = 240, and 240 / 16 - 1 =
// 14.
int rankOf(int card) {
    return card / 16 - 1;
}
int suitOf(int card) {
    return card % 16;
}

// Every real card, as Deck numbers them.
std::vector<int> allCards() {
    std::vector<int> cards;
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 0; suit < 4; ++suit) cards.push_back((rank + 1) * 16 + suit);
    return cards;
}

// Points when no odds table is loaded: pairs above every unpaired hand of their high card,
// then the high card, the kicker, suitedness and closeness.
double pointsOf(int card1, int card2) {
    // King-queen suited scores 19.5 + 7.2 + 2 + 1.5 = 30.2, just above a pair of fours (30) and
    // below a pair of fives (32.5).
    int hi = rankOf(card1), lo = rankOf(card2);
    if (hi < lo) std::swap(hi, lo);
    if (hi == lo) return 20.0 + 2.5 * hi;
    double points = 1.5 * hi + 0.6 * lo;
    if (suitOf(card1) == suitOf(card2)) points += 2.0;
    const int gap = hi - lo;
    if (gap == 1)
        points += 1.5;
    else if (gap == 2)
        points += 0.8;
    return points;
}

// Percentiles by pair index from a score per pair (higher is better).
std::vector<double> percentilesOf(const std::vector<double>& score) {
    std::vector<double> sorted = score;
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> out(score.size());
    const auto n = static_cast<double>(score.size());
    for (size_t i = 0; i < score.size(); ++i) {
        // The sort is ascending, so what lies past the equal range is better. For scores 9, 7, 7,
        // 1 a 7 has one better and one other equal: (1 + 0.5) / 4 = 0.375. Taking 1 from equal
        // keeps a hand from counting itself, so a sole best score gets exactly 0.
        const auto [lo, hi] = std::equal_range(sorted.begin(), sorted.end(), score[i]);
        const auto better = static_cast<double>(sorted.end() - hi);
        const auto equal = static_cast<double>(hi - lo);
        out[i] = (better + (equal - 1) / 2) / n;
    }
    return out;
}

std::vector<double> scoresBy(double (*score)(int, int)) {
    std::vector<double> out(Statistics::NUM_PAIRS);
    const std::vector<int> cards = allCards();
    // Starting b after a visits each unordered pair once, 52 × 51 / 2 = 1,326 in total.
    for (size_t a = 0; a < cards.size(); ++a)
        for (size_t b = a + 1; b < cards.size(); ++b)
            out[static_cast<size_t>(Statistics::getPairIndex(cards[a], cards[b]))] =
                score(cards[a], cards[b]);
    return out;
}

// Dereferences the odds without a check, so it may run only once the one-opponent table is loaded;
// preFlopPercentile tests the table's size before using it.
double tableChance(int card1, int card2) {
    return Statistics::preFlopOdds(1, card1, card2)->x;
}

int roundUpToUnit(int chips) {
    // The floor of 1 prevents a division by zero when the small blind is 0. With a unit of 10, 41
    // chips become 50 / 10 * 10 = 50, and 40 stay 40.
    const int unit = std::max(Game::smallBlind0, 1);
    return (chips + unit - 1) / unit * unit;
}

// What the seat must still add on this street to match the highest investment.
int owedBy(const Game& game, int seat) {
    return game.callLevel - game.investmentInStage[static_cast<size_t>(seat)];
}

} // namespace

double preFlopPercentile(int card1, int card2) {
    const int index = Statistics::getPairIndex(card1, card2);
    // Cards that form no valid pair rank as the worst hand, so they fall outside the range of
    // every built-in style.
    if (index < 0) return 1.0;
    // Both orders are built once; the tables are loaded before any thread plays.
    if (Statistics::holeCardOdds[0].size() == Statistics::NUM_PAIRS) {
        static const std::vector<double> byTable = percentilesOf(scoresBy(&tableChance));
        return byTable[static_cast<size_t>(index)];
    }
    static const std::vector<double> byPoints = percentilesOf(scoresBy(&pointsOf));
    return byPoints[static_cast<size_t>(index)];
}

WinChance::WinChance(int64_t seed) : rng_(seededRandom(seed)), memo_(4096) {}

double WinChance::operator()(const Game& game, int seat) {
    const auto& hole = game.holeCards[static_cast<size_t>(seat)];
    // The seat itself is not an opponent. The clamp applies to the simulation as well, so a fuller
    // table is judged as if it had TABLE_OPPONENTS opponents.
    const int opponents = std::clamp(game.numInHand() - 1, 1, Statistics::TABLE_OPPONENTS);
    // A zero first public card means that no flop has been dealt.
    const bool preFlop = game.publicCards[0] == 0;
    double chance = 0;
    std::optional<Statistics::Odds> table;
    if (preFlop) table = Statistics::preFlopOdds(opponents, hole[0], hole[1]);
    if (table) {
        chance = table->x;
    } else {
        // The key holds all that the simulation depends on apart from the generator. The
        // separators keep cards 1, 23 apart from 12, 3. A hit returns the earlier estimate and
        // draws nothing, so the generator advances only on a miss and a repeated question gets the
        // same answer while the entry is kept.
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

BotAction ManiacPlayer::act(const Game& game, int seat) {
    const int owed = owedBy(game, seat);
    const int stack = game.stacks[seat];
    // Calling already takes the whole stack, so nothing is left to raise with.
    if (stack <= owed) return BotAction::checkCall();
    // A pot-sized raise: call first, then raise by the pot as it then stands.
    return BotAction::raiseBy(roundUpToUnit(std::max(game.currentPot + owed, Game::bigBlind)));
}

EquityPlayer::EquityPlayer(int64_t seed) : chance_(seed) {}

BotAction EquityPlayer::act(const Game& game, int seat) {
    const double chance = chance_(game, seat);
    lastChance_ = chance;

    const int owed = owedBy(game, seat);
    // With 60 in the pot and 20 owed the price is 20 / 80 = 0.25, and a chance of exactly 0.25
    // still folds. When nothing is owed the price is 0, so this branch can then only check.
    const double price = owed > 0 ? owed / static_cast<double>(game.currentPot + owed) : 0.0;
    if (chance <= price) return owed > 0 ? BotAction::fold() : BotAction::checkCall();
    if (chance > 0.5 && game.stacks[static_cast<size_t>(seat)] > owed)
        return BotAction::raiseBy(
            roundUpToUnit(std::max((game.currentPot + owed) / 2, Game::bigBlind)));
    return BotAction::checkCall();
}

BotAction ShovePlayer::act(const Game& game, int seat) {
    const int owed = owedBy(game, seat);
    const int stack = game.stacks[static_cast<size_t>(seat)];
    const auto& hole = game.holeCards[static_cast<size_t>(seat)];
    const bool preFlop = game.publicCards[0] == 0;
    // The raise is the stack less the call, so call and raise together put in every chip. When the
    // call alone takes the stack, calling is the all-in.
    if (preFlop && preFlopPercentile(hole[0], hole[1]) < range_)
        return stack > owed ? BotAction::raiseBy(stack - owed) : BotAction::checkCall();
    return owed > 0 ? BotAction::fold() : BotAction::checkCall();
}

// The simulations get a seed derived from the bluff generator's, so how many simulations run does
// not shift the bluff draws.
RulePlayer::RulePlayer(const RuleStyle& style, int64_t seed)
    : style_(style), chance_(CryptoUtil::hash64(seed ^ 0x77)), rng_(seededRandom(seed)) {}

BotAction RulePlayer::preFlop(const Game& game, int seat) {
    const int owed = owedBy(game, seat);
    const int stack = game.stacks[static_cast<size_t>(seat)];
    const auto& hole = game.holeCards[static_cast<size_t>(seat)];
    const double p = preFlopPercentile(hole[0], hole[1]);
    const BotAction pass = owed > 0 ? BotAction::fold() : BotAction::checkCall();
    // The big blind alone is no raise, so a pot with only callers in it is still open.
    const bool raised = game.callLevel > Game::bigBlind;
    if (!raised) {
        if (p >= style_.open) return pass;
        // To three big blinds.
        return BotAction::raiseBy(std::max(3 * Game::bigBlind - game.callLevel, Game::bigBlind));
    }
    if (p < style_.reraise)
        return stack > owed ? BotAction::raiseBy(roundUpToUnit(2 * game.callLevel))
                            : BotAction::checkCall();
    // Multiplying avoids integer division: with a stack of 200 a price of 50 is called, while 51
    // gives 204 and passes.
    if (p < style_.call && owed * 4 <= stack) return BotAction::checkCall();
    return pass;
}

BotAction RulePlayer::act(const Game& game, int seat) {
    if (game.publicCards[0] == 0) return preFlop(game, seat);
    const double chance = chance_(game, seat);
    const int owed = owedBy(game, seat);
    const int stack = game.stacks[static_cast<size_t>(seat)];
    const double price = owed > 0 ? owed / static_cast<double>(game.currentPot + owed) : 0.0;
    // The fraction applies to the pot after the call: 0.66 × (90 + 30) = 79.2 is cut to 79, then
    // rounded up to a whole small blind.
    const int bet = roundUpToUnit(
        std::max(static_cast<int>(style_.betFraction * (game.currentPot + owed)), Game::bigBlind));
    if (chance > style_.valueChance && stack > owed) return BotAction::raiseBy(bet);
    // At a price of 0.25 the tight style needs more than 0.30 to call; the loose one, with its
    // negative margin, more than 0.23.
    if (owed > 0)
        return chance > price + style_.callMargin ? BotAction::checkCall() : BotAction::fold();
    // Reached only when nothing is owed. The first test keeps a style that does not bluff from
    // drawing a random number at all.
    if (style_.bluff > 0 && rng_.random0() < style_.bluff) return BotAction::raiseBy(bet);
    return BotAction::checkCall();
}

std::string_view baselineName(Baseline b) {
    switch (b) {
    case Baseline::Random: return "random";
    case Baseline::CallingStation: return "calling-station";
    case Baseline::Maniac: return "maniac";
    case Baseline::Equity: return "equity";
    case Baseline::Shove10: return "shove-10";
    case Baseline::Shove20: return "shove-20";
    case Baseline::Shove33: return "shove-33";
    case Baseline::Shove50: return "shove-50";
    case Baseline::ShortShove: return "short-shove";
    case Baseline::TightAggressive: return "tag";
    case Baseline::LooseAggressive: return "lag";
    }
    // Reached only by a value outside the enum.
    return "?";
}

std::optional<Baseline> baselineNamed(std::string_view name) {
    // Compares against baselineName, so parsing and printing cannot drift apart; a new kind must
    // also be added to ALL_BASELINES to be found. The match is exact, including case.
    for (Baseline b : ALL_BASELINES)
        if (baselineName(b) == name) return b;
    return std::nullopt;
}

std::string baselineNames() {
    std::string out;
    for (Baseline b : ALL_BASELINES) {
        if (!out.empty()) out += ',';
        out += baselineName(b);
    }
    return out;
}

int baselineBuyInBigBlinds(Baseline b) {
    return b == Baseline::ShortShove ? 15 : 0;
}

std::unique_ptr<BotPlayer> makeBaseline(Baseline b, int64_t seed) {
    switch (b) {
    case Baseline::Random: return std::make_unique<RandomPlayer>(seed);
    case Baseline::CallingStation: return std::make_unique<CallingStation>();
    case Baseline::Maniac: return std::make_unique<ManiacPlayer>();
    case Baseline::Equity: return std::make_unique<EquityPlayer>(seed);
    case Baseline::Shove10: return std::make_unique<ShovePlayer>(0.10);
    case Baseline::Shove20: return std::make_unique<ShovePlayer>(0.20);
    case Baseline::Shove33: return std::make_unique<ShovePlayer>(0.33);
    case Baseline::Shove50: return std::make_unique<ShovePlayer>(0.50);
    case Baseline::ShortShove: return std::make_unique<ShovePlayer>(0.30);
    case Baseline::TightAggressive: return std::make_unique<RulePlayer>(TIGHT_AGGRESSIVE, seed);
    case Baseline::LooseAggressive: return std::make_unique<RulePlayer>(LOOSE_AGGRESSIVE, seed);
    }
    return std::make_unique<CallingStation>();
}

} // namespace marrowby

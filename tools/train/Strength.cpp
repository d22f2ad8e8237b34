/*
 * Measures how a network committee fares at duplicate tables and turns the results into printed
 * lines. The measuring functions cut the wanted hands into whole deal sets, derive a seed for each
 * set and play it on a fresh DuplicateTable, in parallel or, for an external bot, one after
 * another. The tallies are then summed per skew, or go to summarise, which takes a deal set as one
 * sample of a ratio estimate. Game's blinds must be set beforehand, since both the tables and the
 * scaling to big blinds read them.
 */
#include "train/Strength.h"
#include "train/SeededRandom.h"

#include "engine/Game.h"
#include "engine/Opponents.h"
#include "train/ExternalBot.h"
#include "train/Parallel.h"

#include <algorithm>
#include <iterator>

#include <cmath>
#include <cstdio>

namespace marrowby {

// The samples are taken as independent. For (10, 10) and (30, 10) the value is 40 / 20 = 2, the
// residuals are -10 and 10, the variance is 200 * 2 / 1 / 400 = 1 and the half-width 1.96.
RatioEstimate ratioEstimate(std::span<const std::pair<int64_t, int64_t>> samples) {
    double amount = 0, count = 0;
    for (const auto& [a, c] : samples) {
        amount += static_cast<double>(a);
        count += static_cast<double>(c);
    }
    RatioEstimate e;
    if (count <= 0) return e;
    e.value = amount / count;
    const size_t n = samples.size();
    // One sample shows no spread and n - 1 would be 0. The half-width of 0 returned here means
    // unknown, not exact.
    if (n < 2) return e;
    // The delta method for a ratio of sums: the residuals a - value * c carry its variance.
    double squares = 0;
    for (const auto& [a, c] : samples) {
        const double r = static_cast<double>(a) - e.value * static_cast<double>(c);
        squares += r * r;
    }
    const double variance =
        squares * static_cast<double>(n) / static_cast<double>(n - 1) / (count * count);
    e.halfWidth = 1.96 * std::sqrt(variance);
    return e;
}

namespace {

struct Deals {
    DealSetConfig table;
    int64_t perSet = 0;
    int sets = 0;
};

// Rounds up to whole deal sets, because a missing rotation would upset the duplicate balance. With
// 20 hands per rotation a set is 100 hands, so 250 wanted hands become (250 + 99) / 100 = 3 sets.
Deals dealsOf(const StrengthConfig& config) {
    Deals d;
    d.table.hands = std::max(config.handsPerRotation, 1);
    d.perSet = int64_t{d.table.hands} * DealSetConfig::ROTATIONS;
    d.sets = static_cast<int>(std::max<int64_t>(1, (config.hands + d.perSet - 1) / d.perSet));
    return d;
}

// Depends on the run's seed, the baseline's place b and the set d, not on threads or the order of
// play. The factor keeps the numbers of two baselines apart while each has at most 1000003 sets.
int64_t setSeed(const StrengthConfig& config, int b, int d) {
    return CryptoUtil::hash64(mixSeed(config.seed, 7919, int64_t{b} * 1000003 + d));
}

// The seats of one deal set: the opposition (group 1) and the committee (group 0).
std::array<TablePlayer, Game::MAX_PLAYERS> seating(const PopulationNN& committee, bool gameLayout,
                                                   BotPlayer* hero, BotPlayer* second,
                                                   BotPlayer* third, int buyIn) {
    std::array<TablePlayer, Game::MAX_PLAYERS> players{};
    // The skew stays at its default of -1, so these seats play with the skew of the identity drawn
    // for them.
    const TablePlayer network{nullptr, &committee, 0};
    players[0] = {hero, nullptr, 1, -1, buyIn};
    for (int k = 1; k < Game::MAX_PLAYERS; ++k) players[static_cast<size_t>(k)] = network;
    // The committee keeps slots 1, 3 and 5. Slots are not fixed seats: in rotation 1 slot 2 sits
    // in seat 3 and slot 4 in seat 5.
    if (!gameLayout) {
        players[2] = {second, nullptr, 1, -1, buyIn};
        players[4] = {third, nullptr, 1, -1, buyIn};
    }
    return players;
}

void summarise(StrengthLine& line, const std::vector<DuplicateTable::Tallies>& results,
               int64_t hands) {
    std::vector<std::pair<int64_t, int64_t>> mine, theirs;
    for (const DuplicateTable::Tallies& r : results) {
        line.committee += r[0];
        line.opposition += r[1];
        // One sample per deal set: its rotations replay the same cards, so single hands are not
        // independent.
        mine.emplace_back(r[0].chips, r[0].hands);
        theirs.emplace_back(r[1].chips, r[1].hands);
    }
    // From chips per hand to big blinds per 100 hands: with a big blind of 20 the scale is 5, so
    // 0.4 chips a hand is 2 bb/100.
    const double scale = 100.0 / Game::bigBlind;
    const RatioEstimate e = ratioEstimate(mine);
    line.bbPer100 = e.value * scale;
    line.halfWidth = e.halfWidth * scale;
    const RatioEstimate o = ratioEstimate(theirs);
    line.oppositionBbPer100 = o.value * scale;
    line.oppositionHalfWidth = o.halfWidth * scale;
    line.hands = hands;
}

} // namespace

std::vector<StrengthLine> measureStrength(const PopulationNN& committee,
                                          const StrengthConfig& config) {
    const Deals deals = dealsOf(config);
    std::vector<StrengthLine> lines;
    for (int b = 0; b < static_cast<int>(std::size(ALL_BASELINES)); ++b) {
        // The seeds follow a baseline's place in the full list, so choosing a few of them
        // gives each the same deals as the full report.
        const Baseline baseline = ALL_BASELINES[b];
        if (!config.baselines.empty() && std::find(config.baselines.begin(), config.baselines.end(),
                                                   baseline) == config.baselines.end())
            continue;
        // Sized before the threads start. Job d writes element d alone, so no lock is needed and
        // the order of finishing does not matter.
        std::vector<DuplicateTable::Tallies> results(static_cast<size_t>(deals.sets));
        parallelFor(deals.sets, config.threads, [&](int d) {
            const int64_t seed = setSeed(config, b, d);
            // Bots must not be shared between threads, so each job makes its own three, with a
            // different seed for each.
            auto hero = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 1));
            auto second = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 2));
            auto third = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 3));
            DuplicateTable t(deals.table);
            results[static_cast<size_t>(d)] =
                t.play(seed, seating(committee, config.gameLayout, hero.get(), second.get(),
                                     third.get(), baselineBuyInBigBlinds(baseline)));
        });
        StrengthLine line;
        line.baseline = baseline;
        line.gameLayout = config.gameLayout;
        summarise(line, results, int64_t{deals.sets} * deals.perSet);
        lines.push_back(line);
    }
    return lines;
}

StrengthLine measureBotStrength(const PopulationNN& committee, const StrengthConfig& config,
                                ExternalBot& bot) {
    const Deals deals = dealsOf(config);
    std::vector<DuplicateTable::Tallies> results;
    bot.begin(deals.table.buyInBigBlinds * Game::bigBlind);
    for (int d = 0; d < deals.sets; ++d) {
        DuplicateTable t(deals.table);
        // Observers belong to one table and each deal set gets a new table, so they are attached
        // again before play.
        t.setDecisionObserver([&](const DuplicateTable::Decision& x) { bot.decision(x); });
        t.setHandEndObserver([&](const DuplicateTable::HandEnd& e) { bot.handEnded(e); });
        // The user's bot plays the deals of a baseline of its own, after the built-in ones.
        const int64_t seed = setSeed(config, static_cast<int>(std::size(ALL_BASELINES)), d);
        // The same bot object fills all the baseline's seats. A buy-in of 0 means the table's own.
        results.push_back(t.play(seed, seating(committee, config.gameLayout, &bot, &bot, &bot, 0)));
    }
    StrengthLine line;
    line.name = "bot";
    line.gameLayout = config.gameLayout;
    summarise(line, results, int64_t{deals.sets} * deals.perSet);
    return line;
}

std::vector<PersonalityLine> measurePersonalities(const PopulationNN& committee,
                                                  const StrengthConfig& config, Baseline against) {
    const Deals deals = dealsOf(config);
    constexpr int kSkews = Opponents::SKEW_LIMIT;
    std::vector<GroupTally> results(static_cast<size_t>(kSkews) * deals.sets);
    // One job per skew and deal set: with 10 sets, u = 37 is skew 3, set 7. The seed takes d but
    // not the skew, which is what gives all skews the same deals.
    parallelFor(kSkews * deals.sets, config.threads, [&](int u) {
        const int skew = u / deals.sets;
        const int d = u % deals.sets;
        const int64_t seed = setSeed(config, 0x5e3, d);
        auto hero = makeBaseline(against, CryptoUtil::hash64(seed ^ 1));
        std::array<TablePlayer, Game::MAX_PLAYERS> players{};
        players[0] = {hero.get(), nullptr, 1, -1, baselineBuyInBigBlinds(against)};
        for (int k = 1; k < Game::MAX_PLAYERS; ++k)
            players[static_cast<size_t>(k)] = {nullptr, &committee, 0, skew, 0};
        DuplicateTable t(deals.table);
        results[static_cast<size_t>(u)] = t.play(seed, players)[0];
    });
    const IdentityCatalogue catalogue;
    std::vector<PersonalityLine> lines(kSkews);
    for (int skew = 0; skew < kSkews; ++skew) {
        lines[static_cast<size_t>(skew)].skew = skew;
        for (int d = 0; d < deals.sets; ++d)
            lines[static_cast<size_t>(skew)].stats +=
                results[static_cast<size_t>(skew) * deals.sets + d];
    }
    // Several identities can share a skew and some skews can have none. The index stays in range
    // as long as the catalogue is no larger than SKEW_LIMIT.
    for (int identity = 0; identity < catalogue.size; ++identity)
        ++lines[static_cast<size_t>(skewNumberOf(identity, catalogue))].identities;
    return lines;
}

std::string formatPersonalityLine(const PersonalityLine& line) {
    const GroupTally& t = line.stats;
    std::string outside;
    auto check = [&](const char* name, double v, double low, double high) {
        // The limits themselves count as inside. The first miss opens the note and later ones
        // extend it: VPIP 50 with AF 0.5 gives "outside: VPIP, AF".
        if (v < low || v > high)
            outside += std::string(outside.empty() ? "  outside: " : ", ") + name;
    };
    check("VPIP", t.vpip(), 15, 45);
    check("PFR", t.pfr(), 8, 30);
    check("AF", t.aggression(), 1, 4);
    char buffer[256];
    // The brackets hold the skew's three base-5 digits: 38 is 1, 2, 3.
    std::snprintf(buffer, sizeof buffer,
                  "skew %3d (%d, %d, %d):  VPIP %5.1f%%  PFR %5.1f%%  AF %5.2f  identities %d%s\n",
                  line.skew, line.skew / 25, line.skew / 5 % 5, line.skew % 5, t.vpip(), t.pfr(),
                  t.aggression(), line.identities, outside.c_str());
    return buffer;
}

std::string formatStrengthLine(const StrengthLine& line) {
    char buffer[512];
    const std::string name =
        line.name.empty() ? std::string(baselineName(line.baseline)) : line.name;
    int n = std::snprintf(
        buffer, sizeof buffer,
        "%s: %.2f bb/100 \xC2\xB1 %.2f\n  VPIP %.1f%%  PFR %.1f%%  AF %.2f  (%lld hands)\n",
        name.c_str(), line.bbPer100, line.halfWidth, line.committee.vpip(), line.committee.pfr(),
        line.committee.aggression(), static_cast<long long>(line.hands));
    // snprintf returns the length it wanted to write, so the extra line is added only when the
    // first part fitted whole. It starts on that part's closing zero.
    if (line.gameLayout && n > 0 && static_cast<size_t>(n) < sizeof buffer)
        std::snprintf(buffer + n, sizeof buffer - static_cast<size_t>(n),
                      "  %s in the hero seat: %.2f bb/100 \xC2\xB1 %.2f\n", name.c_str(),
                      line.oppositionBbPer100, line.oppositionHalfWidth);
    return buffer;
}

} // namespace marrowby

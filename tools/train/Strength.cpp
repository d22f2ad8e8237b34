#include "train/Strength.h"
#include "train/SeededRandom.h"

#include "engine/Game.h"
#include "train/Parallel.h"

#include <cmath>
#include <cstdio>

namespace marrowby {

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

std::vector<StrengthLine> measureStrength(const PopulationNN& committee,
                                          const StrengthConfig& config) {
    DealSetConfig table;
    table.hands = std::max(config.handsPerRotation, 1);
    const int64_t perSet = int64_t{table.hands} * DealSetConfig::ROTATIONS;
    const int sets = static_cast<int>(std::max<int64_t>(1, (config.hands + perSet - 1) / perSet));
    std::vector<StrengthLine> lines;
    int b = 0;
    for (Baseline baseline : ALL_BASELINES) {
        std::vector<GroupTally> results(static_cast<size_t>(sets));
        parallelFor(sets, config.threads, [&](int d) {
            const int64_t seed =
                CryptoUtil::hash64(mixSeed(config.seed, 7919, int64_t{b} * 1000003 + d));
            auto hero = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 1));
            auto second = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 2));
            auto third = makeBaseline(baseline, CryptoUtil::hash64(seed ^ 3));
            std::array<TablePlayer, Game::MAX_PLAYERS> players{};
            players[0] = {hero.get(), nullptr, 1};
            players[1] = players[3] = players[5] = {nullptr, &committee, 0};
            players[2] = {second.get(), nullptr, 1};
            players[4] = {third.get(), nullptr, 1};
            DuplicateTable t(table);
            results[static_cast<size_t>(d)] = t.play(seed, players)[0];
        });
        StrengthLine line;
        line.baseline = baseline;
        std::vector<std::pair<int64_t, int64_t>> samples;
        for (const GroupTally& r : results) {
            line.committee += r;
            samples.emplace_back(r.chips, r.hands);
        }
        const RatioEstimate e = ratioEstimate(samples);
        const double scale = 100.0 / Game::bigBlind;
        line.bbPer100 = e.value * scale;
        line.halfWidth = e.halfWidth * scale;
        line.hands = int64_t{sets} * perSet;
        lines.push_back(line);
        ++b;
    }
    return lines;
}

std::string formatStrengthLine(const StrengthLine& line) {
    char buffer[256];
    std::snprintf(
        buffer, sizeof buffer,
        "%s: %.2f bb/100 \xC2\xB1 %.2f\n  VPIP %.1f%%  PFR %.1f%%  AF %.2f  (%lld hands)\n",
        std::string(baselineName(line.baseline)).c_str(), line.bbPer100, line.halfWidth,
        line.committee.vpip(), line.committee.pfr(), line.committee.aggression(),
        static_cast<long long>(line.hands));
    return buffer;
}

} // namespace marrowby

// The strength report behind `marrowby-cli strength`: the shipped committee against each
// baseline at six-seat duplicate tables. The baseline holds the hero seat and two opponent
// seats, the committee the other three, seated with identities drawn as the board draws them
// (so each seat plays with its identity's skew); the opponent seats rotate over the same deals.
// Reported per baseline: the committee's big blinds won per 100 of its hands with a 95%
// interval, and its VPIP, PFR and aggression factor.
#pragma once

#include "engine/PopulationNN.h"
#include "train/Baselines.h"
#include "train/SelfPlay.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace marrowby {

// A ratio of sums with its 95% interval: samples of (amount, count), the estimate
// sum(amount) / sum(count) and 1.96 standard errors from the spread of the samples around it.
struct RatioEstimate {
    double value = 0;
    double halfWidth = 0;
};
RatioEstimate ratioEstimate(std::span<const std::pair<int64_t, int64_t>> samples);

struct StrengthLine {
    Baseline baseline = Baseline::Random;
    double bbPer100 = 0;
    double halfWidth = 0; // of the 95% interval, bb/100
    GroupTally committee;
    int64_t hands = 0; // table hands played against this baseline
};

struct StrengthConfig {
    int64_t hands = 200000; // table hands per baseline, rounded up to whole deal sets
    int64_t seed = 1;
    int handsPerRotation = 20;
    int threads = 0;
};

std::vector<StrengthLine> measureStrength(const PopulationNN& committee,
                                          const StrengthConfig& config);

// "<baseline>: <bb/100> bb/100 ± <half-width>" and then "VPIP x%  PFR y%  AF z".
std::string formatStrengthLine(const StrengthLine& line);

} // namespace marrowby

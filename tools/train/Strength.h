// The strength report behind `marrowby-cli strength`: the shipped committee against each
// baseline at six-seat duplicate tables. The baseline holds the hero seat and two opponent
// seats, the committee the other three, seated with identities drawn as the board draws them
// (so each seat plays with its identity's skew); the opponent seats rotate over the same deals.
// Reported per baseline: the committee's big blinds won per 100 of its hands with a 95%
// interval, and its VPIP, PFR and aggression factor. The game's own layout (one baseline in
// the hero seat against five opponents) and a user's bot in the baselines' seats are measured
// the same way.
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
    std::string name; // when not a built-in baseline (the user's bot)
    double bbPer100 = 0;
    double halfWidth = 0; // of the 95% interval, bb/100
    GroupTally committee;
    // The opposition's own figures, per its hands (shown for the game's layout, where one
    // baseline meets five opponents and the question is whether it wins).
    double oppositionBbPer100 = 0, oppositionHalfWidth = 0;
    GroupTally opposition;
    bool gameLayout = false;
    int64_t hands = 0; // table hands played against this baseline
};

struct StrengthConfig {
    int64_t hands = 200000; // table hands per baseline, rounded up to whole deal sets
    int64_t seed = 1;
    int handsPerRotation = 20;
    int threads = 0;
    // Which baselines (empty: all of them).
    std::vector<Baseline> baselines;
    // The game's own layout: the baseline in the hero seat only, the committee in all five
    // opponent seats with the skews of the identities the board draws. Otherwise the baseline
    // holds the hero seat and two opponent seats, the committee three.
    bool gameLayout = false;
};

std::vector<StrengthLine> measureStrength(const PopulationNN& committee,
                                          const StrengthConfig& config);

// The same for one external bot in the baseline's seats. Its deal sets are played one after
// another on this thread (the one program sees the hands in order). A failure of the bot
// ends the match: BotFailure is thrown after the program has been reaped.
StrengthLine measureBotStrength(const PopulationNN& committee, const StrengthConfig& config,
                                class ExternalBot& bot);

// The personalities: the committee's VPIP, PFR and aggression factor with each skew number,
// all five opponent seats playing that skew against `against` in the hero seat, `hands`
// table hands per skew (the same deals for every skew).
struct PersonalityLine {
    int skew = 0;
    GroupTally stats;
    int identities = 0; // identities of the catalogue that play with this skew
};
std::vector<PersonalityLine> measurePersonalities(const PopulationNN& committee,
                                                  const StrengthConfig& config, Baseline against);
// "skew  12 (0, 2, 2):  VPIP 24.1%  PFR 12.0%  AF 1.73  identities 2" with a note of the
// statistics outside the human ranges.
std::string formatPersonalityLine(const PersonalityLine& line);

// "<baseline>: <bb/100> bb/100 ± <half-width>" and then "VPIP x%  PFR y%  AF z"; in the game's
// layout a third line with the baseline's own result.
std::string formatStrengthLine(const StrengthLine& line);

} // namespace marrowby

// The trainer behind `marrowby-cli train`: generations of Evolution whose fitness is play at
// six-seat duplicate tables (SelfPlay) through the opponents' real decision path, against a
// field of the baseline bots and the best members of earlier generations.
//
// Each member is scored on the same deal sets as every other member of its generation. In the
// full field (the default) each deal set meets one opponent type: the type in the hero seat
// and two opponent seats, the member in the other three, each of those with a skew of its own
// from the generation's sample of skew numbers; a member's score is the low quantile of its
// per-type big blinds per 100 hands, each over the type's scale, less a penalty for every
// measured personality whose VPIP, PFR or aggression leaves the human ranges and for skews
// that all play alike. So beating weak bots by ever more cannot hide a loss to a shover, and
// a style no person plays, or a table of one style, cannot win. (The earlier fields: a
// baseline in the hero seat, another baseline and an earlier champion or a third baseline in
// the remaining two, and the fitness the chips won over all tables.) All cores play the deal
// sets; the results are gathered by index, so a run depends on its seed and settings only.
// After every generation the checkpoint and the best ten are written, so a run can be stopped
// and resumed to the same result.
#pragma once

#include "engine/NN.h"
#include "engine/PopulationNN.h"
#include "train/Baselines.h"
#include "train/SelfPlay.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

struct TrainerConfig {
    int64_t seed = 1;
    int populationSize = 40;
    int numHidden = 12;
    int survivors = 10;
    int generations = 30; // the generation count a run stops at (resumes may raise it)
    int dealSets = 24;    // per member per generation
    int handsPerRotation = 20;
    int hallOfFame = 6; // earlier champions kept for the field
    // The field and the objective. FULL: every opponent type of FIELD in turn, one type per
    // deal set, scored by robustScore (the low quantile of the per-type results with the
    // personalities' statistics as a constraint). MIXED and EQUITY (the earlier runs): every
    // baseline in turn (the equity bot most often), or only the equity bot, scored by the
    // chips won over all tables.
    enum Field { MIXED = 0, EQUITY = 1, FULL = 2 };
    int field = FULL;
    // FULL only: which quantile of the normalised per-type scores counts (0: the worst), and
    // how much a personality outside the human ranges costs.
    double quantile = 0.0;
    double penaltyWeight = 3.0;
    // FULL only: how many skew numbers a generation measures the personalities at, drawn
    // afresh every generation from the seed, one from each of as many equal stretches of the
    // skew range (25: one for every pair of looseness and aggression steps; 125: all of them).
    // 0: the five fixed PERSONALITY_SKEWS of the earlier runs.
    int skewSample = 25;
    // FULL only: the cost of a committee whose skews all play alike, per unit (the human VPIP
    // range's width) that its tightest and loosest skews fall short of TIGHT_END and LOOSE_END.
    double spreadWeight = 3.0;
    int threads = 0; // 0: every core

    bool operator==(const TrainerConfig&) const = default;
};

// What a run knows between generations; a checkpoint is exactly this.
struct TrainerState {
    TrainerConfig config;
    int generation = 0; // generations completed
    std::vector<NN> population;
    std::vector<NN> hallOfFame;
    std::vector<double> bestFitness; // bb/100 of each completed generation's best
};

// One opponent type of the full field: built-in baselines, or copies of the committee being
// trained (the survivors of the last selection) beside an equity bot in the hero seat.
// scale is about the spread of results against the type in bb/100, so that one unit of a
// normalised score is as hard to gain against each.
// weight is how many deal sets of every FIELD_CYCLE the type gets (the tight shovers, the
// hardest to read from few hands, get two); personality says whether the member's statistics
// at the type's tables count for the personality constraint: only the tables of players who
// play something like poker do, since everyone folds more to a shover and bets more into a
// calling station.
struct FieldType {
    std::string_view name;
    bool self = false;
    Baseline baseline = Baseline::Equity;
    double scale = 100;
    int weight = 1;
    bool personality = false;
};
extern const std::vector<FieldType> FIELD;
// The order deal sets meet the types in, d % size: every type once in FIELD order, then the
// extra sets of the types that weigh more. Deal counts that are a multiple of its size meet
// every type as often as its weight says.
extern const std::vector<int> FIELD_CYCLE;

// The statistics a personality is held to: VPIP and PFR in percent, the aggression factor.
struct HumanRanges {
    double vpipLow = 15, vpipHigh = 45;
    double pfrLow = 8, pfrHigh = 30;
    double afLow = 1, afHigh = 4;
};
// The skews the earlier runs measured a member with (skewSample 0): the corners of the skew
// range (tight and passive, tight and aggressive, loose and passive, loose and aggressive) and
// the middle. Measured at five skews, the other 120 were free to play as they liked.
inline constexpr int PERSONALITY_SKEWS[] = {5, 20, 62, 105, 124};

// What the trainer aims for: the ranges with a margin, so that a skew measured at another
// table, against another player, still lands inside; the aggression factor most of all, as it
// climbs against tight players.
inline constexpr HumanRanges TRAINING_RANGES{16, 44, 9, 28, 1.1, 3.5};
// Where the tightest and the loosest skews of a committee should play, VPIP in percent.
struct VpipEnd {
    double low, high;
};
inline constexpr VpipEnd TIGHT_END{15, 20};
inline constexpr VpipEnd LOOSE_END{35, 45};

// How far statistics lie outside the ranges, each distance in units of its range's width
// (0 inside); no hands counts as inside.
double rangeViolation(const GroupTally& stats, const HumanRanges& ranges = {});

// How far a committee's measured skews fall short of a spread of personalities: the mean
// VPIP of its tightest fifth outside TIGHT_END plus that of its loosest fifth outside
// LOOSE_END, in units of the human VPIP range's width. Skews without hands are left out;
// fewer than two measured skews show no spread to judge (0).
double spreadShortfall(const std::vector<GroupTally>& skews);

// The personality cost of a member: penaltyWeight x five times the mean rangeViolation of
// its measured skews against TRAINING_RANGES (so a run of the five fixed skews costs what the
// earlier sum did), plus spreadWeight x spreadShortfall.
double personalityPenalty(const std::vector<GroupTally>& skews, double penaltyWeight,
                          double spreadWeight);

// The skew numbers generation `generationSeed` measures (see TrainerConfig::skewSample), in
// increasing order.
std::vector<int> skewSampleOf(const TrainerConfig& config, int64_t generationSeed);

// A member's results in the full field.
struct MemberScore {
    std::vector<double> bbPer100;  // per FIELD type
    std::vector<int> skewNumbers;  // the generation's sample (skewSampleOf)
    std::vector<GroupTally> skews; // per skewNumbers entry, at the personality types' tables
    double penalty = 0;            // penaltyWeight x the summed violations
    double score = 0;              // robust, minus the penalty
    int worstType = 0;             // the type with the lowest normalised score
};

// The robust combination: normalised scores bbPer100[t] / scale[t], the value at `quantile`
// of them (0 the lowest, 1 the highest, linear between neighbours), minus penalty. A member
// that farms a weak type cannot make up with it for a type it loses to.
double robustScore(const std::vector<double>& bbPer100, const std::vector<double>& scales,
                   double quantile, double penalty);

struct GenerationReport {
    int generation = 0;                         // 1-based, as completed
    double best = 0, median = 0, committee = 0; // bb/100, or scores in the full field
    // The full field: the best member's weakest type, its bb/100 there and its penalty.
    std::string worstType;
    double worstBbPer100 = 0, bestPenalty = 0;
    // The best member's measured skews: how many lie inside the human ranges, of how many,
    // and the VPIP of its tightest and loosest.
    int bestInside = 0, bestMeasured = 0;
    double bestTightVpip = 0, bestLooseVpip = 0;
    double bestRadiation = 0;
    int64_t hands = 0;
    double seconds = 0;
};

class Trainer {
public:
    static constexpr int SAVED_MEMBERS = 10;

    // A fresh run: the first generation drawn from the seed.
    static TrainerState start(const TrainerConfig& config);
    // A run that starts from given networks (an earlier population, to refine it): the first
    // members are copies of them (their survival counts cleared), the rest children of them
    // drawn from the seed. Empty, or networks of another shape than the config's: start().
    static TrainerState start(const TrainerConfig& config, const std::vector<NN>& from);

    // Plays and selects one generation; state.generation grows by one.
    static GenerationReport step(TrainerState& state);

    // The best SAVED_MEMBERS of the current population (survivors of the last selection come
    // first, best first), as a population ready to ship.
    static PopulationNN best(const TrainerState& state);

    // Scores members on the deal sets of generationSeed (bb/100 each), with the field of the
    // state's hall of fame. Exposed for tests and the progress line's committee figure.
    static std::vector<double> evaluate(const TrainerState& state,
                                        const std::vector<const PopulationNN*>& members,
                                        int64_t generationSeed, int64_t* hands = nullptr);
    // The full field's scores with their parts (the fitness above is their `score`).
    static std::vector<MemberScore> evaluateFull(const TrainerState& state,
                                                 const std::vector<const PopulationNN*>& members,
                                                 int64_t generationSeed, int64_t* hands = nullptr);

    // The checkpoint format: "MBTC", version (4; version 3 had no skew sample and spread
    // weight, and resumes with their defaults; version 2 had no quantile and penalty weight,
    // version 1 no field either), the settings, the generation count, the population and the hall
    // of fame in the population format, and the fitness history.
    static std::vector<uint8_t> saveCheckpoint(const TrainerState& state);
    // None (and the reason in *error) when the bytes are not a whole checkpoint.
    static std::optional<TrainerState> loadCheckpoint(std::span<const uint8_t> bytes,
                                                      std::string* error = nullptr);

    static int64_t generationSeed(const TrainerConfig& config, int generation);
};

} // namespace marrowby

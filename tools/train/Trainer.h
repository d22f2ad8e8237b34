// The trainer behind `marrowby-cli train`: generations of Evolution whose fitness is play at
// six-seat duplicate tables (SelfPlay) through the opponents' real decision path, against a
// field of the baseline bots and the best members of earlier generations.
//
// Each member is scored on the same deal sets as every other member of its generation: the
// member sits in three opponent seats, a baseline in the hero seat, another baseline and an
// earlier champion (or a third baseline) in the remaining two; the fitness is its big blinds
// won per 100 hands. All cores play the deal sets; the results are gathered by index, so a run
// depends on its seed and settings only. After every generation the checkpoint and the best
// ten are written, so a run can be stopped and resumed to the same result.
#pragma once

#include "engine/NN.h"
#include "engine/PopulationNN.h"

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
    // The baselines at the table: every kind in turn (the equity bot most often), or only the
    // equity bot, the one a polished committee still has to beat by a margin.
    enum Field { MIXED = 0, EQUITY = 1 };
    int field = MIXED;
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

struct GenerationReport {
    int generation = 0;                         // 1-based, as completed
    double best = 0, median = 0, committee = 0; // bb/100
    double bestRadiation = 0;
    int64_t hands = 0;
    double seconds = 0;
};

class Trainer {
public:
    static constexpr int SAVED_MEMBERS = 10;

    // A fresh run: the first generation drawn from the seed.
    static TrainerState start(const TrainerConfig& config);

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

    // The checkpoint format: "MBTC", version (2; version 1 had no field), the settings, the
    // generation count, the population and the hall of fame in the population format, and the
    // fitness history.
    static std::vector<uint8_t> saveCheckpoint(const TrainerState& state);
    // None (and the reason in *error) when the bytes are not a whole checkpoint.
    static std::optional<TrainerState> loadCheckpoint(std::span<const uint8_t> bytes,
                                                      std::string* error = nullptr);

    static int64_t generationSeed(const TrainerConfig& config, int generation);
};

} // namespace marrowby

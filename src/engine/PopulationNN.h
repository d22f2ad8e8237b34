// The opponents' committee: a population of networks of one shape whose averaged outputs are
// an opponent's two signals. Loaded once per run from the resource "population_10_best"; only
// members that survived training (timesReproduced > 0) vote, all of them when none did.
//
// Thread rules: loading and calculateGroupOutput(input) use the shared generator or the
// members' own scratch, so they belong to the main thread. The const overload of
// calculateGroupOutput takes a Scratch of the caller's: any number of threads may share one
// population that way (one Scratch per thread).
#pragma once

#include "engine/NN.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Message;
class Resources;

class PopulationNN {
public:
    static constexpr const char* RESOURCE = "population_10_best";

    // Per-thread working memory for the const evaluation.
    struct Scratch {
        std::vector<double> hidden;
        std::vector<double> output;
    };

    // populationSize members made with NN's constructor (each draws its activation kinds).
    PopulationNN(int populationSize, int numInputs, int numHidden, int numOutputs);
    PopulationNN(int populationSize, int numInputs, int numHidden, int numOutputs,
                 CryptoUtil& random);

    // Decodes a whole population. A truncated file, sizes that disagree with the header or
    // impossible values give none, a log line "POPULATION NOT LOADED: " + the reason, and the
    // reason in *error when asked; never a partial population.
    static std::optional<PopulationNN> loadFromBytes(std::span<const uint8_t> bytes,
                                                     std::string* error = nullptr);
    static std::optional<PopulationNN>
    loadFromBytes(std::span<const uint8_t> bytes, CryptoUtil& random, std::string* error = nullptr);
    // The named resource, decoded; a missing resource is a load failure like any other.
    static std::optional<PopulationNN> loadResource(const Resources& resources,
                                                    std::string_view name = RESOURCE,
                                                    std::string* error = nullptr);

    // The header and every member record, in the format loadFromBytes reads.
    void writeToMessage(Message& m) const;
    std::vector<uint8_t> toBytes() const;

    // The committee's averaged signals (numOutputs values).
    std::vector<double> calculateGroupOutput(const double* input);
    // The same into out (numOutputs values) without allocating once scratch has grown.
    void calculateGroupOutput(const double* input, Scratch& scratch, std::span<double> out) const;

    std::vector<NN> members;
    int numInputs = 0, numHidden = 0, numOutputs = 0;
};

} // namespace marrowby

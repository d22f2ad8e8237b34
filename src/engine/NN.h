// One feed-forward network of the opponents' committee: inputs, one hidden layer whose units
// each have their own activation kind, linear outputs. Loaded from a member record of the
// population resource and never changed by evaluation.
//
// Thread rules: calculateOutput() writes the member's own scratch (`hidden`, `output`), so it
// belongs to one thread. evaluate() is const and writes only caller-provided scratch: any
// number of threads may evaluate one network (or one PopulationNN) at once that way.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace marrowby {

class CryptoUtil;
class Message;

class NN {
public:
    // Activation kinds of a hidden unit. Any other stored value behaves as LINEAR.
    static constexpr int LINEAR = 0, RECTIFIED = 1, NEGATIVE_RECTIFIED = 2;

    // Allocates the arrays with zero weights; each unit's kind is truncate(random() * 3) from
    // the shared generator. The second form draws from the given one (worker threads).
    NN(int numInputs, int numHidden, int numOutputs);
    NN(int numInputs, int numHidden, int numOutputs, CryptoUtil& random);

    // Reads one member record and replaces sizes, weights, kinds, radiation and
    // timesReproduced. Throws MessageError when the record is cut short or its sizes are
    // impossible; the network is then left exactly as it was (never half loaded).
    void loadFromMessage(Message& m);
    // Writes the member record loadFromMessage reads.
    void writeToMessage(Message& m) const;

    // The activation of hidden unit h for the inputs (numInputs values).
    double calculateHidden(int h, const double* inputs) const;
    // Recomputes `hidden` and `output` and returns `output`.
    const std::vector<double>& calculateOutput(const double* inputs);
    // The same arithmetic into caller scratch: hidden holds numHidden values, output
    // numOutputs. Safe from any thread.
    void evaluate(const double* inputs, std::span<double> hidden, std::span<double> output) const;

    // Weight accessors over the row-major arrays (row numInputs / numHidden is the bias row).
    double& wIH(int i, int h) { return weightsIH[static_cast<size_t>(i * numHidden + h)]; }
    double wIH(int i, int h) const { return weightsIH[static_cast<size_t>(i * numHidden + h)]; }
    double& wHO(int j, int o) { return weightsHO[static_cast<size_t>(j * numOutputs + o)]; }
    double wHO(int j, int o) const { return weightsHO[static_cast<size_t>(j * numOutputs + o)]; }

    int numInputs = 0, numHidden = 0, numOutputs = 0;
    std::vector<double> weightsIH; // (numInputs + 1) x numHidden
    std::vector<double> weightsHO; // (numHidden + 1) x numOutputs
    std::vector<int> rectifierTypes;
    std::vector<double> hidden;
    std::vector<double> output;
    double radiation = 0;
    int timesReproduced = 0;

private:
    void allocate(int numInputs, int numHidden, int numOutputs);
};

} // namespace marrowby

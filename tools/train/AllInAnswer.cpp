/*
 * Makes modified copies of a population of networks and leaves the caller's one untouched. One
 * function widens each member's hidden layer by two units with hand-set weights, the other shrinks
 * what feeds the continue output. In both weight layers the index just past the last unit is the
 * bias, so loops that must include it run with <=.
 */
#include "AllInAnswer.h"

#include "engine/OpponentBrain.h"

#include <cassert>

namespace marrowby {

namespace {

constexpr int WIN_CHANCE = 0;
constexpr int POT_SHARE = 4;
constexpr int STAGE = 8;
constexpr int CONTINUE = 0;

} // namespace

PopulationNN withAllInAnswer(const PopulationNN& population, const AllInAnswer& answer) {
    assert(population.numInputs == OpponentBrain::NUM_INPUTS && population.numOutputs == 2);
    const int inputs = population.numInputs, outputs = population.numOutputs;
    const int before = population.numHidden;
    PopulationNN grown = population;
    grown.numHidden = before + 2;
    for (NN& nn : grown.members) {
        const NN old = nn;
        nn.numHidden = before + 2;
        // assign wipes the weights, so all that must survive is copied back from old, taken while
        // numHidden still had its former value.
        nn.weightsIH.assign(static_cast<size_t>((inputs + 1) * nn.numHidden), 0.0);
        nn.weightsHO.assign(static_cast<size_t>((nn.numHidden + 1) * outputs), 0.0);
        nn.hidden.assign(static_cast<size_t>(nn.numHidden), 0.0);
        for (int i = 0; i <= inputs; ++i)
            for (int h = 0; h < before; ++h) nn.wIH(i, h) = old.wIH(i, h);
        for (int o = 0; o < outputs; ++o) {
            for (int h = 0; h < before; ++h) nn.wHO(h, o) = old.wHO(h, o);
            nn.wHO(nn.numHidden, o) = old.wHO(before, o); // the biases stay last
        }

        const int a = before, b = before + 1;
        for (int h : {a, b}) {
            nn.wIH(POT_SHARE, h) = answer.potSlope;
            nn.wIH(STAGE, h) = -answer.stageWeight;
            // The threshold is folded into the bias: with the defaults -150 × 0.1 = -15, which
            // cancels 150 × pot share at a share of 0.1.
            nn.wIH(inputs, h) = -answer.potSlope * answer.potShare;
        }
        nn.wIH(WIN_CHANCE, a) = answer.slope;
        // Subtracts from the bias set in the loop above, so it must come after it: -15 - 30 × 0.64
        // = -34.2.
        nn.wIH(inputs, a) -= answer.slope * answer.chance;
        nn.wHO(a, CONTINUE) = 1.0;
        nn.wHO(b, CONTINUE) = -1.0;
        nn.rectifierTypes.push_back(NN::RECTIFIED);
        nn.rectifierTypes.push_back(NN::RECTIFIED);
    }
    return grown;
}

PopulationNN withContinueScale(const PopulationNN& population, double scale) {
    assert(scale > 0 && scale <= 1);
    PopulationNN scaled = population;
    // Includes the bias; scaling only the other weights could flip the output's sign.
    for (NN& nn : scaled.members)
        for (int h = 0; h <= nn.numHidden; ++h) nn.wHO(h, CONTINUE) *= scale;
    return scaled;
}

} // namespace marrowby

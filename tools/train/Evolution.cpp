/*
 * Breeds populations of networks for the trainer. A run starts from independently drawn members;
 * after that nextGeneration copies the ranked survivors to the front of the new population and
 * fills the other places with calls to child, which crosses and mutates. Nothing is kept between
 * calls: all randomness comes from the generator passed in or from one seeded per child.
 */
#include "train/Evolution.h"
#include "train/SeededRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marrowby {

double Evolution::gaussian(CryptoUtil& random) {
    // The floor keeps log away from zero, which would give an infinite draw; at 1e-300 the square
    // root is about 37.2.
    const double u1 = std::max(random.random0(), 1e-300);
    const double u2 = random.random0();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

NN Evolution::randomMember(int numHidden, CryptoUtil& random) {
    NN nn(NUM_INPUTS, numHidden, NUM_OUTPUTS, random);
    for (double& w : nn.weightsIH) w = 0.5 * gaussian(random);
    for (double& w : nn.weightsHO) w = 0.5 * gaussian(random);
    nn.radiation = std::clamp(0.1 * std::exp(0.5 * gaussian(random)), MIN_RADIATION, MAX_RADIATION);
    nn.timesReproduced = 0;
    return nn;
}

NN Evolution::child(const NN& parent, const NN* other, CryptoUtil& random) {
    NN c = parent;
    // A second parent of another shape is ignored, and the child is then a mutated copy of parent
    // alone.
    if (other && other->numHidden == c.numHidden && other->numInputs == c.numInputs &&
        other->numOutputs == c.numOutputs) {
        for (int h = 0; h < c.numHidden; ++h) {
            if (random.random0() < 0.5) continue;
            for (int i = 0; i <= c.numInputs; ++i) c.wIH(i, h) = other->wIH(i, h);
            for (int o = 0; o < c.numOutputs; ++o) c.wHO(h, o) = other->wHO(h, o);
            c.rectifierTypes[static_cast<size_t>(h)] =
                other->rectifierTypes[static_cast<size_t>(h)];
        }
        // The geometric mean suits a strength that mutates by factors: 0.01 and 0.04 give 0.02.
        c.radiation = std::sqrt(parent.radiation * other->radiation);
    }
    // A zero would stay zero under multiplication and a NaN would pass through clamp, so either
    // restarts at 0.1.
    const double start = std::isfinite(c.radiation) && c.radiation > 0 ? c.radiation : 0.1;
    c.radiation =
        std::clamp(start * std::exp(0.3 * gaussian(random)), MIN_RADIATION, MAX_RADIATION);
    for (double& w : c.weightsIH) w += c.radiation * gaussian(random);
    for (double& w : c.weightsHO) w += c.radiation * gaussian(random);
    for (int& kind : c.rectifierTypes)
        if (random.random0() < 0.02) kind = std::min(static_cast<int>(random.random0() * 3), 2);
    c.timesReproduced = 0;
    return c;
}

std::vector<NN> Evolution::nextGeneration(const std::vector<NN>& population,
                                          const std::vector<int>& ranking, int survivors,
                                          int64_t generationSeed) {
    const int size = static_cast<int>(population.size());
    // The population must not be empty, since clamp needs an upper bound of at least 1.
    survivors = std::clamp(survivors, 1, size);
    std::vector<NN> next;
    next.reserve(population.size());
    for (int k = 0; k < survivors; ++k) {
        next.push_back(population[static_cast<size_t>(ranking[static_cast<size_t>(k)])]);
        ++next.back().timesReproduced;
    }
    for (int j = 0; next.size() < population.size(); ++j) {
        CryptoUtil random;
        random.setSeed(CryptoUtil::hash64(mixSeed(generationSeed, 4099, j + 1)));
        auto pick = [&] {
            const int k = std::min(static_cast<int>(random.random0() * survivors), survivors - 1);
            return &next[static_cast<size_t>(k)];
        };
        const NN* a = pick();
        const NN* b = random.random0() < 0.3 ? pick() : nullptr;
        if (b == a) b = nullptr;
        // a and b point into next, so the child is finished before push_back adds to that vector.
        NN c = child(*a, b, random);
        next.push_back(std::move(c));
    }
    return next;
}

} // namespace marrowby

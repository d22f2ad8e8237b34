// Neuroevolution of the opponents' networks in the shape their stored format carries: every
// member mutates with its own strength (`radiation`, itself mutated log-normally, so the step
// size evolves with the weights), the best survive each generation unchanged and count the
// survival in `timesReproduced`, and the rest are replaced by mutated (sometimes crossed)
// copies of survivors. What is saved is the best ten with their counts, so the survivors vote.
//
// Every draw comes from a generator seeded from (seed, generation, index): a generation's
// children and deals do not depend on threads or on where a run was interrupted.
#pragma once

#include "engine/CryptoUtil.h"
#include "engine/NN.h"

#include <cstdint>
#include <vector>

namespace marrowby {

class Evolution {
public:
    static constexpr int NUM_INPUTS = 10;
    static constexpr int NUM_OUTPUTS = 2;
    static constexpr double MIN_RADIATION = 0.002;
    static constexpr double MAX_RADIATION = 1.0;

    // A normal draw (Box-Muller over random0).
    static double gaussian(CryptoUtil& random);

    // A first-generation member: small random weights, random activation kinds, a random
    // radiation around 0.1.
    static NN randomMember(int numHidden, CryptoUtil& random);

    // A child of parent (crossed with other when given: each hidden unit, its incoming and
    // outgoing weights and its kind come whole from one of the two): the radiation is
    // multiplied by exp(0.3 N(0,1)) and kept within its bounds, then every weight moves by
    // radiation x N(0,1) and a unit's kind changes now and then. The child has not survived
    // anything yet: timesReproduced 0.
    static NN child(const NN& parent, const NN* other, CryptoUtil& random);

    // The next population: survivors (the first `survivors` indices of `ranking`, best first)
    // keep their weights and gain one survival; the rest are children of survivors drawn from
    // random streams seeded by generationSeed and the child's index.
    static std::vector<NN> nextGeneration(const std::vector<NN>& population,
                                          const std::vector<int>& ranking, int survivors,
                                          int64_t generationSeed);
};

} // namespace marrowby

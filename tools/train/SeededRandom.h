// A generator seeded from a number without asking the time-seeded source. CryptoUtil's own
// constructor draws from that source (one shared engine, not safe from several threads) before
// setSeed overwrites the draw; worker threads take a copy of one generator made at first use
// and reseed it instead.
#pragma once

#include "engine/CryptoUtil.h"

#include <cstdint>

namespace marrowby {

// a * k + b with the wrap-around of 64-bit arithmetic, for deriving seeds from seeds.
inline int64_t mixSeed(int64_t a, int64_t k, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(k) +
                                static_cast<uint64_t>(b));
}

inline CryptoUtil seededRandom(int64_t seed) {
    static const CryptoUtil prototype;
    CryptoUtil random = prototype;
    random.setSeed(seed);
    return random;
}

} // namespace marrowby

// A generator seeded from a number without asking the time-seeded source. CryptoUtil's own
// constructor draws from that source (one shared engine, not safe from several threads) before
// setSeed overwrites the draw; worker threads take a copy of one generator made at first use
// and reseed it instead.
#pragma once

#include "engine/CryptoUtil.h"

#include <cstdint>

namespace marrowby {

inline CryptoUtil seededRandom(int64_t seed) {
    static const CryptoUtil prototype;
    CryptoUtil random = prototype;
    random.setSeed(seed);
    return random;
}

} // namespace marrowby

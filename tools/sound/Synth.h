// Small synthesis kit for the table sounds: a seeded noise source, a biquad filter,
// envelopes and the finishing steps (normalise, edge fades) every clip goes through.
// Everything is plain double arithmetic on mono sample vectors, so a clip made twice
// from the same seed is the same to the last bit.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace marrowby::sound {

constexpr int SAMPLE_RATE = 44100;

using Samples = std::vector<double>;

// splitmix64: tiny, well mixed, and identical on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform in [-1, 1).
    double noise() { return uniform() * 2.0 - 1.0; }

private:
    uint64_t state_;
};

// RBJ cookbook biquad, direct form I.
class Biquad {
public:
    static Biquad lowPass(double freq, double q);
    static Biquad highPass(double freq, double q);
    static Biquad bandPass(double freq, double q);
    double process(double x);

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    static Biquad design(double freq, double q, int kind);

    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

inline int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// Adds a decaying sine (one resonance of a struck object) starting at `start` seconds.
// A non-zero phase starts with a step, which is a hard click; `attack` ramps the start in
// for soft strikes.
void addResonance(Samples& out, double start, double freq, double amp, double decaySeconds,
                  double phase = 0.0, double attack = 0.0);

// Adds a burst of noise through `filter` (and `tone`, a second filter that shapes the top end)
// under an attack/decay envelope.
void addNoiseBurst(Samples& out, Rng& rng, double start, double attack, double length,
                   Biquad filter, double amp, Biquad tone = Biquad::lowPass(20000, 0.7));

// Scales so that the largest magnitude equals `peak` (silence stays silence).
void normalise(Samples& s, double peak);

// Raised-cosine fades over `seconds` at both ends, so a clip starts and stops at zero.
void fadeEdges(Samples& s, double seconds);

// Removes the mean so no clip carries a DC step.
void removeDc(Samples& s);

// Rounds to 16-bit PCM with clipping.
std::vector<int16_t> toPcm16(const Samples& s);

} // namespace marrowby::sound

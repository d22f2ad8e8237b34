/*
 * Builds clips by adding resonances and filtered noise into a buffer that already has its final
 * length, so sounds may overlap and whatever runs past the end is dropped. A clip's bursts draw
 * from one generator passed by reference, so adding or reordering draws changes the sounds after
 * them. The finishing steps then work in place on the whole buffer. Edge fades have to come after
 * mean removal, which would otherwise lift the ends off zero again.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marrowby::sound {

uint64_t Rng::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

Biquad Biquad::design(double freq, double q, int kind) {
    // The corner frequency as an angle per sample, so the coefficients hold only at SAMPLE_RATE.
    const double w = 2.0 * std::numbers::pi * freq / SAMPLE_RATE;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    switch (kind) {
    case 0: return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case 1: return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    default: return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    }
}

Biquad Biquad::lowPass(double freq, double q) {
    return design(freq, q, 0);
}
Biquad Biquad::highPass(double freq, double q) {
    return design(freq, q, 1);
}
Biquad Biquad::bandPass(double freq, double q) {
    return design(freq, q, 2);
}

double Biquad::process(double x) {
    // There is no a0 term because the constructor has already divided every coefficient by it.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

void addResonance(Samples& out, double start, double freq, double amp, double decaySeconds,
                  double phase, double attack) {
    const int first = samplesFor(start);
    const int ramp = samplesFor(attack);
    const double w = 2.0 * std::numbers::pi * freq / SAMPLE_RATE;
    // The factor per sample that brings the envelope to 1/e after decaySeconds; for 0.03 s that is
    // 1323 samples.
    const double decay = std::exp(-1.0 / (decaySeconds * SAMPLE_RATE));
    double env = amp;
    for (int i = first; i < static_cast<int>(out.size()) && env > 1e-6; ++i) {
        const int k = i - first;
        // With a zero attack, k < ramp is false from the start, so the division by ramp is never
        // reached.
        const double rise = k < ramp ? static_cast<double>(k) / ramp : 1.0;
        out[static_cast<size_t>(i)] += rise * env * std::sin(w * k + phase);
        env *= decay;
    }
}

void addNoiseBurst(Samples& out, Rng& rng, double start, double attack, double length,
                   Biquad filter, double amp, Biquad tone) {
    const int first = samplesFor(start);
    const int n = samplesFor(length);
    // At least one attack sample keeps the division below valid and makes each burst start from an
    // envelope of 0.
    const int a = std::max(1, samplesFor(attack));
    for (int i = 0; i < n && first + i < static_cast<int>(out.size()); ++i) {
        double env;
        if (i < a) {
            env = static_cast<double>(i) / a;
        } else {
            const double t = static_cast<double>(i - a) / std::max(1, n - a);
            env = (1.0 - t) * (1.0 - t);
        }
        // Both filters are copies, so their history stays private to this burst. One noise value
        // is drawn per sample, so the burst's length decides how far the shared generator moves
        // on.
        out[static_cast<size_t>(first + i)] +=
            amp * env * tone.process(filter.process(rng.noise()));
    }
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m <= 0) return;
    const double g = peak / m;
    for (double& v : s) v *= g;
}

void fadeEdges(Samples& s, double seconds) {
    // Capping at half the clip keeps the two fades from overlapping in a very short one.
    const size_t n = std::min(s.size() / 2, static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

void removeDc(Samples& s) {
    if (s.empty()) return;
    double sum = 0;
    for (double v : s) sum += v;
    const double mean = sum / static_cast<double>(s.size());
    for (double& v : s) v -= mean;
}

std::vector<int16_t> toPcm16(const Samples& s) {
    std::vector<int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const double v = std::clamp(s[i], -1.0, 1.0) * 32767.0;
        pcm[i] = static_cast<int16_t>(std::lround(v));
    }
    return pcm;
}

} // namespace marrowby::sound

#include "Clips.h"

#include <algorithm>
#include <cmath>

namespace marrowby::sound {

namespace {

constexpr double TABLE_PEAK = 0.8912509; // -1 dBFS
constexpr double CLICK_PEAK = 0.5011872; // -6 dBFS

// Sounds begin a little after the start so the fade-in does not blunt their attack.
constexpr double LEAD_IN = 0.008;

// One clay chip striking another: a hard broadband tick and the bright, quickly damped
// modes of a small ceramic disc. `pitch` shifts all modes together (chip size, contact point).
void chipContact(Samples& out, Rng& rng, double t, double amp, double pitch) {
    addNoiseBurst(out, rng, t, 0.0002, 0.0025, Biquad::highPass(2500, 0.7), amp * 0.9);
    const double modes[] = {3150, 4870, 6920, 9100};
    const double decays[] = {0.030, 0.018, 0.011, 0.007};
    for (int m = 0; m < 4; ++m) {
        const double f = modes[m] * pitch * rng.range(0.97, 1.03);
        addResonance(out, t, f, amp * (0.55 - 0.1 * m) * rng.range(0.7, 1.0), decays[m],
                     rng.range(0, 6.28));
    }
}

// A chip dropped onto a stack: a first contact and one or two small bounces.
void chipDrop(Samples& out, Rng& rng, double t, double amp) {
    const double pitch = rng.range(0.9, 1.12);
    chipContact(out, rng, t, amp, pitch);
    double gap = rng.range(0.018, 0.03);
    double a = amp * rng.range(0.35, 0.5);
    const int bounces = 1 + static_cast<int>(rng.uniform() * 2);
    for (int b = 0; b < bounces; ++b) {
        t += gap;
        chipContact(out, rng, t, a, pitch * rng.range(0.98, 1.02));
        gap *= 0.7;
        a *= 0.45;
    }
}

void chipFamily(Samples& out, Rng& rng, int variant) {
    // chip1: one chip; chip2: a short run of three or four; chip3: a handful.
    const int count = variant == 0 ? 1 : variant == 1 ? 4 : 8;
    const double spread = variant == 0 ? 0.0 : variant == 1 ? 0.16 : 0.32;
    double t = LEAD_IN;
    for (int i = 0; i < count; ++i) {
        chipDrop(out, rng, t, rng.range(0.75, 1.0));
        if (count > 1) t += spread / (count - 1) * rng.range(0.6, 1.4);
    }
}

void chipsPile(Samples& out, Rng& rng) {
    // The sweep of the pile across the felt under the clatter of many contacts.
    addNoiseBurst(out, rng, LEAD_IN, 0.05, 0.42, Biquad::bandPass(2200, 0.6), 0.12);
    double t = LEAD_IN;
    for (int i = 0; i < 26; ++i) {
        const double progress = i / 25.0;
        chipContact(out, rng, t, rng.range(0.35, 1.0) * (1.0 - 0.5 * progress),
                    rng.range(0.85, 1.15));
        t += rng.range(0.006, 0.028);
    }
    chipDrop(out, rng, t + 0.02, 0.8);
}

void cardSlide(Samples& out, Rng& rng, double start, double length, double centre, double amp) {
    // Paper on baize has little above 8 kHz; without the second filter the slide hisses.
    addNoiseBurst(out, rng, start, length * 0.12, length, Biquad::bandPass(centre, 0.8), amp,
                  Biquad::lowPass(7000, 0.6));
    // A softer, lower layer for the body of the card.
    addNoiseBurst(out, rng, start, length * 0.2, length * 0.8, Biquad::lowPass(900, 0.7),
                  amp * 0.35);
    // The card coming to rest: a dull little slap.
    const double end = start + length * 0.92;
    addNoiseBurst(out, rng, end, 0.001, 0.02, Biquad::lowPass(1400, 0.9), amp * 0.9);
    addResonance(out, end, rng.range(180, 240), amp * 0.25, 0.018);
}

void deal(Samples& out, Rng& rng, int variant) {
    const double lengths[] = {0.13, 0.15, 0.12};
    const double centres[] = {3400, 2800, 3900};
    cardSlide(out, rng, LEAD_IN, lengths[variant % 3], centres[variant % 3], 1.0);
}

void knock(Samples& out, Rng& rng, double t, double amp, double pitch) {
    // Knuckle on a padded table: mostly a low thump, a little wood, almost no click. Each
    // mode ramps in over a millisecond so the strike is soft rather than a tick.
    addResonance(out, t, 120 * pitch, amp, 0.045, 0.0, 0.0015);
    addResonance(out, t, 205 * pitch, amp * 0.6, 0.03, 0.0, 0.0012);
    addResonance(out, t, 520 * pitch, amp * 0.25, 0.012, 0.0, 0.0008);
    addNoiseBurst(out, rng, t, 0.001, 0.012, Biquad::lowPass(1500, 0.7), amp * 0.4);
}

void check(Samples& out, Rng& rng, int variant) {
    const double pitches[] = {1.0, 0.88, 1.14};
    const double gaps[] = {0.125, 0.105, 0.145};
    const double p = pitches[variant % 3];
    knock(out, rng, LEAD_IN, 1.0, p);
    knock(out, rng, LEAD_IN + gaps[variant % 3], rng.range(0.7, 0.85), p * 1.03);
}

void fold(Samples& out, Rng& rng, int variant) {
    // Two cards thrown together: a longer, lower swish than a deal, sometimes a little apart.
    const double centre = 1800 + 350 * variant;
    const double length = 0.2 + 0.025 * variant;
    cardSlide(out, rng, LEAD_IN, length, centre, 1.0);
    if (variant % 2 == 1) {
        cardSlide(out, rng, LEAD_IN + 0.035, length * 0.8, centre * 1.15, 0.55);
    }
}

void click(Samples& out, Rng& rng, double freq, double amp) {
    addNoiseBurst(out, rng, LEAD_IN, 0.0002, 0.003, Biquad::bandPass(freq * 1.8, 1.2), amp);
    addResonance(out, LEAD_IN, freq, amp * 0.8, 0.004);
    addResonance(out, LEAD_IN, freq * 2.7, amp * 0.3, 0.002);
}

void riffle(Samples& out, Rng& rng) {
    // Cards from both halves interleaving: ticks that speed up, then the bridge settling.
    double t = LEAD_IN;
    double gap = 0.024;
    for (int i = 0; i < 32; ++i) {
        addNoiseBurst(out, rng, t, 0.0004, 0.009, Biquad::bandPass(rng.range(2600, 4200), 1.5),
                      rng.range(0.5, 0.8));
        addResonance(out, t, rng.range(1500, 2200), 0.08, 0.004);
        t += gap * rng.range(0.8, 1.2);
        gap = std::max(0.011, gap * 0.96);
    }
    addNoiseBurst(out, rng, t + 0.02, 0.05, 0.22, Biquad::bandPass(2000, 0.7), 0.6);
}

} // namespace

Samples synthesise(const ClipSpec& spec) {
    Samples out(static_cast<size_t>(samplesFor(spec.seconds)), 0.0);
    Rng rng(0x6D61726F77627900ull + static_cast<uint64_t>(spec.family) * 131 +
            static_cast<uint64_t>(spec.variant));
    switch (spec.family) {
    case Family::Chip: chipFamily(out, rng, spec.variant); break;
    case Family::Chips: chipsPile(out, rng); break;
    case Family::Deal: deal(out, rng, spec.variant); break;
    case Family::Check: check(out, rng, spec.variant); break;
    case Family::Fold: fold(out, rng, spec.variant); break;
    case Family::ClickPress: click(out, rng, 2300, 1.0); break;
    case Family::ClickRelease: click(out, rng, 1650, 0.8); break;
    case Family::OpenScene: riffle(out, rng); break;
    }
    removeDc(out);
    normalise(out, spec.peak);
    fadeEdges(out, FADE_SECONDS);
    return out;
}

const std::vector<ClipSpec>& clipManifest() {
    static const std::vector<ClipSpec> clips = [] {
        std::vector<ClipSpec> c;
        for (int i = 0; i < 3; ++i) {
            const double len[] = {0.16, 0.32, 0.5};
            c.push_back({"chip" + std::to_string(i + 1), Family::Chip, i, len[i], TABLE_PEAK});
        }
        c.push_back({"chips", Family::Chips, 0, 0.7, TABLE_PEAK});
        for (int i = 0; i < 3; ++i) {
            c.push_back({"deal" + std::to_string(i + 1), Family::Deal, i, 0.24, TABLE_PEAK});
        }
        for (int i = 0; i < 3; ++i) {
            c.push_back({"check" + std::to_string(i + 1), Family::Check, i, 0.4, TABLE_PEAK});
        }
        for (int i = 0; i < 5; ++i) {
            c.push_back({"fold" + std::to_string(i + 1), Family::Fold, i, 0.42, TABLE_PEAK});
        }
        c.push_back({"clickPress", Family::ClickPress, 0, 0.05, CLICK_PEAK});
        c.push_back({"clickRelease", Family::ClickRelease, 0, 0.05, CLICK_PEAK});
        c.push_back({"openScene", Family::OpenScene, 0, 0.9, TABLE_PEAK});
        return c;
    }();
    return clips;
}

} // namespace marrowby::sound

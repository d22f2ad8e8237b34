// Every clip marrowby-sound writes: NAME.wav in OUTDIR, 16-bit PCM, mono, 44100 Hz.
//
//   chip1 chip2 chip3   one chip, a few chips, a handful of chips landing on a stack
//                       (the sound for fewer than 3, 3 to 5, and 6 or more chips)
//   chips               a whole pile of chips swept together (pot collection)
//   deal1 deal2 deal3   a card sliding across the felt; played in rotation
//   check1 check2 check3  a double knuckle knock on the table
//   fold1 ... fold5     two cards tossed face down onto the felt
//   clickPress          interface button pressed
//   clickRelease        interface button released
//   openScene           a short riffle of the deck when the table opens
//
// Table sounds peak at -1 dBFS and the interface clicks at -6 dBFS, so the clicks that follow
// every tap sit under the game. Every clip starts and ends at exact zero (5 ms fades) and the
// sounds of one family differ from each other so that repeats do not grate.
#pragma once

#include <string>
#include <vector>

namespace marrowby::sound {

enum class Family { Chip, Chips, Deal, Check, Fold, ClickPress, ClickRelease, OpenScene };

struct ClipSpec {
    std::string name;
    Family family;
    int variant;    // 0-based within its family; also seeds the noise
    double seconds; // clip length
    double peak;    // linear peak level after normalising
};

// The clips in the order they are written.
const std::vector<ClipSpec>& clipManifest();

constexpr double FADE_SECONDS = 0.005;

} // namespace marrowby::sound

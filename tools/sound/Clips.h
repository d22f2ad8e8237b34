// Recipes for the table and interface sounds: each clip is synthesised from its manifest entry
// (family, variant, length) and finished the same way (DC removed, normalised, edges faded).
#pragma once

#include "Manifest.h"
#include "Synth.h"

namespace marrowby::sound {

// The finished clip as floating-point samples in [-1, 1].
Samples synthesise(const ClipSpec& spec);

} // namespace marrowby::sound

// Types texts on the letters keyboard with imprecise taps and counts the wrong characters: each
// tap lands on the aimed key's centre plus Gaussian noise, and is read once with the keyboard's
// prediction-weighted choice (the context being what was typed so far, mistakes included, as
// the user sees it) and once as the nearest key alone. The same taps feed both readings.
#pragma once

#include "text/CharNode.h"
#include "text/KeyChoice.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace marrowby::charnodes {

// The letters layout's keys, placed as the keyboard places them.
struct LettersLayout {
    std::vector<KeyChoice::IconKey> iconKeys;
    std::vector<KeyChoice::TextKey> textKeys;
    float keyWidth = 0; // of the top row, the narrowest keys
};
LettersLayout lettersLayout(float width, float height);

struct SimulationOptions {
    float width = 640; // the keyboard, in pixels
    float height = 360;
    double sigmaKeyWidths = 0.35;
    uint64_t seed = 1;
    size_t maxChars = 0; // 0: all of the texts
};

struct SimulationReport {
    size_t characters = 0;
    size_t wrongPredicted = 0;
    size_t wrongNearest = 0;
    double sharePredicted() const {
        return characters ? static_cast<double>(wrongPredicted) / characters : 0;
    }
    double shareNearest() const {
        return characters ? static_cast<double>(wrongNearest) / characters : 0;
    }
    // How many fewer wrong characters the prediction gives, as a share of the nearest key's.
    double reduction() const {
        return wrongNearest ? 1.0 - static_cast<double>(wrongPredicted) / wrongNearest : 0;
    }
};

// The texts are typed as far as the letters layout has their characters (lower-cased letters,
// ".", white space and what it lacks as one space). Same
// tree, texts and options, same report.
SimulationReport simulateTaps(const CharNode& tree, const std::vector<std::string>& texts,
                              const SimulationOptions& options);
// The report as the tool prints it: one "name: value" line each.
void printReport(std::ostream& out, const SimulationReport& report,
                 const SimulationOptions& options);

} // namespace marrowby::charnodes

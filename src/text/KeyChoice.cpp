/*
 * Finds the nearest icon key first, then lets the text keys nearer than it compete by score, so
 * that a likely letter wins over a closer unlikely one.
 */
#include "text/KeyChoice.h"

#include <algorithm>
#include <limits>

namespace marrowby {

namespace {

float distance(Vec2 a, Vec2 b) {
    return (a - b).length();
}

} // namespace

// With expectation 0.5 at distance 20 the score is 0.125 × 80² = 800. An expectation of 0 counts
// as 0.01 and gives 0.0064 there.
float KeyChoice::score(double expectation, float d) {
    const double e = std::max(expectation, MIN_EXPECTATION);
    const double reach = std::max(0.0f, REACH - d);
    return static_cast<float>(e * e * e * reach * reach);
}

KeyChoice::Choice KeyChoice::choose(Vec2 p, std::span<const IconKey> iconKeys,
                                    std::span<const TextKey> textKeys,
                                    const CharNode::Expectations& expectations) {
    Choice best;
    float nearestIcon = std::numeric_limits<float>::max();
    for (const IconKey& key : iconKeys) {
        const float d = distance(p, key.position);
        if (d < nearestIcon) {
            nearestIcon = d;
            best = {key.name, key.position, true};
        }
    }
    float bestScore = 0;
    for (const TextKey& key : textKeys) {
        const float d = distance(p, key.position);
        // Without icon keys nearestIcon is still the largest float, so distance rules out no text
        // key here.
        if (!(d < nearestIcon)) continue;
        const float s =
            score(expectations[static_cast<size_t>(CharNode::charIndex(key.character))], d);
        if (s > bestScore) {
            bestScore = s;
            best = {std::u16string(1, key.character), key.position, false};
        }
    }
    return best;
}

} // namespace marrowby

// Which key of the on-screen keyboard a touch selects: the nearest icon key, unless a text key
// nearer than it is likely enough as the next character. Pure: the keyboard passes the touch
// point, its keys in creation order and the prediction for the text before the caret.
#pragma once

#include "platform/core/Math.h"
#include "text/CharNode.h"

#include <span>
#include <string>

namespace marrowby {

class KeyChoice {
public:
    struct IconKey {
        std::u16string name; // "shift", "delete", "return", ...
        Vec2 position;
    };
    struct TextKey {
        char16_t character; // the first character of the key's label
        Vec2 position;
    };
    struct Choice {
        std::u16string name; // the icon key's name, the text key's character, or "" for none
        Vec2 position;
        bool iconKey = false;
    };

    // Beyond this distance in pixels a text key scores nothing.
    static constexpr float REACH = 100;
    // A character the prediction gives 0 (never seen after this context, or no tree loaded)
    // is weighed as this instead, so that its key can still be typed: the nearest of such keys
    // wins among them, and any character the prediction has seen beats it.
    static constexpr double MIN_EXPECTATION = 0.01;

    // The key chosen for a touch at p. Icon keys: the nearest (the first of equals). Text keys:
    // only those nearer than that icon key compete, scored expectation³ × max(0, REACH − d)²;
    // the first of the highest scores wins and a score of 0 never does.
    static Choice choose(Vec2 p, std::span<const IconKey> iconKeys,
                         std::span<const TextKey> textKeys,
                         const CharNode::Expectations& expectations);

    // The score of one text key at distance d, in single precision as the keyboard compares it.
    static float score(double expectation, float d);
};

} // namespace marrowby

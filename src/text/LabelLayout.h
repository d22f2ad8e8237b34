// The laid-out text of a label, as the renderer lays it out in the label's rectangle, with the
// conversions between layout coordinates and the label's local space. The caret, the text
// boxes and the editing step ask for the same label's layout many times a frame, so the last
// few results are kept and given again while the label's text and settings are unchanged.
// Main thread only; a fresh engine forgets the kept results.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/TextLayout.h"

#include <memory>

namespace marrowby {

class Label;

class LabelLayout {
public:
    // The layout of the label's current text in its current rectangle (never null).
    static std::shared_ptr<const TextLayoutResult> Of(const Label& label);
    // A point in layout coordinates (x from the rectangle's left edge, y upward from its top
    // edge) in the label's local space, and back.
    static Vec3 ToLocal(const Label& label, Vec2 layoutPoint);
    static Vec2 FromLocal(const Label& label, Vec3 localPoint);
    // Forgets every kept result.
    static void Clear();
};

} // namespace marrowby

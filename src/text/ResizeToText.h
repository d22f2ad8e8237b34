// ResizeToText: the text content of a text box, inside the box's scroll view. Every frame it
// grows to fit its label's laid-out text (with a margin of 10 in width and 20 in height) and
// never shrinks, so deleting text does not make the scroll view jump.
//
// Ownership: sits on the content element; the edited label is the first label inside it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Label;

class ResizeToText : public Component {
public:
    static constexpr float WIDTH_MARGIN = 10;
    static constexpr float HEIGHT_MARGIN = 20;

    Ref<Label> text; // the first label inside the element
    Vec2 rt;         // the element's size, as last set
    int lastLineCount = 0;
    float lastHeight = 0; // largest height seen at the current line count
    float spaceWidth = 0; // one space's width, measured again while below 10

protected:
    void start() override;
    void update() override;
    void remapRefs(const CloneMap& map) override;
};

} // namespace marrowby

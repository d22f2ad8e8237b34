#include "text/ResizeToText.h"

#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Visuals.h"
#include "text/LabelLayout.h"

#include <algorithm>

namespace marrowby {

namespace {

// The suffix's last line holds 300 spaces and a full stop.
constexpr float SUFFIX_LINE_CHARS = 301;
constexpr float MIN_SPACE_WIDTH = 10;

} // namespace

void ResizeToText::remapRefs(const CloneMap& map) {
    map.remap(text);
}

void ResizeToText::start() {
    if (!text) text = element()->findComponentInChildren<Label>(true);
    if (element()->hasRect()) rt = element()->rect().size();
}

void ResizeToText::update() {
    Label* label = text.get();
    if (!label || !element()->hasRect()) return;
    const auto layout = LabelLayout::Of(*label);
    const int lineCount = layout->lineCount();
    // Only a layout that covers the whole text tells the text's size.
    if (layout->charX.size() != label->text.size() + 1 || lineCount < 1) return;

    if (spaceWidth < MIN_SPACE_WIDTH) spaceWidth = layout->lines.back().width / SUFFIX_LINE_CHARS;

    // The widest line but the suffix's own; spaces typed in front of a line's last character
    // take room the line's measured width leaves out.
    float a = 0;
    for (int k = 0; k + 1 < lineCount; ++k) {
        const TextLine& line = layout->lines[static_cast<size_t>(k)];
        const int last = line.start + line.length - 1;
        int spaces = 0;
        for (int i = last - 1; i >= line.start && label->text[static_cast<size_t>(i)] == u' '; --i)
            ++spaces;
        a = std::max(a, line.width + spaceWidth * static_cast<float>(spaces));
    }

    float b = layout->preferredHeight;
    if (lineCount == lastLineCount) {
        b = std::max(b, lastHeight);
        lastHeight = b;
    } else {
        lastLineCount = lineCount;
        Log::line("LAS LINE COunt: " + std::to_string(lineCount));
        lastHeight = b;
    }

    const Vec2 now = element()->rect().size();
    const Vec2 size{std::max(a, now.x - WIDTH_MARGIN) + WIDTH_MARGIN,
                    std::max(b, now.y - HEIGHT_MARGIN) + HEIGHT_MARGIN};
    if (size.x != now.x || size.y != now.y) {
        // The size term is the whole size for an element hung from one point.
        const Vec2 delta = element()->sizeDelta();
        element()->setSizeDelta({delta.x + size.x - now.x, delta.y + size.y - now.y});
    }
    rt = size;

    Element* labelElement = label->element();
    const Vec2 preferred{layout->preferredWidth, layout->preferredHeight};
    const Vec2 labelSize = labelElement->rect().size();
    if (preferred.x != labelSize.x || preferred.y != labelSize.y) {
        const Vec2 delta = labelElement->sizeDelta();
        labelElement->setSizeDelta(
            {delta.x + preferred.x - labelSize.x, delta.y + preferred.y - labelSize.y});
    }
}

} // namespace marrowby

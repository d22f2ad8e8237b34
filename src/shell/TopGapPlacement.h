// Puts an element in the middle of the gap between the top of the screen and the top of a
// reference panel, at a size for phones or for wide screens: the league bar and the
// promotion banners sit there, above the page's own content, on any screen shape. Place() is
// the placement of one element; PlaceStack() shares the gap among several, one under another,
// so that none covers another, the panel below or the page's heading above. As a component on
// an element it places that element (or its stack) after the first frame and again whenever
// the window changes shape or an element of the stack comes or goes.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <span>
#include <vector>

namespace marrowby {

class Element;

class TopGapPlacement : public Component {
public:
    static constexpr float PHONE_SCALE = 1.2f;
    static constexpr float WIDE_SCALE = 0.9f;
    // How much higher the element sits on a wide screen, in screen units.
    static constexpr float WIDE_RAISE = 8;
    // The room between two elements of a stack, in the units of the first one's parent.
    static constexpr float STACK_SPACING = 12;

    // One element sharing the gap, and its size on a phone (every element takes WIDE_SCALE on
    // a wide screen).
    struct Slot {
        Ref<Element> element;
        float phoneScale = PHONE_SCALE;
    };

    // Moves e vertically (its horizontal position kept) and scales it; nothing without e, and
    // only the scale without a reference panel.
    static void Place(Element* e, Element* reference, float phoneScale = PHONE_SCALE);

    // Places the active elements of slots, first at the top, as one block: centred where
    // Place() centres a single element, then moved down below the ceiling's bottom edge
    // (the screen's top without one) if it reaches past it, and shrunk evenly if the band
    // between the ceiling and the reference is too low for it. A single element that fits
    // lands exactly where Place() puts it. Nothing without a reference.
    static void PlaceStack(std::span<const Slot> slots, const Element* reference,
                           const Element* ceiling);

    // The panel whose top the gap starts at.
    Ref<Element> reference;
    // What the gap must stay under (the page's heading); none: the top of the screen.
    Ref<Element> ceiling;
    // The elements sharing the gap, top first; empty: this component's own element alone.
    std::vector<Slot> stack;

protected:
    void lateUpdate() override;

private:
    int placedWidth_ = 0, placedHeight_ = 0;
    std::vector<bool> placedActive_;
};

} // namespace marrowby

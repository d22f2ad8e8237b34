// Puts an element in the middle of the gap between the top of the screen and the top of a
// reference panel, at a size for phones or for wide screens: the league bar and the
// promotion banners sit there, above the page's own content, on any screen shape. Place() is
// the placement itself (the league screen calls it); as a component on the element it places
// that element after its first frame and again whenever the window changes shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Element;

class TopGapPlacement : public Component {
public:
    static constexpr float PHONE_SCALE = 1.2f;
    static constexpr float WIDE_SCALE = 0.9f;
    // How much higher the element sits on a wide screen, in screen units.
    static constexpr float WIDE_RAISE = 8;

    // Moves e vertically (its horizontal position kept) and scales it; nothing without e, and
    // only the scale without a reference panel.
    static void Place(Element* e, Element* reference);

    // The panel whose top the gap starts at.
    Ref<Element> reference;

protected:
    void lateUpdate() override;

private:
    int placedWidth_ = 0, placedHeight_ = 0;
};

} // namespace marrowby

// The sibling poker app's banner: its button opens the app's store page (the identifier is a
// setting); it is placed as the tournament banner is. The lobby's close control hides it for
// the visit.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Element;

class CrossPromotion : public Component {
public:
    static constexpr float NARROW_SCALE = 1.2f;

    Ref<Element> mainRT;
    bool updated = false;

    // Bound to the banner's button; false when the platform could not open the page.
    bool CrossPromo();

protected:
    void lateUpdate() override;
};

} // namespace marrowby

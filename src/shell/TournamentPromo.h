// The tournament app's banner. Hidden for good once it has been used ("NO_PROMO" = 1); its
// button opens the address the server configuration gave ("promoURL"), or says that there is
// none. Both promotion banners share the league bar's placement (TopGapPlacement), done once
// after their first frame: centred in the band between the top of mainRT and the top of the
// screen, then scaled for the screen's shape. Where the banner shares that band with the
// league bar, the bar's placement stacks it and mainRT stays unset here.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace marrowby {

class Element;

class TournamentPromo : public Component {
public:
    static constexpr const char* NO_PROMO = "NO_PROMO";
    static constexpr const char* NO_APP_TEXT = "No tournament app available at this time";
    static constexpr float NARROW_SCALE = 1.25f;

    Ref<Element> mainRT;
    bool updated = false;

    // Bound to the banner's button.
    void GoToPromo();

protected:
    void start() override;
    void lateUpdate() override;
};

} // namespace marrowby

// The hidden bonus: a sequence of button presses on the bonus screen that grants a one-time
// gift of chips per device. The arming button must be pressed first (state 1) in the life of
// this component; then either reward button pays once — both share one per-device marker, so
// only the first reward earned is ever paid. The three button names are deployment settings
// (Settings::bonusArmName, bonusFirstRewardName, bonusSecondRewardName).
#pragma once

#include "platform/core/Component.h"

#include <string>

namespace marrowby {

class Bonus : public Component {
public:
    static constexpr const char* MARKER = "bonus chips";
    static constexpr int FIRST_REWARD = 100000;
    static constexpr int SECOND_REWARD = 500000;

    // 0 idle, 1 armed; back to 0 whenever the scene holding the component loads again.
    int state = 0;

    // Bound to each of the bonus screen's buttons, with the button's own name.
    void buttonPressed(const std::string& s);
};

} // namespace marrowby

// The cashier's count-down to the next rewarded video worth chips, as M:SS on timerText. Its
// element hides itself when no reward was ever earned or the wait is over; every scene load
// shows it again. The time of the last reward is kept under "ad_viewed_time".
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace marrowby {

class Label;

class AdViewTimer : public Component {
public:
    static constexpr int SECONDS_BETWEEN_VIEWS = 3600;
    static constexpr const char* KEY = "ad_viewed_time";

    Ref<Label> timerText;

    // Seconds since the last reward (a wrapping difference of the seconds clock).
    static int SecondsSinceAdViewed();
    // Stores now as the time of the last reward and saves.
    static void RecordAdViewed();
    // remaining seconds as M:SS, the minutes with a leading 0 below ten minutes.
    static std::string Format(int remaining);

protected:
    void update() override;
};

} // namespace marrowby

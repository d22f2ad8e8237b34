/*
 * Counts down from SECONDS_BETWEEN_VIEWS using the stored time of the last reward, so the wait
 * carries on across restarts. RecordAdViewed starts a wait and update() redraws what is left of
 * it.
 */
#include "shell/AdViewTimer.h"

#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"

#include <cstdio>

namespace marrowby {

int AdViewTimer::SecondsSinceAdViewed() {
    const int32_t viewed = Engine::current().prefs().GetInt(KEY, 0);
    return Util::SecondsBetween(viewed, Util::NowInSeconds());
}

void AdViewTimer::RecordAdViewed() {
    Prefs& prefs = Engine::current().prefs();
    prefs.SetInt(KEY, Util::NowInSeconds());
    prefs.Save();
}

std::string AdViewTimer::Format(int remaining) {
    const int minutes = remaining / 60;
    const int seconds = remaining % 60;
    char text[32];
    // 65 gives 01:05 and 600 gives 10:00.
    std::snprintf(text, sizeof text, remaining < 600 ? "0%d:%02d" : "%d:%02d", minutes, seconds);
    return text;
}

void AdViewTimer::update() {
    const int remaining = SECONDS_BETWEEN_VIEWS - SecondsSinceAdViewed();
    // A stored 0 means no reward yet. With exactly 0 remaining the label still shows 00:00; the
    // element goes one second later.
    if (Engine::current().prefs().GetInt(KEY, 0) == 0 || remaining < 0) {
        element()->setActive(false);
        return;
    }
    if (Label* label = timerText.get()) label->text = toUtf16(Format(remaining));
}

} // namespace marrowby

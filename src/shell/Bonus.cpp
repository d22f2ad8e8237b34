#include "shell/Bonus.h"

#include "foundation/Util.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "shell/Bankroll.h"
#include "ui/Iris.h"

namespace marrowby {

namespace {
void pay(int chips) {
    Bankroll::AddChips(chips, false);
    Iris::ShowMessageWithoutTitle(std::to_string(chips) +
                                  " chips have been added to your bankroll");
}
} // namespace

void Bonus::buttonPressed(const std::string& s) {
    Log::line("BONUS PRESSED: " + s);
    const Settings& settings = Engine::current().settings();
    if (s == settings.bonusArmName && state == 0) state = 1;
    // The marker is only consulted once name and state match, so an early press of a reward
    // button neither pays nor uses it up.
    if (s == settings.bonusFirstRewardName && state == 1 && Util::VariableSeenFirstTime(MARKER))
        pay(FIRST_REWARD);
    if (s == settings.bonusSecondRewardName && state == 1 && Util::VariableSeenFirstTime(MARKER))
        pay(SECOND_REWARD);
}

} // namespace marrowby

#include "shell/LeagueSummary.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Statics.h"
#include "shell/Bankroll.h"
#include "shell/LeagueNames.h"
#include "shell/LeagueRanking.h"

namespace marrowby {

bool LeagueSummary::leagueHasEnded = false;

namespace {
[[maybe_unused]] const bool kReset = Statics::add([] { LeagueSummary::leagueHasEnded = false; });
// The reward index of the lowest league; each league up adds one.
constexpr int FIRST_REWARD_INDEX = 4;
} // namespace

int LeagueSummary::Reward(std::string_view league, int place) {
    const int level = LeagueNames::Level(league);
    if (level == 0 || place < 1 || place > 5) return 0;
    return rewards[static_cast<size_t>(FIRST_REWARD_INDEX + level - 1 - (place - 1))];
}

void LeagueSummary::LeagueHasPossiblyEnded() {
    Log::line(std::string("LeagueHasPossiblyEnded: ") + (leagueHasEnded ? "True" : "False"));
    if (!leagueHasEnded) return;
    Log::line("LEAGUE HAS ENDED!");
    Prefs& prefs = Engine::current().prefs();
    // The end time and the reward are cleared in the same save as the chips are added, so a
    // close at any moment either pays once or leaves the whole payout for the next start.
    const int won = prefs.GetInt(LeagueRanking::LEAGUE_CHIPS_WON, 0);
    prefs.SetInt(LeagueRanking::LEAGUE_END_TIME, 0);
    prefs.SetInt(LeagueRanking::LEAGUE_CHIPS_WON, 0);
    const int rank = prefs.GetInt(LeagueRanking::LAST_RANK, 0);
    const int step = rank <= 5 ? 1 : (rank >= 21 ? -1 : 0);
    if (step != 0 && prefs.HasKey(LeagueNames::KEY)) {
        const std::string league = prefs.GetString(LeagueNames::KEY, "");
        prefs.SetString(LeagueNames::KEY, LeagueNames::Neighbour(league, step));
    }
    // Until the server has given the next league, a start asks for it again (the old
    // league's final standings must not end it a second time).
    prefs.SetInt(LeagueRanking::NEED_TO_CREATE_LEAGUE, 1);
    prefs.SetInt(LeagueRanking::LEAGUE_SETTLED, 1);
    // The bankroll's save commits all of the above with the chips, in one transaction.
    Bankroll::AddChips(won, false);
    if (won != 0) Bankroll::AnimateBankroll();
    if (LeagueRanking* ranking = LeagueRanking::singleton.get()) ranking->CreateNewLeague();
    leagueHasEnded = false;
}

} // namespace marrowby

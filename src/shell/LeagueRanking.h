// The league screen: the introduction and the invitation to sign up, the league bar (league,
// time left, the user's points and rank, the nearest rivals above and below), the summary
// panel of all 25 places and the league-ended panel. It polls the standings every 11 seconds
// or more while it lives and the standings are not final, ends the league when its time is
// up, and asks for the next league once the end is acknowledged.
//
// One live instance (singleton) drives the panels of its page; a second copy deactivates its
// element and its panels. The elements are wired by the scene and belong to it; every field
// reads as none once its element is gone. Main thread only: answers arrive through the
// request carrier's delivery.
#pragma once

#include "foundation/Message.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace marrowby {

class CustomAnimator;
class Element;
class Label;
class LeagueSummary;
class WaitIndicator;

class LeagueRanking : public Component {
public:
    // Preference keys.
    static constexpr const char* LEAGUE_END_TIME = "LEAGUE_END_TIME";
    static constexpr const char* LAST_RANK = "LAST_RANK";
    static constexpr const char* LEAGUE_SUMMARY_SEEN = "LEAGUE_SUMMARY_SEEN";
    static constexpr const char* LEAGUE_CHIPS_WON = "LEAGUE_CHIPS_WON";
    static constexpr const char* NEED_TO_CREATE_LEAGUE = "NEED_TO_CREATE_LEAGUE";
    static constexpr const char* LEAGUE_INTRO = "LEAGUE_INTRO";
    // 1 from the acknowledgement of an ended league until standings of a running one arrive.
    static constexpr const char* LEAGUE_SETTLED = "LEAGUE_SETTLED";
    // The last standings record, in the data folder.
    static constexpr const char* STATS_FILE = "/league_stats";
    // Rows of the summary panel.
    static constexpr int SUMMARY_ROWS = 25;
    static constexpr const char* CREATE_LEAGUE_FAILED =
        "Unfortunately a network error occured.  Please try restarting the app to join a new "
        "League. ";

    static Ref<LeagueRanking> singleton;

    // ---- the scene's elements ---------------------------------------------------------------
    Ref<Element> leagueOnboarding, callToAction, leagueInfoBar, leagueRankingCanvas,
        leagueOnboardingCanvas, mainRT;
    Ref<Label> leagueTitle, remainingTime;
    Ref<Element> offlineMessage;
    Ref<Label> leagueSummaryTitle;
    Ref<Element> leagueInfo;
    Ref<WaitIndicator> waitIndicator;
    Ref<Element> tapToSeeRankings1, tapToSeeRankings2;
    Ref<Label> heroPoints, rankText, nameAbove, nameBelow, pointsAbove, pointsBelow;
    Ref<Element> opponentBelow, opponentAbove, circleBelow, circleAbove;
    Ref<Label> initialAbove, initialBelow;
    Ref<Element> leagueSummaryCanvas;
    std::vector<Ref<LeagueSummary>> leagueSummaries;
    Ref<Element> promotion, demotion, leagueEndedCanvas;
    Ref<Label> leagueEndedInfo1, leagueEndedInfo2, leagueEndedInfo3, leagueEndedOKButton;
    Ref<Element> fallingChips;
    Ref<CustomAnimator> animator;

    // ---- state ------------------------------------------------------------------------------
    std::optional<Message> leagueStats;
    bool leagueStatsUpdated = false;
    int lastProcessedPoints = -1;
    int lastProcessedRank = -1;
    float lastProcessedLowerPoints = -1;
    float lastProcessedHigherPoints = -1;
    float initialPointsAlpha = 1, initialRankAlpha = 1, initialOpponentPointsAlphaBelow = 1,
          initialOpponentPointsAlphaAbove = 1;
    bool updated = false;
    int32_t lastStatsUpdateTime = 0;
    bool statsUpdatePending = false;
    // The newest standings request: an answer to an older one (slow, retried) is dropped, so
    // it never lays an earlier league's record over a newer one.
    int statsRequests = 0;
    bool creatingNewLeague = false;
    bool usingFrozenData = false;

    // ---- operations -------------------------------------------------------------------------
    void UpdateStats();
    void UpdateStats0(Message& response);
    void LeagueStatsNetworkError();
    static void UpdateSecondsRemaining(int secondsRemaining);
    void CreateNewLeague();
    void CreateNewLeague0(Message& response);
    void CreateNewLeagueNetworkError();
    void LeagueEnded();
    // Bound to the controls that open the rankings.
    void ShowLeagueSummary();

    // The user has signed up (the sign-up box calls it through Networking::onSignedUp).
    void SignedUp();

    // Whether a standings record reads through to its end, with a league name of the ladder.
    static bool WellFormed(const std::vector<uint8_t>& record);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onFocus(bool focused) override;
    void onDestroy() override;

private:
    void processRecord(int userPoints);
    void showRival(bool above, bool present, const std::string& name, float value, float user);
    void pulse(Label* label, float factor, float restingAlpha);
    void setPanelsActive(bool active);
    bool deactivated_ = false;
    int placedWidth_ = 0, placedHeight_ = 0;
};

} // namespace marrowby

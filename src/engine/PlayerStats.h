// The hero's lifetime playing counters and league point total, kept in the preference store
// for the life of the installation and saved after every change. The hand flow feeds the
// counters as the hero acts and reports the chips of a won hand as points; the league screens
// read the total.
//
// Every operation needs the running engine's preference store. With no engine running (the
// command-line simulators and trainers play through the same flow) the counters read 0 and
// every change is dropped, so those tables never touch a user's statistics. Main thread only;
// a thread that plays tables of its own while the game runs opens an OffTheRecord first.
#pragma once

#include <string>

namespace marrowby {

class PlayerStats {
public:
    // ==== preference keys =========================================================

    static constexpr const char* HANDS_PLAYED = "HandsPlayed";
    static constexpr const char* PUT_MONEY_IN_POT = "PutMoneyInPotFirstTimeInHand";
    static constexpr const char* PRE_FLOP_RAISE = "PreFlopRaiseFirstTimeInHand";
    static constexpr const char* PRE_FLOP_RERAISE = "PreFlopReraiseFirstTimeInHand";
    static constexpr const char* BET_OR_RAISED = "BetOrRaised";
    static constexpr const char* CALLED = "Called";
    static constexpr const char* USER_POINTS = "UserPoints";
    // The league user name, stored by the sign-up once the server has accepted it.
    static constexpr const char* USERNAME = "USERNAME";

    // ==== counters: each adds 1 to the key of the same name and saves ==============

    static void HandPlayed();
    static void PutMoneyInPotFirstTimeInHand();
    static void PreFlopRaiseFirstTimeInHand();
    static void PreFlopReraiseFirstTimeInHand();
    static void BetOrRaised();
    // Calls and checks alike: every hero action through the action button that is not a bet.
    static void Called();

    // ==== ratios ==================================================================

    static int NumHandsPlayed();
    // Percentages of hands played; 0 before the first hand.
    static double VPIP();
    static double PFR();
    static double PFRR();
    // Aggression factor, bets and raises per call; 0 while nothing was called.
    static double AF();

    // ==== league points ===========================================================

    // Whether a table with an engine is recording (false for the simulators): the hand flow
    // skips its statistics bookkeeping altogether when it is not.
    static bool Recording();

    // While one lives, the hands played on the constructing thread are nobody's: the counters
    // read 0, nothing is recorded and no points are won or reported, even with the game's
    // engine running in the same process (the server's computer players play there).
    class OffTheRecord {
    public:
        OffTheRecord();
        ~OffTheRecord();
        OffTheRecord(const OffTheRecord&) = delete;
        OffTheRecord& operator=(const OffTheRecord&) = delete;
    };
    // The league user name, empty when the user has not signed up.
    static std::string OnlineUserName();
    static bool HasOnlineUserName() { return !OnlineUserName().empty(); }
    // The lifetime point total.
    static int UserPoints();
    // Adds chipsWon to the point total (saved at once, before anything else can fail), records
    // the change in the 24-hour history and reports total and gain. Nothing happens for
    // chipsWon of 0 or less: points never go down. The total stops at the largest int.
    static void UpdateUserPoints(int chipsWon);
};

} // namespace marrowby

// The league screen against the real server on loopback: the bar's rank, points and rivals
// (ties, the whole-point rule, 10000 points, an empty league), the summary's rows and zones,
// polling and the final record, the end of a league at the places that pay, stay or drop, the
// reward paid once whenever the app is closed, the next league asked for again after a
// failure, and a server that is gone, refuses or sends a broken record.
#include "foundation/FileUtil0.h"
#include "foundation/Utf.h"
#include "online/Networking.h"
#include "platform/core/Visuals.h"
#include "shell/Bankroll.h"
#include "shell/LeagueNames.h"
#include "shell/LeagueSummary.h"
#include "shell/TopGapPlacement.h"
#include "support/LeagueFixture.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::testing::LeagueFixture;

namespace {

// A reference that points to no label gives "(none)", so it differs from a label with empty text.
std::string text(const Ref<Label>& l) {
    return l ? toUtf8(l->text) : "(none)";
}
// A null reference counts as hidden, and so does an element under a hidden parent.
bool shown(const Ref<Element>& e) {
    return e && e->activeInHierarchy();
}

// 24 members, `above` of them with more league points than the user's 1000 and the rest
// with fewer: the user ranks above + 1.
std::vector<std::pair<std::string, int>> ladderWithUserAt(int rank) {
    std::vector<std::pair<std::string, int>> m;
    // For rank 5, members 0 to 3 get 2000 to 2003 points and the others 14 to 33. No two have
    // equal points and none has 1000, so ties cannot shift the user's rank. With the user the
    // league has 25 players.
    for (int i = 0; i < 24; ++i)
        m.emplace_back("Member" + std::to_string(i), i < rank - 1 ? 2000 + i : 10 + i);
    return m;
}

// ==== the ladder and the rewards (no screen) ==========================================

TEST(LeagueNames, MovesOneRungAndStopsAtTheEndsOrOffTheLadder) {
    Harness h;
    struct Case {
        const char* stored; // nullptr: none stored
        const char* afterUp;
        const char* afterDown;
        // For a name off the ladder, or none stored, both answers are true although a move then
        // changes nothing.
        bool canUp, canDown;
    } cases[] = {
        {"Amateur\nLeague Mid", "Amateur\nLeague High", "Amateur\nLeague Low", true, true},
        {"Pro\nLeague High", "Pro\nLeague High", "Pro\nLeague Mid", false, true},
        {"Amateur\nLeague Low", "Amateur\nLeague Mid", "Amateur\nLeague Low", true, false},
        {"Amateur\nLeague High", "Intermediate\nLeague Low", "Amateur\nLeague Mid", true, true},
        {"Weekend League", "Weekend League", "Weekend League", true, true},
        {nullptr, nullptr, nullptr, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(unset)");
        // Both directions start again from the stored name, because a move overwrites it.
        for (int dir : {1, -1}) {
            h.prefs().DeleteKey(LeagueNames::KEY);
            if (c.stored) h.prefs().SetString(LeagueNames::KEY, c.stored);
            EXPECT_EQ(LeagueNames::CanMoveUp(), c.canUp);
            EXPECT_EQ(LeagueNames::CanMoveDown(), c.canDown);
            dir > 0 ? LeagueNames::MoveUp() : LeagueNames::MoveDown();
            const char* want = dir > 0 ? c.afterUp : c.afterDown;
            // With nothing stored, a move must not create the key either.
            if (want)
                EXPECT_EQ(h.prefs().GetString(LeagueNames::KEY), want);
            else
                EXPECT_FALSE(h.prefs().HasKey(LeagueNames::KEY));
        }
    }
    // Requests and titles use the middle Amateur league when none is stored.
    EXPECT_EQ(LeagueNames::Current(), "Amateur\nLeague Mid");
}

// The league name must match exactly, line break included: the same words joined by a space earn
// nothing. Places 0 and 6 lie just outside the paid range of 1 to 5.
TEST(LeagueSummary, RewardsFollowTheLeagueAndThePlace) {
    struct Case {
        const char* league;
        int place, chips;
    } cases[] = {
        {"Amateur\nLeague Low", 1, 500},  {"Amateur\nLeague Low", 5, 100},
        {"Amateur\nLeague Mid", 1, 1000}, {"Amateur\nLeague Mid", 5, 200},
        {"Amateur\nLeague Mid", 6, 0},    {"Expert\nLeague Mid", 3, 7000},
        {"Pro\nLeague High", 1, 100000},  {"Pro\nLeague High", 5, 15000},
        {"Pro\nLeague High", 0, 0},       {"Amateur League Mid", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeagueSummary::Reward(c.league, c.place), c.chips) << c.league << " " << c.place;
}

// With a window 960 high the panel ends at 660, and the middle of the gap is 660 + 150 = 810,
// which is 960 - 150. The larger window adds a raise of 8: 2048 - 150 + 8 = 1906.
TEST(TopGapPlacement, CentresInTheGapAboveThePanelAndFollowsTheWindow) {
    struct Case {
        int w, h;
        float scale, raise;
    } cases[] = {{540, 960, 1.2f, 0}, {1536, 2048, 0.9f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        Harness::Options o;
        o.width = c.w;
        o.height = c.h;
        Harness h(o);
        // A panel whose top is 300 below the top of the screen.
        Element* panel = Element::create("Panel");
        // Anchors and pivot in the bottom left corner make the panel's height equal to the
        // position of its top edge.
        panel->setAnchors({0, 0}, {0, 0});
        panel->setPivot({0, 0});
        panel->setSizeDelta({200, static_cast<float>(c.h - 300)});
        Element* banner = Element::create("Banner");
        // The x of 50 must survive the placement; the y of 10 is to be replaced.
        banner->setPosition({50, 10, 0});
        banner->addComponent<TopGapPlacement>([&](TopGapPlacement& t) { t.reference = panel; });
        h.runFrames(1);
        EXPECT_FLOAT_EQ(banner->position().y, static_cast<float>(c.h) - 150 + c.raise);
        EXPECT_FLOAT_EQ(banner->position().x, 50);
        EXPECT_FLOAT_EQ(banner->localScale().x, c.scale);
        // The window grows: the gap is found again.
        panel->setSizeDelta({200, static_cast<float>(c.h - 100)});
        // Panel and window both grow by 200, so the gap is 300 again but sits higher: for the
        // first case 1160 - 150 = 1010. A position worked out once at the start would fail the
        // check below.
        h.screen().setSize(c.w, c.h + 200);
        h.runFrames(1);
        EXPECT_FLOAT_EQ(banner->position().y, static_cast<float>(c.h + 200) - 150 + c.raise);
    }
}

// ==== the bar ===========================================================================

TEST(LeagueRanking, TheBarShowsRankPointsAndTheNearestRivals) {
    // Rivals are the nearest members with strictly more or fewer points, and their numbers are
    // differences from the user's: 300 - 100 = +200 and 40 - 100 = -60. The tied member still
    // counts for the rank, which makes the user third. At 10000 the word "points" is dropped.
    struct Case {
        const char* what;
        int userPoints;
        std::vector<std::pair<std::string, int>> members;
        const char *rank, *points, *above, *pointsAbove, *below, *pointsBelow;
    } cases[] = {
        // A member with the user's points ranks above and is no rival either way.
        {"a tie",
         100,
         {{"equal", 100}, {"Low", 40}, {"High", 300}},
         "3rd",
         "100 points",
         "High",
         "+200",
         "Low",
         "-60"},
        {"the top", 500, {{"Next", 499}, {"Far", 10}}, "1st", "500 points", "", "", "Next", "-1"},
        {"the bottom", 0, {{"Up", 1}, {"Top", 900}}, "3rd", "0 points", "Up", "+1", "", ""},
        {"10000 points", 10000, {}, "1st", "10000", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new server and game for each case, so no standings carry over.
        LeagueFixture f;
        f.makeLeague(2, c.members);
        f.signedUp(c.userPoints);
        f.openRankings();
        // Waits for the server's answer; before it the bar has no standings to show.
        ASSERT_TRUE(f.settle());
        LeagueRanking& r = f.ranking();
        EXPECT_EQ(text(r.leagueTitle), "Amateur\nLeague Mid");
        EXPECT_EQ(text(r.rankText), c.rank);
        EXPECT_EQ(text(r.heroPoints), c.points);
        EXPECT_EQ(text(r.nameAbove), c.above);
        EXPECT_EQ(text(r.pointsAbove), c.pointsAbove);
        EXPECT_EQ(text(r.nameBelow), c.below);
        EXPECT_EQ(text(r.pointsBelow), c.pointsBelow);
        // True when the expected name is not empty: a missing rival hides its whole element.
        EXPECT_EQ(shown(r.opponentAbove), *c.above != 0);
        EXPECT_EQ(shown(r.opponentBelow), *c.below != 0);
        // The initial is checked only where there is a rival to take it from.
        if (*c.above) {
            EXPECT_EQ(text(r.initialAbove), std::string(1, c.above[0]));
        }
        EXPECT_TRUE(shown(r.leagueInfoBar));
        EXPECT_FALSE(shown(r.offlineMessage));
        // The time left counts down from the server's league time.
        EXPECT_EQ(text(r.remainingTime), "01:00:00");
    }
}

// With no other members there is no rival on either side, so only the second hint can show.
// Opening the summary counts as having seen it and puts the hints away.
TEST(LeagueRanking, AnEmptyLeagueHintsAtTheRankingsAndShowsOneSummaryRow) {
    LeagueFixture f;
    f.makeLeague(2, {});
    f.signedUp(42);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    EXPECT_EQ(text(r.rankText), "1st");
    EXPECT_FALSE(shown(r.tapToSeeRankings1)); // it needs a rival above
    EXPECT_TRUE(shown(r.tapToSeeRankings2));

    r.ShowLeagueSummary();
    f.h->runFrames(1);
    EXPECT_TRUE(shown(r.leagueSummaryCanvas));
    EXPECT_EQ(text(r.leagueSummaryTitle), "Amateur Mid Rankings");
    EXPECT_TRUE(shown(r.promotion));
    EXPECT_TRUE(shown(r.demotion));
    // One row for each of 24 members and the user. The rows exist even when the league is smaller,
    // and the unused ones stay blank.
    ASSERT_EQ(r.leagueSummaries.size(), 25u);
    LeagueSummary& you = *r.leagueSummaries[0].get();
    EXPECT_EQ(text(you.place), "1st");
    EXPECT_EQ(text(you.user), "You");
    EXPECT_EQ(text(you.points), "42");
    EXPECT_EQ(text(you.reward), "1000");
    for (size_t i = 1; i < 25; ++i) EXPECT_EQ(text(r.leagueSummaries[i].get()->user), "") << i;
    // Seen once, the hints stay away, also when the bar is drawn again.
    EXPECT_FALSE(shown(r.tapToSeeRankings2));
    // A change of points is what makes the bar draw again on the next frame, which could bring the
    // hint back.
    f.h->prefs().SetInt(PlayerStats::USER_POINTS, 43);
    f.h->runFrames(1);
    EXPECT_FALSE(shown(r.tapToSeeRankings2));
}

// Level 12 is the top rung. The rows go by points, 900, 100, 100 and 3, and the user comes after
// the member with the same score.
TEST(LeagueRanking, TheSummaryListsEveryPlaceWithRewardsAndZones) {
    LeagueFixture f;
    f.makeLeague(12, {{"equal", 100}, {"Leader", 900}, {"Tail", 3}});
    f.signedUp(100);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    // The rows are read below without running a frame, so this call must fill them itself.
    r.ShowLeagueSummary();
    EXPECT_EQ(text(r.leagueSummaryTitle), "Pro High Rankings");
    EXPECT_FALSE(shown(r.promotion)); // nothing above the top league
    EXPECT_TRUE(shown(r.demotion));
    const char* users[] = {"Leader", "equal", "You", "Tail", ""};
    // The fifth row has no member and shows no reward, although fifth place in this league pays
    // 15000.
    const char* rewards[] = {"100000", "75000", "50000", "25000", ""};
    for (size_t i = 0; i < 5; ++i) {
        LeagueSummary& row = *r.leagueSummaries[i].get();
        EXPECT_EQ(text(row.user), users[i]) << i;
        EXPECT_EQ(text(row.reward), rewards[i]) << i;
    }
    EXPECT_EQ(text(r.leagueSummaries[2].get()->points), "100");
    // The user's own row is fully opaque and the others are dimmed.
    EXPECT_FLOAT_EQ(r.leagueSummaries[2].get()->user->color.a, 1.0f);
    EXPECT_FLOAT_EQ(r.leagueSummaries[1].get()->user->color.a, 0.64f);
}

TEST(LeagueRanking, PointsWonAtTheTableMoveTheBarAtOnceAndPulseIt) {
    LeagueFixture f;
    f.makeLeague(2, {{"Rival", 150}, {"Below", 50}});
    f.signedUp(100);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    EXPECT_EQ(text(r.rankText), "2nd");
    // A winning hand, before the server has heard of it.
    f.h->prefs().SetInt(PlayerStats::USER_POINTS, 200);
    // One frame is enough for the rank and the points, worked out on the device from the standings
    // it already has.
    f.h->runFrames(1);
    EXPECT_EQ(text(r.rankText), "1st");
    EXPECT_EQ(text(r.heroPoints), "200 points");
    // The rivals are checked after a second frame. With 200 points the user has passed Rival, who
    // becomes the nearest below: 150 - 200 = -50.
    f.h->runFrames(1);
    EXPECT_EQ(text(r.nameBelow), "Rival");
    EXPECT_EQ(text(r.pointsBelow), "-50");
    EXPECT_FALSE(shown(r.opponentAbove));
    // The points and the rank pulse from larger than their size back to it.
    EXPECT_GT(r.heroPoints->element()->localScale().x, 1.0f);
    EXPECT_GT(r.rankText->element()->localScale().x, 1.0f);
    // Half a second at 60 frames a second, enough for the pulse to end.
    f.h->runFrames(30);
    EXPECT_FLOAT_EQ(r.heroPoints->element()->localScale().x, 1.0f);
}

// ==== polling ===========================================================================

TEST(LeagueRanking, StandingsArePolledAfterElevenSecondsAndOnFocus) {
    LeagueFixture f;
    f.makeLeague(2, {{"Rival", 150}});
    f.signedUp(100);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    // Logged once for each request for standings, so counting this line counts the polls.
    constexpr const char* ASK = "====== UPDATING LEAGUE STATS ======";
    EXPECT_EQ(f.h->countLogged(ASK), 1);
    f.advance(10);
    // Several frames at ten seconds, so a poll that came too early would be noticed.
    f.h->runFrames(5);
    EXPECT_EQ(f.h->countLogged(ASK), 1);
    // The eleventh second, at which the next poll is due.
    f.advance(1);
    f.h->runFrames(1);
    EXPECT_EQ(f.h->countLogged(ASK), 2);
    ASSERT_TRUE(f.settle());
    // The clock does not move here, so the third request can come only from the change of focus.
    f.h->engine().setFocus(false);
    f.h->engine().setFocus(true);
    f.h->runFrames(1);
    EXPECT_EQ(f.h->countLogged(ASK), 3);
    EXPECT_TRUE(f.h->logged("APPLICATION FOCUS: true"));
}

TEST(LeagueRanking, AFinalRecordIsNotPolledAgainEvenAfterAFocusChange) {
    LeagueFixture f;
    const int64_t league = f.makeLeague(2, {{"Rival", 150}});
    // The league is over on the server (its standings final) while this device still
    // expects it to run for a while.
    f.db()->execute("UPDATE leagues SET ends_at = $1 WHERE id = $2",
                    {Database::Value{f.serverNow.load() - 1}, Database::Value{league}});
    f.signedUp(100);
    // The device's own end lies 600 seconds ahead and the test moves on by 120, so the end is not
    // reached locally and only the server's final record can stop the polling.
    f.h->prefs().SetInt(LeagueRanking::LEAGUE_END_TIME, Util::NowInSeconds() + 600);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.h->logged("USING FROZEN DATA: True"));
    EXPECT_TRUE(f.ranking().usingFrozenData);
    // Long enough for ten more polls at eleven seconds each.
    f.advance(120);
    f.h->engine().setFocus(false);
    f.h->engine().setFocus(true);
    f.h->runFrames(10);
    EXPECT_EQ(f.h->countLogged("====== UPDATING LEAGUE STATS ======"), 1);
    EXPECT_FALSE(LeagueSummary::leagueHasEnded);
}

// ==== the end of a league ===============================================================

TEST(LeagueRanking, ALeagueEndsWithItsTextsRewardAndMove) {
    // The ranks sit at the edges of the zones in a league of 25: 5 is the last that pays and moves
    // up, 6 the first that stays, and 21 the first of the lowest five (25 - 5 + 1). Level 1 has no
    // league below it and level 12 none above, so the league stays the same there.
    struct Case {
        int level, rank;
        const char *info2, *info3, *button;
        int chips;
        const char* next;
    } cases[] = {
        {2, 5, "You wound up ranking 5th in the League!",
         "You've won 200 chips and moved up to the next League!", "Cool!", 200,
         "Amateur\nLeague High"},
        {2, 6, "You wound up ranking 6th in the League!",
         "Next time, rank top 5 and win free chips and a promotion to the next League!", "Got It!",
         0, "Amateur\nLeague Mid"},
        {2, 21, "You wound up ranking 21st in the League!",
         "As one of the lowest five ranks, you've dropped down to the next League.", "Got It!", 0,
         "Amateur\nLeague Low"},
        {1, 21, "You wound up ranking 21st in the League!",
         "Next time, rank top 5 and win free chips and a promotion to the next League!", "Got It!",
         0, "Amateur\nLeague Low"},
        {12, 1, "You wound up ranking 1st in the League!", "You've won 100000 chips!", "Cool!",
         100000, "Pro\nLeague High"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " / " + std::to_string(c.rank));
        LeagueFixture f;
        // The ladder is built around 1000 points, so the number given to signedUp below must stay
        // 1000 for the rank to come out as planned.
        f.makeLeague(c.level, ladderWithUserAt(c.rank));
        f.signedUp(1000);
        f.openRankings();
        ASSERT_TRUE(f.settle());
        // Read before the end, so the reward shows as the difference.
        const int bankroll = Bankroll::ReturnBankroll();
        LeagueRanking& r = f.ranking();
        EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::LAST_RANK), c.rank);

        // Runs the device's clock to the league's end; the end screen comes up on the next frame
        // without another request.
        f.advance(LeagueFixture::LEAGUE_SECONDS);
        f.h->runFrames(1);
        EXPECT_TRUE(LeagueSummary::leagueHasEnded);
        EXPECT_TRUE(shown(r.leagueEndedCanvas));
        EXPECT_FALSE(shown(r.leagueInfoBar));
        // Levels count from 1 and NAMES from 0. The text names the league that has ended, not the
        // one the user moves to.
        const std::string shortName = LeagueNames::ShortName(LeagueNames::NAMES[c.level - 1]);
        EXPECT_EQ(text(r.leagueEndedInfo1), "The " + shortName + " League has ended.");
        EXPECT_EQ(text(r.leagueEndedInfo2), c.info2);
        EXPECT_EQ(text(r.leagueEndedInfo3), c.info3);
        EXPECT_EQ(text(r.leagueEndedOKButton), c.button);
        // The falling chips belong to a win and stay hidden when there is no reward.
        EXPECT_EQ(shown(r.fallingChips), c.chips > 0);
        // Nothing is asked for while the end waits for the user.
        f.advance(60);
        f.h->runFrames(3);
        EXPECT_EQ(f.h->countLogged("====== UPDATING LEAGUE STATS ======"), 1);

        ASSERT_TRUE(f.h->tap(*f.h->engine().findElement("LeagueEndedOK")));
        // Checked before any answer from the server, so the pay and the move happen on the device
        // at the tap.
        EXPECT_EQ(Bankroll::ReturnBankroll(), bankroll + c.chips);
        EXPECT_EQ(f.h->prefs().GetString(LeagueNames::KEY), c.next);
        EXPECT_FALSE(shown(r.leagueEndedCanvas));
        // Settled twice, since the answer to one request can lead to another.
        ASSERT_TRUE(f.settle());
        ASSERT_TRUE(f.settle());
        // The next league: the server's answer fixes its end and the bar is back.
        EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::NEED_TO_CREATE_LEAGUE), 0);
        EXPECT_EQ(text(r.leagueTitle), c.next);
        EXPECT_EQ(text(r.remainingTime), "01:00:00");
        EXPECT_TRUE(shown(r.leagueInfoBar));
        // The arrival of the new league must not pay a second time.
        EXPECT_EQ(Bankroll::ReturnBankroll(), bankroll + c.chips);
    }
}

// f.saved holds a copy of the store after each save. The first part plays a whole ending to
// collect these copies; the second starts a game from each one, as if the app had been closed
// right there, and expects the same final result from all of them.
TEST(LeagueRanking, AnEndedLeaguePaysOnceWhereverTheAppIsClosed) {
    // The whole way once, keeping the store as every save left it.
    LeagueFixture f;
    f.makeLeague(2, ladderWithUserAt(1));
    f.signedUp(1000);
    const int before = Bankroll::ReturnBankroll();
    f.openRankings();
    ASSERT_TRUE(f.settle());
    // Drops the saves made while signing up and opening, so the copies start with the end of the
    // league.
    f.saved.clear();
    f.advance(LeagueFixture::LEAGUE_SECONDS);
    f.h->runFrames(1);
    ASSERT_TRUE(LeagueSummary::leagueHasEnded);
    ASSERT_TRUE(f.h->tap(*f.h->engine().findElement("LeagueEndedOK")));
    // The bankroll pulses on the league screen.
    f.h->runFrames(1);
    EXPECT_GT(Bankroll::singleton->element()->localScale().x, 1.0f);
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.settle());
    // A copy, because the games started below save as well and must not change the list being
    // walked.
    const auto states = f.saved;
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 1000);
    // Guards the loop below: with few or no copies it would pass while testing almost nothing.
    ASSERT_GE(states.size(), 3u);

    // Closed after any of those saves and opened again, later, on the same server.
    for (size_t i = 0; i < states.size(); ++i) {
        SCOPED_TRACE("closed after save " + std::to_string(i));
        f.newGame(states[i]);
        // Beyond the league's end, so a copy saved before the ending was settled meets an ended
        // league.
        f.h->clock().advanceSeconds(LeagueFixture::LEAGUE_SECONDS + 5);
        f.openRankings();
        ASSERT_TRUE(f.settle());
        // Depending on the save, the end screen either still waits for the tap or is already dealt
        // with. Both must lead to the same balance.
        if (LeagueSummary::leagueHasEnded) {
            ASSERT_TRUE(f.h->tap(*f.h->engine().findElement("LeagueEndedOK")));
            ASSERT_TRUE(f.settle());
        }
        ASSERT_TRUE(f.settle());
        ASSERT_TRUE(f.settle());
        EXPECT_FALSE(LeagueSummary::leagueHasEnded);
        EXPECT_EQ(Bankroll::ReturnBankroll(), before + 1000);
        // One rung above the start. Settling twice would move the user on to the Intermediate
        // league.
        EXPECT_EQ(f.h->prefs().GetString(LeagueNames::KEY), "Amateur\nLeague High");
        EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::LEAGUE_CHIPS_WON), 0);
        EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::NEED_TO_CREATE_LEAGUE), 0);
    }
}

// Rank 10 neither pays nor moves, which leaves the request for the next league as the one thing at
// stake. The stored flag carries that request over a failure and a restart.
TEST(LeagueRanking, ANextLeagueThatCouldNotBeMadeIsAskedForAtTheNextStart) {
    LeagueFixture f;
    f.makeLeague(2, ladderWithUserAt(10));
    f.signedUp(1000);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    f.advance(LeagueFixture::LEAGUE_SECONDS);
    f.h->runFrames(1);
    // Stopped before the tap, so the request that the tap sends is bound to fail.
    f.stopServer();
    ASSERT_TRUE(f.h->tap(*f.h->engine().findElement("LeagueEndedOK")));
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.h->logged("CreateNewLeagueNetworkError"));
    EXPECT_TRUE(f.h->logged(LeagueRanking::CREATE_LEAGUE_FAILED));
    EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::NEED_TO_CREATE_LEAGUE), 1);

    // On the same port, where the game will look for it.
    f.startServer(f.gamePort);
    f.restart();
    f.openRankings();
    // Logged before anything has settled: the stored flag alone starts the request when the screen
    // opens.
    EXPECT_TRUE(f.h->logged("CREATING NEW LEAGUE"));
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.settle());
    EXPECT_EQ(f.h->prefs().GetInt(LeagueRanking::NEED_TO_CREATE_LEAGUE), 0);
    EXPECT_FALSE(LeagueSummary::leagueHasEnded);
    EXPECT_EQ(text(f.ranking().remainingTime), "01:00:00");
}

TEST(LeagueRanking, TheOldLeaguesFinalStandingsDoNotEndItASecondTime) {
    LeagueFixture f;
    f.makeLeague(2, ladderWithUserAt(1));
    f.signedUp(1000);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    const int before = Bankroll::ReturnBankroll();
    f.advance(LeagueFixture::LEAGUE_SECONDS);
    f.h->runFrames(1);
    // Kept so that the server can come back at the same address after it is stopped.
    const int port = f.gamePort;
    f.stopServer();
    ASSERT_TRUE(f.h->tap(*f.h->engine().findElement("LeagueEndedOK")));
    ASSERT_TRUE(f.settle());
    // The reward is paid although the server is gone.
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 1000);
    // Back in the same run, the next poll finds the old league's final standings: the
    // screen asks for the next league instead of ending and paying the old one again.
    f.startServer(port);
    f.advance(11);
    // Three rounds, for the poll that finds the old standings and for the requests that follow
    // from it.
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.settle());
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.h->logged("LEAGUE ALREADY SETTLED, ASKING FOR THE NEXT ONE"));
    EXPECT_FALSE(LeagueSummary::leagueHasEnded);
    // One ending in the whole run. A second would also show as another 1000 chips and another rung
    // on the ladder.
    EXPECT_EQ(f.h->countLogged("=== LEAGUE HAS ENDED ==="), 1);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + 1000);
    EXPECT_EQ(f.h->prefs().GetString(LeagueNames::KEY), "Amateur\nLeague High");
    EXPECT_EQ(text(f.ranking().leagueTitle), "Amateur\nLeague High");
}

// ==== a server that is gone, refuses or garbles ========================================

TEST(LeagueRanking, OfflineTheBarSaysSoAndComesBackByItself) {
    LeagueFixture f;
    f.makeLeague(2, {{"Rival", 150}});
    f.signedUp(100);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    const int port = f.gamePort;
    f.stopServer();
    // Brings the next poll due, which now finds no server.
    f.advance(11);
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    EXPECT_TRUE(shown(r.offlineMessage));
    EXPECT_FALSE(shown(r.leagueInfoBar));
    // Losing the server must not touch the stored league.
    EXPECT_EQ(f.h->prefs().GetString(LeagueNames::KEY), "Amateur\nLeague Mid");
    f.startServer(port);
    // Nothing is tapped: the ordinary poll finds the server again and restores the bar.
    f.advance(11);
    ASSERT_TRUE(f.settle());
    EXPECT_FALSE(shown(r.offlineMessage));
    EXPECT_TRUE(shown(r.leagueInfoBar));
    EXPECT_EQ(text(r.nameAbove), "Rival");
}

TEST(LeagueRanking, ARefusedOrBrokenRecordChangesNothingStored) {
    LeagueFixture f;
    f.makeLeague(2, {{"Rival", 150}});
    f.signedUp(100);
    f.openRankings();
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    // A copy of the whole store, so a change to any key is noticed at the end.
    const auto before = f.h->prefs().values();
    const std::string file = f.h->dataFolder().string() + LeagueRanking::STATS_FILE;
    const auto fileBefore = FileUtil0::ReadFileBytes(file);
    // The file must exist at this point; otherwise the comparison at the end would hold between
    // two missing files.
    ASSERT_TRUE(fileBefore.has_value());

    // Status 0 from the server: an unknown user.
    Networking::username = "Nobody";
    f.advance(11);
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(f.h->logged(Networking::SERVER_ERROR_MESSAGE));
    // Put back so that the last poll of the test is accepted again.
    Networking::username = LeagueFixture::HERO;

    // Records cut short, with a wild count, or naming no league of the ladder.
    Message good;
    // A valid record with one member: the league's name, the user's points, a number, the member
    // count, then the member's id, name and points, and a closing byte.
    good.writeString("Amateur\nLeague Mid");
    good.write4Bytes(100);
    good.write4Bytes(0);
    good.write4Bytes(1);
    good.write8Bytes(7);
    good.writeString("Rival");
    good.write4Bytes(150);
    good.writeByte(0);
    const std::vector<uint8_t> bytes = good.returnBytes();
    Message wild;
    wild.writeString("Amateur\nLeague Mid");
    wild.write4Bytes(100);
    wild.write4Bytes(0);
    // Promises over a billion members and then ends, so the reader must refuse the count and not
    // make room for it.
    wild.write4Bytes(1 << 30);
    Message offLadder;
    // Well formed but for the name, which is on no rung of the ladder.
    offLadder.writeString("Nowhere");
    offLadder.write4Bytes(100);
    offLadder.write4Bytes(0);
    offLadder.write4Bytes(0);
    offLadder.writeByte(0);
    // An empty record, one that lacks its last byte, one that breaks off inside the league's name,
    // and then the wild count and the unknown league.
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        std::vector<uint8_t>(bytes.begin(), bytes.end() - 1),
        std::vector<uint8_t>(bytes.begin(), bytes.begin() + 9),
        wild.returnBytes(),
        offLadder.returnBytes(),
    };
    for (const auto& record : broken) {
        Message response;
        response.writeByte(Networking::SUCCESS);
        response.writeBytes(record);
        // Handed straight to the screen's handler with a success status, so it is the record
        // itself and not the status that is refused.
        r.UpdateStats0(response);
        f.h->runFrames(2);
        EXPECT_TRUE(shown(r.offlineMessage));
    }
    // A success status with no record after it, which is not the same as a record of length zero.
    Message noBlock;
    noBlock.writeByte(Networking::SUCCESS);
    r.UpdateStats0(noBlock);
    f.h->runFrames(1);
    EXPECT_EQ(f.h->prefs().values(), before);
    EXPECT_EQ(FileUtil0::ReadFileBytes(file), fileBefore);
    // The bar is hidden meanwhile but keeps the last good standings.
    EXPECT_EQ(text(r.nameAbove), "Rival");
    // The next good answer brings the bar back.
    f.advance(11);
    ASSERT_TRUE(f.settle());
    EXPECT_TRUE(shown(r.leagueInfoBar));
    EXPECT_FALSE(shown(r.offlineMessage));
}

TEST(LeagueRanking, WithoutAUserNameTheScreenInvitesToSignUpAndAsksNothing) {
    LeagueFixture f;
    // Called for its side effect: it marks the introduction as seen, so the invitation to sign up
    // shows in its place.
    Util::VariableSeenFirstTime(LeagueRanking::LEAGUE_INTRO);
    f.openRankings();
    // Time for two polls at eleven seconds, neither of which may be sent without a user name.
    f.advance(30);
    ASSERT_TRUE(f.settle());
    LeagueRanking& r = f.ranking();
    EXPECT_TRUE(shown(r.callToAction));
    EXPECT_FALSE(shown(r.leagueInfoBar));
    EXPECT_FALSE(f.h->logged("====== UPDATING LEAGUE STATS ======"));
    ASSERT_TRUE(r.waitIndicator);
    // Nothing may be left waiting for an answer, since no request was made.
    EXPECT_EQ(r.waitIndicator->numWaiting(), 0);
}

TEST(LeagueRanking, TheFirstVisitShowsTheIntroduction) {
    LeagueFixture f;
    f.openRankings();
    EXPECT_TRUE(shown(f.ranking().leagueOnboarding));
    // A new run on the same store, where the introduction is already marked as seen. No one has
    // signed up, so the invitation follows.
    f.restart();
    f.openRankings();
    EXPECT_FALSE(shown(f.ranking().leagueOnboarding));
    EXPECT_TRUE(shown(f.ranking().callToAction));
}

} // namespace

// The turn cues on the real table, frame by frame: the ring stands on exactly the seat the hand
// waits on, turn after turn, and on nobody while nobody decides; the all-in badge stays on a
// seat with nothing behind its bet until its hand ends; the option turns both off.
#include "support/GameComponentFixture.h"

#include "table/TurnCues.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

using S = ScriptedSignals;

TurnCues& cuesOf(TableFixture& t) {
    TurnCues* c = t.gc().actionButton->parent()->findComponentInChildren<TurnCues>(true);
    EXPECT_NE(c, nullptr);
    return *c;
}

// The seat whose ring element shows, -1 for none; -2 when more than one shows.
int ringShown(const TurnCues& c) {
    int seat = -1;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (!c.rings[s] || !c.rings[s]->activeInHierarchy()) continue;
        if (seat != -1) return -2;
        seat = s;
    }
    return seat;
}

bool badgeShown(const TurnCues& c, int seat) {
    return c.badges[seat] && c.badges[seat]->activeInHierarchy();
}

// One hand played to its end with the hero checking or calling, recording on every frame where
// the ring was, and who decided, in order. Each run of frames with the ring on one seat must
// end in that seat's decision, and every decision must have had its run: the two lists are
// the same.
struct Played {
    std::vector<int> ringRuns;
    std::vector<int> actors;
    // Frames on which a street was dealt with a ring up, or more than one ring showed.
    int ringWhileDealing = 0;
    int ringsAtOnce = 0;
};

Played playHand(TableFixture& t, TurnCues& cues, int maxFrames = 4000) {
    Played p;
    std::map<int64_t, int> ringAt;
    int last = -1;
    const size_t linesBefore = t.h.logLines().size();
    t.startHand();
    for (int f = 0; f < maxFrames; ++f) {
        // The action button's own work; its taps are another test's business.
        if (t.heroTurn()) t.gc().TakeAction();
        t.h.runFrames(1);
        const int shown = ringShown(cues);
        if (shown == -2) ++p.ringsAtOnce;
        EXPECT_EQ(shown, cues.ringSeat()) << "frame " << f;
        ringAt[t.h.engine().frameCount()] = shown;
        if (shown >= 0 && shown != last) p.ringRuns.push_back(shown);
        last = shown;
        if (t.game().handOver && HeroBot::TableIdle(t.gc())) break;
    }
    const std::vector<std::string> lines = t.h.logLines();
    for (size_t i = linesBefore; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (l.starts_with("PLAYER ") && l.find(" CARDS: ") != std::string::npos)
            p.actors.push_back(l[7] - '0');
        if (l.find("TAKE ACTION PRESSED") != std::string::npos) p.actors.push_back(0);
    }
    for (int64_t frame : t.h.framesLogged("DEALING "))
        if (auto it = ringAt.find(frame); it != ringAt.end() && it->second != -1)
            ++p.ringWhileDealing;
    return p;
}

} // namespace

TEST(TurnCues, TheRingFollowsEveryDecisionOfAHandAndOnlyThose) {
    struct Case {
        const char* what;
        std::array<int, Game::MAX_PLAYERS> stacks;
        // Seat 2's first decision; everyone else checks or calls.
        std::array<double, 2> seat2;
        // Decisions the hand must hold at least.
        size_t minActors;
    };
    const Case cases[] = {
        // Everyone calls and checks to the showdown: four rounds of six decisions.
        {"checked down", {1000, 1000, 1000, 1000, 1000, 1000}, S::CALL, 24},
        // A short stack shoves pre-flop: the driver passes it by on every later street, and
        // the ring must not stop there.
        {"a short stack all in", {1000, 1000, 100, 1000, 1000, 1000}, S::SHOVE, 20},
        // Everyone but the hero folds to a shove; the hero calls it all in and the streets run
        // with no decision left.
        {"all in and called", {300, 1000, 300, 1000, 1000, 1000}, S::SHOVE, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableFixture t;
        t.open();
        t.setStacks(c.stacks);
        const bool othersFold = std::string(c.what) == "all in and called";
        t.signals.fn = [&](const Game& g, int seat) {
            if (seat == 2 && g.determineActionsStage == Game::PRE_FLOP && !g.acted[2])
                return c.seat2;
            return othersFold && g.determineActionsStage == Game::PRE_FLOP ? S::FOLD : S::CALL;
        };
        t.dealFirstHandFrom(0);
        TurnCues& cues = cuesOf(t);
        EXPECT_EQ(cues.ringSeat(), -1);
        const Played p = playHand(t, cues);
        ASSERT_TRUE(t.game().handOver);
        EXPECT_GE(p.actors.size(), c.minActors);
        EXPECT_EQ(p.ringRuns, p.actors);
        EXPECT_EQ(p.ringWhileDealing, 0);
        EXPECT_EQ(p.ringsAtOnce, 0);
        // Nobody decides once the hand is over.
        EXPECT_EQ(cues.ringSeat(), -1);
        EXPECT_EQ(ringShown(cues), -1);
    }
}

TEST(TurnCues, TheAllInBadgeStaysOnTheSeatUntilItsHandEnds) {
    TableFixture t;
    t.open();
    // Seat 2 shoves 100 pre-flop and everyone calls it: seat 2 alone is all in.
    t.setStacks({1000, 1000, 100, 1000, 1000, 1000});
    t.signals.fn = [](const Game& g, int seat) {
        return seat == 2 && g.determineActionsStage == Game::PRE_FLOP && !g.acted[2] ? S::SHOVE
                                                                                     : S::CALL;
    };
    t.dealFirstHandFrom(0);
    TurnCues& cues = cuesOf(t);
    t.startHand();
    int shovedAt = -1, badgeFrames = 0, wrongBadges = 0;
    for (int f = 0; f < 4000 && !(t.game().handOver && HeroBot::TableIdle(t.gc())); ++f) {
        if (t.heroTurn()) t.heroAct();
        t.h.runFrames(1);
        if (shovedAt < 0 && t.game().handPlayed && t.game().acted[2] && t.game().stacks[2] == 0)
            shovedAt = f;
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            const bool expected =
                shovedAt >= 0 && s == 2 && !t.game().handOver && t.game().stacks[2] == 0;
            if (badgeShown(cues, s) != expected) ++wrongBadges;
        }
        badgeFrames += badgeShown(cues, 2);
    }
    ASSERT_GE(shovedAt, 0);
    EXPECT_EQ(wrongBadges, 0);
    // It stood through the streets, not a moment.
    EXPECT_GT(badgeFrames, 4 * 60);
    EXPECT_EQ(TurnCues::BADGE_TEXT, std::string("ALL-IN"));

    // The next hand starts without it, whoever took the pot.
    t.startHand();
    ASSERT_GE(t.framesUntil([&] {
        return t.gc().handsStarted() == 2 && t.game().handPlayed && !t.game().handOver;
    }),
              0);
    t.h.runFrames(2);
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) EXPECT_FALSE(badgeShown(cues, s)) << s;
}

TEST(TurnCues, TheOptionTurnsRingAndBadgeOff) {
    TableFixture t;
    t.h.prefs().SetInt(TurnCues::PREF, 1);
    t.open();
    t.setStacks({1000, 1000, 100, 1000, 1000, 1000});
    t.signals.fn = [](const Game& g, int seat) {
        return seat == 2 && g.determineActionsStage == Game::PRE_FLOP ? S::SHOVE : S::CALL;
    };
    // Dealer 5: the hero and seat 1 post, seat 2 speaks first and shoves before the hero.
    t.dealFirstHandFrom(4);
    TurnCues& cues = cuesOf(t);
    t.startHand();
    ASSERT_TRUE(t.untilHeroTurn());
    EXPECT_EQ(t.game().stacks[2], 0);
    EXPECT_EQ(cues.ringSeat(), -1);
    EXPECT_EQ(ringShown(cues), -1);
    EXPECT_FALSE(badgeShown(cues, 2));
}

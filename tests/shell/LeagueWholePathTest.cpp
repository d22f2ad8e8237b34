// A league from start to end as a user lives it, in the game's own scenes against the real
// server on loopback with its computer members: a fresh device signs up with a suggested name,
// plays hands at a table through the real controls, its points reach the server in the sealed
// report, the standings show them among rivals who play too, the league ends, and its reward
// reaches the bankroll exactly once. Both clocks, the game's and the server's, are the test's.
#include "engine/PlayerStats.h"
#include "foundation/Utf.h"
#include "platform/core/Visuals.h"
#include "server/Database.h"
#include "shell/Bankroll.h"
#include "shell/LeagueNames.h"
#include "shell/LeagueRanking.h"
#include "shell/LeagueSummary.h"
#include "support/LiveServer.h"
#include "table/GameComponent.h"
#include "table/HeroBot.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace marrowby {
namespace {

using testing::LiveServer;

constexpr int LEAGUE_SECONDS = 1800;

std::string text(const Ref<Label>& l) {
    return l ? toUtf8(l->text) : "(none)";
}

struct Path {
    std::atomic<int64_t> serverNow{1'800'000'000};
    int64_t pendingMs = 0;
    LiveServer s{[this](ServerConfig& c) {
        c.leagueSeconds = LEAGUE_SECONDS;
        c.computerPlayers = true;
        c.assetsFolder = MARROWBY_ASSETS_DIR;
        c.computerTickMs = 0; // the test plays their hands when it moves the clock
        c.clock = [this] { return serverNow.load(); };
    }};

    // Both clocks on by ms, the server's by whole seconds as they add up.
    void advanceMs(int64_t ms) {
        s.h->clock().advance(ms);
        pendingMs += ms;
        serverNow += pendingMs / 1000;
        pendingMs %= 1000;
    }
    bool tap(const std::string& name) {
        const Element* e = s.find(name);
        return e && e->activeInHierarchy() && s.h->tap(*e);
    }
    std::unique_ptr<Database> db() {
        return Database::open("sqlite:" + (s.h->dataFolder() / "server.sqlite").string());
    }
    int64_t storedPoints(const std::string& name) {
        const auto rows =
            db()->query("SELECT points FROM users WHERE name = $1", {Database::Value{name}});
        return rows.empty() ? -1 : Database::integer(rows.at(0).at(0));
    }
    // The members of the standings the screen holds now.
    std::vector<std::pair<std::string, int>> shownMembers() {
        std::vector<std::pair<std::string, int>> out;
        LeagueRanking* r = LeagueRanking::singleton.get();
        if (!r || !r->leagueStats) return out;
        Message m(r->leagueStats->returnBytes());
        m.readString();
        m.read4Bytes();
        m.read4Bytes();
        const int n = m.read4Bytes();
        for (int i = 0; i < n; ++i) {
            m.read8Bytes();
            std::string name = m.readString();
            out.emplace_back(std::move(name), m.read4Bytes());
        }
        return out;
    }
};

TEST(LeagueWholePath, SignUpPlayRankEndAndThePrizeIsPaidOnce) {
    Path p;
    LiveServer& s = p.s;
    s.open("Rankings");

    // ---- a fresh device signs up with a name the server suggests
    ASSERT_TRUE(p.tap("More Names"));
    ASSERT_TRUE(s.settle());
    ASSERT_TRUE(p.tap("Suggestion 2"));
    s.h->runFrames(2);
    // The keyboard came up over the panel's buttons: pushed down, it uncovers them.
    const Element* box = s.find("Name Box");
    ASSERT_NE(box, nullptr);
    const Vec2 from = box->rect().center();
    s.h->drag(*box, from, {from.x, from.y - 900}, 20);
    s.h->runFrames(30);
    ASSERT_TRUE(p.tap("Sign Up"));
    ASSERT_TRUE(s.settle());
    const std::string name = s.h->prefs().GetString(PlayerStats::USERNAME);
    ASSERT_GE(name.size(), 3u);
    // The keyboard went down with the introduction: it must not lie over the table later.
    ASSERT_NE(Iris::singleton.get(), nullptr);
    EXPECT_FALSE(Iris::singleton->typing->activeSelf());

    // Signed up, the screen asks for the standings: the league is full of computer members.
    ASSERT_TRUE(s.pump([&] {
        s.h->runFrames(1);
        return p.shownMembers().size() == 23;
    }));
    for (const auto& [member, points] : p.shownMembers()) {
        EXPECT_TRUE(member.ends_with(" (bot)")) << member;
        EXPECT_EQ(points, 0);
    }

    // ---- the rivals play: a minute of their hands
    for (int i = 0; i < 6; ++i) {
        p.advanceMs(10'000);
        s.server->playComputerHands();
    }

    // ---- the user plays at the 5/10 table through the real controls until a hand is won
    const int bankrollBefore = Bankroll::ReturnBankroll();
    // A visit the user loses ends at the lobby; the next one buys in again.
    int visits = 0;
    HeroBot* bot = nullptr;
    for (int frame = 0; frame < 60 * 60 * 30 && PlayerStats::UserPoints() == 0; ++frame) {
        if (s.h->engine().scenes().activeName() != "GameBoard") {
            ASSERT_LT(visits, 4) << "the user lost every visit";
            ++visits;
            p.advanceMs(TableVisit::DOUBLE_TAP_MS);
            TableVisit::OpenTable(1);
            s.h->runFrames(3);
            ASSERT_NE(GameComponent::singleton.get(), nullptr);
            bot = Element::create("Bot")->addComponent<HeroBot>(
                [visits](HeroBot& b) { b.seed = 3 + visits; });
        }
        p.advanceMs(1000 / 60);
        s.h->runFrames(1);
        if (frame % 600 == 0) s.server->playComputerHands();
    }
    ASSERT_NE(bot, nullptr);
    EXPECT_GT(bot->turnsPlayed(), 0) << "the hands were played through the table's controls";
    // The user stops playing; a hand already under way (an all-in, say) plays out first, so
    // the points read below are the last ones (a slow machine may have let a hand more in).
    bot->setEnabled(false);
    for (int i = 0; i < 900; ++i) {
        p.advanceMs(1000 / 60);
        s.h->runFrames(1);
    }
    ASSERT_TRUE(s.settle());
    const int won = PlayerStats::UserPoints();
    ASSERT_GT(won, 0) << "the user won no hand at the table";
    EXPECT_LT(Bankroll::ReturnBankroll(), bankrollBefore) << "the buy-in went to the table";

    // The sealed report brought the points to the server.
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(p.storedPoints(name), won);

    // ---- back on the league screen, the standings show them among the rivals'
    SceneStack::PushScene("Rankings");
    s.h->runFrames(2);
    ASSERT_TRUE(s.settle());
    s.h->runFrames(2); // the answer is read on the frame after its delivery
    LeagueRanking* r = LeagueRanking::singleton.get();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(text(r->heroPoints), std::to_string(won) + " points");
    int above = 0;
    std::set<int> rivalPoints;
    for (const auto& [member, points] : p.shownMembers()) {
        above += points >= won;
        rivalPoints.insert(points);
    }
    EXPECT_GT(rivalPoints.size(), 1u) << "the computer members' hands moved their points";
    const int rank = s.h->prefs().GetInt(LeagueRanking::LAST_RANK);
    EXPECT_EQ(rank, above + 1);
    ASSERT_LE(rank, 5) << "the user's hands must have won a place that pays";
    const int reward = LeagueSummary::Reward("Amateur\nLeague Mid", rank);
    ASSERT_GT(reward, 0);

    // ---- the league ends: the panel, then the prize once
    p.advanceMs(int64_t{LEAGUE_SECONDS} * 1000);
    s.h->runFrames(2);
    ASSERT_TRUE(LeagueSummary::leagueHasEnded);
    EXPECT_EQ(s.server->playComputerHands(), 0) << "nobody plays in a league that is over";
    const int bankroll = Bankroll::ReturnBankroll();
    ASSERT_TRUE(p.tap("LeagueEndedOK"));
    s.h->runFrames(2);
    EXPECT_EQ(Bankroll::ReturnBankroll(), bankroll + reward);
    EXPECT_EQ(s.h->prefs().GetString(LeagueNames::KEY), "Amateur\nLeague High");
    ASSERT_TRUE(s.settle());

    // The next league, with its computer members again; nothing is paid a second time, on
    // this screen or on the next visit.
    bool nextShown = false;
    for (int second = 0; second < 60 && !nextShown; ++second) {
        p.advanceMs(1000);
        ASSERT_TRUE(s.settle());
        nextShown = text(r->leagueTitle) == "Amateur\nLeague High";
    }
    ASSERT_TRUE(nextShown) << "the next league's standings never came";
    EXPECT_EQ(p.shownMembers().size(), 23u);
    SceneStack::PushScene("Rankings");
    s.h->runFrames(2);
    ASSERT_TRUE(s.settle());
    s.h->runFrames(30);
    EXPECT_FALSE(LeagueSummary::leagueHasEnded);
    EXPECT_EQ(Bankroll::ReturnBankroll(), bankroll + reward);
    EXPECT_EQ(s.h->prefs().GetInt(LeagueRanking::LEAGUE_CHIPS_WON), 0);
}

} // namespace
} // namespace marrowby

// The table's hands in the hand history: a side pot kept exactly as the rules paid it at the
// real table, nothing kept while the option is off, and what a run killed after any frame of
// two hands leaves behind (every hand dealt before the one in play, each whole).
#include "support/GameComponentFixture.h"

#include "engine/Deck.h"
#include "engine/HandRanking.h"
#include "history/HandHistoryWriter.h"
#include "platform/support/Scratch.h"
#include "table/TableHistory.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

using S = ScriptedSignals;

int card(std::string_view name) {
    return Deck::encodeCard(name);
}

// A table fixture whose hands go to a history in a scratch folder.
struct HistoryTable {
    HistoryTable() { HandHistoryWriter::install(&writer); }

    test::TempFolder dir;
    HandHistoryWriter writer{HandHistoryStore::Open(dir / HandHistoryStore::FILE_NAME)};
    TableFixture t;

    const HandRecorder* recorder() const {
        auto* h = t.gc().element()->findComponent<TableHistory>();
        return h ? h->recorder() : nullptr;
    }
    // Plays the hand to its end, the hero taking whatever its action button offers; eachFrame
    // runs after every frame, the frames of the taps included.
    bool playHand(const std::function<void()>& eachFrame = {}) {
        auto frame = [&] {
            t.h.runFrames(1);
            if (eachFrame) eachFrame();
        };
        auto tap = [&](const Element& e) {
            t.h.pointerDown(Harness::screenPoint(e, e.rect().center()));
            frame();
            t.h.pointerUp();
            frame();
        };
        tap(t.shown(t.gc().newHandButton) ? *t.gc().newHandButton : *t.gc().tapToStart);
        for (int n = 0; n < 6000; ++n) {
            if (t.game().handOver && HeroBot::TableIdle(t.gc())) return true;
            if (t.heroTurn())
                tap(*t.gc().actionButton);
            else
                frame();
        }
        return false;
    }
};

TEST(TableHistory, ASidePotIsKeptExactlyAsTheRulesPaidIt) {
    HistoryTable ht;
    TableFixture& t = ht.t;
    t.open();
    t.setStacks({1000, 200, 1000, 1000, 1000, 1000});
    t.dealFirstHandFrom(5); // the hero deals; seat 1 posts the small blind, seat 2 the big
    // Seat 1 is all-in for 200, seat 2 for 1000, the hero calls both; the rest fold.
    t.signals.fn = [](const Game&, int seat) { return seat <= 2 ? S::SHOVE : S::FOLD; };
    bool dealt = false;
    ASSERT_TRUE(ht.playHand([&] {
        if (dealt || !t.h.logged("DEALING RIVER")) return;
        // Seat 1 has the best hand, the hero the next best, seat 2 the worst.
        dealt = true;
        Game& g = t.game();
        g.publicCards = {card("2c"), card("7h"), card("9s"), card("Kd"), card("Qc")};
        g.holeCards[0] = {card("Qh"), card("Qs")};
        g.holeCards[1] = {card("Kh"), card("Ks")};
        g.holeCards[2] = {card("Ah"), card("Ad")};
    }));
    ASSERT_TRUE(dealt);
    ht.writer.flush();
    const std::vector<HandRecord> kept = ht.writer.store().latestHands(-1);
    ASSERT_EQ(kept.size(), 1u);
    const HandRecord& h = kept[0];

    EXPECT_EQ(h.table, "Table 3");
    EXPECT_EQ(h.dealer, 0);
    ASSERT_EQ(h.pots.size(), 2u);
    EXPECT_EQ(h.pots[0].amount, 600);
    EXPECT_EQ(h.pots[0].winners, std::vector<int>{1});
    EXPECT_EQ(h.pots[1].amount, 1600);
    EXPECT_EQ(h.pots[1].winners, std::vector<int>{0});
    EXPECT_EQ(h.pots[1].handName, HandRanking::getRankName(t.game().handRank(0)));
    // The stacks the rules left are the record's, and the hero's net is its side pot won.
    for (const HandSeat& s : h.seats) EXPECT_EQ(s.finalStack, t.game().stacks[s.seat]);
    EXPECT_EQ(h.findSeat(0)->finalStack, 1600);
    EXPECT_EQ(h.findSeat(1)->finalStack, 600);
    EXPECT_EQ(h.heroNet, 600);
    EXPECT_EQ(Player::chipsInStack, 1600);
    // What the hero saw: its cards, the three shown hands, no folded opponent's cards.
    EXPECT_EQ(h.heroCards, (std::array<int, 2>{card("Qh"), card("Qs")}));
    for (const HandSeat& s : h.seats) {
        EXPECT_EQ(s.shown, s.seat <= 2) << "seat " << s.seat;
        if (s.seat > 2) {
            EXPECT_EQ(s.cards, (std::array<int, 2>{0, 0})) << "seat " << s.seat;
        }
    }
    const HandAction& shove = h.actions[h.actions.size() - 1];
    EXPECT_EQ(shove.seat, 0);
    EXPECT_EQ(shove.kind, HandActionKind::Call);
    EXPECT_EQ(shove.amount, 980);
    EXPECT_TRUE(shove.allIn);
}

TEST(TableHistory, NothingIsKeptWhileTheOptionIsOff) {
    HistoryTable ht;
    TableFixture& t = ht.t;
    t.h.prefs().SetInt(TableHistory::PREFS_HISTORY, 1);
    t.open();
    t.signals.fn = [](const Game&, int) { return S::FOLD; };
    ASSERT_TRUE(ht.playHand());
    ht.writer.flush();
    EXPECT_EQ(ht.writer.store().count(), 0);
    t.h.prefs().SetInt(TableHistory::PREFS_HISTORY, 0);
    ASSERT_TRUE(ht.playHand());
    ht.writer.flush();
    EXPECT_EQ(ht.writer.store().count(), 1) << "switched back on at the next deal";
}

TEST(TableHistory, AKillAfterAnyFrameLosesAtMostTheHandInPlay) {
    HistoryTable ht;
    TableFixture& t = ht.t;
    t.open();
    t.signals.fn = [](const Game&, int) { return S::CALL; };
    const auto copy = ht.dir / "after-the-kill.sqlite";
    int dealt = 0, ended = 0, frames = 0;
    bool wasRecording = false, wasOver = false;
    std::vector<std::vector<int64_t>> seen; // the ids a restart found, frame by frame
    std::vector<int> lowest, highest;
    auto afterFrame = [&] {
        const bool recording = ht.recorder() && ht.recorder()->recording();
        const bool over = t.game().handOver;
        if (recording && !wasRecording) ++dealt;
        if (over && !wasOver && t.game().handPlayed) ++ended;
        wasRecording = recording;
        wasOver = over;
        ++frames;
        // What the files hold now is what a run killed now would find on its next start.
        ASSERT_TRUE(ht.writer.store().copyTo(copy));
        std::string error;
        auto restarted = HandHistoryStore::OpenForReading(copy, error);
        ASSERT_NE(restarted, nullptr) << "frame " << frames << ": " << error;
        std::vector<int64_t> ids;
        for (const HandRecord& h : restarted->latestHands(-1)) ids.push_back(h.id);
        seen.push_back(ids);
        lowest.push_back(std::max(0, dealt - 1));
        highest.push_back(ended);
    };
    ASSERT_TRUE(ht.playHand(afterFrame));
    ASSERT_TRUE(ht.playHand(afterFrame));
    ht.writer.flush();
    const std::vector<HandSummary> all = ht.writer.store().latest(-1);
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(dealt, 2);
    for (size_t f = 0; f < seen.size(); ++f) {
        SCOPED_TRACE("killed after frame " + std::to_string(f));
        const int n = static_cast<int>(seen[f].size());
        EXPECT_GE(n, lowest[f]) << "a hand dealt before the one in play is missing";
        EXPECT_LE(n, highest[f]);
        // The kept ones are the first hands, whole.
        for (int i = 0; i < n; ++i) EXPECT_EQ(seen[f][i], all[all.size() - n + i].id);
    }
}

} // namespace

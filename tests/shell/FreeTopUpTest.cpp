// The way on for a broke player: from the lobby's refusal, through the cashier's free top-up,
// to chips at the table; when the top-up is offered, how much it adds, and the wait between two.
#include "shell/FreeTopUp.h"

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "platform/headless/ScriptedHttp.h"
#include "shell/Bankroll.h"
#include "shell/SceneStack.h"
#include "table/TableVisit.h"
#include "ui/Iris.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace marrowby;

namespace {

// The countdown line for a clock such as "9:59".
std::string waitingFor(std::string_view clock) {
    // "9:59" gives the waiting text followed by "9:59.", the final full stop included.
    std::string line = FreeTopUpOffer::WAITING_TEXT;
    line.append(clock).push_back('.');
    return line;
}

class FreeTopUpTest : public ::testing::Test {
protected:
    // Every request succeeds with an empty body, so the real scenes run without a server. The
    // hooks and scenes are installed on the engine that the member h has already built.
    FreeTopUpTest() {
        http.answerAllWith(HttpResult::Success(""));
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
    }

    Element* find(const char* name) { return h.engine().findElement(name); }
    std::string text(const char* name) {
        Element* e = find(name);
        // A missing element gives "(none)", so it cannot be mistaken for an empty label.
        return e ? toUtf8(e->findComponent<Label>()->text) : "(none)";
    }
    bool shown(const char* name) {
        Element* e = find(name);
        // Looks at the whole hierarchy, so an element under a hidden parent counts as hidden too.
        return e && e->activeInHierarchy();
    }
    std::string active() { return h.engine().scenes().activeName(); }
    void closeDialog() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(Iris::alertVisible);
        ASSERT_TRUE(h.tap(*Iris::singleton->closebox));
        h.runFrames(2);
    }

    // Must come before h, whose initializer takes this object's address.
    ScriptedHttp http;
    Harness h{Harness::WithHttp(&http)};
};

TEST_F(FreeTopUpTest, ABrokePlayerIsRefusedTakesTheTopUpAtTheCashierAndSitsDown) {
    h.prefs().SetInt(Bankroll::KEY, 50);
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);

    // The cheapest table refuses, and the notice points to the cashier.
    ASSERT_TRUE(h.tap(*find("Table 0")));
    h.runFrames(1);
    ASSERT_TRUE(Iris::alertVisible);
    EXPECT_EQ(toUtf8(Iris::singleton->message->text), TableVisit::BANKROLL_TOO_SMALL);
    closeDialog();
    ASSERT_EQ(active(), LOBBY_SCENE);

    ASSERT_TRUE(h.tap(*find("Cashier")));
    h.runFrames(2);
    ASSERT_EQ(active(), "Cashier");
    EXPECT_EQ(text("Free chips text"), FreeTopUpOffer::BROKE_TEXT);
    ASSERT_TRUE(shown("Free Chips"));

    ASSERT_TRUE(h.tap(*find("Free Chips")));
    h.runFrames(1);
    ASSERT_TRUE(Iris::alertVisible);
    // The top-up fills the bankroll up to the default instead of adding a fixed sum: 1000 - 50 =
    // 950.
    EXPECT_EQ(toUtf8(Iris::singleton->message->text),
              "950 chips have been added to your bankroll.");
    EXPECT_EQ(Bankroll::ReturnBankroll(), Bankroll::DEFAULT_CHIPS);
    EXPECT_EQ(h.prefs().GetInt(FreeTopUp::LAST_TOP_UP, 0), Util::NowInSeconds());
    EXPECT_TRUE(h.prefs().pendingKeys().empty()) << "chips and time saved together";

    // The page comes back without the offer, showing the new bankroll.
    closeDialog();
    ASSERT_EQ(active(), "Cashier");
    EXPECT_FALSE(shown("Free Chips"));
    EXPECT_EQ(text("Bankroll"), "Bankroll: 1000 chips");
    EXPECT_EQ(text("Free chips text"), FreeTopUpOffer::NOT_NEEDED_TEXT);

    ASSERT_TRUE(h.tap(*find("RedCloseBox")));
    h.runFrames(2);
    ASSERT_EQ(active(), LOBBY_SCENE);
    // Moves past the double-tap window, so the tap on this table is not paired with the earlier
    // tap on a table.
    h.clock().advance(TableVisit::DOUBLE_TAP_MS + 1);
    ASSERT_TRUE(h.tap(*find("Table 2"))); // the whole top-up buys in here
    h.runFrames(1);
    EXPECT_EQ(active(), TableVisit::GAME_BOARD_SCENE);
    EXPECT_EQ(TableVisit::ChipsOnTable(), 1000);
    EXPECT_EQ(Bankroll::ReturnBankroll(), 0);
}

// With less than the smallest buy-in in bankroll and table chips together, the amount is 1000
// minus that sum: 99 gives 901, 40 + 20 gives 940, and -30 gives 1030.
TEST_F(FreeTopUpTest, OfferedOnlyWhenNoBuyInIsCoveredAndOncePerPeriod) {
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    // The 99 and 100 cases lie on either side of this value, so they lose their meaning if the
    // cheapest table changes.
    ASSERT_EQ(FreeTopUp::SmallestBuyIn(), 100);
    const int now = Util::NowInSeconds();
    const struct {
        int bankroll, onTable;
        // Seconds before now; a negative value puts the last top-up in the future, and an empty
        // one stores 0, meaning none yet.
        std::optional<int> lastSecondsAgo;
        FreeTopUp::State state;
        int amount;
    } cases[] = {
        {99, 0, {}, FreeTopUp::State::Available, 901},
        {100, 0, {}, FreeTopUp::State::NotNeeded, 0},
        // Chips a table still owes count: the lobby hands them back.
        {0, 100, {}, FreeTopUp::State::NotNeeded, 0},
        {40, 20, {}, FreeTopUp::State::Available, 940},
        // A damaged negative bankroll still ends at a new player's.
        {-30, 0, {}, FreeTopUp::State::Available, 1030},
        {0, 0, 599, FreeTopUp::State::Waiting, 0},
        {0, 0, FreeTopUp::PERIOD_SECONDS, FreeTopUp::State::Available, 1000},
        // A clock put back does not hold the player.
        {0, 0, -50, FreeTopUp::State::Available, 1000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bankroll) + " + " + std::to_string(c.onTable) + ", " +
                     std::to_string(c.lastSecondsAgo.value_or(-1)));
        h.prefs().SetInt(Bankroll::KEY, c.bankroll);
        h.prefs().SetInt(TableVisit::CHIPS_ON_TABLE, c.onTable);
        h.prefs().SetInt(FreeTopUp::LAST_TOP_UP, c.lastSecondsAgo ? now - *c.lastSecondsAgo : 0);
        // Check and Amount come before Claim, since a successful claim changes both the bankroll
        // and the time they read.
        EXPECT_EQ(FreeTopUp::Check(), c.state);
        EXPECT_EQ(FreeTopUp::Amount(), c.amount);
        // A refused claim must return false and, by the next line, leave the bankroll alone.
        EXPECT_EQ(FreeTopUp::Claim(), c.amount > 0);
        EXPECT_EQ(Bankroll::ReturnBankroll(), c.bankroll + c.amount);
        // A claim asks for a reload when its notice closes. No notice is closed here, so the
        // request is dropped before the next case.
        Iris::reloadSceneOnClose = false;
    }
}

TEST_F(FreeTopUpTest, TheCashierCountsDownToTheNextTopUpAndThenOffersIt) {
    h.prefs().SetInt(Bankroll::KEY, 0);
    // One second of the 600-second period has passed, leaving 599 seconds, shown as 9:59.
    h.prefs().SetInt(FreeTopUp::LAST_TOP_UP, Util::NowInSeconds() - 1);
    SceneStack::SwitchToScene(LOBBY_SCENE);
    h.runFrames(1);
    SceneStack::PushScene("Cashier");
    h.runFrames(2);
    EXPECT_FALSE(shown("Free Chips"));
    EXPECT_EQ(text("Free chips text"), waitingFor("9:59"));

    // 539 more seconds: 599 - 539 = 60, shown as 1:00.
    h.clock().advanceSeconds(FreeTopUp::PERIOD_SECONDS - 61);
    h.runFrames(1);
    EXPECT_EQ(text("Free chips text"), waitingFor("1:00"));
    // The last 60 seconds. The offer must appear on the page that is already open, without a
    // reload.
    h.clock().advanceSeconds(60);
    h.runFrames(1);
    EXPECT_TRUE(shown("Free Chips"));
    EXPECT_EQ(text("Free chips text"), FreeTopUpOffer::BROKE_TEXT);
}

} // namespace

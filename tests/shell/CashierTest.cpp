// The cashier's first-frame steps over many visits: when the love question is due and how often
// it comes back, what each answer leads to, the once-per-device search question, the rate
// reward, and the report of a rewarded video's outcome.
#include "shell/Cashier.h"

#include "foundation/Util.h"
#include "shell/Ads.h"
#include "shell/Tables.h"
#include "support/CashierPage.h"

#include <gtest/gtest.h>

#include <string>

using namespace marrowby;
using marrowby::testing::CashierPage;

namespace {

constexpr int DAY = 86400;

class CashierTest : public CashierPage {
protected:
    // A device whose first cashier visit was `ago` seconds before now and whose search question
    // has been asked already, so only the review prompt is left to show.
    void firstVisitedAgo(int ago, bool searchAsked = true) {
        // Written before the page is first opened, so the cashier takes this for a return visit
        // and keeps the given time.
        h.prefs().SetInt(Cashier::FIRST_TIME_MARKER, 1);
        h.prefs().SetInt(Cashier::INITIAL_TIMESTAMP, Util::NowInSeconds() - ago);
        if (searchAsked) h.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
    }
    // The dialog must be up as well, so text left on a closed dialog does not count as the
    // question.
    bool loveQuestionUp() { return dialogUp() && message() == Cashier::LOVE_QUESTION; }
    // A missing key also reads as 0, so tests that care about absence use HasKey instead.
    int pref(const char* key) { return h.prefs().GetInt(key, 0); }
};

TEST_F(CashierTest, TheFirstVisitAsksTheSearchQuestionAndTheLoveQuestionWaitsMoreThanADay) {
    openFromLobby();
    const int first = Util::NowInSeconds();
    EXPECT_EQ(pref(Cashier::INITIAL_TIMESTAMP), first);
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::SEARCH_MESSAGE);
    EXPECT_EQ(promptLabel(), Cashier::SEARCH_LABEL);
    closeDialog(); // forfeited: the marker is already set

    // Exactly one day is still too early: the question needs more than 86400 seconds, so the last
    // value here is the boundary and shows nothing.
    for (const int later : {1, DAY / 2, DAY}) {
        backToLobby();
        // Moves the stored first visit into the past instead of moving the clock forward.
        h.prefs().SetInt(Cashier::INITIAL_TIMESTAMP, Util::NowInSeconds() - later);
        openCashier();
        EXPECT_FALSE(dialogUp()) << later << " s after the first visit";
    }
    EXPECT_EQ(pref(Cashier::INITIAL_TIMESTAMP), Util::NowInSeconds() - DAY)
        << "only the first visit sets the time";

    backToLobby();
    // One second on top of the full day left by the loop, which makes the question due.
    h.clock().advanceSeconds(1);
    openCashier();
    EXPECT_TRUE(loveQuestionUp());
    EXPECT_EQ(buttonText(0), "Yes!");
    EXPECT_EQ(buttonText(1), "Not Really");
    EXPECT_EQ(buttonText(2), "Not Sure Yet");
}

// REVIEW_PROMPT goes up with each undecided round, and at 2 the question stops. Between the two
// rounds the lobby must be visited, since a reload of the cashier alone does not bring the
// question back.
TEST_F(CashierTest, NotSureYetTwiceAndTheQuestionIsNeverShownAThirdTime) {
    firstVisitedAgo(2 * DAY);
    openFromLobby();
    ASSERT_TRUE(loveQuestionUp());
    press("Not Sure Yet");
    EXPECT_TRUE(h.logged("NOT SURE ACTION"));
    EXPECT_FALSE(dialogUp());

    // Once per lobby visit: the cashier opened again without the lobby asks nothing.
    SceneStack::ReloadScene();
    h.runFrames(2);
    EXPECT_FALSE(dialogUp());

    backToLobby();
    openCashier();
    ASSERT_TRUE(loveQuestionUp());
    press("Not Sure Yet");
    EXPECT_EQ(pref(Cashier::REVIEW_PROMPT), 2);

    for (int visit = 0; visit < 3; ++visit) {
        backToLobby();
        // A further day for each visit, so that it is the count and not the waiting time that
        // keeps the question away.
        h.clock().advanceSeconds(DAY);
        openFromLobby();
        EXPECT_FALSE(dialogUp()) << "visit " << visit;
    }
    EXPECT_EQ(pref(Cashier::REVIEW_PROMPT), 2);
}

// The search question is left unasked here, to show that a user who said yes but has not gone to
// the store page does not reach it.
TEST_F(CashierTest, YesThenNahShowsNothingMoreAndHoldsBackTheSearchQuestionUntilTheStorePage) {
    firstVisitedAgo(2 * DAY, /*searchAsked=*/false);
    openFromLobby();
    ASSERT_TRUE(loveQuestionUp());
    press("Yes!");
    EXPECT_TRUE(h.logged("YES ACTION"));
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::REVIEW_REQUEST);
    EXPECT_EQ(buttonText(0), "Leave a Review");
    EXPECT_EQ(buttonText(1), "Nah");
    press("Nah");
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(pref(Cashier::LOVES_IT), 1);
    EXPECT_EQ(pref(Cashier::REVIEW_PROMPT2), 1);
    EXPECT_TRUE(h.services().opened().empty());

    for (int visit = 0; visit < 3; ++visit) {
        backToLobby();
        openFromLobby();
        EXPECT_FALSE(dialogUp()) << "visit " << visit;
    }
    EXPECT_FALSE(h.prefs().HasKey(Cashier::SEARCH_MARKER));
    // One from the button and one from each of the three silent visits, 1 + 3 = 4: a stored yes
    // takes the same path again at every opening, without a dialog.
    EXPECT_EQ(h.countLogged("YES ACTION"), 4);

    // The rate button opens the store page; from then on the search question is reached.
    ASSERT_TRUE(h.tap(*find("Rate the App")));
    h.runFrames(1);
    // The whole list is compared, so the earlier "Nah" and the three visits must have opened
    // nothing.
    EXPECT_EQ(h.services().opened(),
              std::vector<std::string>{"market://details?id=" + h.device().package});
    backToLobby();
    openFromLobby();
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::SEARCH_MESSAGE);
}

// The answer stores DECLINED in place of a count, which ends the question after a single showing.
TEST_F(CashierTest, NotReallyOffersTheEmailAndEndsTheQuestionForGood) {
    firstVisitedAgo(2 * DAY);
    openFromLobby();
    press("Not Really");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::SORRY_TEXT);
    EXPECT_EQ(buttonText(0), "Send Email");
    EXPECT_EQ(buttonText(1), "No Thanks");
    EXPECT_EQ(pref(Cashier::REVIEW_PROMPT), Cashier::DECLINED);
    press("Send Email");
    EXPECT_TRUE(h.logged("EMAIL ACTION"));
    EXPECT_EQ(h.services().opened(),
              std::vector<std::string>{"mailto:" + h.settings().supportEmail +
                                       "?subject=Feedback&body="});

    backToLobby();
    openFromLobby();
    EXPECT_FALSE(dialogUp());
}

// The length is counted in characters, not bytes. A short answer pays nothing and brings the same
// question back under another label; a long enough one pays, and the marker keeps the question
// from returning.
TEST_F(CashierTest, ASearchAnswerOfTwoCharactersAsksAgainAndOneOfThreePays500Once) {
    openFromLobby();
    const int before = Bankroll::ReturnBankroll();
    answer("ab");
    EXPECT_TRUE(h.logged("SEARCH STRING: ab"));
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), Cashier::SEARCH_MESSAGE);
    EXPECT_EQ(promptLabel(), Cashier::SEARCH_LABEL_AGAIN);
    EXPECT_EQ(Bankroll::ReturnBankroll(), before);

    // In UTF-8 this is 2 + 3 + 1 = 6 bytes but three characters, the shortest answer that is paid.
    answer("é♠x"); // three characters, more bytes
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + Cashier::SEARCH_CHIPS);
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(message(), "500 chips have been added to your bankroll.");
    // Taken before the notice closes, so the check below sees exactly the one start that closing
    // causes.
    const int starts = cashierStarts();
    closeDialog();
    EXPECT_EQ(cashierStarts(), starts + 1) << "the page reloads when the notice closes";
    EXPECT_FALSE(dialogUp());

    backToLobby();
    openFromLobby();
    EXPECT_FALSE(dialogUp());
    EXPECT_EQ(Bankroll::ReturnBankroll(), before + Cashier::SEARCH_CHIPS);
}

// Two routes can pay the reward: the page's ten-second routine, or the lobby if it is reached
// first. Both depend on Tables::addReviewChips, and whichever pays clears it, so the other finds
// nothing to do.
TEST_F(CashierTest, RatingPays2000TenSecondsLaterOrOnTheLobbyIfTheUserGoesBackFirst) {
    for (const bool leaveEarly : {false, true}) {
        SCOPED_TRACE(leaveEarly ? "back to the lobby after 5 s" : "staying on the page");
        // Both passes share one store, so the mark left by the first pass is cleared to bring the
        // button back.
        h.prefs().SetInt(Cashier::REVIEWED, 0);
        // Keeps the search question from opening its own dialog over the page.
        h.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
        openFromLobby();
        const int before = Bankroll::ReturnBankroll();
        ASSERT_TRUE(shown("Rate the App"));
        ASSERT_TRUE(h.tap(*find("Rate the App"))); // pressed on this frame, released on the next
        EXPECT_EQ(pref(Cashier::REVIEWED), 1);
        EXPECT_TRUE(Tables::addReviewChips);
        EXPECT_FALSE(shown("Rate the App"));

        if (leaveEarly) {
            // Five seconds at 60 frames a second, half of the page's wait.
            h.runFrames(5 * 60);
            backToLobby();
            ASSERT_TRUE(dialogUp());
            EXPECT_EQ(message(), "2000 chips have been added to your bankroll.");
            closeDialog();
        } else {
            // 599 frames pay nothing and the 600th does, which pins the wait at ten seconds.
            h.runFrames(10 * 60 - 1);
            EXPECT_EQ(Bankroll::ReturnBankroll(), before) << "not before ten seconds";
            h.runFrames(1);
            EXPECT_FALSE(dialogUp()) << "paid without a message";
        }
        EXPECT_EQ(Bankroll::ReturnBankroll(), before + Tables::REVIEW_CHIPS);
        EXPECT_FALSE(Tables::addReviewChips);

        // Paid once: neither the page's routine nor the lobby pays again.
        h.runFrames(20 * 60);
        // The frames before and after this cover 20 seconds each, long enough for a second
        // ten-second wait to run out on the old page or on the new one.
        backToLobby();
        openFromLobby();
        h.runFrames(20 * 60);
        EXPECT_EQ(Bankroll::ReturnBankroll(), before + Tables::REVIEW_CHIPS);
        EXPECT_FALSE(shown("Rate the App")) << "the button does not come back";
        backToLobby();
    }
}

// Ads::rewardedChips carries either a special code for a failed video or the number of chips
// earned. The cashier turns it into a message when it starts and sets it back to 0.
TEST_F(CashierTest, TheOutcomeOfAVideoIsReportedOnceAndCleared) {
    const struct {
        int outcome;
        std::string text;
    } cases[] = {
        {Ads::NO_ADS_AVAILABLE, Cashier::NO_ADS_TEXT},
        {Ads::AD_NOT_FINISHED, Cashier::AD_NOT_FINISHED_TEXT},
        {200, "200 chips have been added to your bankroll."},
    };
    // The search question would otherwise take the dialog that the outcome is read from.
    h.prefs().SetInt(Cashier::SEARCH_MARKER, 1);
    openFromLobby();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        const int chips = Bankroll::ReturnBankroll();
        // Set by hand, with no video behind it, so the bankroll must stay as it is: the cashier
        // reports the reward and does not pay it.
        Ads::rewardedChips = c.outcome;
        SceneStack::ReloadScene();
        h.runFrames(2);
        EXPECT_TRUE(h.logged("Cashier.Start: " + std::to_string(c.outcome)));
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(message(), c.text);
        // Zero means nothing to report, which is why the next reload shows no dialog.
        EXPECT_EQ(Ads::rewardedChips, 0);
        EXPECT_EQ(Bankroll::ReturnBankroll(), chips) << "reporting adds nothing";
        closeDialog();
        SceneStack::ReloadScene();
        h.runFrames(2);
        EXPECT_FALSE(dialogUp()) << "shown once";
    }
}

} // namespace

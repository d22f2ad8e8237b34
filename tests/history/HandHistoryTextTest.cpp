// The export of a kept hand in the plain-text layout hand trackers read, compared line for line
// with texts written out by hand.
#include "history/HandHistoryText.h"

#include "SampleHands.h"

#include <gtest/gtest.h>

using namespace marrowby;
using namespace marrowby::test;

namespace {

// You and Bo each put in 1000 and Ada 300. The main pot is 3 * 300 = 900 and the side pot 2 * 700
// = 1400, paid first. A raise names the step and then the new total: 240 to 300 goes on top of a
// bet of 60. A call names just the chips added, so You call 50 after posting 10. The text starts
// right behind the opening bracket, so there is no empty first line.
constexpr const char* SIDE_POT_TEXT =
    R"(Marrowby Hold'em Hand #42:  Hold'em No Limit (10/20) - 2024/01/15 12:30:05
Table 'Table 3' 6-max Seat #4 is the button
Seat 1: You (1000 in chips)
Seat 2: Ada (300 in chips)
Seat 3: Bo (1000 in chips)
Seat 4: Cy (500 in chips)
You: posts small blind 10
Ada: posts big blind 20
*** HOLE CARDS ***
Dealt to You [Qh Qs]
Bo: raises 40 to 60
Cy: folds
You: calls 50
Ada: raises 240 to 300 and is all-in
Bo: calls 240
You: calls 240
*** FLOP *** [2c 7h 9s]
You: bets 200
Bo: calls 200
*** TURN *** [2c 7h 9s] [Kd]
You: checks
Bo: bets 500 and is all-in
You: calls 500 and is all-in
*** RIVER *** [2c 7h 9s Kd] [Qc]
*** SHOW DOWN ***
You: shows [Qh Qs] (Three Queens)
Ada: shows [Kh Ks] (Three Kings)
Bo: shows [Ah Ad] (A Pair of Aces)
You collected 1400 from side pot
Ada collected 900 from main pot
*** SUMMARY ***
Total pot 2300 Main pot 900. Side pot 1400. | Rake 0
Board [2c 7h 9s Kd Qc]
Seat 1: You (small blind) showed [Qh Qs] and won (1400) with Three Queens
Seat 2: Ada (big blind) showed [Kh Ks] and won (900) with Three Kings
Seat 3: Bo showed [Ah Ad] and lost with A Pair of Aces
Seat 4: Cy (button) folded before Flop (didn't bet)
)";

// Only 10 of the big blind was matched by the small blind, so the other 10 goes back and the pot
// is 10 + 10 = 20. With no flop there is no board line, and empty seats 3 to 5 are left out.
constexpr const char* FOLDED_TEXT =
    R"(Marrowby Hold'em Hand #43:  Hold'em No Limit (10/20) - 2024/01/15 12:31:00
Table 'Table 3' 6-max Seat #6 is the button
Seat 1: You (1400 in chips)
Seat 2: Ada (900 in chips)
Seat 6: Eve (800 in chips)
You: posts small blind 10
Ada: posts big blind 20
*** HOLE CARDS ***
Dealt to You [7c 2d]
Eve: folds
You: folds
Uncalled bet (10) returned to Ada
Ada collected 20 from pot
*** SUMMARY ***
Total pot 20 | Rake 0
Seat 1: You (small blind) folded before Flop
Seat 2: Ada (big blind) collected (20)
Seat 6: Eve (button) folded before Flop (didn't bet)
)";

// Bo's 1000 is matched up to Cy's 600, so 400 is returned before the pots are counted. What stays
// is 3 * 300 = 900 and 2 * 300 = 600, or 1500. The streets still appear, though with everybody
// all-in they have no actions.
constexpr const char* UNMATCHED_TEXT =
    R"(Marrowby Hold'em Hand #44:  Hold'em No Limit (10/20) - 2024/01/15 12:32:10
Table 'Table 3' 6-max Seat #3 is the button
Seat 1: You (300 in chips)
Seat 2: Bo (1000 in chips)
Seat 3: Cy (600 in chips)
You: posts small blind 10
Bo: posts big blind 20
*** HOLE CARDS ***
Dealt to You [Ac Ad]
Cy: raises 580 to 600 and is all-in
You: calls 290 and is all-in
Bo: raises 400 to 1000 and is all-in
*** FLOP *** [2c 7h 9s]
*** TURN *** [2c 7h 9s] [Kd]
*** RIVER *** [2c 7h 9s Kd] [3c]
Uncalled bet (400) returned to Bo
*** SHOW DOWN ***
You: shows [Ac Ad] (A Pair of Aces)
Bo: shows [Jh Th] (the High Card, King)
Cy: shows [Kh Qs] (A Pair of Kings)
Cy collected 600 from side pot
You collected 900 from main pot
*** SUMMARY ***
Total pot 1500 Main pot 900. Side pot 600. | Rake 0
Board [2c 7h 9s Kd 3c]
Seat 1: You (small blind) showed [Ac Ad] and won (900) with A Pair of Aces
Seat 2: Bo (big blind) showed [Jh Th] and lost with the High Card, King
Seat 3: Cy (button) showed [Kh Qs] and won (600) with A Pair of Kings
)";

TEST(HandHistoryText, HandsAreWrittenAsTrackersReadThem) {
    const struct {
        const char* name;
        HandRecord hand;
        const char* text;
    } cases[] = {
        {"a side pot won by another seat than the main pot", sidePotHand(), SIDE_POT_TEXT},
        {"folded to the big blind, its uncalled part returned", foldedToTheBigBlind(), FOLDED_TEXT},
        {"an all-in nobody could match, given back before the pots", unmatchedAllIn(),
         UNMATCHED_TEXT},
    };
    // Each text is compared as one string, so a changed space or a missing last newline fails as
    // well; the trace names the hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandHistoryText::write(c.hand), c.text);
    }
}

TEST(HandHistoryText, SeveralHandsAreSeparatedByABlankLine) {
    const std::string both = HandHistoryText::write({sidePotHand(), foldedToTheBigBlind()});
    // Built by appending: GCC 12 at -O2 takes a chain of + on these for an overflow.
    std::string expected = SIDE_POT_TEXT;
    // The first text already ends its last line, so a single newline makes the blank line. None
    // follows the last hand.
    expected.append("\n").append(FOLDED_TEXT);
    EXPECT_EQ(both, expected);
}

} // namespace

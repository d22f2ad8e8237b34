// The desktop keyboard shortcuts on the real table: each key does what its control does on the
// hero's turn, none does anything while others decide, the help opens and closes, and a device
// without a keyboard (or the option off) gets neither the keys nor the "?" control.
#include "table/TableKeys.h"

#include "support/GameComponentFixture.h"
#include "table/RaiseButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

const std::string UP = "\xEF\x9C\x80";   // U+F700
const std::string DOWN = "\xEF\x9C\x81"; // U+F701

struct KeysTable {
    TableFixture t;
    TableKeys* keys = nullptr;

    explicit KeysTable(bool keyboard = true, int quickBetsPref = 0) {
        t.h.device().hardwareKeyboard = keyboard;
        t.h.prefs().SetInt("prefs_quick_bets", quickBetsPref);
        t.open();
        keys = t.gc().actionButton->parent()->findComponentInChildren<TableKeys>(true);
        // Everyone at 1000; dealer 1, seats 2 and 3 post, seats 4 and 5 call: the hero owes
        // the big blind of 20, and a raise is 20 at least.
        t.setStacks({1000, 1000, 1000, 1000, 1000, 1000});
        t.dealFirstHandFrom(0);
        t.startHand();
    }
    // Types each key on a frame of its own, then lets the action button's wait run out.
    void type(const std::vector<std::string>& typed) {
        for (const std::string& k : typed) {
            t.h.type(k);
            t.h.runFrames(1);
        }
        t.h.runFrames(12);
    }
};

} // namespace

TEST(TableKeys, EachKeyDoesWhatItsControlDoesOnTheHerosTurn) {
    struct Case {
        const char* what;
        std::vector<std::string> keys;
        bool folded;
        int invested; // the hero's bet in the stage after the keys, when it did not fold
    };
    const Case cases[] = {
        {"F folds", {"f"}, true, 0},
        {"C calls", {"c"}, false, 20},
        {"a capital C calls too", {"C"}, false, 20},
        {"R stages the minimum raise, Enter puts it in", {"r", "\n"}, false, 40},
        {"an arrow up raises by a big blind", {"r", UP, UP, "\n"}, false, 80},
        {"an arrow up from nothing is the minimum", {UP, "\n"}, false, 40},
        {"down from the minimum is the call", {"r", UP, DOWN, DOWN, "\n"}, false, 20},
        {"A stages the all-in", {"a", "\n"}, false, 1000},
        // C takes back a staged raise, as dragging the control below home does.
        {"C after a staged raise calls", {"a", "c"}, false, 20},
        // Staging alone puts nothing in.
        {"R without Enter waits", {"r"}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeysTable k;
        ASSERT_TRUE(k.keys && k.keys->active());
        ASSERT_TRUE(k.t.untilHeroTurn());
        k.type(c.keys);
        const Game& g = k.t.game();
        EXPECT_EQ(g.folded[0], c.folded);
        if (!c.folded) {
            EXPECT_EQ(g.investmentInStage[0], c.invested);
        }
        // A confirmed action ends the turn; a staged one leaves it open.
        const bool confirmed = c.folded || c.invested > 0;
        EXPECT_EQ(k.t.h.countLogged("TAKE ACTION PRESSED"), confirmed && !c.folded ? 1 : 0);
        if (!confirmed) {
            EXPECT_TRUE(g.heroTurnPending());
        }
    }
}

TEST(TableKeys, NoKeyActsWhileOthersDecide) {
    KeysTable k;
    // The hand waits on seat 5 after seat 4's call.
    ASSERT_GE(k.t.framesUntil([&] { return k.t.h.logged("PLAYER 4 CARDS"); }), 0);
    ASSERT_FALSE(k.t.game().heroTurnPending());
    k.type({"f", "a", "\n", "c", "r", UP});
    EXPECT_FALSE(k.t.game().folded[0]);
    EXPECT_EQ(k.t.game().investmentInStage[0], 0);
    EXPECT_FALSE(k.t.h.logged("TAKE ACTION PRESSED"));
    // Its turn then comes as usual, with nothing staged by the keys.
    ASSERT_TRUE(k.t.untilHeroTurn());
    EXPECT_EQ(Player::amountToPush, 20);
}

TEST(TableKeys, QuestionMarkOrHOpensAndClosesTheHelp) {
    KeysTable k;
    ASSERT_TRUE(k.keys->helpButton->activeSelf());
    EXPECT_FALSE(k.keys->helpShowing());
    k.type({"?"});
    EXPECT_TRUE(k.keys->helpShowing());
    k.type({"h"});
    EXPECT_FALSE(k.keys->helpShowing());
    // The "?" control opens it, a tap on the panel closes it.
    ASSERT_TRUE(k.t.h.tap(*k.keys->helpButton));
    EXPECT_TRUE(k.keys->helpShowing());
    ASSERT_TRUE(k.t.h.tap(*k.keys->help));
    EXPECT_FALSE(k.keys->helpShowing());
}

TEST(TableKeys, WithoutAKeyboardOrWithTheOptionOffThereAreNoKeys) {
    struct Case {
        const char* what;
        bool keyboard;
        int pref;
    };
    for (const Case c : {Case{"touch only", false, 0}, Case{"option off", true, 1}}) {
        SCOPED_TRACE(c.what);
        KeysTable k(c.keyboard, c.pref);
        EXPECT_FALSE(k.keys->active());
        EXPECT_FALSE(k.keys->helpButton->activeSelf());
        ASSERT_TRUE(k.t.untilHeroTurn());
        k.type({"f", "?"});
        EXPECT_FALSE(k.t.game().folded[0]);
        EXPECT_FALSE(k.keys->helpShowing());
    }
}

// The board, frame by frame: the pot label, the table's chip denominations, the dealer button,
// gathering the seats' bets onto the pot piles, collecting the pot for a winner with the stack
// reaching its exact share, and the table opening: 50 big blinds on every seat, the heads-up
// seating, five different identities with their names and skews, and the pictures' fade-in.
#include "table/GameBoard.h"
#include "engine/Game.h"
#include "engine/Opponents.h"
#include "foundation/StringUtils.h"
#include "foundation/Util.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"
#include "table/Opponent.h"
#include "table/OpponentCatalogue.h"
#include "table/Player.h"
#include "table/TableVisit.h"
#include "table/support/BoardFixture.h"

#include "support/SoundRequests.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// The pile a gathered chip ended on, read back from where it lies.
int pileOf(const Element* chip, int n) {
    // A pile's offset depends on the chip's height as well as on the pile number, so the caller
    // has to pass the height n, counted from 1 at the bottom. With the wrong height a chip that
    // lies correctly matches no pile.
    const Vec3 pot = GameBoard::singleton->potLoc->localPosition();
    for (int p = 0; p < GameBoard::NUM_PILES; ++p)
        if (approxEqual(chip->localPosition(), pot + GameBoard::PileOffset(p, n))) return p;
    // No pile has a chip of this height here, as when the chip is still in flight or lies at
    // another height. Callers compare the result with a real pile number, so -1 fails their check.
    return -1;
}

// A view that shows nothing, for a table controller that only holds the seats' skews.
class NoView : public GameView {
public:
    int PlayerChipsInStack() override { return 0; }
    int OpponentChipsInStack(int) override { return 0; }
    std::string_view OpponentName(int) override { return ""; }
    Sequencer CollectChipsForWinner(int, int) override { return Sequencer::dummyAnimator(); }
    // Both scheduling calls drop the step they are given, so a game on this view never continues
    // past a wait. That is enough for a test that reads only the skews after Start.
    void AddEndMethod(Sequencer, GameStep) override {}
    void StartRoutine(double, GameStep) override {}
};

int64_t heardOn(Harness& h, const std::string& clip) {
    // Gives the engine frame of the first request for the clip, or -1 if there was none. The
    // number can be compared directly with a frameCount() taken earlier in the test.
    const std::vector<int64_t> frames = marrowby::testing::soundRequests(h, clip);
    return frames.empty() ? -1 : frames.front();
}

} // namespace

// ---- pot label, denominations, dealer button ------------------------------------------------

TEST(GameBoard, SetPotShowsTheAbbreviatedAmountAndZeroHidesItAndForgetsThePot) {
    BoardFixture t;
    GameBoard* b = GameBoard::singleton.get();
    Element* chip = t.betChip(1, 0);
    // Put into the pot list by hand, so that the test can tell an amount that leaves the list
    // alone from the zero that empties it.
    GameBoard::chipsInPot.emplace_back(chip);
    for (int amount : {1500, 12345, 40}) {
        b->SetPot(amount);
        EXPECT_EQ(BoardFixture::text(t.board.potText),
                  "$" + StringUtils::NumericAbbreviation(amount));
        EXPECT_FLOAT_EQ(Util::GetAlpha(t.board.potText->element()), 230.0f / 255.0f);
        EXPECT_EQ(GameBoard::currentPot, amount);
    }
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$40");
    EXPECT_EQ(GameBoard::chipsInPot.size(), 1u);
    b->SetPot(0);
    // Zero still writes its text; the label disappears through its alpha alone. A check of the
    // text would therefore not show whether the pot is hidden.
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$0");
    EXPECT_FLOAT_EQ(Util::GetAlpha(t.board.potText->element()), 0);
    EXPECT_TRUE(GameBoard::chipsInPot.empty());
    EXPECT_TRUE(t.h.logged("CLEARING POT"));
}

TEST(GameBoard, ALongResultIsDrawnSmallerSoThatItsLinesNeitherWrapNorSpill) {
    BoardFixture t;
    GameBoard* b = GameBoard::singleton.get();
    Label* label = t.board.message;
    // Read before the first SetMessage, because the messages below change the label's size and are
    // compared with the size it had when built.
    const float built = label->fontSize;
    const Vec2 box = label->element()->rect().size();
    const struct {
        const char* text;
        bool fits; // at the scene's own size
    } cases[] = {
        {"You take the 30 chip pot", true},
        {"You win 300 chips with\na Flush, Ace high", true},
        {"Bartholomew wins 1100, you 1000 and Maximiliana 1000 chips with\na Royal Flush", false},
        {"You and Bartholomew and Maximiliana win 100 chips each with\nFour Queens", false},
        {"Maximiliana wins 2500 chip subpot with\nA Pair of Kings\nQueen Kicker", true},
        {"", true},
    };
    // All cases run on one label and their order matters: the subpot message follows two that were
    // shrunk and must be back at the built size, so a reduction may not carry over to the next
    // message.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        b->SetMessage(c.text);
        EXPECT_EQ(BoardFixture::text(label), c.text);
        if (c.fits) {
            EXPECT_EQ(label->fontSize, built);
            continue;
        }
        EXPECT_LT(label->fontSize, built);
        // Laid out as drawn: one line per line of the text, all inside the box.
        TextRequest r;
        r.text = label->text;
        r.font = label->font;
        r.size = label->fontSize;
        r.width = box.x;
        r.height = box.y;
        const TextLayoutResult laid = t.h.textLayout().layout(r);
        const std::string text = c.text;
        // A line that wrapped would add to the layout's count. The Bartholomew result has one line
        // break, so exactly two lines are allowed at the reduced size.
        EXPECT_EQ(laid.lineCount(), std::count(text.begin(), text.end(), '\n') + 1);
        EXPECT_LE(laid.preferredHeight, box.y);
    }
}

TEST(GameBoard, EachTableHasItsOwnChipValues) {
    Harness h;
    const std::array<std::array<int, 4>, 5> values{{
        {1, 5, 10, 25},
        {5, 10, 25, 100},
        {10, 50, 100, 500},
        {25, 100, 500, 1000},
        {100, 500, 1000, 5000},
    }};
    for (int table = 0; table < 5; ++table) {
        GameBoard::SetChipValuesForTable(table);
        EXPECT_EQ(GameBoard::chipValues, values[static_cast<size_t>(table)]);
        EXPECT_TRUE(h.logged("TABLE NUM: " + std::to_string(table)));
    }
    // A table number beyond the last one, here 9 with tables 0 to 4, gets the last table's values
    // instead of reading past the list.
    GameBoard::SetChipValuesForTable(9);
    EXPECT_EQ(GameBoard::chipValues, values[4]);
}

TEST(GameBoard, TheBoardTakesTheDenominationsOfTheOpenTable) {
    for (int table : {0, 3, 4}) {
        Harness h;
        // Has to be set before the frame below runs, since the board takes its values from the
        // open table when it starts.
        TableVisit::tableNum = table;
        // The values are static. After the first pass has left 1 in front, the next pass finds 10
        // again only because a new Harness brings the starting values back.
        EXPECT_EQ(GameBoard::chipValues[0], 10) << "the middle table's before any opens";
        Element* e = Element::create("Board");
        e->addComponent<GameBoard>();
        h.runFrames(1);
        const int firstChip[] = {1, 5, 10, 25, 100};
        EXPECT_EQ(GameBoard::chipValues[0], firstChip[table]) << table;
    }
}

TEST(GameBoard, MovingTheDealerButtonHoldsTheChipQueueForAFifthOfASecond) {
    BoardFixture t;
    GameBoard* b = GameBoard::singleton.get();
    ChipAnimator* a = t.board.chipAnimator;
    // Seat -1 means no dealer: the button is hidden and nothing enters the chip queue.
    b->MoveDealerButton(-1);
    EXPECT_FALSE(t.board.dealerButton->activeSelf());
    EXPECT_TRUE(a->animations.empty());

    b->MoveDealerButton(3);
    EXPECT_TRUE(t.board.dealerButton->activeSelf());
    EXPECT_TRUE(t.h.logged("Placing dealer button: 3"));
    ASSERT_EQ(a->animations.size(), 1u);
    // An entry that is not async holds back what is queued behind it. This is what makes later
    // chip movements wait for the button.
    EXPECT_FALSE(a->animations[0]->async);
    int64_t ranOn = -1;
    a->AddEndMethod([&](const std::string&) { ranOn = t.h.engine().frameCount(); });
    const int64_t queued = t.h.engine().frameCount();
    // At 60 frames a second 0.2 s is 12 frames, and the move completes on its 13th visit. The end
    // method then needs two more frames, one to reach the front of the queue and one to run, which
    // gives queued + 15.
    t.h.runFrames(13);
    EXPECT_EQ(t.board.dealerButton->localPosition(), t.board.dealerButtons[3]->localPosition());
    EXPECT_EQ(ranOn, -1);
    t.h.runFrames(2);
    EXPECT_EQ(ranOn, queued + 15);
}

// ---- gathering ------------------------------------------------------------------------------

TEST(GameBoard, GatheringTakesOpponentsChipsThenTheHerosAndClearsTheirBets) {
    BoardFixture t;
    Element* hero = t.betChip(0, 0);
    Element* o4 = t.betChip(5, 1);
    Element* o0 = t.betChip(1, 2);
    t.player->SetPushChips(10);
    t.opponents[4]->SetPushChips(50);
    // With false the call only lists the chips and leaves bets and lists as they are, so the
    // second call can return the same chips. The hero's chip was made first but comes last: the
    // order goes by seat, not by age.
    const ChipList kept = GameBoard::ReturnAllPushChipsAndClear(false);
    EXPECT_EQ(kept, (ChipList{o0, o4, hero}));
    EXPECT_EQ(t.opponents[4]->pushChips, 50);
    const ChipList taken = GameBoard::ReturnAllPushChipsAndClear(true);
    EXPECT_EQ(taken, kept);
    // Only the call with true resets the bet amounts and empties the seats' chip lists. The
    // returned list is then what still names these chips for the caller.
    EXPECT_EQ(t.opponents[4]->pushChips, 0);
    EXPECT_EQ(t.player->pushedChips, 0);
    EXPECT_TRUE(Player::chipsOnTable.empty());
    EXPECT_TRUE(t.opponents[0]->chipsOnTable.empty());
}

TEST(GameBoard, PilesLieInTwoRowsOfSixAroundThePotEachChipAboveAndNearerThanTheLast) {
    // Two rows of six, 0.55 apart from (-1.375, 0.225); the second row 0.5 lower and 0.5
    // nearer; each chip 0.02 higher and 0.1 nearer than the one below it.
    struct Case {
        int pile, n;
        Vec3 offset;
    };
    const Case cases[] = {
        {0, 1, {-1.375f, 0.225f, -0.1f}},  {5, 1, {1.375f, 0.225f, -0.1f}},
        {2, 25, {-0.275f, 0.705f, -2.5f}}, {6, 1, {-1.375f, -0.275f, -0.6f}},
        {11, 3, {1.375f, -0.235f, -0.8f}},
    };
    // Heights count from 1, but y rises only from the second chip on while z already moves with
    // the first. Pile 2 at height 25 has x = -1.375 + 2 × 0.55 = -0.275, y = 0.225 + 24 × 0.02 =
    // 0.705 and z = -25 × 0.1 = -2.5. Pile 11 is the sixth of the second row, so its x is that of
    // pile 5.
    for (const Case& c : cases) {
        const Vec3 got = GameBoard::PileOffset(c.pile, c.n);
        EXPECT_TRUE(approxEqual(got, c.offset))
            << c.pile << "/" << c.n << ": " << got.x << " " << got.y << " " << got.z;
    }
}

TEST(GameBoard, ThirtyChipsOfOneTypeFillAPileOf25AndStartTheNext) {
    BoardFixture t;
    GameBoard::SetChipValuesForTable(2);
    std::vector<Element*> chips;
    for (int i = 0; i < 30; ++i) chips.push_back(t.betChip(1, 0));
    GameBoard::GatherChipsToPot();
    // The counts are final as soon as the gather is queued, before a chip has moved. The positions
    // can be checked only after the flight, hence the 40 frames below.
    EXPECT_EQ((*GameBoard::chipCounts)[0], 25);
    EXPECT_EQ((*GameBoard::chipCounts)[1], 5);
    EXPECT_EQ((*GameBoard::chipCounts)[2], 0);
    EXPECT_EQ(GameBoard::chipsInPot.size(), 30u);
    t.h.runFrames(40);
    std::vector<int> counts(GameBoard::NUM_PILES, 0);
    for (size_t k = 0; k < chips.size(); ++k) {
        // The height expected for chip k starts again with the second pile: k = 24 is the 25th
        // chip of pile 0, k = 25 the first of pile 1 and k = 29 its fifth.
        const int p = pileOf(chips[k], k < 25 ? static_cast<int>(k) + 1 : static_cast<int>(k) - 24);
        ASSERT_GE(p, 0) << k;
        ++counts[static_cast<size_t>(p)];
    }
    EXPECT_EQ(counts[0], 25);
    EXPECT_EQ(counts[1], 5);
}

TEST(GameBoard, PilesHoldOneTypeEachAndTheLastPileTakesTheRest) {
    struct Case {
        std::vector<int> types;
        std::vector<int> piles;
    };
    const std::vector<Case> cases{
        {{0, 1, 0}, {0, 1, 0}},
        {{3, 3, 2, 1, 0, 2}, {0, 0, 1, 2, 3, 1}},
        {{2, 2, 0, 2}, {0, 0, 1, 0}},
    };
    // Pile numbers follow the order in which the types first appear, not their values. In the
    // second case type 3 comes first and opens pile 0, type 2 pile 1, type 1 pile 2 and type 0
    // pile 3; the closing 2 goes back to pile 1.
    for (const Case& c : cases) {
        BoardFixture t;
        for (size_t k = 0; k < c.types.size(); ++k) t.betChip(1, c.types[k]);
        // Taken before the gather, which clears the seats' lists, and with false, so that the
        // chips are still there to be gathered.
        const ChipList order = GameBoard::ReturnAllPushChipsAndClear(false);
        GameBoard::GatherChipsToPot();
        t.h.runFrames(40);
        std::vector<int> seen(GameBoard::NUM_PILES, 0);
        for (size_t k = 0; k < order.size(); ++k) {
            const int want = c.piles[k];
            // Counts how high each expected pile has grown so far, because pileOf needs the
            // height. In the third case the last chip is the third on pile 0, although it is the
            // fourth in the list.
            const int n = ++seen[static_cast<size_t>(want)];
            EXPECT_EQ(pileOf(order[k].get(), n), want) << "chip " << k;
        }
    }
}

TEST(GameBoard, TheLastPileGrowsWithEverythingThatFindsNoPlace) {
    BoardFixture t;
    // 11 full piles of 25 and then chips of a fifth kind of pile: everything lands on pile 11.
    for (int i = 0; i < 11 * 25; ++i) t.betChip(1, i % 4);
    // The 275 chips before these are 69, 69, 69 and 68 of the four types, three piles of each, so
    // all twelve piles are taken. Of these 40, six of type 0 and six of type 1 still fit on their
    // own third piles, and the other 28 have to go to the last one.
    for (int i = 0; i < 40; ++i) t.betChip(2, i % 2);
    GameBoard::GatherChipsToPot();
    const auto& counts = *GameBoard::chipCounts;
    int total = 0;
    for (int p = 0; p < GameBoard::NUM_PILES; ++p) {
        // The limit of 25 does not apply to the last pile, which has to take what the others
        // refuse so that no chip is left without a place.
        if (p < 11) {
            EXPECT_LE(counts[static_cast<size_t>(p)], 25) << p;
        }
        total += counts[static_cast<size_t>(p)];
    }
    EXPECT_EQ(total, 315);
    EXPECT_GT(counts[11], 25);
}

TEST(GameBoard, ThePotLabelShowsTheGatheredAmountWhenTheLastChipLands) {
    BoardFixture t;
    GameBoard::SetChipValuesForTable(0);
    // Starting from 100 shows that the gathered chips are added to the pot already there: 100 + 56
    // = 156.
    GameBoard::singleton->SetPot(100);
    for (int type : {3, 3, 1, 0}) t.betChip(2, type); // 56 chips' worth
    const int64_t queued = t.h.engine().frameCount();
    GameBoard::GatherChipsToPot();
    ChipAnimator* a = t.board.chipAnimator;
    ASSERT_FALSE(a->animations.empty());
    EXPECT_EQ(a->animations[0]->soundName, "chip2_opponent");
    // Sound step (2 frames), then 0.3 s of flight that completes on its 19th visit.
    t.h.runFrames(20);
    // Twenty frames are one short of the 2 + 19 the last chip needs, so the old amount must still
    // stand. The next frame brings the landing and the new label together.
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$100");
    t.h.runFrames(1);
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$156");
    EXPECT_EQ(heardOn(t.h, "chip2_opponent"), queued + 1);
    EXPECT_TRUE(t.h.logged("GATHER CHIPS TO POT"));
    EXPECT_TRUE(t.h.logged("CHIP COUNTS: 1\t0"));
    EXPECT_TRUE(t.h.logged("CHIP COUNTS: 2\t0.02"));
}

TEST(GameBoard, GatheringNothingQueuesNothing) {
    BoardFixture t;
    GameBoard::GatherChipsToPot();
    EXPECT_TRUE(t.board.chipAnimator->animations.empty());
    // The counts are present even after a gather without chips, while the queue stays empty and no
    // sound step is left in it.
    EXPECT_TRUE(GameBoard::chipCounts.has_value());
}

// ---- collecting for a winner ----------------------------------------------------------------

TEST(GameBoard, AWinnersStackEndsAtItsShareWhateverTheChipsAreWorth) {
    struct Case {
        int seat;
        std::vector<int> types; // the pot's chips, in list order
        int share;
    };
    const std::vector<Case> cases{
        {0, {1, 0, 2}, 165},  // the chips are worth 160: the last chip carries the rest
        {3, {3, 3}, 1000},    // worth 1000
        {0, {}, 80},          // no chips: the stack is set at once
        {5, {0, 0, 0, 0}, 0}, // chips for nothing: the stack stays
    };
    // Seat 0 is the hero and seat n the opponent at index n - 1. In the last case four chips worth
    // 40 fly for a share of 0, so the stack must follow the share and not the chips.
    for (const Case& c : cases) {
        BoardFixture t;
        GameBoard::SetChipValuesForTable(2);
        if (c.seat == 0)
            t.player->SetStack(500);
        else
            t.opponents[static_cast<size_t>(c.seat - 1)]->SetStack(500);
        ChipList chips;
        for (int type : c.types) chips.emplace_back(t.betChip(1, type));
        ChipAnimator* a = GameBoard::CollectChipsForWinner(chips, c.seat, c.share);
        EXPECT_EQ(a, c.seat == 0 ? t.playerAnimator
                                 : t.opponentAnimators[static_cast<size_t>(c.seat - 1)]);
        EXPECT_TRUE(t.h.logged("COLLECTING CHIPS: " + std::to_string(c.seat) + " 500 " +
                               std::to_string(c.share)));
        t.h.runFrames(120);
        const int stack = c.seat == 0 ? Player::chipsInStack
                                      : t.opponents[static_cast<size_t>(c.seat - 1)]->chipsInStack;
        EXPECT_EQ(stack, 500 + c.share) << c.seat;
        // The list still has its entries, but each reference tests false once its element is
        // destroyed. Chips that reach a winner must not stay on the table.
        for (const Ref<Element>& chip : chips) EXPECT_FALSE(chip);
        if (c.seat == 0) {
            // The hero's stack is also stored as a preference, and the stored value has to match
            // the new stack once the chips are in.
            EXPECT_EQ(t.h.prefs().GetInt("chips_on_table", -1), 500 + c.share);
        }
    }
}

TEST(GameBoard, TheHerosStackCountsUpThroughTheRunningTotals) {
    BoardFixture t;
    GameBoard::SetChipValuesForTable(0);
    t.player->SetStack(200);
    ChipList chips;
    for (int type : {3, 1, 0, 2}) chips.emplace_back(t.betChip(2, type)); // walked from the end
    GameBoard::CollectChipsForWinner(chips, 0, 45);
    std::vector<int> seen{Player::chipsInStack};
    for (int f = 0; f < 120; ++f) {
        t.h.runFrames(1);
        // Only changes between frames are recorded. Two chips that land on the same frame leave
        // one entry, so a running total may be missing from the list.
        if (Player::chipsInStack != seen.back()) seen.push_back(Player::chipsInStack);
    }
    // 200 + 10, + 1, + 5, and the last chip (the 25 at the list's front) carries the exact 245.
    const std::vector<int> ends{210, 211, 216, 245};
    EXPECT_EQ(seen.back(), 245);
    // For that reason each value is checked against the allowed totals and not against a fixed
    // sequence. A total such as 241, the plain worth of all four chips added to 200, would fail.
    for (int v : seen) EXPECT_TRUE(v == 200 || std::count(ends.begin(), ends.end(), v)) << v;
}

TEST(GameBoard, DestroyedChipsAreSkippedAndTheLastLivingChipCarriesTheShare) {
    BoardFixture t;
    GameBoard::SetChipValuesForTable(2);
    t.opponents[1]->SetStack(300);
    ChipList chips;
    for (int type : {0, 1, 1, 2}) chips.emplace_back(t.betChip(1, type));
    // The destroyed chips stay in the list as empty references, at its front and in its middle, so
    // the collection has to test each one before using it.
    chips[0]->destroy(); // the list's first: the chip that would have flown last
    chips[2]->destroy();
    ChipAnimator* a = GameBoard::CollectChipsForWinner(chips, 2, 400);
    // "chips", then the two living chips; the earlier-listed one is the last to fly.
    ASSERT_EQ(a->animations.size(), 3u);
    // The first living chip to fly does not hold the queue, but the last one does, so whatever is
    // queued next waits for it. Its end argument is the finished stack, 300 + 400 = 700, although
    // the two living chips are worth only 150.
    EXPECT_TRUE(a->animations[1]->async);
    EXPECT_FALSE(a->animations[2]->async);
    EXPECT_EQ(a->animations[2]->endArg, "700");
    t.h.runFrames(40);
    EXPECT_EQ(t.opponents[1]->chipsInStack, 700);
}

// ---- the table opening ----------------------------------------------------------------------

TEST(GameBoard, EverySeatShowsFiftyBigBlindsUntilTheRealStacksAreSet) {
    Harness::Options o;
    // Set before the fixture opens the table, because the opening stacks are worked out from it:
    // 50 × 20 = 1000.
    Game::bigBlind = 20;
    BoardFixture t(o);
    EXPECT_EQ(Player::chipsInStack, 1000);
    for (Opponent* op : t.opponents) EXPECT_EQ(op->chipsInStack, 1000);
    EXPECT_EQ(BoardFixture::text(t.board.potText), "");
    EXPECT_EQ(GameBoard::cardAnimator.get(), t.board.cardAnimator);
    EXPECT_EQ(GameBoard::chipAnimator.get(), t.board.chipAnimator);
}

TEST(GameBoard, HeadsUpLeavesOnlyTheMiddleOpponent) {
    BoardFixture t({}, false);
    // The fixture was built with false so that the opening frame has not run yet. The preference
    // must be in place before that frame, on which the seats are chosen.
    t.h.prefs().SetInt("prefs_opponents", 1);
    t.h.runFrames(1);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t.opponents[i]->element()->activeSelf(), i == 2) << i;
        EXPECT_EQ(t.opponents[i]->chipsInStack, i == 2 ? Game::bigBlind * 50 : 0) << i;
    }
}

TEST(GameBoard, FiveDifferentIdentitiesAreSeatedATenthOfASecondIn) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        Harness::Options o;
        o.seed = seed;
        BoardFixture t(o, false, 5); // the smallest catalogue: every identity must sit once
        NoView view;
        Game game(view);
        game.Start();
        // A tenth of a second is six frames and the wait completes on the seventh. The names must
        // still be empty after six.
        t.h.runFrames(6);
        EXPECT_EQ(BoardFixture::text(t.names[0]), "");
        t.h.runFrames(1);
        std::set<std::string> names;
        for (size_t i = 0; i < 5; ++i) {
            const std::string name = BoardFixture::text(t.names[i]);
            names.insert(name);
            // Finds the catalogue entry from the name on show. Skew and picture are then checked
            // against that same entry, which proves that all three parts belong to one identity.
            int index = -1;
            for (int k = 0; k < Opponents::numOpponents; ++k)
                if (OpponentCatalogue::ReturnName(k) == name) index = k;
            ASSERT_GE(index, 0) << name;
            EXPECT_EQ(game.aiSkews[i], Opponents::skewNumberOf(index)) << name;
            const auto* picture = t.opponents[i]->element()->findComponent<WorldSprite>();
            ASSERT_TRUE(picture && picture->sprite);
            EXPECT_EQ(picture->sprite->name, OpponentCatalogue::ReturnSprite(index)->name);
        }
        // A set drops duplicates, so five names mean that no identity sits twice.
        EXPECT_EQ(names.size(), 5u) << seed;
    }
}

TEST(GameBoard, SeatPicturesFadeInOverSixtyFrames) {
    BoardFixture t({}, false);
    Element* seat = t.opponents[3]->element();
    std::vector<float> alpha;
    for (int f = 1; f <= 62; ++f) {
        t.h.runFrames(1);
        alpha.push_back(Util::GetAlpha(seat));
    }
    // Entry i holds the alpha after frame i + 1. The fade follows the frame number and not the
    // alpha it finds: seating resets the picture to 0 on frame 7, and frame 8 is at 8/60 of the
    // full value at once, not at 1/60.
    const float full = 203.0f / 255.0f;
    EXPECT_FLOAT_EQ(alpha[0], full / 60);
    EXPECT_FLOAT_EQ(alpha[4], full * 5 / 60);
    EXPECT_FLOAT_EQ(alpha[6], 0) << "seated on frame 7 with its picture at 0";
    EXPECT_FLOAT_EQ(alpha[7], full * 8 / 60);
    EXPECT_FLOAT_EQ(alpha[59], full);
    EXPECT_FLOAT_EQ(alpha[60], full);
    // Over: later changes stay.
    Util::SetAlpha(seat, 0.2f);
    // A fade that was still running would overwrite the 0.2 within these frames.
    t.h.runFrames(3);
    EXPECT_FLOAT_EQ(Util::GetAlpha(seat), 0.2f);
}

// ---- a whole round of chips -----------------------------------------------------------------

TEST(GameBoard, BetsGoToThePotAndThePotToTheWinnerWithEveryLabelFollowingTheChips) {
    BoardFixture t;
    GameBoard::SetChipValuesForTable(2); // 10, 50, 100, 500
    t.player->SetStack(1000);
    for (Opponent* o : t.opponents) o->SetStack(1000);

    // Two opponents call 120 and the hero calls 120: each bet is 1 x 100 and 2 x 10.
    t.opponents[0]->PushChips("CALL", 120);
    t.opponents[2]->PushChips("CALL", 120);
    // The hero's bet takes two calls, first SetChips with the amount and then PushChips, where an
    // opponent's takes one.
    Player::SetChips("CALL", 120, true);
    t.player->PushChips(120);
    EXPECT_EQ(t.opponents[0]->chipsInStack, 880) << "a seat's stack drops at once";
    EXPECT_EQ(Player::chipsInStack, 880);
    EXPECT_EQ(t.opponents[0]->pushChips, 0) << "its bet shows when the chips land";
    // Two frames for the sound step and 13 for a flight of 0.2 s, which completes on the visit
    // after its 12 frames.
    t.h.runFrames(2 + 13);
    EXPECT_EQ(t.opponents[0]->pushChips, 120);
    EXPECT_EQ(t.opponents[2]->pushChips, 120);
    EXPECT_EQ(Player::pushedChips, 120);
    EXPECT_EQ(BoardFixture::text(t.opponents[0]->pushText.get()), "$120");

    GameBoard::GatherChipsToPot();
    EXPECT_EQ(t.opponents[0]->pushChips, 0);
    EXPECT_TRUE(Player::chipsOnTable.empty());
    // Three bets of three chips each. Their types share piles across the seats, so the nine chips
    // need only two.
    ASSERT_EQ(GameBoard::chipsInPot.size(), 9u);
    EXPECT_EQ((*GameBoard::chipCounts)[0], 6) << "the six 10s share a pile";
    EXPECT_EQ((*GameBoard::chipCounts)[1], 3) << "and the three 100s another";
    t.h.runFrames(2 + 18);
    EXPECT_EQ(BoardFixture::text(t.board.potText), "") << "empty since the table opened";
    t.h.runFrames(1);
    EXPECT_EQ(BoardFixture::text(t.board.potText), "$360");

    // Opponent seat 3 (view 2) takes it all.
    ChipAnimator* next = GameBoard::CollectChipsForWinner(GameBoard::chipsInPot, 3, 360);
    ASSERT_EQ(next, t.opponentAnimators[2]);
    // The callback is added after the collection was queued, so it stands behind the last chip and
    // cannot run before the stack is complete.
    bool continued = false;
    next->AddEndMethod([&](const std::string&) { continued = true; });
    const int landed = [&] {
        for (int f = 1; f <= 120; ++f) {
            t.h.runFrames(1);
            // Stops at the first change from 880. The stack is already at 880 + 360 = 1240 on that
            // frame, so the seat shows no partial sum on the way.
            if (t.opponents[2]->chipsInStack != 880) return f;
        }
        return -1;
    }();
    EXPECT_EQ(landed, 2 + 25) << "the last chip lands after the chips sound and 0.4 s";
    EXPECT_EQ(t.opponents[2]->chipsInStack, 1240);
    EXPECT_EQ(BoardFixture::text(t.opponents[2]->stackText.get()),
              "$" + StringUtils::NumericAbbreviation(1240));
    EXPECT_FALSE(continued);
    // One frame for the callback to reach the front of the queue and one for it to run.
    t.h.runFrames(2);
    EXPECT_TRUE(continued) << "the caller's next step follows the last chip";
    // The pot list keeps its nine entries after the payout, but the chips behind them are gone.
    // The stacks below then add up without them: 880 + 880 + 1000 + 1240 + 1000 + 1000 = 6000.
    for (const Ref<Element>& chip : GameBoard::chipsInPot) EXPECT_FALSE(chip);
    // The chips on the table all went somewhere.
    EXPECT_EQ(Player::chipsInStack + t.opponents[0]->chipsInStack + t.opponents[1]->chipsInStack +
                  t.opponents[2]->chipsInStack + t.opponents[3]->chipsInStack +
                  t.opponents[4]->chipsInStack,
              6000);
}

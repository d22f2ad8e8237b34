// The History page as a player uses it, frame by frame: reached from the lobby and the menu,
// the kept hands listed newest first and scrolled, a tapped hand replayed step by step on the
// small table with the stacks, bets, pot and board it had, and the page still standing over an
// empty store, a damaged file and a hand dropped while the page was open.
#include "app/HistoryList.h"
#include "app/LayerHooks.h"
#include "app/ReplayTable.h"
#include "app/Scenes.h"
#include "app/SessionFigures.h"
#include "foundation/Utf.h"
#include "history/HandHistoryWriter.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "shell/SceneStack.h"
#include "ui/CustomScroller.h"

#include "HistoryFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace marrowby {
namespace {

Harness::Options withAssets() {
    Harness::Options o;
    o.assets = MARROWBY_ASSETS_DIR;
    return o;
}

std::string textOf(const Label* l) {
    return l ? toUtf8(l->text) : "<none>";
}

std::string textOf(const Element* e, const char* child) {
    const Element* c = e ? e->findChild(child) : nullptr;
    return textOf(c ? c->findComponent<Label>() : nullptr);
}

// The game started as for the user, with a hand-history writer over the data folder's store.
struct HistoryPage : ::testing::Test {
    Harness h{withAssets()};
    std::unique_ptr<HandHistoryWriter> writer;

    void keepHands(int maxHands = HandHistoryStore::MAX_HANDS) {
        writer = std::make_unique<HandHistoryWriter>(
            HandHistoryStore::Open(h.dataFolder() / HandHistoryStore::FILE_NAME, maxHands));
        HandHistoryWriter::install(writer.get());
    }
    void keep(const HandRecord& hand) {
        writer->submit(hand);
        writer->flush();
    }
    void startGame() {
        InstallLayerHooks();
        RegisterScenes(h.engine().scenes());
        StartGame();
        h.runFrames(1);
    }
    void open() {
        startGame();
        SceneStack::PushScene(HISTORY_SCENE);
        h.runFrames(3);
        ASSERT_EQ(h.engine().scenes().activeName(), HISTORY_SCENE);
    }
    CustomScroller& scroller() {
        Element* list = h.engine().findElement("HandList");
        EXPECT_NE(list, nullptr);
        return *list->findComponent<CustomScroller>();
    }
    // The page's replay panel, shown or hidden.
    ReplayTable& replay() {
        Element* e = nullptr;
        for (Element* root : h.engine().roots())
            if (root->name() == "Page") e = root->findChild("Safe/Body/Replay");
        EXPECT_NE(e, nullptr);
        return *e->findComponent<ReplayTable>();
    }
    Element* cell(int n) {
        for (const auto& c : scroller().currentCells)
            if (c && c->name() == std::to_string(n)) return c.get();
        return nullptr;
    }
};

TEST_F(HistoryPage, TheLobbyAndTheMenuOpenIt) {
    startGame();
    Element* fromLobby = h.engine().findElement("History");
    ASSERT_NE(fromLobby, nullptr);
    EXPECT_TRUE(h.tap(*fromLobby));
    h.runFrames(2);
    EXPECT_EQ(h.engine().scenes().activeName(), HISTORY_SCENE);
    h.pressBack();
    h.runFrames(2);
    EXPECT_EQ(h.engine().scenes().activeName(), LOBBY_SCENE);

    SceneStack::PushScene("Menu");
    h.runFrames(2);
    Element* fromMenu = h.engine().findElement("History");
    ASSERT_NE(fromMenu, nullptr);
    EXPECT_TRUE(h.tap(*fromMenu));
    h.runFrames(2);
    EXPECT_EQ(h.engine().scenes().activeName(), HISTORY_SCENE);
}

TEST_F(HistoryPage, ListsTheHandsNewestFirstAndScrolls) {
    keepHands();
    constexpr int HANDS = 40;
    for (int m = 0; m < HANDS; ++m) keep(fixtures::SmallHand(m, m - 20));
    open();

    // Row n shows the hand played at minute HANDS - 1 - n.
    auto showsHand = [&](int n) {
        Element* c = cell(n);
        if (!c) return ::testing::AssertionFailure() << "no live row " << n;
        const HandRecord hand = fixtures::SmallHand(HANDS - 1 - n, HANDS - 1 - n - 20);
        const std::string when = textOf(c, "When"), result = textOf(c, "Result");
        if (when != HistoryList::When(hand.startedMillis) ||
            result != SessionFigures::Result(hand.heroNet))
            return ::testing::AssertionFailure() << "row " << n << ": " << when << " " << result;
        return ::testing::AssertionSuccess();
    };
    EXPECT_EQ(textOf(cell(0), "When"), "15 Jan 12:39");
    EXPECT_EQ(textOf(cell(0), "Where"), "Table 1  1/2");
    EXPECT_EQ(textOf(cell(0), "Result"), "+$19");
    EXPECT_EQ(textOf(cell(25), "Result"), "<none>") << "rows out of view are not made";
    for (const auto& c : scroller().currentCells) EXPECT_TRUE(showsHand(std::stoi(c->name())));

    // A drag up the list brings in older hands in recycled rows.
    Element* list = h.engine().findElement("HandList");
    const Element* row = scroller().currentCells[1].get();
    const Vec2 middle = row->rect().center();
    EXPECT_TRUE(h.drag(*row, middle, middle + Vec2{0, 500}, 10));
    h.runFrames(240);
    EXPECT_GT(list->findComponent<ScrollView>()->contentPosition().y, 400);
    const int first = std::stoi(scroller().currentCells.front()->name());
    EXPECT_GE(first, 4);
    for (const auto& c : scroller().currentCells) EXPECT_TRUE(showsHand(std::stoi(c->name())));
    EXPECT_LE(scroller().scrollContent->childCount(), 14) << "only the rows in view and a few";
    // The forty hands lost 20 between them.
    EXPECT_EQ(textOf(h.engine().findElement("Session")->findComponent<Label>()),
              "Last session: 40 hands, -$20");
}

TEST_F(HistoryPage, ATappedHandReplaysStepByStepWithTheChipsAndCardsItHad) {
    keepHands();
    keep(fixtures::SmallHand(0, 12));
    keep(fixtures::SidePotHand());
    open();
    EXPECT_EQ(textOf(cell(0), "Result"), "+$200");
    ASSERT_TRUE(h.tap(*cell(0)));
    h.runFrames(1);
    ReplayTable& r = replay();
    ASSERT_TRUE(r.showing());

    const std::vector<fixtures::SidePotStep> steps = fixtures::SidePotSteps();
    ASSERT_EQ(r.stepCount(), static_cast<int>(steps.size()));
    for (size_t i = 0; i < steps.size(); ++i) {
        const fixtures::SidePotStep& e = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + e.caption);
        EXPECT_EQ(textOf(r.caption.get()), e.caption);
        EXPECT_EQ(textOf(r.counter.get()),
                  "Step " + std::to_string(i + 1) + " of " + std::to_string(steps.size()));
        for (size_t k = 0; k < 3; ++k) {
            const ReplayTable::Seat& seat = r.seats[fixtures::SIDE_POT_SEATS[k]];
            EXPECT_TRUE(seat.root->activeInHierarchy());
            EXPECT_EQ(textOf(seat.stack.get()), "$" + std::to_string(e.stacks[k]));
            const bool paid = i >= 10 && k == (i == 10 ? 0u : 1u);
            EXPECT_EQ(seat.bet->activeInHierarchy(), e.bets[k] > 0 || paid) << "seat " << k;
            if (e.bets[k] > 0) {
                EXPECT_EQ(textOf(seat.betText.get()), "$" + std::to_string(e.bets[k]));
            }
        }
        for (size_t s : {1u, 3u, 5u}) EXPECT_FALSE(r.seats[s].root->activeInHierarchy());
        EXPECT_EQ(r.seats[0].dealer->activeInHierarchy(), true) << "the hero has the button";
        EXPECT_EQ(r.pot->activeInHierarchy(), e.pot > 0);
        if (e.pot > 0) {
            EXPECT_EQ(textOf(r.potText.get()), "$" + std::to_string(e.pot));
        }
        int dealt = 0;
        for (const auto& card : r.board) dealt += card->element()->activeInHierarchy() ? 1 : 0;
        EXPECT_EQ(dealt, e.board);
        // Anna's cards stay face down until the showdown, then name her hand.
        const std::string annaCard = r.seats[2].cards[0]->sprite->name;
        EXPECT_EQ(annaCard, i >= 9 ? "Kc" : "back_small");
        EXPECT_EQ(r.seats[2].handName->element()->activeInHierarchy(), i >= 9);
        if (i + 1 < steps.size()) {
            ASSERT_TRUE(h.tap(*r.nextButton));
            h.runFrames(1);
        }
    }
    EXPECT_EQ(r.board[4]->sprite->name, "4c");
    EXPECT_EQ(textOf(r.seats[2].betText.get()), "+$400") << "the side pot paid to Anna";
    EXPECT_EQ(textOf(r.seats[2].handName.get()), "Pair of Kings");

    // Past the end nothing moves; previous goes back a step; the back key closes the replay,
    // and only the next one leaves the page.
    h.tap(*r.nextButton);
    h.runFrames(1);
    EXPECT_EQ(r.index(), r.stepCount() - 1);
    h.tap(*r.previousButton);
    h.runFrames(1);
    EXPECT_EQ(textOf(r.caption.get()), steps[steps.size() - 2].caption);
    h.pressBack();
    h.runFrames(2);
    EXPECT_FALSE(r.showing());
    EXPECT_EQ(h.engine().scenes().activeName(), HISTORY_SCENE);
    ASSERT_TRUE(h.tap(*cell(1)));
    h.runFrames(1);
    EXPECT_EQ(textOf(replay().caption.get()), "Blinds 1/2, the button on Anna");
    h.tap(*replay().closeButton);
    h.runFrames(1);
    EXPECT_FALSE(replay().showing());
    h.pressBack();
    h.runFrames(2);
    EXPECT_EQ(h.engine().scenes().activeName(), LOBBY_SCENE);
}

TEST_F(HistoryPage, AnEmptyOrDamagedHistoryStillShowsThePage) {
    const auto file = h.dataFolder() / HandHistoryStore::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary);
        out << "these bytes were never a store";
    }
    keepHands();
    EXPECT_FALSE(writer->store().movedAside().empty()) << "the damaged file is set aside";
    open();
    Element* empty = h.engine().findElement("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->activeInHierarchy());
    EXPECT_EQ(textOf(h.engine().findElement("Session")->findComponent<Label>()),
              "No hands kept yet");
    EXPECT_TRUE(scroller().currentCells.empty());

    // With no writer at all (the history switched off for the run) the page says the same.
    writer.reset();
    SceneStack::ReloadScene();
    h.runFrames(3);
    ASSERT_NE(h.engine().findElement("Empty"), nullptr);
    EXPECT_TRUE(h.engine().findElement("Empty")->activeInHierarchy());
}

TEST_F(HistoryPage, AHandDroppedWhileThePageIsOpenIsSaidToBeGone) {
    keepHands(/*maxHands=*/1);
    keep(fixtures::SmallHand(0, 5));
    open();
    Element* row = cell(0);
    ASSERT_NE(row, nullptr);
    keep(fixtures::SmallHand(1, 7)); // the bound drops the hand the row shows
    EXPECT_TRUE(h.tap(*row));
    h.runFrames(2);
    EXPECT_TRUE(h.logged("NOT KEPT"));
    EXPECT_FALSE(replay().showing());
}

} // namespace
} // namespace marrowby

// The History page: the figures of the player's last session along the top (hands, chips won
// or lost at each table, and the hero's VPIP, PFR and AF), and below them the kept hands,
// newest first, in a recycling list; a tap on a hand replays it step by step on a small table
// over the page (ReplayTable). With nothing kept the list says so. Reached from the lobby and
// the menu; the store is the one the game's hand-history writer keeps.
#include "app/HistoryList.h"
#include "app/ReplayTable.h"
#include "app/Scenes.h"
#include "app/SessionFigures.h"
#include "foundation/Utf.h"
#include "history/HandHistoryWriter.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "shell/AndroidBackButton.h"
#include "shell/SceneStack.h"
#include "ui/CustomScroller.h"
#include "ui/Iris.h"

#include <string>

namespace marrowby {

namespace {

constexpr Color PANEL{0, 0, 0, 0.35f};
constexpr Color GOLD{1.0f, 0.84f, 0.35f};
constexpr Color DIM{1, 1, 1, 0.8f};
// Tables listed one to a line; a session at more shows the rest as a count.
constexpr int TABLE_LINES = 3;
constexpr Vec2 FIGURES{0, 280}, FIGURES_SIZE{600, 172};
constexpr Vec2 LIST{0, -145}, LIST_SIZE{600, 650};

Label* line(Element* parent, const std::string& name, std::string_view text, float y,
            float fontSize, Color color = Color::white()) {
    auto* l = AddText(parent, name, text, {0, y}, {FIGURES_SIZE.x - 30, 28}, fontSize)
                  ->findComponent<Label>();
    l->color = color;
    return l;
}

void figuresPanel(Element* body, const SessionFigures& f) {
    Element* panel = AddPlaced(body, "Figures", FIGURES, FIGURES_SIZE);
    panel->addComponent<Image>([](Image& i) { i.color = PANEL; });
    if (f.hands > 0) {
        line(panel, "Session", "Last session: " + f.SessionLine(), 60, 24, GOLD);
        const int shown =
            static_cast<int>(f.tables.size()) > TABLE_LINES ? TABLE_LINES - 1 : TABLE_LINES;
        float y = 28;
        for (int t = 0; t < static_cast<int>(f.tables.size()) && t < shown; ++t, y -= 27)
            line(panel, "Table " + std::to_string(t),
                 SessionFigures::TableLine(f.tables[static_cast<size_t>(t)]), y, 20);
        if (static_cast<int>(f.tables.size()) > shown)
            line(panel, "More tables",
                 "and " + std::to_string(f.tables.size() - static_cast<size_t>(shown)) +
                     " more tables",
                 y, 20, DIM);
    } else {
        line(panel, "Session", "No hands kept yet", 40, 24, GOLD);
    }
    line(panel, "Stats", f.StatsLine(), -62, 20, DIM);
}

HistoryList* handList(Element* body, std::vector<HandSummary> hands) {
    Element* viewport = AddPlaced(body, "HandList", LIST, LIST_SIZE);
    viewport->addComponent<Image>([](Image& i) { i.color = {0, 0, 0, 0.2f}; });
    Element* content = Element::create("Content", viewport);
    content->setAnchors({0, 1}, {1, 1});
    content->setPivot({0.5f, 1});
    content->setSizeDelta({0, 0});
    viewport->addComponent<ScrollView>([&](ScrollView& v) {
        v.content = content;
        v.horizontal = false;
        v.vertical = true;
    });
    auto* list =
        viewport->addComponent<HistoryList>([&](HistoryList& l) { l.hands = std::move(hands); });
    auto* scroller = viewport->addComponent<CustomScroller>([&](CustomScroller& s) {
        s.scrollContent = content;
        s.scrollsHorizontally = false;
    });
    scroller->BindToScrollView();
    scroller->RefreshScrollerContent();
    if (list->hands.empty())
        AddText(viewport, "Empty",
                "No hands played yet.\n\nTake a seat at a table: every hand you play is kept "
                "here to replay.",
                {0, 0}, {520, 200}, 26);
    return list;
}

} // namespace

void BuildHistoryScene() {
    Element* body = BuildPage("History");
    HandHistoryWriter* writer = HandHistoryWriter::current();
    // The hands handed over by the table just left are in the store before it is read.
    if (writer) writer->flush();
    const HandHistoryStore* store = writer ? &writer->store() : nullptr;

    figuresPanel(body, SessionFigures::Read(store));
    HistoryList* list = handList(body, store ? store->latest(HandHistoryStore::MAX_HANDS)
                                             : std::vector<HandSummary>{});
    Ref<ReplayTable> replay = ReplayTable::Build(body);
    list->onOpen = [replay](int64_t id) {
        HandHistoryWriter* w = HandHistoryWriter::current();
        std::optional<HandRecord> hand = w ? w->store().hand(id) : std::nullopt;
        if (!hand) {
            // Dropped past the bound since the list was read, or not readable.
            Log::line("HISTORY: HAND " + std::to_string(id) + " NOT KEPT");
            Iris::ShowMessageWithoutTitle("That hand is no longer kept.");
            return;
        }
        if (ReplayTable* r = replay.get()) r->Show(*hand);
    };
    // The back key closes an open replay first, then leaves the page.
    if (auto* back = body->root()->findComponent<AndroidBackButton>()) {
        back->hasBackEvent = true;
        back->backEvent.push_back([replay] {
            ReplayTable* r = replay.get();
            if (r && r->showing())
                r->Close();
            else
                SceneStack::PopTopScene();
        });
    }
}

} // namespace marrowby

// A page for trying the scroll views and the recycling scroller: a list of forty rows and a
// strip of three-high columns, as the emoji panel's grid is made. Both open part way along so
// their viewports' cut edges show; drag either to scroll it, flick it to let it coast, pull it
// past an end to feel the spring.
#include "app/Scenes.h"

#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "ui/CustomScroller.h"
#include "ui/CustomScrollerContent.h"

#include <map>
#include <string>
#include <vector>

namespace marrowby {

namespace {

constexpr Color FRAME{0.05f, 0.14f, 0.09f};

// Rows with a shaded band and a caption; a refill only changes the caption and the shade.
struct DemoRows : CustomScrollerContent {
    int ReturnNumberOfCells() override { return 40; }
    float ReturnSizeForCell(int) override { return 64; }
    bool HasDivider() override { return true; }
    void CreateContent(Element* cell, int cellNum) override {
        cell->addComponent<Image>();
        AddCentredLabel(AddFill(cell, "Caption"), "", 30);
        UpdateContent(cell, cellNum);
    }
    void UpdateContent(Element* cell, int cellNum) override {
        if (auto* band = cell->findComponent<Image>())
            band->color = cellNum % 2 ? Color{0.75f, 0.62f, 0.28f} : Color{0.86f, 0.74f, 0.40f};
        if (auto* caption = cell->findComponentInChildren<Label>(true)) {
            caption->text = toUtf16("Row " + std::to_string(cellNum + 1));
            caption->color = Color{0.1f, 0.08f, 0.05f};
        }
    }
};

// Columns of three tiles, lettered in order; the last column may be short.
struct DemoColumns : CustomScrollerContent {
    static constexpr int ENTRIES = 100;
    std::map<Element*, std::vector<Element*>> tiles;

    int ReturnNumberOfCells() override { return (ENTRIES + 2) / 3; }
    float ReturnSizeForCell(int) override { return 86; }
    bool HasDivider() override { return false; }
    void CreateContent(Element* cell, int cellNum) override {
        std::vector<Element*>& list = tiles[cell];
        for (int n = 0; n < 3; ++n) {
            Element* tile = Element::create("Tile", cell);
            tile->setAnchors({0.5f, 1}, {0.5f, 1});
            tile->setSizeDelta({74, 58});
            tile->setAnchoredPosition({0, -36 - 64.0f * static_cast<float>(n)});
            tile->addComponent<Image>([](Image& i) { i.color = {0.20f, 0.45f, 0.70f}; });
            AddCentredLabel(AddFill(tile, "Caption"), "", 26);
            list.push_back(tile);
        }
        UpdateContent(cell, cellNum);
    }
    void UpdateContent(Element* cell, int cellNum) override {
        const std::vector<Element*>& list = tiles[cell];
        for (size_t n = 0; n < list.size(); ++n) {
            const int entry = cellNum * 3 + static_cast<int>(n);
            list[n]->setActive(entry < ENTRIES);
            if (auto* caption = list[n]->findComponentInChildren<Label>(true))
                caption->text = toUtf16(std::to_string(entry + 1));
        }
    }
};

// A framed viewport at `at` with a recycling scroller over content, bound to its scroll view.
template <class Content>
ScrollView* AddScroller(Element* body, const std::string& name, Vec2 at, Vec2 size,
                        bool horizontal) {
    Element* frame = AddPlaced(body, name + "Frame", at, size + Vec2{12, 12});
    frame->addComponent<Image>([](Image& i) { i.color = FRAME; });
    Element* viewport = AddPlaced(body, name, at, size);
    viewport->addComponent<Image>([](Image& i) { i.color = {0.12f, 0.32f, 0.22f}; });
    Element* content = Element::create("Content", viewport);
    if (horizontal) {
        content->setAnchors({0, 0}, {0, 1});
        content->setPivot({0, 0.5f});
    } else {
        content->setAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
    }
    content->setSizeDelta({0, 0});
    auto* view = viewport->addComponent<ScrollView>([&](ScrollView& v) {
        v.content = content;
        v.horizontal = horizontal;
        v.vertical = !horizontal;
    });
    viewport->addComponent<Content>();
    auto* scroller = viewport->addComponent<CustomScroller>([&](CustomScroller& s) {
        s.scrollContent = content;
        s.scrollsHorizontally = horizontal;
    });
    scroller->BindToScrollView();
    scroller->RefreshScrollerContent();
    return view;
}

// Opens the lists part way along once their first cells exist.
struct OpenPartWay : Component {
    Ref<ScrollView> list, strip;
    Routine open() {
        co_await NextFrame();
        if (ScrollView* l = list.get()) l->setContentPosition({0, 150});
        if (ScrollView* s = strip.get()) s->setContentPosition({-215, 0});
    }
    void start() override { startRoutine(open()); }
};

} // namespace

void BuildScrollerScene() {
    Element* body = BuildPage("Scrolling");
    AddText(body, "Hint", "Drag, flick or pull the lists", {0, 330}, {560, 40}, 28);
    ScrollView* list = AddScroller<DemoRows>(body, "List", {0, 90}, {420, 360}, false);
    ScrollView* strip = AddScroller<DemoColumns>(body, "Strip", {0, -250}, {560, 200}, true);
    body->addComponent<OpenPartWay>([&](OpenPartWay& o) {
        o.list = list;
        o.strip = strip;
    });
}

} // namespace marrowby

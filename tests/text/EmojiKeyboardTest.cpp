// The emoji panel built beside a real keyboard, on a small catalogue and code-point map made in
// the test: the grid's cells and their reused labels, the tone menu under a held finger, typing a
// tapped emoji, and the recently used list.
#include "text/EmojiKeyboard.h"

#include "foundation/Message.h"
#include "foundation/PersistentList.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/ScrollView.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "text/EmojiScrollerContent.h"
#include "text/Keyboard.h"
#include "text/KeyboardBuilder.h"
#include "ui/CustomScroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

namespace {

struct Category {
    std::string name;
    std::vector<std::vector<std::string>> entries; // each: the emoji's key, then its tones
};

std::vector<uint8_t> catalogBytes(const std::vector<Category>& categories) {
    Message m;
    for (const Category& c : categories) {
        m.writeByte(0);
        m.writeString(c.name);
        for (const auto& keys : c.entries) {
            m.writeByte(static_cast<int>(keys.size()));
            for (const std::string& k : keys) m.writeString(k);
        }
    }
    return m.returnBytes();
}

std::vector<uint8_t> mapBytes(const std::vector<std::pair<int, std::string>>& entries) {
    Message m;
    m.write4Bytes(static_cast<int>(entries.size()));
    for (const auto& [value, key] : entries) {
        m.write4Bytes(value);
        m.writeString(key);
    }
    return m.returnBytes();
}

// Keys "1f600" ... of 1f600 + i map to E000 + i; a six-key entry's tones to E100 + tone.
std::string key(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", 0x1F600 + i);
    return buf;
}

std::u16string glyph(int value) {
    return std::u16string(1, static_cast<char16_t>(value));
}

class EmojiPanel : public testing::Test {
protected:
    void SetUp() override {
        std::vector<std::pair<int, std::string>> map;
        for (int i = 0; i < 40; ++i) map.emplace_back(0xE000 + i, key(i));
        for (int t = 1; t <= 5; ++t)
            map.emplace_back(0xE100 + t, "1f44b-" + key(0x3FB - 0x600 + t - 1));
        map.emplace_back(0xE100, "1f44b");
        h.resources().Add("emoji-0", mapBytes(map));

        Category smileys{"Smileys", {}};
        for (int i = 0; i < 7; ++i) smileys.entries.push_back({key(i)});
        Category people{"People", {}};
        std::vector<std::string> wave = {"1f44b"};
        for (int t = 1; t <= 5; ++t) wave.push_back("1f44b-" + key(0x3FB - 0x600 + t - 1));
        people.entries = {wave, {key(20)}};
        Category many{"Many", {}};
        for (int i = 0; i < 40; ++i) many.entries.push_back({key(i)});
        h.resources().Add("emoji_catalog", catalogBytes({smileys, people, many}));
    }

    // The keyboard and its panel at the bottom of the screen; the panel's first frame reads the
    // catalogue and hides it, and the test opens it as the emoji key does.
    void build() {
        Element* canvas = Element::create("canvas");
        canvas->setAnchors({0, 0}, {1, 1});
        canvas->setSizeDelta({0, 0});
        keyboard = KeyboardBuilder::Build(canvas).keyboard;
        ASSERT_NE(keyboard, nullptr);
        panel = keyboard->emojiKeyboard.get();
        ASSERT_NE(panel, nullptr);
        h.runFrames(2);
        ASSERT_FALSE(panel->element()->activeSelf());
        panel->element()->setActive(true);
        h.runFrames(2);
        grid = panel->emojiScrollerContent.get();
        ASSERT_NE(grid, nullptr);
        scroller = grid->element()->findComponent<CustomScroller>();
        ASSERT_NE(scroller, nullptr);
    }

    // The live cell numbered n, or none.
    Element* cell(int n) const {
        for (const auto& c : scroller->currentCells)
            if (c && c->name() == std::to_string(n)) return c.get();
        return nullptr;
    }
    std::vector<Label*> labels(int n) const {
        std::vector<Label*> out;
        if (Element* c = cell(n))
            for (Element* child : c->children())
                if (auto* l = child->findComponent<Label>()) out.push_back(l);
        return out;
    }
    Element* button(int i) const { return panel->emojiCatImageButtons.at(i)->element(); }

    Harness h;
    Keyboard* keyboard = nullptr;
    EmojiKeyboard* panel = nullptr;
    EmojiScrollerContent* grid = nullptr;
    CustomScroller* scroller = nullptr;
};

} // namespace

TEST_F(EmojiPanel, OpensOnTheFirstCategoryWithThreeEmojiPerCellAndHidesWhatIsPastTheEnd) {
    build();
    EXPECT_EQ(panel->catNames.size(), 3u);
    EXPECT_EQ(grid->activeCategoryNum, 0);
    // Seven entries make three cells; the third has one emoji and two hidden labels.
    EXPECT_EQ(grid->ReturnNumberOfCells(), 3);
    ASSERT_NE(cell(2), nullptr);
    const std::vector<Label*> third = labels(2);
    ASSERT_EQ(third.size(), 3u);
    EXPECT_TRUE(third[0]->element()->activeSelf());
    EXPECT_EQ(third[0]->text, glyph(0xE006));
    EXPECT_FALSE(third[1]->element()->activeSelf());
    EXPECT_FALSE(third[2]->element()->activeSelf());
    // Top row first; the buttons show which category is chosen.
    const std::vector<Label*> first = labels(0);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->text, glyph(0xE000));
    EXPECT_GT(first[0]->element()->position().y, first[1]->element()->position().y);
    EXPECT_EQ(button(1)->findComponent<Image>()->color.a, 1.0f);
    EXPECT_EQ(button(0)->findComponent<Image>()->color.a, 0.5f);
}

TEST_F(EmojiPanel, TappingAnEmojiTypesItsGlyphRemembersItAndFlashesTheHighlight) {
    build();
    Label* second = labels(0).at(1);
    ASSERT_TRUE(h.tap(*second->element()));
    EXPECT_TRUE(h.logged("EMOJI: \\ue001\t" + toUtf8(glyph(0xE001))));
    EXPECT_EQ(keyboard->charsToProcessFromMobileKeyboard, glyph(0xE001));
    EXPECT_EQ(EmojiKeyboard::RecentEmojis(), std::vector<std::string>{"e001"});
    EXPECT_EQ(PersistentList::ReturnList("recent_emoji5"), std::vector<std::string>{"e001"});
    EXPECT_NE(second->element()->findChild("highlight"), nullptr);

    // The recent button shows it, as the glyph value it was stored as.
    ASSERT_TRUE(h.tap(*button(0)));
    h.runFrames(1);
    EXPECT_EQ(grid->activeCategoryNum, -1);
    ASSERT_EQ(labels(0).size(), 3u);
    EXPECT_EQ(labels(0)[0]->text, glyph(0xE001));
    EXPECT_FALSE(labels(0)[1]->element()->activeSelf());
}

TEST_F(EmojiPanel, ScrollingRefillsReusedCellsWithoutNewLabelsAndTheirTapTypesTheNewEmoji) {
    build();
    panel->CatClicked(3); // forty entries: fourteen cells, eight in view
    h.runFrames(1);
    auto countLabels = [&] {
        int n = 0;
        for (Element* c : scroller->scrollContent->children()) n += c->childCount();
        return n;
    };
    ASSERT_NE(cell(0), nullptr);
    auto* view = grid->element()->findComponent<ScrollView>();
    const float cellWidth = grid->ReturnSizeForCell(0);
    EXPECT_EQ(cellWidth, 80); // eight across the 640-wide panel

    // About three cells to the left: the first three leave, new ones come in on the right.
    view->setContentPosition({-3.2f * cellWidth, 0});
    h.runFrames(2);
    EXPECT_EQ(cell(0), nullptr);
    ASSERT_NE(cell(10), nullptr);
    EXPECT_EQ(labels(10).at(2)->text, glyph(0xE000 + 32));
    // As far again: the cells coming in are the ones that left, refilled, with no new labels.
    const int labelsMade = countLabels();
    view->setContentPosition({-5.5f * cellWidth, 0});
    h.runFrames(2);
    EXPECT_EQ(countLabels(), labelsMade);
    const std::vector<Label*> twelfth = labels(12);
    ASSERT_EQ(twelfth.size(), 3u);
    EXPECT_EQ(twelfth[0]->text, glyph(0xE000 + 36));
    h.clearLog();
    ASSERT_TRUE(h.tap(*twelfth[0]->element()));
    // Its click was replaced, not added to: one emoji typed, the new one.
    EXPECT_EQ(h.countLogged("EMOJI: \\u"), 1);
    EXPECT_TRUE(h.logged("EMOJI: \\ue024\t"));
}

TEST_F(EmojiPanel, AToneShowsThatVariantOfEntriesThatHaveOne) {
    build();
    struct Case {
        int tone;
        std::u16string wave;
    };
    for (const Case& c : {Case{3, glyph(0xE103)}, Case{0, glyph(0xE100)}, Case{-1, glyph(0xE100)},
                          Case{5, glyph(0xE105)}}) {
        EmojiKeyboard::selectedTone = c.tone;
        panel->CatClicked(2);
        h.runFrames(1);
        ASSERT_EQ(labels(0).size(), 3u) << c.tone;
        EXPECT_EQ(labels(0)[0]->text, c.wave) << c.tone;        // six keys: key `tone`
        EXPECT_EQ(labels(0)[1]->text, glyph(0xE014)) << c.tone; // one key: that key
    }
}

TEST_F(EmojiPanel, TheToneUnderTheFingerWhenItLiftsIsStoredAndLiftingElsewhereStoresNone) {
    build();
    h.prefs().SetInt("SELECTED_TONE", 4);
    const Vec2 people = Harness::screenPoint(*button(2), {0, 0});
    const Element* tone3 = panel->toneImageButtons.at(3)->element();

    // Down on the people button opens the column with the stored tone; sliding onto tone 3
    // picks it and shows that tone's variants.
    h.pointerDown(people);
    h.runFrames(1);
    EXPECT_TRUE(tone3->activeSelf());
    EXPECT_EQ(EmojiKeyboard::selectedTone, 4);
    h.pointerMove(Harness::screenPoint(*tone3, {0, 0}));
    h.runFrames(1);
    EXPECT_EQ(EmojiKeyboard::selectedTone, 3);
    EXPECT_EQ(grid->activeCategoryNum, 1);
    EXPECT_TRUE(panel->skinToneSelection->activeSelf());
    h.pointerUp();
    h.runFrames(1);
    EXPECT_EQ(h.prefs().GetInt("SELECTED_TONE", -9), 3);
    EXPECT_FALSE(tone3->activeSelf());
    EXPECT_FALSE(panel->skinToneBackground->activeSelf());

    // Again, but off the column before lifting.
    h.pointerDown(people);
    h.runFrames(1);
    h.pointerMove(Harness::screenPoint(*tone3, {0, 0}));
    h.runFrames(1);
    h.pointerMove(Harness::screenPoint(*tone3, {300, 0}));
    h.runFrames(1);
    EXPECT_FALSE(panel->skinToneSelection->activeSelf());
    h.pointerUp();
    h.runFrames(1);
    EXPECT_EQ(h.prefs().GetInt("SELECTED_TONE", -9), -1);
}

TEST_F(EmojiPanel, CloseGivesTheKeyboardBack) {
    build();
    Util::SetAlpha(keyboard->element(), 0);
    ASSERT_TRUE(h.tap(*panel->element()->findChild("Close")));
    EXPECT_FALSE(panel->element()->activeSelf());
    EXPECT_EQ(Util::GetAlpha(keyboard->element()), 1.0f);
    // The keys never heard the press.
    EXPECT_TRUE(keyboard->charsToProcessFromMobileKeyboard.empty());
}

// ---- the recently used list and the catalogue, without a panel --------------------------------

TEST(EmojiRecent, KeepsOneCopyOfEachAtTheFrontAndAtMostAHundred) {
    Harness h;
    EmojiKeyboard::RememberClickedEmoji("\\ue000");
    EmojiKeyboard::RememberClickedEmoji("\\ue001");
    EmojiKeyboard::RememberClickedEmoji("\\ue000");
    EXPECT_EQ(EmojiKeyboard::RecentEmojis(), (std::vector<std::string>{"e000", "e001"}));
    EXPECT_TRUE(h.logged("REMEMBER CLICKED EMOJI: e000"));

    for (int i = 2; i <= 100; ++i)
        EmojiKeyboard::RememberClickedEmoji("\\ue" + std::to_string(100 + i));
    // 101 distinct emoji: the oldest, e001, is gone.
    const auto& recent = EmojiKeyboard::RecentEmojis();
    ASSERT_EQ(recent.size(), 100u);
    EXPECT_EQ(recent.front(), "e200");
    EXPECT_EQ(recent.back(), "e000");
    EXPECT_EQ(std::count(recent.begin(), recent.end(), "e001"), 0);
    EXPECT_EQ(PersistentList::ReturnList("recent_emoji5"), recent);
}

TEST(EmojiRecent, IsReadFromTheStoredListOnFirstUse) {
    Harness h;
    PersistentList::SaveList("recent_emoji5", {"e010", "e011"});
    EmojiKeyboard::RememberClickedEmoji("\\ue011");
    EXPECT_EQ(EmojiKeyboard::RecentEmojis(), (std::vector<std::string>{"e011", "e010"}));
}

TEST(EmojiCatalog, ACatalogueCutInTheMiddleKeepsWhatWasRead) {
    Harness h;
    std::vector<uint8_t> bytes = catalogBytes(
        {{"One", {{"1f600"}, {"1f601", "1f602"}}}, {"Two", {{"1f603"}, {"1f604", "1f605"}}}});
    bytes.resize(bytes.size() - 4); // into the last entry's second key
    // An entry before the first category belongs nowhere.
    Message head;
    head.writeByte(1);
    head.writeString("2b06");
    std::vector<uint8_t> all = head.returnBytes();
    all.insert(all.end(), bytes.begin(), bytes.end());

    Element* e = Element::create("panel");
    auto* panel = e->addComponent<EmojiKeyboard>();
    EXPECT_FALSE(panel->ReadCatalog(all));
    EXPECT_EQ(panel->catNames, (std::map<int, std::string>{{0, "One"}, {1, "Two"}}));
    EXPECT_EQ(panel->EmojisForCat(0), (std::vector<std::string>{"1f600", "1f601 1f602"}));
    EXPECT_EQ(panel->EmojisForCat(1), std::vector<std::string>{"1f603"});
    EXPECT_TRUE(panel->EmojisForCat(7).empty());
    EXPECT_TRUE(h.logged("EMOJI CATALOG CUT SHORT AFTER 3 ENTRIES"));
}

TEST(EmojiCatalog, AMissingCatalogueShowsAnEmptyGrid) {
    Harness h;
    Element* canvas = Element::create("canvas");
    canvas->setAnchors({0, 0}, {1, 1});
    canvas->setSizeDelta({0, 0});
    Keyboard* keyboard = KeyboardBuilder::Build(canvas).keyboard;
    ASSERT_NE(keyboard, nullptr);
    EmojiKeyboard* panel = keyboard->emojiKeyboard.get();
    ASSERT_NE(panel, nullptr);
    h.runFrames(2);
    panel->element()->setActive(true);
    h.runFrames(2);
    EXPECT_TRUE(h.logged("EMOJI CATALOG MISSING"));
    EXPECT_EQ(panel->emojiScrollerContent->ReturnNumberOfCells(), 0);
    auto* scroller = panel->emojiScrollerContent->element()->findComponent<CustomScroller>();
    EXPECT_TRUE(scroller->currentCells.empty());
}

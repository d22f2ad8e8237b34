// The on-screen keyboard driven frame by frame: its layouts, which key a press picks, the
// press highlight, shift and the accent column. Each rig builds the real keyboard tree with
// KeyboardBuilder on a full-screen canvas, a small prediction tree and the icon part of the
// emoji map as resources, and a text box that takes the keyboard.
#include "text/Keyboard.h"

#include "foundation/EndHack.h"
#include "foundation/Message.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/CanvasScaler.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"
#include "text/Cursor.h"
#include "text/EmojiKeyboard.h"
#include "text/KeyboardBuilder.h"
#include "text/TextEntryBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// The map entries of the seven icon symbols, as the emoji map resource holds them.
std::vector<uint8_t> iconMap() {
    const std::pair<int, const char*> entries[] = {
        {0xE988, "2b06"},  {0xE987, "2b05"},  {0xE7F6, "1f522"}, {0xE7F5, "1f521"},
        {0xE7F7, "1f523"}, {0xE876, "1f642"}, {0xE98C, "21a9"},
    };
    Message m;
    m.write4Bytes(static_cast<int>(std::size(entries)));
    for (const auto& [value, key] : entries) {
        m.write4Bytes(value);
        m.writeString(key);
    }
    return m.returnBytes();
}

// One node of a prediction tree in the resource's layout (pre-order): its follower counts, the
// context characters of its children, then the children themselves.
using Bytes = std::vector<uint8_t>;
Bytes node(const std::vector<std::pair<char, int>>& counts,
           const std::vector<std::pair<char, Bytes>>& children = {}) {
    Bytes out{static_cast<uint8_t>(counts.size())};
    for (const auto& [c, n] : counts) {
        out.push_back(static_cast<uint8_t>(c - 32));
        out.push_back(static_cast<uint8_t>(n));
    }
    out.push_back(static_cast<uint8_t>(children.size()));
    for (const auto& child : children) out.push_back(static_cast<uint8_t>(child.first - 32));
    for (const auto& child : children)
        out.insert(out.end(), child.second.begin(), child.second.end());
    return out;
}

// After "th" an "e" is far likelier than an "r", after "fo" the other way round; after a space
// (and so at the start of the text) a "t".
Bytes predictionTree() {
    Message m;
    m.write4Bytes(1); // the resource's leading value
    Bytes tree = node({{' ', 10}, {'e', 20}, {'t', 30}},
                      {{'h', node({{'e', 50}}, {{'t', node({{'e', 100}, {'r', 5}})}})},
                       {'o', node({}, {{'f', node({{'r', 100}, {'e', 5}})}})},
                       {' ', node({{'t', 80}})}});
    Bytes out = m.returnBytes();
    out.insert(out.end(), tree.begin(), tree.end());
    return out;
}

struct RigOptions {
    int width = 640;
    int height = 960;
    bool emojiMap = true;
    bool focus = true;
    bool singleLine = false;
};

Harness::Options harnessOptions(const RigOptions& o) {
    Harness::Options h;
    h.width = o.width;
    h.height = o.height;
    h.fps = 100; // whole 10 ms frames for the hold timing
    return h;
}

struct Rig {
    explicit Rig(RigOptions o = {}) : options(o), h(harnessOptions(o)) {
        if (o.emojiMap) h.resources().Add("emoji-0", iconMap());
        h.resources().Add("char_nodes_exp", predictionTree());

        // The reference canvas, scaled up on a larger screen as the game's canvases are.
        canvas = Element::create("Canvas");
        canvas->addComponent<CanvasScaler>();
        parts = KeyboardBuilder::Build(canvas);

        Element* boxElement = Element::create("Box", canvas);
        boxElement->setAnchors({0, 1}, {1, 1});
        boxElement->setPivot({0.5f, 1});
        boxElement->setSizeDelta({-40, 300});
        Element* text = Element::create("Text", boxElement);
        text->setAnchors({0, 0}, {1, 1});
        text->setSizeDelta({0, 0});
        label = text->addComponent<Label>([](Label& l) { l.fontSize = 30; });
        box = boxElement->addComponent<TextEntryBox>(
            [&](TextEntryBox& b) { b.isSingleLine = o.singleLine; });
        h.runFrames(1);
        if (o.focus) {
            box->GainFocus();
            h.runFrames(1);
        }
    }

    Keyboard& kb() const { return *parts.keyboard; }

    // The user's text in the box (without the caret's suffix).
    std::u16string typed() const {
        return label->text.substr(0, static_cast<size_t>(UserTextLength(label->text)));
    }
    void setText(std::u16string_view s) {
        label->text = std::u16string(s) + END_HACK_TEXT;
        parts.cursor->lastCharIndex = static_cast<int>(s.size());
    }

    Label* textKey(std::u16string_view shown) const {
        for (const Ref<Label>& k : kb().textBasedKeys)
            if (k && k->text == shown) return k.get();
        return nullptr;
    }
    Element* iconKey(std::string_view name) const {
        for (const Ref<Element>& k : kb().spriteBasedKeys)
            if (k && k->name() == name) return k.get();
        return nullptr;
    }
    static Vec2 at(const Element* e) { return e->position().xy(); }
    static Vec2 at(const Label* l) { return l->element()->position().xy(); }

    // Presses at p for one frame and lets go on the next.
    void tapAt(Vec2 p) {
        h.pointerDown(p);
        h.runFrames(1);
        h.pointerUp();
        h.runFrames(1);
    }

    int highlights() const {
        int n = 0;
        for (Element* c : kb().element()->children())
            if (c->name() == "highlight" && !c->destroyRequested()) ++n;
        return n;
    }

    RigOptions options;
    Harness h;
    Element* canvas = nullptr;
    KeyboardBuilder::Parts parts;
    Label* label = nullptr;
    TextEntryBox* box = nullptr;
};

// The keys of the current layout row by row, top row first, left to right: a text key as its
// label, an icon key as its name in brackets.
std::vector<std::vector<std::string>> rows(const Keyboard& kb) {
    struct Key {
        Vec2 p;
        std::string token;
    };
    std::vector<Key> keys;
    for (const Ref<Label>& k : kb.textBasedKeys)
        if (k) keys.push_back({k->element()->position().xy(), toUtf8(k->text)});
    for (const Ref<Element>& k : kb.spriteBasedKeys)
        if (k) keys.push_back({k->position().xy(), "[" + k->name() + "]"});
    const float rowHeight = kb.element()->worldRect().height / static_cast<float>(kb.numRows);
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        // Icon keys stand a little higher than the text keys of their row.
        if (std::abs(a.p.y - b.p.y) > rowHeight / 4) return a.p.y > b.p.y;
        return a.p.x < b.p.x;
    });
    std::vector<std::vector<std::string>> out;
    float lastY = 0;
    for (const Key& k : keys) {
        if (out.empty() || std::abs(k.p.y - lastY) > rowHeight / 4) out.emplace_back();
        out.back().push_back(k.token);
        lastY = k.p.y;
    }
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

const std::vector<std::string> FIVE_SPACES = {" ", " ", " ", " ", " "};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

// ---- layouts ---------------------------------------------------------------------------------

TEST(Keyboard, EachLayoutHasItsRowsWithTheIconKeysInPlace) {
    const Rows layouts[] = {
        {{"q", "w", "e", "r", "t", "y", "u", "i", "o", "p"},
         {"a", "s", "d", "f", "g", "h", "j", "k", "l"},
         {"[shift]", "z", "x", "c", "v", "b", "n", "m", "[delete]"},
         joined({{"[emoji]", "[numbers]"}, FIVE_SPACES, {".", "[return]"}})},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
         {">", "<", "\\", "/", "(", ")", "-", "_", "^"},
         {",", "'", "\"", ":", ";", "*", "?", "!", "[delete]"},
         joined({{"[letters]", "[symbols]"}, FIVE_SPACES, {"@", "[return]"}})},
        {{"#", "=", "&", "+", "|", "$", "%", "[", "]", "~"},
         {"{", "}", "\u00B4", "`", "\u00BB", "\u00AB", "\u00B7", "\u00F8", "\u00B0"},
         {"\u00A3", "\u00A5", "\u00A2", "\u00BF", "\u00A1", "\u00DF", "\u00A9", "\u00AE",
          "[delete]"},
         {"[letters]", "\u00AF", "\u00AC", "\u00A7", "\u00E6", "\u00B6", "\u00A8", "\u00B3",
          "[return]"}},
    };
    // Without the emoji map the rows keep their bare symbols, which still make the icon keys.
    for (bool emojiMap : {true, false}) {
        Rig rig({.emojiMap = emojiMap});
        for (int layout = 0; layout < 3; ++layout) {
            rig.kb().DisplayStandardKeyboard(layout);
            rig.h.runFrames(1);
            EXPECT_EQ(rows(rig.kb()), layouts[layout])
                << "layout " << layout << (emojiMap ? "" : " without the emoji map");
        }
    }
}

TEST(Keyboard, KeysSitOnTheirRowsAcrossTheWholeWidth) {
    Rig rig;
    const Rect board = rig.kb().element()->worldRect();
    const float h = board.height / 4;
    // q is the first of ten, a the first of nine; the top row's text sits in the middle of it.
    EXPECT_NEAR(Rig::at(rig.textKey(u"q")).x, board.x + board.width / 20, 0.01f);
    EXPECT_NEAR(Rig::at(rig.textKey(u"a")).x, board.x + board.width / 18, 0.01f);
    EXPECT_NEAR(Rig::at(rig.textKey(u"q")).y, board.y + board.height - 0.5f * h, 0.01f);
    EXPECT_NEAR(Rig::at(rig.iconKey("return")).x, board.x + board.width * 17 / 18, 0.01f);
    EXPECT_NEAR(Rig::at(rig.iconKey("return")).y, board.y + board.height - 3.485f * h, 0.01f);
    EXPECT_FLOAT_EQ(rig.textKey(u"q")->fontSize, 0.57f * KeyboardBuilder::KEY_HEIGHT);
}

TEST(Keyboard, IconsStaySquareInsideTheirStretchedKeys) {
    Rig rig;
    for (const char* name : {"shift", "delete", "emoji", "numbers", "return"}) {
        Element* icon = rig.iconKey(name)->child(0);
        const Vec3 s = icon->lossyScale();
        EXPECT_NEAR(s.x, s.y, 1e-4f) << name;
    }
}

TEST(Keyboard, SymbolsHaveNoSpaceBarAndTheLettersGetTheSameOneBack) {
    Rig rig;
    Element* bar = rig.kb().spacebar.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->activeSelf());

    rig.tapAt(Rig::at(rig.iconKey("numbers")));
    EXPECT_NE(rig.textKey(u"@"), nullptr);
    EXPECT_TRUE(bar->activeSelf()) << "the numbers have spaces";

    rig.tapAt(Rig::at(rig.iconKey("symbols")));
    ASSERT_NE(rig.textKey(u"\u00E6"), nullptr);
    EXPECT_EQ(rig.textKey(u" "), nullptr) << "no space keys on the symbols";
    EXPECT_FALSE(bar->activeSelf());

    rig.tapAt(Rig::at(rig.iconKey("letters")));
    EXPECT_NE(rig.textKey(u"q"), nullptr);
    EXPECT_EQ(rig.kb().spacebar.get(), bar) << "the same backdrop, not a new one";
    EXPECT_TRUE(bar->activeSelf());
    int bars = 0;
    for (Element* c : rig.kb().element()->children()) bars += c->name() == "spacebar";
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(rig.typed(), u"") << "layout keys type nothing";
}

// ---- which key a press picks -----------------------------------------------------------------

TEST(Keyboard, APressBetweenTwoKeysTypesTheLikelierNextCharacter) {
    struct Case {
        std::u16string before;
        std::u16string expected;
    };
    for (const Case& c : {Case{u"th", u"e"}, Case{u"fo", u"r"}}) {
        Rig rig;
        rig.setText(c.before);
        const Vec2 e = Rig::at(rig.textKey(u"e")), r = Rig::at(rig.textKey(u"r"));
        rig.tapAt({(e.x + r.x) / 2, (e.y + r.y) / 2});
        EXPECT_EQ(rig.typed(), c.before + c.expected) << toUtf8(c.before);
    }
}

TEST(Keyboard, BeyondReachOfEveryTextKeyTheNearestIconKeyWins) {
    // On a screen twice the reference a key row is 168 pixels high, so the bottom corners of
    // the keys lie more than 100 pixels from the key centres.
    struct Case {
        float up; // pixels above the keyboard's bottom edge
        const char* expected;
    };
    for (const Case& c : {Case{1, "return"}, Case{30, "."}}) {
        Rig rig({.width = 1280, .height = 1920});
        const Vec2 dot = Rig::at(rig.textKey(u".")), ret = Rig::at(rig.iconKey("return"));
        const float bottom = rig.kb().element()->worldRect().y;
        // Just nearer the "." than the return key, whose centre stands a little higher.
        const Vec2 p{(dot.x + ret.x) / 2 - 0.5f, bottom + c.up};
        ASSERT_LT((p - dot).length(), (p - ret).length());
        float nearestText = 1e9f;
        for (const Ref<Label>& k : rig.kb().textBasedKeys)
            nearestText = std::min(nearestText, (p - Rig::at(k.get())).length());
        if (std::string(c.expected) == "return")
            ASSERT_GE(nearestText, 100.0f);
        else
            ASSERT_LT(nearestText, 100.0f);

        rig.tapAt(p);
        EXPECT_EQ(rig.typed(), toUtf16(std::string(c.expected) == "return" ? "\n" : "."))
            << c.up << " px up";
    }
}

TEST(Keyboard, APressShowsAHighlightThatFadesAndIsGone) {
    Rig rig;
    // Far from the "t" and "e" the empty text makes likely.
    rig.h.pointerDown(Rig::at(rig.textKey(u"l")));
    rig.h.runFrames(1);
    ASSERT_EQ(rig.highlights(), 1);
    Element* highlight = nullptr;
    for (Element* c : rig.kb().element()->children())
        if (c->name() == "highlight") highlight = c;
    EXPECT_NEAR(highlight->position().x, Rig::at(rig.textKey(u"l")).x, 0.01f);
    EXPECT_FALSE(highlight->child(0)->activeSelf()) << "the highlight shows no icon";
    rig.h.pointerUp();
    rig.h.runFrames(30); // 0.3 s
    EXPECT_EQ(rig.highlights(), 0);
    EXPECT_EQ(rig.typed(), u"l");
}

TEST(Keyboard, ReturnInASingleLineBoxShowsNoHighlight) {
    for (bool singleLine : {true, false}) {
        Rig rig({.singleLine = singleLine});
        rig.h.pointerDown(Rig::at(rig.iconKey("return")));
        rig.h.runFrames(1);
        EXPECT_EQ(rig.highlights(), singleLine ? 0 : 1) << singleLine;
        rig.h.pointerUp();
        rig.h.runFrames(1);
        EXPECT_EQ(rig.typed(), singleLine ? u"" : u"\n");
    }
}

TEST(Keyboard, APressWithNoFocusedBoxDoesNothing) {
    Rig rig({.focus = false});
    rig.h.clearLog();
    rig.tapAt(Rig::at(rig.textKey(u"q")));
    rig.tapAt(Rig::at(rig.iconKey("numbers")));
    EXPECT_EQ(rig.highlights(), 0);
    EXPECT_EQ(rig.kb().charsToProcessFromMobileKeyboard, u"");
    EXPECT_NE(rig.textKey(u"q"), nullptr) << "still the letters";
    EXPECT_FALSE(rig.h.logged("MOUSE LOC"));
}

TEST(Keyboard, ShiftTurnsTheLettersAndItsIconUntilPressedAgain) {
    Rig rig;
    Element* shift = rig.iconKey("shift");
    rig.tapAt(Rig::at(shift));
    EXPECT_TRUE(rig.kb().capsOn);
    EXPECT_NE(rig.textKey(u"Q"), nullptr);
    EXPECT_EQ(rig.kb().shiftButtonImage->sprite->name, "key_shift_on");
    rig.tapAt(Rig::at(rig.textKey(u"H")));
    rig.tapAt(Rig::at(rig.textKey(u"I")));
    EXPECT_EQ(rig.typed(), u"HI") << "shift stays on";

    rig.tapAt(Rig::at(shift));
    EXPECT_FALSE(rig.kb().capsOn);
    EXPECT_NE(rig.textKey(u"q"), nullptr);
    EXPECT_EQ(rig.kb().shiftButtonImage->sprite->name, "key_shift_off");
}

TEST(Keyboard, TheEmojiKeyOpensThePanelOnReleaseAndSilencesTheKeys) {
    Rig rig;
    Element* panel = rig.kb().emojiKeyboard->element();
    ASSERT_FALSE(panel->activeSelf());
    rig.h.pointerDown(Rig::at(rig.iconKey("emoji")));
    rig.h.runFrames(1);
    EXPECT_FALSE(panel->activeSelf()) << "not while the finger is down";
    rig.h.pointerUp();
    rig.h.runFrames(1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Util::GetAlpha(rig.kb().element()), 0);
    EXPECT_EQ(rig.kb().lastBestKey, "");
    EXPECT_EQ(rig.typed(), u"");

    // A transparent keyboard's hold detectors send nothing: no accents under the panel.
    rig.h.pointerDown(Rig::at(rig.textKey(u"e")));
    for (int i = 0; i < 100; ++i) {
        rig.h.clock().advance(10);
        rig.h.runFrames(1);
    }
    EXPECT_TRUE(rig.kb().accentButtons.empty());
    rig.h.pointerUp();
    rig.h.runFrames(1);
}

// ---- the accent column -----------------------------------------------------------------------

namespace {
void runTimed(Harness& h, int frames) {
    for (int i = 0; i < frames; ++i) {
        h.clock().advance(10);
        h.runFrames(1);
    }
}

std::u16string columnText(const Keyboard& kb) {
    std::u16string s;
    for (const Ref<Label>& b : kb.accentButtons) s += b ? b->text : u"?";
    return s;
}
} // namespace

TEST(Keyboard, HoldingEOpensItsColumnAndSlidingPicksAVariant) {
    Rig rig;
    Label* e = rig.textKey(u"e");
    const Vec2 key = Rig::at(e);
    rig.h.pointerDown(key);
    runTimed(rig.h, 75); // the hold is timed from the first frame down: 740 ms
    EXPECT_TRUE(rig.kb().accentButtons.empty()) << "not before 750 ms";
    runTimed(rig.h, 2);
    ASSERT_EQ(columnText(rig.kb()), u"e\u00E9\u00EA\u00EB\u00E8");
    EXPECT_EQ(rig.typed(), u"e");

    // The key's own letter lies over the key, the variants stack upward a key height apart.
    const float keyHeight = e->element()->worldRect().height;
    for (size_t j = 0; j < rig.kb().accentButtons.size(); ++j) {
        const Vec2 b = Rig::at(rig.kb().accentButtons[j].get());
        EXPECT_NEAR(b.x, key.x, 0.01f);
        EXPECT_NEAR(b.y, key.y + static_cast<float>(j) * keyHeight, 0.01f) << j;
    }
    Element* backdrop = rig.kb().accentsBackground.get();
    EXPECT_TRUE(backdrop->activeInHierarchy());
    EXPECT_NEAR(backdrop->worldRect().y, key.y + keyHeight / 2, 0.01f) << "above the key";
    EXPECT_NEAR(backdrop->worldRect().height, 4 * keyHeight, 0.01f);

    rig.h.pointerMove(Rig::at(rig.kb().accentButtons[1].get()));
    runTimed(rig.h, 2);
    EXPECT_EQ(rig.typed(), u"\u00E9");
    EXPECT_NEAR(rig.kb().accentsSelection->position().y, key.y + keyHeight, 0.01f);

    rig.h.pointerMove(key);
    runTimed(rig.h, 2);
    EXPECT_EQ(rig.typed(), u"e") << "back on the key, the letter comes back";
    EXPECT_EQ(rig.kb().accentButtons.size(), 5u) << "the column stays open over the key";

    rig.h.pointerUp();
    runTimed(rig.h, 2);
    EXPECT_TRUE(rig.kb().accentButtons.empty());
    EXPECT_FALSE(backdrop->activeSelf());
    EXPECT_FALSE(rig.kb().accentsSelection->activeSelf());
    EXPECT_EQ(rig.typed(), u"e");
}

TEST(Keyboard, WithShiftOnHoldingEOpensTheCapitals) {
    Rig rig;
    rig.tapAt(Rig::at(rig.iconKey("shift")));
    rig.h.pointerDown(Rig::at(rig.textKey(u"E")));
    runTimed(rig.h, 80);
    EXPECT_EQ(rig.kb().accentsString, u"E\u00C9\u00CA\u00CB\u00C8");
    EXPECT_EQ(columnText(rig.kb()), u"E\u00C9\u00CA\u00CB\u00C8");
    rig.h.pointerUp();
    runTimed(rig.h, 1);
}

TEST(Keyboard, HoldingAKeyWithoutAccentsOpensNothing) {
    Rig rig;
    rig.h.pointerDown(Rig::at(rig.textKey(u"t")));
    runTimed(rig.h, 100);
    EXPECT_TRUE(rig.kb().accentButtons.empty());
    EXPECT_FALSE(rig.kb().accentsBackground->activeSelf());
    rig.h.pointerUp();
    runTimed(rig.h, 1);
    EXPECT_EQ(rig.typed(), u"t");
}

// ---- one keyboard ----------------------------------------------------------------------------

TEST(Keyboard, ASecondKeyboardSwitchesItselfOff) {
    Rig rig;
    Element* other = Element::create("OtherCanvas");
    Keyboard* second = KeyboardBuilder::Build(other).keyboard;
    rig.h.runFrames(1);
    EXPECT_EQ(Keyboard::singleton.get(), &rig.kb());
    EXPECT_FALSE(second->element()->activeSelf());
    EXPECT_TRUE(rig.kb().element()->activeInHierarchy());
    EXPECT_TRUE(second->textBasedKeys.empty()) << "it built no keys";
}

TEST(Keyboard, StartUpLogsThePredictionAndTheHeight) {
    Rig rig;
    EXPECT_TRUE(rig.h.logged("PREDICTED: "));
    EXPECT_TRUE(rig.h.logged("KEYBOARD HEIGHT: 336"));
    // The editing buttons stand on the keyboard's top edge.
    EXPECT_FLOAT_EQ(rig.kb().deleteWordButton->offsetMin().y, 336);
    EXPECT_FLOAT_EQ(rig.kb().highlightRelativeScale, 84.0f / 90 * 0.75f);
}

// The code-point map and the conversion of text into glyph escapes, on small maps built in the
// test as the three map resources would hold them.
#include "text/Emojify.h"

#include "foundation/Message.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Visuals.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace marrowby;

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// A map resource: the count, then each entry's value and key.
std::vector<uint8_t> mapBytes(const Entries& entries) {
    Message m;
    m.write4Bytes(static_cast<int>(entries.size()));
    for (const auto& [value, key] : entries) {
        m.write4Bytes(value);
        m.writeString(key);
    }
    return m.returnBytes();
}

const Entries KEYBOARD_AND_FRIENDS = {
    {0xE988, "2b06"},                        // shift
    {0xE987, "2b05"},                        // delete
    {0xE876, "1f642"},                       // slightly smiling face
    {0xE7F6, "1f522"},                       // the numbers key
    {0xE100, "1f44b"},                       // waving hand
    {0xE101, "1f44b-1f3fd"},                 // ... medium skin tone
    {0xE105, "1f468"},                       // man
    {0xE102, "1f468-200d-1f469"},            // man and woman, joined
    {0xE103, "1f3c3-200d-2640"},             // woman running: the joined sign is below U+10000
    {0xE104, "1f1fa-1f1f8"},                 // a flag: two regional indicators
    {0xE106, "1f468-200d-1f466-200d-1f466"}, // man, boy, boy: "man, boy" is no emoji of its own
};

class EmojifyTest : public testing::Test {
protected:
    void SetUp() override { h.resources().Add("emoji-0", mapBytes(KEYBOARD_AND_FRIENDS)); }
    Harness h;
};

std::u16string u16(std::string_view utf8) {
    return toUtf16(utf8);
}

} // namespace

TEST_F(EmojifyTest, ConvertsMappedCharactersAndSequencesAndCopiesTheRest) {
    struct Case {
        const char* what;
        std::u16string in;
        std::u16string out;
    };
    const std::vector<Case> cases = {
        {"ASCII and Latin-1", u16("Héllo, wörld ÿ!"), u16("Héllo, wörld ÿ!")},
        {"an unmapped character above U+00FF", u16("5 €"), u16("5 €")},
        {"the letters row of the keyboard", u16("⬆zxcvbnm⬅"), u"\\ue988zxcvbnm\\ue987"},
        {"two emoji whose joined key is not mapped", u16("🙂🔢"), u"\\ue876\\ue7f6"},
        {"an emoji at the very end", u16("hi 🙂"), u"hi \\ue876"},
        {"an emoji alone", u16("👋"), u"\\ue100"},
        {"a mapped skin tone", u16("👋🏽"), u"\\ue101"},
        {"an unmapped skin tone keeps its units", u16("👋🏿"), u16("\\ue100🏿")},
        {"two flags in a row", u16("🇺🇸🇺🇸"), u"\\ue104\\ue104"},
        {"a joined pair", u16("👨\u200d👩"), u"\\ue102"},
        {"the same two without the joiner", u16("👨👩"), u16("\\ue105👩")},
        {"a joiner that joins nothing", u16("👨\u200dx"), u"\\ue105x"},
        {"a family read through its unmapped start", u16("👨\u200d👦\u200d👦"), u"\\ue106"},
        {"only the start of a family", u16("👨\u200d👦!"), u16("\\ue105👦!")},
        {"the start of a family, then a joiner and more", u16("👨\u200d👦\u200d🙂"),
         u16("\\ue105👦\u200d\\ue876")},
        {"a joiner before a sign below U+10000", u16("🏃\u200d♀\ufe0f"), u"\\ue103"},
        {"a selector after a pending emoji", u16("🙂\ufe0f!"), u"\\ue876!"},
        {"a selector after a character below U+10000", u16("⬆\ufe0f"), u16("\\ue988\ufe0f")},
        {"an unmapped emoji with its selector", u16("🐙\ufe0f🐙"), u16("🐙\ufe0f🐙")},
        {"an unmapped emoji, a joiner and a mapped one", u16("🐙\u200d🙂"),
         u16("🐙\u200d\\ue876")},
        {"a lone high surrogate", std::u16string{0xD83D, u'a'}, std::u16string{0xD83D, u'a'}},
        {"a high surrogate at the end", std::u16string{u'a', 0xD83D}, std::u16string{u'a', 0xD83D}},
        {"a lone low surrogate after an emoji", std::u16string(u"\U0001F642") + char16_t(0xDE42),
         std::u16string(u"\\ue876") + char16_t(0xDE42)},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf8(Emojify::emojify(c.in)), toUtf8(c.out)) << c.what;
        // The glyph form is the escape form decoded.
        std::u16string glyphs = c.out;
        for (size_t at; (at = glyphs.find(u"\\u")) != std::u16string::npos;) {
            const std::string hex = toUtf8(glyphs.substr(at + 2, 4));
            glyphs.replace(at, 6, 1, static_cast<char16_t>(std::stoi(hex, nullptr, 16)));
        }
        EXPECT_EQ(Emojify::emojifyToGlyphs(c.in), glyphs) << c.what;
    }
}

TEST_F(EmojifyTest, AJoinedKeyInTheMapMakesTwoEmojiOneGlyph) {
    h.resources().Add("emoji-1", mapBytes({{0xE200, "1f642-1f522"}}));
    EXPECT_EQ(Emojify::emojify(u16("🙂🔢     .↩")), u"\\ue200     .↩");
    // With something between them they stay two.
    EXPECT_EQ(Emojify::emojify(u16("🙂 🔢")), u"\\ue876 \\ue7f6");
}

TEST_F(EmojifyTest, ReturnFalseUnicodeHexGivesTheGlyphValueOrTheKeyItself) {
    EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("1f642"), "e876");
    EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("1f44b-1f3fd"), "e101");
    EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("1f419"), "1f419");
    // A glyph value, as the recently used list holds them, is no key.
    EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("e876"), "e876");

    EXPECT_EQ(Emojify::GlyphForKey("1f642"), u"\ue876");
    EXPECT_EQ(Emojify::GlyphForKey("e876"), u"\ue876");
    EXPECT_EQ(Emojify::GlyphForKey("d83d"), u""); // a lone surrogate is no character
    EXPECT_TRUE(h.logged("EMOJI KEY NAMES NO CHARACTER: d83d"));
}

TEST(EmojifyHexForm, IsLowercaseWithoutLeadingZeros) {
    EXPECT_EQ(Emojify::HexForm(0xE876), "e876");
    EXPECT_EQ(Emojify::HexForm(0x1F642), "1f642");
    EXPECT_EQ(Emojify::HexForm(0x20), "20");
    EXPECT_EQ(Emojify::HexForm(0), "0");
}

TEST_F(EmojifyTest, TheComponentShowsItsLabelsTextAsGlyphsOnItsFirstFrame) {
    Element* e = Element::create("caption");
    auto* label = e->addComponent<Label>();
    label->text = u16("Wave 👋🏽 ⬆");
    e->addComponent<Emojify>();
    EXPECT_EQ(label->text, u16("Wave 👋🏽 ⬆")); // nothing before the first frame
    h.runFrames(1);
    EXPECT_EQ(label->text, u"Wave \ue101 \ue988");
    label->text = u16("👋");
    h.runFrames(1);
    EXPECT_EQ(label->text, u16("👋")); // only once
}

// ---- loading ----------------------------------------------------------------------------------

TEST(EmojifyLoading, ReadsTheThreeResourcesOnceAndAFreshEngineReadsThemAgain) {
    {
        Harness h;
        h.resources().Add("emoji-0", mapBytes({{0xE000, "1f600"}}));
        h.resources().Add("emoji-1", mapBytes({{0xE001, "1f603"}}));
        h.resources().Add("emoji-2", mapBytes({{0xE002, "1f604"}}));
        EXPECT_EQ(Emojify::emojify(u16("😀😃😄")), u"\\ue000\\ue001\\ue002");
        EXPECT_EQ(Emojify::unicodeMap.size(), 3u);
        // Kept for the run: a resource changed later is not read again.
        h.resources().Add("emoji-0", mapBytes({{0xE010, "1f600"}}));
        EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("1f600"), "e000");
        EXPECT_EQ(h.countLogged("EMOJI MAP ENTRIES: 3"), 1);
    }
    Harness fresh;
    fresh.resources().Add("emoji-0", mapBytes({{0xE010, "1f600"}}));
    EXPECT_EQ(Emojify::ReturnFalseUnicodeHex("1f600"), "e010");
    EXPECT_EQ(Emojify::unicodeMap.size(), 1u);
}

TEST(EmojifyLoading, MissingResourcesLeaveAnEmptyMapAndTextUnchanged) {
    Harness h;
    EXPECT_EQ(Emojify::emojify(u16("⬆ 🙂")), u16("⬆ 🙂"));
    EXPECT_TRUE(Emojify::unicodeMap.empty());
    for (const char* name : {"emoji-0", "emoji-1", "emoji-2"})
        EXPECT_TRUE(h.logged(std::string("EMOJI MAP MISSING: ") + name)) << name;
}

TEST(EmojifyLoading, AResourceCutShortKeepsTheEntriesReadBeforeTheCut) {
    Harness h;
    std::vector<uint8_t> bytes =
        mapBytes({{0xE000, "1f600"}, {0xE001, "1f603"}, {0xE002, "1f604"}});
    bytes.resize(bytes.size() - 3); // the last key loses its last bytes
    h.resources().Add("emoji-0", bytes);
    h.resources().Add("emoji-1", mapBytes({{0xE003, "1f606"}}));
    // A resource too short for its count.
    h.resources().Add("emoji-2", std::vector<uint8_t>{0, 0});

    Emojify::loadUnicodeMap();
    EXPECT_EQ(Emojify::unicodeMap,
              (Emojify::UnicodeMap{{"1f600", 0xE000}, {"1f603", 0xE001}, {"1f606", 0xE003}}));
    EXPECT_TRUE(h.logged("EMOJI MAP CUT SHORT: emoji-0 2 OF 3 ENTRIES READ"));
    EXPECT_TRUE(h.logged("EMOJI MAP CUT SHORT: emoji-2 0 OF 0 ENTRIES READ"));
}

TEST(EmojifyLoading, ValuesOutsideThePrivateUseGlyphsAndRepeatedKeysAreSkipped) {
    Harness h;
    // 0x41 would make the escape "\u41", and 0x1F642 five digits: neither names a glyph.
    h.resources().Add("emoji-0", mapBytes({{0x41, "1f600"}, {0x1F642, "1f642"}, {0xE001, "2b06"}}));
    h.resources().Add("emoji-1", mapBytes({{0xE002, "2b06"}, {0xE003, ""}}));
    Emojify::loadUnicodeMap();
    EXPECT_EQ(Emojify::unicodeMap, (Emojify::UnicodeMap{{"2b06", 0xE001}}));
    EXPECT_TRUE(h.logged("EMOJI MAP SKIPPED: emoji-0 2 "));
    EXPECT_TRUE(h.logged("EMOJI MAP SKIPPED: emoji-1 2 "));
}

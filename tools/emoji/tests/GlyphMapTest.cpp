/*
 * Pins the glyph map's text format, in which a line pairs a private-use code point with an emoji's
 * code points or with a named icon and its optional key. parseGlyphMap returns sound lines as
 * entries and bad ones as messages, both in one result, so the tests look at the two lists
 * together. The spelling of keys and the range of allowed code points are tested by themselves
 * through keyOf and isPrivateUse. The last test parses the default map from the source tree.
 */
#include "emoji/GlyphMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowby::emoji {
namespace {

TEST(GlyphMap, ReadsEmojiAndIconLinesWithCommentsAndBlankLines) {
    // The second entry tries the looser forms together: a U+ prefix, lower-case digits, a tab as
    // separator and a CR before the line end.
    const GlyphMap map = parseGlyphMap("# a map\n"
                                       "\n"
                                       "E000 1f600   # grinning face\n"
                                       "U+e001\t0023-FE0F-20e3\r\n"
                                       "E988 icon:key_shift_off 2b06\n"
                                       "F0000 icon:key_return\n");
    ASSERT_TRUE(map.errors.empty()) << map.errors.front();
    ASSERT_EQ(map.entries.size(), 4u);

    EXPECT_EQ(map.entries[0].codePoint, 0xE000u);
    EXPECT_EQ(map.entries[0].sequence, std::vector<char32_t>{0x1F600});
    EXPECT_EQ(map.entries[0].source(), "1f600");
    // Comment and blank lines are counted too, so the number is the line's place in the file.
    EXPECT_EQ(map.entries[0].line, 3);

    // Keys take the conversion map's form whatever the file's case and zeros.
    EXPECT_EQ(map.entries[1].codePoint, 0xE001u);
    EXPECT_EQ(map.entries[1].sequence, (std::vector<char32_t>{0x23, 0xFE0F, 0x20E3}));
    EXPECT_EQ(map.entries[1].key, "23-fe0f-20e3");

    EXPECT_TRUE(map.entries[2].isIcon());
    EXPECT_EQ(map.entries[2].icon, "key_shift_off");
    EXPECT_EQ(map.entries[2].key, "2b06");
    EXPECT_EQ(map.entries[2].source(), "icon:key_shift_off");
    EXPECT_TRUE(map.entries[2].sequence.empty());

    EXPECT_EQ(map.entries[3].codePoint, 0xF0000u);
    // An icon line may leave its key out; the key is then empty and no error is reported.
    EXPECT_TRUE(map.entries[3].key.empty());
}

TEST(GlyphMap, NamesTheLineAndTheFaultOfEveryBadLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Some rows need a word: d83d is a surrogate, and 110000 lies past the last code point,
    // 10FFFF. Repeats are found by the normalised key, so 1F600 clashes with 1f600, and an icon's
    // key clashes with an emoji of the same key.
    const Case cases[] = {
        {"E000 1f600\nE0G1 1f601\n", 2, "'E0G1' is not a code point"},
        {"0041 1f600\n", 1, "U+41 is not a private-use code point"},
        {"FFFF 1f600\n", 1, "not a private-use"},
        {"\n\nE000\n", 3, "has no emoji or icon"},
        {"E000 1f600-zz\n", 1, "'zz' in '1f600-zz' is not a code point"},
        {"E000 1f600--1f601\n", 1, "'' in"},
        {"E000 d83d\n", 1, "'d83d' in 'd83d' is not a code point"},
        {"E000 110000\n", 1, "not a code point"},
        {"E000 1f600 1f601\n", 1, "unexpected '1f601' after the emoji"},
        {"E000 icon:\n", 1, "'icon:' is not an icon name"},
        {"E000 icon:a/b\n", 1, "is not an icon name"},
        {"E000 icon:key_delete 2b05 x\n", 1, "unexpected 'x' after the icon's key"},
        {"E000 icon:key_delete 2b0g\n", 1, "'2b0g' in '2b0g' is not a code point"},
        {"E000 1f600\n# note\nE000 1f601\n", 3, "U+E000 is already used on line 1"},
        {"E000 1f600\nE001 1F600\n", 2, "1f600 is already mapped on line 1"},
        {"E000 icon:key_delete 2b05\nE001 2b05\n", 2, "2b05 is already mapped on line 1"},
    };
    for (const Case& c : cases) {
        const GlyphMap map = parseGlyphMap(c.text);
        ASSERT_EQ(map.errors.size(), 1u) << c.text;
        const std::string expected = "line " + std::to_string(c.line) + ": ";
        EXPECT_EQ(map.errors[0].rfind(expected, 0), 0u) << map.errors[0];
        EXPECT_NE(map.errors[0].find(c.says), std::string::npos) << map.errors[0];
    }
}

TEST(GlyphMap, ReportsEveryErrorAndKeepsTheSoundLines) {
    const GlyphMap map = parseGlyphMap("E000 1f600\n"
                                       "zz 1f601\n"
                                       "E002 1f602\n"
                                       "E003 icon:nope\n"
                                       "E004 icon:key_delete\n",
                                       [](std::string_view name) { return name != "nope"; });
    ASSERT_EQ(map.errors.size(), 2u);
    EXPECT_EQ(map.errors[0].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(map.errors[1], "line 4: no icon named 'nope'");
    ASSERT_EQ(map.entries.size(), 3u);
    EXPECT_EQ(map.entries[0].codePoint, 0xE000u);
    EXPECT_EQ(map.entries[1].codePoint, 0xE002u);
    EXPECT_EQ(map.entries[2].codePoint, 0xE004u);
}

TEST(GlyphMap, KeysAreLowercaseHexWithoutLeadingZeros) {
    EXPECT_EQ(keyOf({0x1F642}), "1f642");
    EXPECT_EQ(keyOf({0x2B06}), "2b06");
    EXPECT_EQ(keyOf({0x1F468, 0x200D, 0x1F469}), "1f468-200d-1f469");
    EXPECT_EQ(keyOf({}), "");
}

TEST(GlyphMap, PrivateUseAreasAreTheBmpBlockAndPlanes15And16) {
    EXPECT_FALSE(isPrivateUse(0xDFFF));
    EXPECT_TRUE(isPrivateUse(0xE000));
    EXPECT_TRUE(isPrivateUse(0xF8FF));
    EXPECT_FALSE(isPrivateUse(0xF900));
    EXPECT_TRUE(isPrivateUse(0xF0000));
    // The last two code points of a plane are noncharacters, so planes 15 and 16 end at FFFD.
    EXPECT_FALSE(isPrivateUse(0xFFFFE));
    EXPECT_TRUE(isPrivateUse(0x10FFFD));
    EXPECT_FALSE(isPrivateUse(0x10FFFE));
}

TEST(GlyphMap, TheDefaultMapIsSound) {
    // The build draws this map; an error here would fail every build.
    FILE* f = std::fopen(MARROWBY_SOURCE_DIR "/tools/emoji/default_map.txt", "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    // The chunks are joined before parsing, so a line that spans two reads stays whole.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    const GlyphMap map = parseGlyphMap(text);
    EXPECT_TRUE(map.errors.empty()) << map.errors.front();
    // The keyboard's seven icon keys sit at the values its rows convert to.
    const std::pair<char32_t, const char*> keys[] = {
        {0xE988, "2b06"},  {0xE987, "2b05"},  {0xE7F6, "1f522"}, {0xE7F5, "1f521"},
        {0xE7F7, "1f523"}, {0xE876, "1f642"}, {0xE98C, "21a9"}};
    for (const auto& [cp, key] : keys) {
        // Stays false when no entry has the code point. The parser refuses a code point used
        // twice, so at most one entry sets it.
        bool found = false;
        for (const GlyphEntry& e : map.entries)
            if (e.codePoint == cp) found = e.isIcon() && e.key == key;
        EXPECT_TRUE(found) << std::hex << static_cast<unsigned>(cp);
    }
}

} // namespace
} // namespace marrowby::emoji

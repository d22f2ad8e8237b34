// The catalogue generator on a small piece of emoji test data: categories, tone sets, the keys the
// conversion builds, the icons' fixed values, the budget of glyph values, and the resources read
// back in the game's formats.
#include "emoji/EmojiCatalog.h"

#include "foundation/Message.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace marrowby::emoji {
namespace {

namespace fs = std::filesystem;

// Several lines are here for one rule: the unqualified 263A must add nothing, 1F590 has two of the
// five tones, 1F44D has a tone but no plain form, one pair of people mixes two tones, and 1F1XX is
// not hexadecimal. What is left is 7 emoji and two full tone sets, 7 + 2 * 5 = 17 glyphs. The
// tests below count on that number, so a line added here can change them.
constexpr const char* TEST_DATA = R"(# emoji-test.txt, cut down
# group: Smileys & Emotion
# subgroup: face-smiling
1F600                                  ; fully-qualified     # 😀 E1.0 grinning face
1F642                                  ; fully-qualified     # 🙂 E1.0 slightly smiling face
263A FE0F                              ; fully-qualified     # ☺️ E0.6 smiling face
263A                                   ; unqualified         # ☺ E0.6 smiling face

# group: People & Body
1F44B                                  ; fully-qualified     # 👋 E0.6 waving hand
1F44B 1F3FB                            ; fully-qualified     # 👋🏻 E1.0 waving hand: light skin tone
1F44B 1F3FC                            ; fully-qualified     # 👋🏼 E1.0 waving hand: medium-light skin tone
1F44B 1F3FD                            ; fully-qualified     # 👋🏽 E1.0 waving hand: medium skin tone
1F44B 1F3FE                            ; fully-qualified     # 👋🏾 E1.0 waving hand: medium-dark skin tone
1F44B 1F3FF                            ; fully-qualified     # 👋🏿 E1.0 waving hand: dark skin tone
1F590 FE0F                             ; fully-qualified     # 🖐️ E0.7 hand with fingers splayed
1F590 1F3FB                            ; fully-qualified     # 🖐🏻 E1.0 hand with fingers splayed: light skin tone
1F590 1F3FC                            ; fully-qualified     # 🖐🏼 E1.0 hand with fingers splayed: medium-light skin tone
1F44D 1F3FB                            ; fully-qualified     # 👍🏻 E1.0 thumbs up: light skin tone
1F9D1 200D 1F91D 200D 1F9D1            ; fully-qualified     # 🧑‍🤝‍🧑 E12.0 people holding hands
1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FB ; fully-qualified    # 🧑🏻‍🤝‍🧑🏻 E12.0 people holding hands: light skin tone
1F9D1 1F3FB 200D 1F91D 200D 1F9D1 1F3FC ; fully-qualified    # 🧑🏻‍🤝‍🧑🏼 E12.1 people holding hands: light skin tone, medium-light skin tone
1F9D1 1F3FC 200D 1F91D 200D 1F9D1 1F3FC ; fully-qualified    # 🧑🏼‍🤝‍🧑🏼 E12.0 people holding hands: medium-light skin tone
1F9D1 1F3FD 200D 1F91D 200D 1F9D1 1F3FD ; fully-qualified    # 🧑🏽‍🤝‍🧑🏽 E12.0 people holding hands: medium skin tone
1F9D1 1F3FE 200D 1F91D 200D 1F9D1 1F3FE ; fully-qualified    # 🧑🏾‍🤝‍🧑🏾 E12.0 people holding hands: medium-dark skin tone
1F9D1 1F3FF 200D 1F91D 200D 1F9D1 1F3FF ; fully-qualified    # 🧑🏿‍🤝‍🧑🏿 E12.0 people holding hands: dark skin tone

# group: Component
1F3FB                                  ; component           # 🏻 E1.0 light skin tone

# group: Flags
1F1FA 1F1F8                            ; fully-qualified     # 🇺🇸 E0.6 flag: United States
1F1XX                                  ; fully-qualified     # a broken line
)";

// The keyboard's emoji key at a value inside the catalogue's range, so the values go round it.
std::vector<GlyphEntry> icons() {
    return parseGlyphMap("E002 icon:key_emoji2 1f642\nE988 icon:key_shift_off 2b06\n").entries;
}

// Each call also checks that the one broken line was counted as malformed. maxGlyphs overwrites
// the field of the same name in options, so a test that wants a smaller budget must pass it as the
// first argument.
Catalog build(int maxGlyphs = DEFAULT_MAX_GLYPHS, CatalogOptions options = {}) {
    int malformed = 0;
    const TestData data = parseTestData(TEST_DATA, &malformed);
    EXPECT_EQ(malformed, 1);
    options.maxGlyphs = maxGlyphs;
    return buildCatalog(data, icons(), options);
}

// The catalogue as the emoji panel reads it: category name -> entries, keys joined by spaces.
std::vector<std::pair<std::string, std::vector<std::string>>> readCatalog(std::vector<uint8_t> b) {
    // The bytes are a run of records, each led by a count. Zero starts a category and is followed
    // by its name; another n is followed by the n keys of one entry, the plain emoji and then its
    // tones. So the waving hand is a 6 and six keys. A category must come first, since an entry is
    // added to the last one read.
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    Message m(std::move(b));
    while (m.index < m.maxIndex) {
        const int n = m.readByte();
        if (n == 0) {
            out.push_back({m.readString(), {}});
            continue;
        }
        std::string entry;
        for (int k = 0; k < n; ++k) entry += (k ? " " : "") + m.readString();
        out.back().second.push_back(entry);
    }
    return out;
}

// A map part is a four-byte count, then that many pairs with the value ahead of its key, so the
// value is read into a local first.
std::map<std::string, int> readMap(std::vector<uint8_t> b) {
    std::map<std::string, int> out;
    Message m(std::move(b));
    for (int n = m.read4Bytes(); n > 0; --n) {
        const int value = m.read4Bytes();
        out[m.readString()] = value;
    }
    EXPECT_EQ(m.index, m.maxIndex);
    return out;
}

TEST(EmojiCatalog, GroupsBecomeCategoriesAndToneVariantsFollowTheirEmoji) {
    const Catalog c = build();
    const auto catalog = readCatalog(catalogBytes(c));
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        // 🙂's key is the emoji key's icon: the colour smiley is named by its own glyph value,
        // E001 (the values then go round the icon's E002). FE0F is in no key.
        {"Smileys & Emotion", {"1f600", "e001", "263a"}},
        {"People & Body",
         {"1f44b 1f44b-1f3fb 1f44b-1f3fc 1f44b-1f3fd 1f44b-1f3fe 1f44b-1f3ff", "1f590",
          "1f9d1-200d-1f91d-200d-1f9d1 1f9d1-1f3fb-200d-1f91d-200d-1f9d1-1f3fb "
          "1f9d1-1f3fc-200d-1f91d-200d-1f9d1-1f3fc 1f9d1-1f3fd-200d-1f91d-200d-1f9d1-1f3fd "
          "1f9d1-1f3fe-200d-1f91d-200d-1f9d1-1f3fe 1f9d1-1f3ff-200d-1f91d-200d-1f9d1-1f3ff"}},
        {"Flags", {"1f1fa-1f1f8"}},
    };
    EXPECT_EQ(catalog, expected);
    // The whole map is compared, so a new reason for dropping fails here too. The single drops are
    // the light with medium-light pair and the thumbs up without a plain form; the 2 are the tones
    // of 1F590, which needs all five to keep any.
    EXPECT_EQ(c.dropped,
              (std::map<std::string, int>{{"mixed skin tones", 1},
                                          {"skin tone of an emoji not listed", 1},
                                          {"tone set incomplete or not in the font", 2}}));
}

TEST(EmojiCatalog, EveryCatalogueKeyHasAGlyphAndTheIconsKeepTheirValues) {
    const Catalog c = build();
    std::map<std::string, int> all;
    for (int part = 0; part < 3; ++part) {
        for (const auto& [key, value] : readMap(mapBytes(c, part))) {
            EXPECT_TRUE(all.emplace(key, value).second) << key << " is in two parts";
            const bool toned = key.find("-1f3f") != std::string::npos;
            const bool sequence = key.find('-') != std::string::npos;
            // Tone is asked about first because a toned key has a dash as well: 1f44b-1f3fb
            // belongs in part 2, 1f1fa-1f1f8 in part 1 and 1f600 in part 0.
            EXPECT_EQ(part, toned ? 2 : sequence ? 1 : 0) << key;
        }
    }
    EXPECT_EQ(all.at("1f642"), 0xE002);
    EXPECT_EQ(all.at("2b06"), 0xE988);
    std::set<int> values;
    for (const auto& [key, value] : all) EXPECT_TRUE(values.insert(value).second) << key;

    // Each key the panel shows resolves to a glyph the atlas draws: through the map, or, for
    // the smiley, as the glyph value itself.
    const GlyphMap glyphs =
        parseGlyphMap(glyphMapText(c, "a test"), [](std::string_view) { return true; });
    // The generated text goes back through the glyph map's own parser, with a name check that
    // accepts every icon, so a clash of code points or keys in it shows up as an error here.
    ASSERT_TRUE(glyphs.errors.empty()) << glyphs.errors.front();
    std::map<char32_t, std::string> drawn;
    for (const GlyphEntry& g : glyphs.entries) drawn[g.codePoint] = g.source();
    for (const auto& [name, entries] : readCatalog(catalogBytes(c)))
        for (const std::string& entry : entries) {
            std::istringstream keys(entry);
            for (std::string key; keys >> key;) {
                const auto it = all.find(key);
                // A key the map lacks is read as hexadecimal: e001 gives E001, which the atlas
                // draws. An ordinary key missing from the map, such as 1f600, would give 1F600 and
                // fail the next check, because the glyph map accepts private-use code points only.
                const char32_t value =
                    it != all.end() ? it->second : static_cast<char32_t>(std::stoul(key, 0, 16));
                ASSERT_TRUE(drawn.contains(value)) << key;
                // The check above has to stay ahead of this line, since drawn[value] would insert
                // an empty source for a missing value and then pass.
                EXPECT_FALSE(drawn[value].starts_with("icon:")) << key;
            }
        }
    // The parser refuses one key on two lines, so the fe0f lets the colour smiley stand beside the
    // icon that holds 1f642.
    EXPECT_EQ(drawn.at(0xE001), "1f642-fe0f"); // the colour smiley, apart from the icon's key
    EXPECT_EQ(drawn.at(0xE003), "263a");
    EXPECT_EQ(drawn.at(0xE002), "icon:key_emoji2");
}

TEST(EmojiCatalog, WhenTheValuesRunOutTheRarestGoFirst) {
    // 7 emoji and two tone sets of 5 need 17 values; E002 is the icon's.
    struct Case {
        // The budget is a span of values counted from E000, and an icon's value inside it is lost
        // to the emoji. So 18 covers E000 to E011 and leaves 17, 13 leaves 12 (7 emoji and one
        // tone set), 8 leaves 7 for the plain emoji and 6 leaves 5 for the single ones.
        int maxGlyphs;
        std::map<std::string, int> dropped; // beyond the fixture's own
        std::vector<std::string> peopleAndBody;
        // Whether Flags is still the last category: its one emoji is a sequence, and a category
        // that loses all its entries is not written.
        bool flags;
    };
    const std::string pht = "1f9d1-200d-1f91d-200d-1f9d1";
    const std::string wave = "1f44b 1f44b-1f3fb 1f44b-1f3fc 1f44b-1f3fd 1f44b-1f3fe 1f44b-1f3ff";
    const std::vector<Case> cases = {
        {18, {}, {}, true}, // everything fits
        {13, {{"no glyph value left (tone sets of sequences)", 5}}, {wave, "1f590", pht}, true},
        {8,
         {{"no glyph value left (tone sets of sequences)", 5},
          {"no glyph value left (tone sets of single emoji)", 5}},
         {"1f44b", "1f590", pht},
         true},
        // Sequences go before single emoji, the last in the catalogue first.
        {6,
         {{"no glyph value left (tone sets of sequences)", 5},
          {"no glyph value left (tone sets of single emoji)", 5},
          {"no glyph value left (sequences)", 2}},
         {"1f44b", "1f590"},
         false},
    };
    for (const Case& k : cases) {
        const Catalog c = build(k.maxGlyphs);
        auto catalog = readCatalog(catalogBytes(c));
        ASSERT_GE(catalog.size(), 2u);
        // The row with room for everything is checked by counts alone; its empty list is not an
        // expected result.
        if (k.maxGlyphs == 18) {
            EXPECT_EQ(catalog[1].second.size(), 3u);
            EXPECT_EQ(c.glyphs.size(), 17u);
            continue;
        }
        EXPECT_EQ(catalog[1].second, k.peopleAndBody) << k.maxGlyphs;
        EXPECT_EQ(catalog.back().first == "Flags", k.flags) << k.maxGlyphs;
        // Only the reasons named in the row are looked up, so the drops that the test data causes
        // at any budget need not be repeated there.
        for (const auto& [reason, count] : k.dropped)
            EXPECT_EQ(c.dropped.at(reason), count) << k.maxGlyphs << " " << reason;
        // Never past the budget, never on an icon's value.
        for (const CatalogGlyph& g : c.glyphs) {
            EXPECT_LT(g.value, FIRST_VALUE + static_cast<char32_t>(k.maxGlyphs));
            EXPECT_NE(g.value, 0xE002u);
        }
    }
}

TEST(EmojiCatalog, EmojiTheFontCannotDrawAreLeftOutWithTheirTones) {
    CatalogOptions options;
    // This font lacks the grinning face and the medium tone of emoji made of two code points. In
    // the test data the latter hits only 1F44B 1F3FD; the toned people have seven code points and
    // keep their set.
    options.drawable = [](const std::vector<char32_t>& s) {
        return s.front() != 0x1F600 && !(s.size() == 2 && s[1] == 0x1F3FD);
    };
    const Catalog c = build(DEFAULT_MAX_GLYPHS, options);
    const auto catalog = readCatalog(catalogBytes(c));
    // Values are given out after the undrawable emoji are gone, so the smiley moves up from E001
    // to E000.
    EXPECT_EQ(catalog[0].second, (std::vector<std::string>{"e000", "263a"}));
    EXPECT_EQ(catalog[1].second[0], "1f44b"); // one tone missing: no tones at all
    EXPECT_EQ(c.dropped.at("not in the font"), 1);
    EXPECT_EQ(c.dropped.at("tone set incomplete or not in the font"), 2 + 5);
}

TEST(EmojiCatalogTool, WritesTheResourcesAndWithoutTestDataTheIconsAlone) {
    const fs::path dir = fs::temp_directory_path() / "marrowby-emoji-catalog-test";
    // A run that stops at a failed ASSERT never reaches the clean-up at the end, so its leftovers
    // are cleared first.
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        // Each stream is a temporary that closes at the end of its statement, so both files are
        // complete before the tool opens them.
        std::ofstream(dir / "test.txt") << TEST_DATA;
        // The plain emoji line for E000 is not an icon and adds nothing: the log counts one icon,
        // and the run without test data maps 1f642 alone.
        std::ofstream(dir / "icons.txt") << "E002 icon:key_emoji2 1f642\nE000 1f600\n";
    }
    CatalogToolOptions options;
    options.icons = (dir / "icons.txt").string();
    options.out = (dir / "out").string();
    options.testData = (dir / "test.txt").string();
    options.listDropped = true;
    std::ostringstream log;
    ASSERT_EQ(runCatalogTool(options, log), 0) << log.str();
    EXPECT_NE(log.str().find("3 categories, 7 entries (2 with skin tones), 17 emoji glyphs and "
                             "1 icons"),
              std::string::npos)
        << log.str();
    EXPECT_NE(log.str().find("dropped people holding hands: light skin tone, medium-light skin "
                             "tone (mixed skin tones)"),
              std::string::npos)
        << log.str();
    // The test never creates the out folder, so the tool has to make it.
    for (const char* f : {"emoji_catalog", "emoji-0", "emoji-1", "emoji-2", "emoji_glyphs.txt"})
        EXPECT_TRUE(fs::exists(dir / "out" / f)) << f;

    options.testData.clear();
    log.str("");
    ASSERT_EQ(runCatalogTool(options, log), 0) << log.str();
    auto bytes = [&](const char* f) {
        std::ifstream in(dir / "out" / f, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    };
    // The first run filled this file in the same folder, so no bytes here means its categories did
    // not survive the second run.
    EXPECT_TRUE(bytes("emoji_catalog").empty());
    EXPECT_EQ(readMap(bytes("emoji-0")), (std::map<std::string, int>{{"1f642", 0xE002}}));
    EXPECT_TRUE(readMap(bytes("emoji-2")).empty());

    // An icons file that cannot be read is an error, whereas test data may be left out.
    options.icons = (dir / "missing.txt").string();
    EXPECT_EQ(runCatalogTool(options, log), 1);
    fs::remove_all(dir);
}

} // namespace
} // namespace marrowby::emoji

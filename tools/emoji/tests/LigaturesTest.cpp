// The GSUB ligature reader against a table built here byte by byte, so each structure the font
// may use (plain and extension lookups, both coverage formats) is pinned without the font.
#include "emoji/EmojiFont.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

namespace marrowby::emoji {
namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, unsigned v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

struct Lig {
    uint16_t glyph;
    std::vector<uint16_t> rest;
};

// A LigatureSubst format 1 subtable; coverage in format 1 (a list) or 2 (one range a glyph).
Bytes ligatureSubtable(const std::map<uint16_t, std::vector<Lig>>& byFirst, int coverageFormat) {
    const size_t n = byFirst.size();
    const size_t head = 6 + 2 * n;
    const size_t coverage = coverageFormat == 1 ? 4 + 2 * n : 4 + 6 * n;
    Bytes b;
    put16(b, 1);
    put16(b, unsigned(head));
    put16(b, unsigned(n));
    size_t at = head + coverage;
    for (const auto& [first, ligs] : byFirst) {
        put16(b, unsigned(at));
        at += 2 + 2 * ligs.size();
        for (const Lig& l : ligs) at += 4 + 2 * l.rest.size();
    }
    put16(b, unsigned(coverageFormat));
    put16(b, unsigned(n));
    unsigned index = 0;
    for (const auto& entry : byFirst) {
        put16(b, entry.first);
        if (coverageFormat == 2) {
            put16(b, entry.first);
            put16(b, index++);
        }
    }
    for (const auto& [first, ligs] : byFirst) {
        size_t lig = 2 + 2 * ligs.size();
        put16(b, unsigned(ligs.size()));
        for (const Lig& l : ligs) {
            put16(b, unsigned(lig));
            lig += 4 + 2 * l.rest.size();
        }
        for (const Lig& l : ligs) {
            put16(b, l.glyph);
            put16(b, unsigned(l.rest.size() + 1));
            for (uint16_t g : l.rest) put16(b, g);
        }
    }
    return b;
}

// A GSUB table of the given lookups: each a subtable, wrapped in an extension lookup or not.
Bytes gsub(const std::vector<std::pair<bool, Bytes>>& lookups) {
    Bytes b;
    put16(b, 1);
    put16(b, 0);
    put16(b, 0);
    put16(b, 0);
    put16(b, 10); // the lookup list follows the header
    put16(b, unsigned(lookups.size()));
    size_t at = 2 + 2 * lookups.size();
    std::vector<Bytes> blocks;
    for (const auto& [extension, sub] : lookups) {
        Bytes l;
        put16(l, extension ? 7 : 4);
        put16(l, 0);
        put16(l, 1);
        put16(l, 8); // the subtable follows this header
        if (extension) {
            put16(l, 1);
            put16(l, 4);
            put16(l, 0);
            put16(l, 8);
        }
        l.insert(l.end(), sub.begin(), sub.end());
        put16(b, unsigned(at));
        at += l.size();
        blocks.push_back(std::move(l));
    }
    for (const Bytes& l : blocks) b.insert(b.end(), l.begin(), l.end());
    return b;
}

Bytes sampleTable() {
    // Lookup 1: 5 6 7 → 100 and 5 6 → 101 (listed in that order, so the longer wins);
    // lookup 2, behind an extension: 100 8 → 200 and 9 9 → 300.
    return gsub({{false, ligatureSubtable({{5, {{100, {6, 7}}, {101, {6}}}}}, 1)},
                 {true, ligatureSubtable({{100, {{200, {8}}}}, {9, {{300, {9}}}}}, 2)}});
}

TEST(Ligatures, JoinRunsInLookupOrderAsAShaperWould) {
    const Ligatures ligatures(sampleTable());
    EXPECT_EQ(ligatures.count(), 4);
    struct Case {
        std::vector<uint16_t> in, out;
    };
    const Case cases[] = {
        {{5, 6, 7, 8}, {200}}, // the first lookup's result feeds the second
        {{5, 6, 7}, {100}},    {{5, 6, 9}, {101, 9}}, {{5, 7}, {5, 7}}, {{9, 5, 6, 7}, {9, 100}},
        {{9, 9, 9}, {300, 9}}, {{8, 100}, {8, 100}},  {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> g = c.in;
        ligatures.apply(g);
        EXPECT_EQ(g, c.out) << ::testing::PrintToString(c.in);
    }
}

TEST(Ligatures, ABrokenTableJoinsLessButNeverReadsPastItsEnd) {
    const Bytes full = sampleTable();
    for (size_t n = 0; n < full.size(); ++n) {
        const Ligatures cut(Bytes(full.begin(), full.begin() + static_cast<ptrdiff_t>(n)));
        EXPECT_LE(cut.count(), 4) << n;
        std::vector<uint16_t> g{5, 6, 7, 8};
        cut.apply(g);
        EXPECT_FALSE(g.empty());
    }
    uint64_t state = 99;
    for (int round = 0; round < 200; ++round) {
        Bytes noise(static_cast<size_t>(16 + round * 7));
        for (uint8_t& v : noise) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            v = uint8_t(state >> 56);
        }
        noise[8] = 0;
        noise[9] = 10; // a lookup list inside the noise, so the lookups themselves are read
        const Ligatures l(noise);
        std::vector<uint16_t> g{1, 2, 3};
        l.apply(g);
        EXPECT_FALSE(g.empty());
        EXPECT_LE(g.size(), 3u);
    }
}

TEST(EmojiFontOpen, WhatIsNotAColourBitmapFontIsRefusedWithTheReason) {
    std::string why;
    EXPECT_FALSE(EmojiFont::open("/no/such/font.ttf", why));
    EXPECT_NE(why.find("does not exist"), std::string::npos) << why;
    EXPECT_FALSE(EmojiFont::open(MARROWBY_SOURCE_DIR "/tools/emoji/default_map.txt", why));
    EXPECT_NE(why.find("is not a font FreeType reads"), std::string::npos) << why;
    const char* outline = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (std::FILE* f = std::fopen(outline, "rb")) {
        std::fclose(f);
        EXPECT_FALSE(EmojiFont::open(outline, why));
        EXPECT_NE(why.find("has no bitmap strike"), std::string::npos) << why;
    }
}

} // namespace
} // namespace marrowby::emoji

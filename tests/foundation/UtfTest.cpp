/*
 * Converts text between UTF-8 and UTF-16 in both directions and checks that bad input turns into
 * U+FFFD without an error. Well-formed text has to survive the round trip unchanged. isValidUtf8
 * has to agree with toUtf16: it accepts the well-formed samples and refuses the malformed ones.
 * appendUtf8 and appendUtf16 follow the same rule for a single code point.
 */
#include "foundation/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

TEST(Utf, WellFormedTextRoundTripsBetweenTheTwoForms) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The text with a NUL is given its length of 10, because a plain literal would end at the NUL.
    // U+FFFD itself is among the cases: finding it in the output does not prove that the input was
    // malformed.
    const std::vector<Case> cases = {
        {"", u""},
        {"plain ascii", u"plain ascii"},
        {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE2\x82\xAC 5", u"\u20AC 5"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
        {"\xEE\xA1\xB6", u"\uE876"},
        {"\xF0\x9F\x91\x8D", u"\U0001F44D"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xEF\xBF\xBF", u"\uFFFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(toUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_TRUE(isValidUtf8(c.utf8)) << c.utf8;
    }
    EXPECT_EQ(toUtf16("\xF0\x9F\x91\x8D").size(), 2u) << "beyond U+FFFF is a surrogate pair";
}

// Bytes that begin a valid character but stop short share one replacement, so F0 9F 91 before x
// gives one. ED A0 80 gives three, since A0 can't follow ED and each byte fails by itself.
TEST(Utf, MalformedUtf8BecomesOneReplacementPerMaximalBadSequence) {
    const char16_t R = 0xFFFD;
    struct Case {
        const char* what;
        std::string utf8;
        std::u16string utf16;
    };
    const std::vector<Case> cases = {
        {"invalid byte",
         "a\xFF"
         "b",
         {u'a', R, u'b'}},
        {"stray continuation", "\x80", {R}},
        {"truncated two-byte at the end", "\xC3", {R}},
        {"truncated three-byte before ascii",
         "\xE2\x82"
         "A",
         {R, u'A'}},
        {"truncated four-byte before ascii", "\xF0\x9F\x91x", {R, u'x'}},
        {"overlong NUL", "\xC0\x80", {R, R}},
        {"overlong three-byte", "\xE0\x80\xAF", {R, R, R}},
        {"encoded surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"lead byte F5", "\xF5\x80", {R, R}},
        {"lead interrupted by a lead", "\xC3\xC3\xA9", {R, u'\u00E9'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toUtf16(c.utf8), c.utf16) << c.what;
        EXPECT_FALSE(isValidUtf8(c.utf8)) << c.what;
    }
}

// A high surrogate followed by another high one is replaced alone; the second must still pair with
// the low one after it.
TEST(Utf, UnpairedSurrogatesBecomeReplacementsInUtf8) {
    struct Case {
        std::u16string utf16;
        std::string utf8;
    };
    const std::vector<Case> cases = {
        {{char16_t(0xD800)}, "\xEF\xBF\xBD"},
        {{u'a', char16_t(0xDC00), u'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {{char16_t(0xDC00), char16_t(0xD800)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDC4D)}, "\xEF\xBF\xBD\xF0\x9F\x91\x8D"},
        {{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) EXPECT_EQ(toUtf8(c.utf16), c.utf8);
}

// The two ends of the surrogate range, the first value past U+10FFFF and the largest 32-bit value.
// The functions have no way to report failure, so they append U+FFFD.
TEST(Utf, AppendingANonCharacterCodePointAppendsTheReplacement) {
    for (char32_t bad :
         {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
        std::string s8;
        appendUtf8(s8, bad);
        EXPECT_EQ(s8, "\xEF\xBF\xBD");
        std::u16string s16;
        appendUtf16(s16, bad);
        EXPECT_EQ(s16, u"\uFFFD");
    }
}

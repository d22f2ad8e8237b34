/*
 * Checks the text helpers with tables of input and expected output, mostly edge cases. The helpers
 * fall into groups: numbers for display, backslash escapes, splitting and parsing, searching
 * between markers, and line-based cleanup of code-like text. Some of them fit together:
 * addCodeSpaces pulls "1.5" apart into "1 . 5", and splitBySpace joins it again. removeComments
 * and removeEmpty change the list they are given, while the other helpers return their result.
 */
#include "foundation/StringUtils.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace marrowby;

using Strings = std::vector<std::string>;

// The last digit picks the ending unless the last two are 11, 12 or 13: 101 gives "101st", but 111
// and 1013 take "th". Zero and negative numbers get no ending.
TEST(StringUtils, RankStringGivesEnglishOrdinals) {
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},
        {2, "2nd"},
        {3, "3rd"},
        {4, "4th"},
        {10, "10th"},
        {11, "11th"},
        {12, "12th"},
        {13, "13th"},
        {21, "21st"},
        {22, "22nd"},
        {23, "23rd"},
        {25, "25th"},
        {101, "101st"},
        {111, "111th"},
        {112, "112th"},
        {1013, "1013th"},
        {0, "0"},
        {-3, "-3"},
        {INT_MIN, "-2147483648"},
    };
    for (auto [rank, text] : cases) EXPECT_EQ(StringUtils::RankString(rank), text) << rank;
}

// One decimal is kept from 10000, none from 100000, and one again from a million. Cutting keeps
// 99999 at "99.9k", where rounding would show "100.0k". Negative numbers are not shortened at any
// size.
TEST(StringUtils, NumericAbbreviationCutsRatherThanRounds) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {9999, "9999"},       {10000, "10.0k"},         {12345, "12.3k"},
        {99999, "99.9k"},  {100000, "100k"},     {500000, "500k"},         {999999, "999k"},
        {1000000, "1.0M"}, {1234567, "1.2M"},    {1999999, "1.9M"},        {INT_MAX, "2147.4M"},
        {-5, "-5"},        {-100000, "-100000"}, {INT_MIN, "-2147483648"},
    };
    for (auto [number, text] : cases)
        EXPECT_EQ(StringUtils::NumericAbbreviation(number), text) << number;
}

TEST(StringUtils, DecodeUTF8ReplacesFourDigitEscapes) {
    struct Case {
        std::u16string in, out;
    };
    const std::vector<Case> cases = {
        {u"\\ue876", u"\uE876"},
        {u"x\\u0041y\\u00e9\\u00E9", u"xAy\u00E9\u00E9"},
        {u"no escapes, caf\u00E9", u"no escapes, caf\u00E9"},
        {u"\\u12", u"\\u12"},
        {u"\\u12 4", u"\\u12 4"},
        {u"\\U0041", u"\\U0041"},
        {u"\\\\u0041", u"\\A"},
        {u"\\u00411", u"A1"},
        {u"\\ud83d\\udc4d", u"\U0001F44D"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::DecodeUTF8(c.in), c.out);
    // The emoji panel builds its escapes in UTF-8 text.
    EXPECT_EQ(StringUtils::DecodeUTF8(std::string("\xC3\xA9 \\ue001")), u"\u00E9 \uE001");
}

// Uses exactly eight digits, so the b that follows stays a letter although it is a hexadecimal
// digit too. For 0x1F44D, subtracting 0x10000 leaves 0xF44D; its upper bits 0x3D give D83D and its
// low ten bits 0x4D give DC4D.
TEST(StringUtils, DecodeUTF16ReplacesEightDigitEscapesWithSurrogatePairs) {
    const std::u16string thumbs = StringUtils::DecodeUTF16(u"a\\U0001F44Db");
    EXPECT_EQ(thumbs, u"a\U0001F44Db");
    ASSERT_EQ(thumbs.size(), 4u);
    EXPECT_EQ(thumbs[1], char16_t(0xD83D));
    EXPECT_EQ(thumbs[2], char16_t(0xDC4D));
    EXPECT_EQ(StringUtils::DecodeUTF16(u"\\U00000041\\U0010FFFF"), u"A\U0010FFFF");
    // Four-digit escapes are left alone here whichever case the letter has; the lower-case form
    // belongs to DecodeUTF8.
    EXPECT_EQ(StringUtils::DecodeUTF16(u"\\u0041 \\U0041"), u"\\u0041 \\U0041");
    EXPECT_EQ(StringUtils::DecodeUTF16(std::string("\\U0001f600")), u"\U0001F600");
}

// Differs from DecodeUTF8 on a doubled backslash: this scan steps over both, so "u0041" stays
// text, where DecodeUTF8 would produce A. The two can't be swapped for input that holds literal
// backslashes.
TEST(StringUtils, RemoveUnicodeEscapesScansCharacterByCharacter) {
    struct Case {
        std::u16string in, out;
    };
    const std::vector<Case> cases = {
        {u"a\\u0041b", u"aAb"},
        {u"\\u00e9\\uE876", u"\u00E9\uE876"},
        {u"\\x", u"\\x"},
        // A backslash before a backslash is kept with it, so the "u0041" after is plain text.
        {u"\\\\u0041", u"\\\\u0041"},
        {u"ends with \\", u"ends with \\"},
        {u"\\ud83d\\udc4d", u"\U0001F44D"},
        {u"", u""},
    };
    for (const Case& c : cases) EXPECT_EQ(StringUtils::RemoveUnicodeEscapes(c.in), c.out);
    EXPECT_EQ(StringUtils::RemoveUnicodeEscapes(std::string("\\u0041")), u"A");
}

TEST(StringUtils, EscapesThatNameNoCharacterAreRejected) {
    // Besides bad digits these are surrogates without a partner: a high one alone, a low one
    // alone, the pair in the wrong order, and a high one followed by a complete pair.
    const std::u16string decodeUTF8[] = {u"\\uzzzz",  u"\\u00g1",        u"\\ud83d",
                                         u"x\\udc4d", u"\\udc4d\\ud83d", u"\\ud83d\\ud83d\\udc4d"};
    for (const auto& s : decodeUTF8) {
        EXPECT_THROW(StringUtils::DecodeUTF8(s), std::invalid_argument);
        EXPECT_THROW(StringUtils::RemoveUnicodeEscapes(s), std::invalid_argument);
    }
    // One above the highest code point, a surrogate, the largest 32-bit value, and a G among the
    // digits.
    const std::u16string decodeUTF16[] = {u"\\U00110000", u"\\U0000D800", u"\\UFFFFFFFF",
                                          u"\\U0001F44G"};
    for (const auto& s : decodeUTF16)
        EXPECT_THROW(StringUtils::DecodeUTF16(s), std::invalid_argument);
    // The scan insists on four hexadecimal digits after every "\u", even at the end.
    for (const auto& s : {u"\\u00", u"\\u", u"\\u00 1", u"\\uZ"})
        EXPECT_THROW(StringUtils::RemoveUnicodeEscapes(std::u16string_view(s)),
                     std::invalid_argument);
}

// A number, a lone dot and a number become one token, so "1 . 5" gives "1.5". Both neighbours must
// be numbers: "a . 5" stays three tokens. Lower-casing reaches beyond ASCII, as the accented,
// Greek and Cyrillic letters show.
TEST(StringUtils, SplitBySpaceLowerCasesAndRejoinsSpacedNumbers) {
    const std::pair<const char*, Strings> cases[] = {
        {"1F44D 1F44D-1F3FB", {"1f44d", "1f44d-1f3fb"}},
        {"x  1 . 5", {"x", "1.5"}},
        {"  Hello   WORLD  ", {"hello", "world"}},
        {"-1 . 25 m", {"-1.25", "m"}},
        {"a . 5", {"a", ".", "5"}},
        {"1 .", {"1", "."}},
        // Only the last number of a chain is joined; the scan starts afresh after a join.
        {"3 . 5 . 7", {"3", ".", "5.7"}},
        {"\xC3\x80\xC3\x89 \xCE\xA3 \xD0\x96", {"\xC3\xA0\xC3\xA9", "\xCF\x83", "\xD0\xB6"}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& [line, tokens] : cases)
        EXPECT_EQ(StringUtils::splitBySpace(line), tokens) << line;

    // Joined back with single spaces and split again, the tokens are stable.
    Strings once = StringUtils::splitBySpace("Pot  3 . 5  Big . Blind");
    std::string joined;
    for (const auto& t : once) joined += (joined.empty() ? "" : " ") + t;
    EXPECT_EQ(once, (Strings{"pot", "3.5", "big", ".", "blind"}));
    // Holds because a joined number contains no space any more, so a second pass finds nothing
    // left to join.
    EXPECT_EQ(StringUtils::splitBySpace(joined), once);
}

// Empty fields are dropped, so a field's position in the result can't be relied on when an earlier
// one may be empty. Numbers around a lone dot are joined here as well, whatever the separator.
TEST(StringUtils, SplitByCharKeepsCaseAndSkipsEmptyFields) {
    EXPECT_EQ(StringUtils::splitByChar("promo#HTTP://Example.com/A##3#", '#'),
              (Strings{"promo", "HTTP://Example.com/A", "3"}));
    EXPECT_EQ(StringUtils::splitByChar("1#.#5", '#'), Strings{"1.5"});
    EXPECT_EQ(StringUtils::splitByChar("no separator", '#'), Strings{"no separator"});
    EXPECT_EQ(StringUtils::splitByChar("###", '#'), Strings{});
}

// Only looks at which characters occur and how often, so true does not mean the text can be
// parsed: "" and "." pass here, yet toInt and toFloat answer them with the default. Digits outside
// ASCII don't count.
TEST(StringUtils, IsNumberAllowsOneDotAndOneDashAnywhere) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},    {".", true},    {"-", true},     {"12", true},        {"-1.5", true},
        {"1-", true},  {"1.-2", true}, {"1..2", false}, {"--1", false},      {"1e5", false},
        {" 1", false}, {"+1", false},  {"1,5", false},  {"\xD9\xA3", false},
    };
    for (auto [s, expected] : cases) EXPECT_EQ(StringUtils::isNumber(s), expected) << s;
}

// Surrounding whitespace is ignored, but the rest must be a whole decimal number. A value outside
// the int range gives the default and is not clamped: 2147483648, one above the highest int,
// returns -1 here.
TEST(StringUtils, ToIntParsesLikeThePlatformOrGivesTheDefault) {
    const std::pair<const char*, int> cases[] = {
        {"42", 42},
        {" -17 ", -17},
        {"+5", 5},
        {"\t7\r\n", 7},
        {"007", 7},
        {"-0", 0},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"2147483648", -1},
        {"-2147483649", -1},
        {"99999999999999999999", -1},
        {"", -1},
        {"  ", -1},
        {"-", -1},
        {"12a", -1},
        {"1.5", -1},
        {"1 2", -1},
        {"0x10", -1},
        {"--1", -1},
    };
    for (auto [s, expected] : cases) EXPECT_EQ(StringUtils::toInt(s, -1), expected) << s;
}

TEST(StringUtils, ToFloatParsesDecimalsAndExponentsOrGivesTheDefault) {
    // Not the value of any well-formed case, so a default can't be mistaken for a parsed result.
    const float D = -99.0f;
    // Too small and too large are treated differently: 1e-50 is accepted as 0, while 1e39 gives
    // the default. A zero stays zero under a huge exponent. Forms that other parsers take, such as
    // inf, nan, hexadecimal and a trailing f, are refused.
    const std::pair<const char*, float> cases[] = {
        {"1.5", 1.5f},
        {" -2.25 ", -2.25f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"+3", 3.0f},
        {"0.1", 0.1f},
        {"1e3", 1000.0f},
        {"1E-2", 0.01f},
        {"2.5e+1", 25.0f},
        {"3.4028235e38", FLT_MAX},
        {"1e-50", 0.0f},
        {"0.000e999", 0.0f},
        {"1e39", D},
        {"-1e39", D},
        {"1e99999999999999999999", D},
        {"", D},
        {".", D},
        {"-", D},
        {"e5", D},
        {"1e", D},
        {"1e+", D},
        {"1.2.3", D},
        {"1,5", D},
        {"inf", D},
        {"nan", D},
        {"0x1p3", D},
        {"1.5f", D},
    };
    for (auto [s, expected] : cases) EXPECT_EQ(StringUtils::toFloat(s, D), expected) << s;
    // EXPECT_EQ treats -0 and 0 as equal, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(StringUtils::toFloat("-1e-50", D)));
}

// A line ends at a newline, together with at most one carriage return before it. A carriage return
// elsewhere stays in the text. The result has one more entry than there are newlines, so empty
// input gives one empty line.
TEST(StringUtils, SplitByLinesKeepsEmptyLines) {
    const std::pair<const char*, Strings> cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}}, {"a\n", {"a", ""}}, {"", {""}},
        {"\n\n", {"", "", ""}},         {"a\rb", {"a\rb"}}, {"a\r\r\nb", {"a\r", "b"}},
    };
    for (const auto& [s, lines] : cases) EXPECT_EQ(StringUtils::SplitByLines(s), lines);
}

// The suffix is searched for only behind the prefix. An empty result means both were found with
// nothing between them; nullopt means one was missing.
TEST(StringUtils, FindStringTakesTheTextBetweenPrefixAndTheNextSuffix) {
    EXPECT_EQ(StringUtils::FindString("id=7;name=Bob;", "name=", ";"), "Bob");
    EXPECT_EQ(StringUtils::FindString("<><x>", "<", ">"), "");
    EXPECT_EQ(StringUtils::FindString("abc", "x", "c"), std::nullopt);
    // The suffix only occurs before the prefix.
    EXPECT_EQ(StringUtils::FindString(";name=Bob", "name=", ";"), std::nullopt);
}

// The search goes on behind each suffix, so "[[1]]" gives "[1" once, with the inner bracket as
// text. With an empty prefix the last piece of "a,b,c" is lost because no comma follows it. With
// both empty the search would never advance, so it stops after one match.
TEST(StringUtils, FindStringsCollectsEveryMatchLeftToRight) {
    const std::tuple<const char*, const char*, const char*, Strings> cases[] = {
        {"<a><bc><>", "<", ">", {"a", "bc", ""}},
        {"x[1]y[2", "[", "]", {"1"}},
        {"[[1]]", "[", "]", {"[1"}},
        {"a,b,c", "", ",", {"a", "b"}},
        {"abc", "", "", {""}},
        {"none here", "{", "}", {}},
    };
    for (const auto& [s, prefix, suffix, found] : cases)
        EXPECT_EQ(StringUtils::FindStrings(s, prefix, suffix), found) << s;
}

// Only the four comparisons stay in one piece; "+=" is split. Neighbouring operators each bring
// their own spaces, which leaves double ones, and splitBySpace skips those. Round brackets are not
// spaced.
TEST(StringUtils, AddCodeSpacesSpacesOperatorsAndKeepsComparisonsWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"a!=b", "a != b"},
        {"x=1.5", "x = 1 . 5"},
        {"a>=b", "a >= b"},
        {"a<=b", "a <= b"},
        {"a==b", "a == b"},
        {"f(a,b)", "f(a , b)"},
        {"x[i]+=1", "x [ i ]  +  = 1"},
        {"plain", "plain"},
    };
    for (auto [line, spaced] : cases) EXPECT_EQ(StringUtils::addCodeSpaces(line), spaced);
}

TEST(StringUtils, RemoveCommentsCutsEachLineAtItsFirstDoubleSlash) {
    Strings lines = {"int a; // note", "no comment", "//all", "a/b", "url http://x//y", ""};
    StringUtils::removeComments(lines);
    EXPECT_EQ(lines, (Strings{"int a; ", "no comment", "", "a/b", "url http:", ""}));
}

// Stops at the first character that isn't a space, so a tab adds nothing and hides the spaces
// behind it.
TEST(StringUtils, IndentCountsLeadingSpacesOnly) {
    const std::pair<const char*, int> cases[] = {
        {"    x", 4}, {"\t x", 0}, {" \tx", 1}, {"", 0}, {"   ", 3}, {"x  ", 0},
    };
    for (auto [line, n] : cases) EXPECT_EQ(StringUtils::determineIndentLevel(line), n) << line;
}

// The multi-byte cases are the no-break space, the ideographic space and the line separator, which
// count as whitespace, and the zero-width space, which does not. Malformed bytes don't count
// either, so such a line is not thrown away.
TEST(StringUtils, WhitespaceLinesAreRecognisedAndRemoved) {
    const std::pair<const char*, bool> cases[] = {
        {"", true},
        {" \t\r\n\v\f", true},
        {"\xC2\xA0", true},
        {"\xE3\x80\x80", true},
        {"\xE2\x80\xA8", true},
        {" a ", false},
        {"\xE2\x80\x8B", false},
        {"\xFF", false},
    };
    for (auto [s, expected] : cases) EXPECT_EQ(StringUtils::isWhitespace(s), expected) << s;

    Strings lines = {"a", "", "  ", "b", "\t", " c "};
    // Drops the lines isWhitespace accepts, including the empty one, and leaves the rest
    // untrimmed: " c " keeps its spaces.
    StringUtils::removeEmpty(lines);
    EXPECT_EQ(lines, (Strings{"a", "b", " c "}));
}

// Stateless text helpers: short chip amounts, ordinals, "\u" escapes into characters,
// tokenising and small parsers. Plain text is UTF-8 std::string; the escape decoders produce
// UTF-16 because their callers count UTF-16 units (use toUtf8 from foundation/Utf.h for UTF-8).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class StringUtils {
public:
    // ---- numbers for people --------------------------------------------------------------
    // "1st", "2nd", "3rd", "4th", "11th", "21st", "111th"; zero and negatives stay plain.
    static std::string RankString(int rank);
    // "9999", "12.3k", "123k", "1.2M": the digit after the point is cut, never rounded.
    // Negative amounts are shown in full.
    static std::string NumericAbbreviation(int number);

    // ---- escapes --------------------------------------------------------------------------
    // These three throw std::invalid_argument when an escape names no character: digits that
    // are not hexadecimal, a surrogate that is not half of a pair (two escapes naming a high
    // and then a low surrogate together make one character), or a value above U+10FFFF.
    //
    // Every "\u" followed by four ASCII letters or digits becomes the character they name in
    // hexadecimal; anything else is left as it is.
    static std::u16string DecodeUTF8(std::u16string_view text);
    static std::u16string DecodeUTF8(std::string_view utf8);
    // The same for "\U" followed by eight letters or digits; characters beyond U+FFFF become
    // surrogate pairs.
    static std::u16string DecodeUTF16(std::u16string_view text);
    static std::u16string DecodeUTF16(std::string_view utf8);
    // A character scan: "\u" must be followed by four hexadecimal digits, and a "\u" cut off by
    // the end of the text is an error too. A backslash before anything else is kept, together
    // with the character after it.
    static std::u16string RemoveUnicodeEscapes(std::u16string_view s);
    static std::u16string RemoveUnicodeEscapes(std::string_view utf8);

    // ---- tokens ---------------------------------------------------------------------------
    // Lower-cased tokens between spaces; no empty tokens. Numbers written as "3 . 5" are
    // joined back into "3.5".
    static std::vector<std::string> splitBySpace(std::string_view line);
    // The same with another separator (an ASCII character), case kept.
    static std::vector<std::string> splitByChar(std::string_view line, char split);
    // Digits with fewer than two "." and fewer than two "-", anywhere. "", "." and "-" count.
    static bool isNumber(std::string_view s);

    // ---- parsers: never fail, defaultValue instead ---------------------------------------
    // Optional white space around, an optional sign, decimal digits; out of int range fails.
    static int toInt(std::string_view s, int defaultValue);
    // As toInt, with an optional decimal point and exponent; beyond float range fails, a value
    // too small for a float reads as zero.
    static float toFloat(std::string_view s, float defaultValue);

    // ---- lines and searching ---------------------------------------------------------------
    // Split at "\r\n" and at "\n"; empty lines are kept ("a\n" gives "a" and "").
    static std::vector<std::string> SplitByLines(std::string_view s);
    // The text between the first prefix and the next suffix after it, or none.
    static std::optional<std::string> FindString(std::string_view s, std::string_view prefix,
                                                 std::string_view suffix);
    // Every such text, left to right, each search starting after the previous suffix.
    static std::vector<std::string> FindStrings(std::string_view s, std::string_view prefix,
                                                std::string_view suffix);

    // ---- source lines ---------------------------------------------------------------------
    // Spaces around = . > < ! + , [ ] with ==, >=, <= and != kept whole: "a>=b" -> "a >= b".
    static std::string addCodeSpaces(std::string_view line);
    // Cuts each line at its first "//".
    static void removeComments(std::vector<std::string>& lines);
    // Leading spaces only; a tab does not count.
    static int determineIndentLevel(std::string_view line);
    // True when every character is Unicode white space (also for "").
    static bool isWhitespace(std::string_view s);
    // Drops the lines isWhitespace accepts.
    static void removeEmpty(std::vector<std::string>& lines);
};

} // namespace marrowby

/*
 * Turns text into the pieces callers need: decoded escapes, tokens, numbers, lines and cleaned
 * source lines. Two escape decoders share one fixed-width matcher and a third runs a state
 * machine, but all three write through the same collector, whose final step checks surrogates. The
 * overloads taking UTF-8 convert to UTF-16 first and then call their UTF-16 twin. Failure has two
 * forms here: a bad escape throws std::invalid_argument, while the number parsers hand back the
 * caller's default. Nothing is kept between calls; the functions that edit a vector of lines
 * change the caller's own.
 */
#include "foundation/StringUtils.h"

#include "foundation/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace marrowby {

namespace {

// ---- escapes ---------------------------------------------------------------------------

bool isAsciiAlnum(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Returns -1 for a character that is not a hexadecimal digit, so the value must be tested before
// it is cast to unsigned and accumulated.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Being noreturn, it lets callers go straight on after a failed check. The message names the
// public function and quotes the escape as it stood in the text.
[[noreturn]] void badEscape(const char* who, std::u16string_view escape, const char* why) {
    throw std::invalid_argument(std::string(who) + ": escape \"" + toUtf8(escape) + "\" " + why);
}

// Collects the output of an escape decoder and checks, once the text is done, that every
// surrogate an escape produced ended up as half of a pair.
class EscapeOutput {
public:
    explicit EscapeOutput(const char* who) : who(who) {}

    void copy(char16_t c) { out.push_back(c); }

    // Surrogate values are stored as they are and only noted, because the other half may not have
    // arrived yet. Other values go through appendUtf16, so 1F600 from an eight-digit escape
    // becomes two units. The escape text is copied for a later error message.
    void decoded(uint32_t value, std::u16string_view escape) {
        if (value > 0x10FFFF) badEscape(who, escape, "is beyond the last code point");
        if (isSurrogate(value)) {
            escapedSurrogates.push_back({out.size(), std::u16string(escape)});
            out.push_back(static_cast<char16_t>(value));
            return;
        }
        appendUtf16(out, value);
    }

    std::u16string finish() {
        for (const auto& [at, escape] : escapedSurrogates) {
            const char16_t c = out[at];
            const bool paired = isHighSurrogate(c)
                                    ? at + 1 < out.size() && isLowSurrogate(out[at + 1])
                                    : at > 0 && isHighSurrogate(out[at - 1]);
            if (!paired) badEscape(who, escape, "names a lone surrogate");
        }
        return std::move(out);
    }

private:
    struct Escaped {
        // Index into out of the surrogate unit. It stays valid because out only ever grows at its
        // end.
        size_t at;
        std::u16string escape;
    };
    const char* who;
    std::u16string out;
    std::vector<Escaped> escapedSurrogates;
};

// "\" + marker + digits letters-or-digits, read as hexadecimal: the shape both regular
// expression decoders replace.
std::u16string decodeFixedEscapes(std::u16string_view text, char16_t marker, size_t digits,
                                  const char* who) {
    EscapeOutput out(who);
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = 2 + digits;
        // The length test comes before text[i + 1] is read, so a backslash near the end of the
        // text is copied as an ordinary character.
        bool match = text[i] == u'\\' && i + length <= text.size() && text[i + 1] == marker;
        for (size_t k = 0; match && k < digits; ++k) match = isAsciiAlnum(text[i + 2 + k]);
        if (!match) {
            // Only one character is consumed, so the next one may start an escape: of two
            // backslashes before "u0041", the first is copied and the second begins the escape.
            out.copy(text[i++]);
            continue;
        }
        const std::u16string_view escape = text.substr(i, length);
        // Eight hexadecimal digits, the longest form used, just fill 32 bits, so the sum cannot
        // overflow.
        uint32_t value = 0;
        for (size_t k = 0; k < digits; ++k) {
            const int d = hexDigit(escape[2 + k]);
            if (d < 0) badEscape(who, escape, "is not hexadecimal");
            value = value * 16 + static_cast<uint32_t>(d);
        }
        out.decoded(value, escape);
        i += length;
    }
    return out.finish();
}

// ---- splitting -------------------------------------------------------------------------

// Lower case for the scripts the game's texts use (Latin, Greek, Cyrillic); other characters
// are kept.
char32_t lowerCase(char32_t c) {
    // Each range maps by the fixed distance between its capitals and small letters. The exceptions
    // inside the ranges, such as the multiplication sign U+00D7 and the unassigned U+03A2, are
    // left out so that they stay unchanged.
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x130) return 'i';
        if (c == 0x178) return 0xFF;
        // Latin Extended-A puts each capital just before its small letter; the capitals sit on
        // even code points in two runs and on odd ones in two others.
        const bool capitalsEven = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        const bool capitalsOdd = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (capitalsEven && c % 2 == 0) return c + 1;
        if (capitalsOdd && c % 2 == 1) return c + 1;
        return c;
    }
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 0x25;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 0x3F;
    if (c >= 0x410 && c <= 0x42F) return c + 0x20;
    if (c >= 0x400 && c <= 0x40F) return c + 0x50;
    return c;
}

std::string lowerCase(std::string_view utf8) {
    std::string out;
    // Only an estimate: the length in bytes can change, as when the two-byte U+0130 becomes the
    // one-byte "i".
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) appendUtf8(out, lowerCase(nextCodePoint(utf8, pos)));
    return out;
}

std::vector<std::string> splitAndRejoin(std::string_view line, char split, bool lower) {
    std::vector<std::string> tokens;
    size_t start = 0;
    // The bound includes line.size() so that a line ending in the separator still finishes
    // normally; the last pass sets start one past the size and ends the loop. Empty pieces are
    // dropped, so repeated separators yield no tokens.
    while (start <= line.size()) {
        size_t end = line.find(split, start);
        if (end == std::string_view::npos) end = line.size();
        if (end > start) {
            std::string_view token = line.substr(start, end - start);
            tokens.push_back(lower ? lowerCase(token) : std::string(token));
        }
        start = end + 1;
    }

    // Right to left: a number, then ".", then a number again joins the three. After a join the
    // scan starts afresh at the token in front, so "1 . 2 . 3" joins only its last number.
    int state = 0;
    // State 0 looks for a number, 1 for the "." before it, 2 for the number before that. With "3",
    // ".", "5" the scan reaches "3" in state 2 and leaves the single token "3.5".
    for (size_t i = tokens.size(); i-- > 0;) {
        if (state == 0) {
            if (StringUtils::isNumber(tokens[i])) state = 1;
        } else if (state == 1) {
            state = tokens[i] == "." ? 2 : 0;
        } else {
            state = 0;
            if (StringUtils::isNumber(tokens[i])) {
                tokens[i] += "." + tokens[i + 2];
                // Removes the "." and the right-hand number, which has just been appended. Both
                // lie behind the scan, so the indices still to be visited do not move.
                tokens.erase(tokens.begin() + static_cast<ptrdiff_t>(i) + 1,
                             tokens.begin() + static_cast<ptrdiff_t>(i) + 3);
            }
        }
    }
    return tokens;
}

// ---- parsing -----------------------------------------------------------------------------

// The white space a number may carry around it.
bool isParseSpace(char c) {
    // Narrower than isUnicodeWhiteSpace: a no-break space next to a number makes the parse fail.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimParseSpace(std::string_view s) {
    while (!s.empty() && isParseSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isParseSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isUnicodeWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

// Inserted text is not searched again, which lets addCodeSpaces replace "=" by " = " without
// looping. The search text must not be empty, or the position would never advance.
void replaceAll(std::string& s, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(s.size());
    size_t start = 0;
    for (size_t at; (at = s.find(from, start)) != std::string::npos; start = at + from.size()) {
        out.append(s, start, at - start);
        out.append(to);
    }
    out.append(s, start);
    s = std::move(out);
}

} // namespace

// ---- numbers for people ------------------------------------------------------------------

std::string StringUtils::RankString(int rank) {
    std::string text = std::to_string(rank);
    if (rank <= 0) return text;
    const int lastTwo = rank % 100;
    // The teens must be caught before the last digit is looked at: 111 gives "111th", but 121
    // gives "121st". Zero and negative ranks have already left without a suffix.
    if (lastTwo >= 11 && lastTwo <= 13) return text + "th";
    switch (rank % 10) {
    case 1: return text + "st";
    case 2: return text + "nd";
    case 3: return text + "rd";
    default: return text + "th";
    }
}

// Digits are cut, not rounded: 12345 gives "12.3k", 99999 gives "99.9k", 999999 gives "999k" and
// 1234567 gives "1.2M". Negative numbers take the first branch and are written in full.
std::string StringUtils::NumericAbbreviation(int number) {
    if (number <= 9999) return std::to_string(number);
    if (number < 100000)
        return std::to_string(number / 1000) + "." + std::to_string(number / 100 % 10) + "k";
    if (number < 1000000) return std::to_string(number / 1000) + "k";
    return std::to_string(number / 1000000) + "." + std::to_string(number / 100000 % 10) + "M";
}

// ---- escapes -------------------------------------------------------------------------------

std::u16string StringUtils::DecodeUTF8(std::u16string_view text) {
    return decodeFixedEscapes(text, u'u', 4, "DecodeUTF8");
}

std::u16string StringUtils::DecodeUTF8(std::string_view utf8) {
    return DecodeUTF8(toUtf16(utf8));
}

std::u16string StringUtils::DecodeUTF16(std::u16string_view text) {
    return decodeFixedEscapes(text, u'U', 8, "DecodeUTF16");
}

std::u16string StringUtils::DecodeUTF16(std::string_view utf8) {
    return DecodeUTF16(toUtf16(utf8));
}

std::u16string StringUtils::RemoveUnicodeEscapes(std::u16string_view s) {
    constexpr const char* who = "RemoveUnicodeEscapes";
    EscapeOutput out(who);
    enum { NORMAL, AFTER_BACKSLASH, DIGITS } state = NORMAL;
    uint32_t value = 0;
    size_t digitsRead = 0;
    size_t escapeStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        switch (state) {
        case NORMAL:
            // The backslash waits: it is dropped if a "u" follows.
            if (c == u'\\') {
                state = AFTER_BACKSLASH;
                escapeStart = i;
            } else {
                out.copy(c);
            }
            break;
        case AFTER_BACKSLASH:
            if (c == u'u') {
                value = 0;
                digitsRead = 0;
                state = DIGITS;
            } else {
                // The character after the backslash is used up here, even if it is another
                // backslash. Two backslashes before "u0041" therefore come out unchanged, whereas
                // DecodeUTF8 decodes from the second one.
                out.copy(u'\\');
                out.copy(c);
                state = NORMAL;
            }
            break;
        case DIGITS: {
            const int d = hexDigit(c);
            if (d < 0)
                badEscape(who, s.substr(escapeStart, i + 1 - escapeStart), "is not hexadecimal");
            value = value * 16 + static_cast<uint32_t>(d);
            if (++digitsRead == 4) {
                // Six units: the backslash, the "u" and the four digits.
                out.decoded(value, s.substr(escapeStart, 6));
                state = NORMAL;
            }
            break;
        }
        }
    }
    // A backslash at the very end is still waiting in the state machine and would be lost without
    // this line.
    if (state == AFTER_BACKSLASH) out.copy(u'\\');
    if (state == DIGITS) badEscape(who, s.substr(escapeStart), "is cut off by the end of the text");
    return out.finish();
}

std::u16string StringUtils::RemoveUnicodeEscapes(std::string_view utf8) {
    return RemoveUnicodeEscapes(toUtf16(utf8));
}

// ---- tokens ----------------------------------------------------------------------------------

std::vector<std::string> StringUtils::splitBySpace(std::string_view line) {
    return splitAndRejoin(line, ' ', true);
}

std::vector<std::string> StringUtils::splitByChar(std::string_view line, char split) {
    return splitAndRejoin(line, split, false);
}

// Counts characters without regard to their place, so "", ".", "-" and "5-" also pass. A true
// result does not promise that toInt or toFloat can read the text.
bool StringUtils::isNumber(std::string_view s) {
    int dots = 0, dashes = 0;
    for (char c : s) {
        if (c == '.')
            ++dots;
        else if (c == '-')
            ++dashes;
        else if (!isDigit(c))
            return false;
    }
    return dots < 2 && dashes < 2;
}

// ---- parsers -------------------------------------------------------------------------------

int StringUtils::toInt(std::string_view s, int defaultValue) {
    s = trimParseSpace(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) return defaultValue;
    // Accumulated as a negative number so that the lowest int, whose magnitude has no
    // positive int, parses too.
    int64_t value = 0;
    for (char c : s) {
        if (!isDigit(c)) return defaultValue;
        value = value * 10 - (c - '0');
        // Testing after every digit keeps the 64-bit sum from overflowing however long the text
        // is.
        if (value < std::numeric_limits<int>::min()) return defaultValue;
    }
    if (!negative) {
        // "2147483648" gets this far because its negative form is a valid int; only the positive
        // one is out of range.
        if (-value > std::numeric_limits<int>::max()) return defaultValue;
        value = -value;
    }
    return static_cast<int>(value);
}

float StringUtils::toFloat(std::string_view s, float defaultValue) {
    s = trimParseSpace(s);
    std::string_view body = s;
    // The sign is taken off and applied again at the end, because from_chars does not accept a
    // leading "+". A second sign fails the digit check.
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);

    // The shape is checked here so that from_chars, which is laxer in places (and reads
    // "inf" and "nan"), only ever sees digits [. digits] [e [sign] digits].
    size_t i = 0;
    size_t intDigits = 0, fracDigits = 0;
    while (i < body.size() && isDigit(body[i])) ++i, ++intDigits;
    const size_t intEnd = i;
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && isDigit(body[i])) ++i, ++fracDigits;
    }
    // One side of the point may be empty, so ".5" and "5." pass, but "." alone does not.
    if (intDigits + fracDigits == 0) return defaultValue;
    const size_t mantissaEnd = i;
    int64_t exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < body.size() && (body[i] == '+' || body[i] == '-'))
            negativeExponent = body[i++] == '-';
        if (i == body.size() || !isDigit(body[i])) return defaultValue;
        while (i < body.size() && isDigit(body[i])) {
            // The cap keeps a very long exponent from overflowing; a million is already far
            // outside the range of a float.
            exponent = std::min<int64_t>(exponent * 10 + (body[i] - '0'), 1000000);
            ++i;
        }
        if (negativeExponent) exponent = -exponent;
    }
    if (i != body.size()) return defaultValue;

    const bool negative = !s.empty() && s.front() == '-';
    float value = 0.0f;
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc() && end == body.data() + body.size()) return negative ? -value : value;
    if (error != std::errc::result_out_of_range) return defaultValue;

    // Out of range either way: the position of the first significant digit tells a value
    // too large (fails) from one too small (reads as zero).
    int64_t order;
    // Skips zeros and the point to find the first digit that counts. "123e40" has order 40 + 3 - 1
    // = 42 and returns the default; "0.001e-50" has order -50 - 3 = -53 and returns zero. If every
    // digit is zero, the value is zero whatever the exponent.
    const size_t firstSignificant = body.substr(0, mantissaEnd).find_first_not_of("0.");
    if (firstSignificant == std::string_view::npos) return negative ? -0.0f : 0.0f;
    if (firstSignificant < intEnd)
        order = exponent + static_cast<int64_t>(intEnd - firstSignificant) - 1;
    else
        order = exponent - static_cast<int64_t>(firstSignificant - intEnd);
    if (order >= 0) return defaultValue;
    return negative ? -0.0f : 0.0f;
}

// ---- lines and searching ---------------------------------------------------------------------

std::vector<std::string> StringUtils::SplitByLines(std::string_view s) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t newline = s.find('\n', start);
        if (newline == std::string_view::npos) break;
        size_t end = newline;
        // Drops one "\r" before the newline; the test against start keeps it from reaching back
        // into the previous line.
        if (end > start && s[end - 1] == '\r') --end;
        lines.emplace_back(s.substr(start, end - start));
        start = newline + 1;
    }
    // The rest after the last newline is always added, so "" gives one empty line and "a\n" gives
    // "a" and "". A "\r" at the end of this piece is kept.
    lines.emplace_back(s.substr(start));
    return lines;
}

std::optional<std::string> StringUtils::FindString(std::string_view s, std::string_view prefix,
                                                   std::string_view suffix) {
    // Takes the first prefix and the nearest suffix after it. An empty string means the two stood
    // side by side; nullopt means one of them was not found.
    const size_t p = s.find(prefix);
    if (p == std::string_view::npos) return std::nullopt;
    const size_t from = p + prefix.size();
    const size_t q = s.find(suffix, from);
    if (q == std::string_view::npos) return std::nullopt;
    return std::string(s.substr(from, q - from));
}

std::vector<std::string> StringUtils::FindStrings(std::string_view s, std::string_view prefix,
                                                  std::string_view suffix) {
    std::vector<std::string> found;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t p = s.find(prefix, start);
        if (p == std::string_view::npos) break;
        const size_t from = p + prefix.size();
        const size_t q = s.find(suffix, from);
        if (q == std::string_view::npos) break;
        found.emplace_back(s.substr(from, q - from));
        // The search goes on behind the suffix, so one delimiter cannot close a match and open the
        // next: "|a|b|" with "|" on both sides yields only "a".
        const size_t next = q + suffix.size();
        // An empty prefix and suffix would match at the same place forever.
        if (next == start) break;
        start = next;
    }
    return found;
}

// ---- source lines ----------------------------------------------------------------------------

std::string StringUtils::addCodeSpaces(std::string_view line) {
    std::string out(line);
    // Each operator is spaced on its own, which pulls two-character ones apart: "a>=b" becomes "a
    // >  = b", and the replacements after the loop restore "a >= b". They rely on exactly two
    // spaces in between. "3.5" becomes "3 . 5", which splitBySpace joins again. "-" is not in the
    // list, so "-5" stays whole.
    for (char op : {'=', '.', '>', '<', '!', '+', ',', '[', ']'}) {
        const char single[] = {op, '\0'};
        const char spaced[] = {' ', op, ' ', '\0'};
        replaceAll(out, single, spaced);
    }
    replaceAll(out, "=  =", "==");
    replaceAll(out, ">  =", ">=");
    replaceAll(out, "<  =", "<=");
    replaceAll(out, "!  =", "!=");
    return out;
}

void StringUtils::removeComments(std::vector<std::string>& lines) {
    for (std::string& line : lines) {
        // Cuts at the first "//" wherever it stands, also inside quotes. Lines left empty remain
        // in the vector, so the positions of the others hold until removeEmpty is called.
        const size_t at = line.find("//");
        if (at != std::string::npos) line.resize(at);
    }
}

int StringUtils::determineIndentLevel(std::string_view line) {
    // Only spaces count, so a tab ends the indent. A line made of nothing but spaces returns its
    // full length.
    const size_t n = line.find_first_not_of(' ');
    return static_cast<int>(n == std::string_view::npos ? line.size() : n);
}

// True for an empty string as well, which is how removeEmpty also drops lines with no characters.
bool StringUtils::isWhitespace(std::string_view s) {
    size_t pos = 0;
    while (pos < s.size())
        if (!isUnicodeWhiteSpace(nextCodePoint(s, pos))) return false;
    return true;
}

void StringUtils::removeEmpty(std::vector<std::string>& lines) {
    // Runs from the back so that an erase moves only lines already checked.
    for (size_t i = lines.size(); i-- > 0;)
        if (isWhitespace(lines[i])) lines.erase(lines.begin() + static_cast<ptrdiff_t>(i));
}

} // namespace marrowby

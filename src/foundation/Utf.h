// UTF-8 <-> UTF-16 conversion for the edges where text changes form (files, the wire,
// resources hold UTF-8; text that is counted by characters is held as UTF-16).
// Never fails: every malformed sequence, stray continuation byte, overlong form, encoded
// surrogate, value above U+10FFFF or unpaired surrogate becomes one U+FFFD, following the
// Unicode recommendation for how many bytes one replacement covers.
#pragma once

#include <string>
#include <string_view>

namespace marrowby {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

// Appends one code point; a surrogate or a value above U+10FFFF is appended as U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
void appendUtf16(std::u16string& out, char32_t codePoint);

// True when utf8 is well-formed (what toUtf16 would convert without a replacement).
bool isValidUtf8(std::string_view utf8);

// Decodes the code point starting at utf8[pos] and moves pos past it; a malformed sequence
// gives U+FFFD and moves past the bytes that replacement stands for. pos < utf8.size().
char32_t nextCodePoint(std::string_view utf8, size_t& pos);

inline bool isHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
inline bool isSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace marrowby

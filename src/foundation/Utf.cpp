#include "foundation/Utf.h"

namespace marrowby {

char32_t nextCodePoint(std::string_view utf8, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int needed;
    char32_t cp;
    // The second byte's range is narrower after some leads: that is what rules out overlong
    // forms, encoded surrogates and values above U+10FFFF without decoding them first.
    unsigned char lower = 0x80, upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) lower = 0xA0;
        if (lead == 0xED) upper = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) lower = 0x90;
        if (lead == 0xF4) upper = 0x8F;
    } else {
        ++pos;
        return REPLACEMENT_CHARACTER;
    }
    ++pos;
    for (int i = 0; i < needed; ++i) {
        // A truncated or broken sequence is replaced as a whole, and the offending byte is
        // left to start the next character.
        if (pos >= utf8.size()) return REPLACEMENT_CHARACTER;
        unsigned char b = byte(pos);
        if (b < lower || b > upper) return REPLACEMENT_CHARACTER;
        lower = 0x80;
        upper = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++pos;
    }
    return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (isSurrogate(cp) || cp > 0x10FFFF) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (isSurrogate(cp) || cp > 0x10FFFF) cp = REPLACEMENT_CHARACTER;
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    }
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) appendUtf16(out, nextCodePoint(utf8, pos));
    return out;
}

std::string toUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3 / 2);
    for (size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (isHighSurrogate(c) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        // A surrogate left over here is unpaired; appendUtf8 replaces it.
        appendUtf8(out, c);
    }
    return out;
}

bool isValidUtf8(std::string_view utf8) {
    size_t pos = 0;
    while (pos < utf8.size()) {
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            ++pos;
            continue;
        }
        size_t start = pos;
        char32_t c = nextCodePoint(utf8, pos);
        // A genuine U+FFFD in the text is three bytes; a replacement for junk is not, or is
        // not EF BF BD.
        if (c == REPLACEMENT_CHARACTER &&
            utf8.substr(start, pos - start) != std::string_view("\xEF\xBF\xBD", 3))
            return false;
    }
    return true;
}

} // namespace marrowby

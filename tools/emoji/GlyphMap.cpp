/*
 * Turns the text of a glyph map into checked entries and a list of errors by line. parseGlyphMap
 * cuts the text into lines, drops comments, splits the rest with fields and hands the pieces to
 * parseCodePoint and parseSequence, which report a bad piece by returning false. keyOf then writes
 * a sequence in one normal spelling, so the duplicate check compares code points and not the way
 * they were typed. A line is recorded as taken only once it has passed every check, so a rejected
 * line does not block a later one.
 */
#include "emoji/GlyphMap.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

namespace marrowby::emoji {

namespace {

// The views point into line, so the text behind it must outlive them. Runs of blanks give no empty
// fields, and '\r' counts as a blank, which lets files with Windows line ends parse.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// One code point in hex; false for anything that is not a Unicode scalar value.
bool parseCodePoint(std::string_view s, char32_t& out) {
    // The prefix goes only when something follows it; a bare "U+" is kept and fails as hex below.
    if (s.size() > 2 && (s[0] == 'U' || s[0] == 'u') && s[1] == '+') s.remove_prefix(2);
    // Six digits are enough for 10FFFF and cannot overflow value. Leading zeros count towards
    // them: 01f600 passes, 001f600 does not.
    if (s.empty() || s.size() > 6) return false;
    unsigned value = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 16);
    // from_chars stops at the first character that is not a hex digit, so the end pointer must be
    // checked too; otherwise 1f6zz would be read as 1f6.
    if (ec != std::errc() || p != s.data() + s.size()) return false;
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    out = static_cast<char32_t>(value);
    return true;
}

// Needs at least one code point, and an empty part is an error: "1f44d-" and "1f44d--1f3fb" both
// fail. In "1f44d-1f3fb" the first dash is at 5, the search from 6 finds no other, and the second
// part ends the loop. On failure out may still hold the parts before the bad one.
bool parseSequence(std::string_view s, std::vector<char32_t>& out, std::string& why) {
    out.clear();
    size_t start = 0;
    while (true) {
        const size_t dash = s.find('-', start);
        const std::string_view part =
            s.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start);
        char32_t cp = 0;
        if (!parseCodePoint(part, cp)) {
            why = "'" + std::string(part) + "' in '" + std::string(s) + "' is not a code point";
            return false;
        }
        out.push_back(cp);
        if (dash == std::string_view::npos) return true;
        start = dash + 1;
    }
}

bool validIconName(std::string_view name) {
    if (name.empty()) return false;
    // isalnum is undefined for negative values, which a plain char can have, hence the cast.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::string hexOf(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(cp));
    return buf;
}

} // namespace

bool isPrivateUse(char32_t cp) {
    return (cp >= 0xE000 && cp <= 0xF8FF) || (cp >= 0xF0000 && cp <= 0xFFFFD) ||
           (cp >= 0x100000 && cp <= 0x10FFFD);
}

// Variation selectors are kept, so 2764 and 2764-fe0f are two different keys.
std::string keyOf(const std::vector<char32_t>& sequence) {
    std::string key;
    for (char32_t cp : sequence) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(cp));
        if (!key.empty()) key += '-';
        key += buf;
    }
    return key;
}

GlyphMap parseGlyphMap(std::string_view text,
                       const std::function<bool(std::string_view)>& iconExists) {
    GlyphMap map;
    std::map<char32_t, int> codePoints; // → line
    std::map<std::string, int> keys;    // emoji keys → line
    int lineNo = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // On a last line without a newline this goes one past the end of the text, which also ends
        // the loop.
        start = end + 1;
        ++lineNo;
        // Cut before the line is split, so a comment may also follow an entry on its line.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto f = fields(line);
        if (f.empty()) continue;

        auto error = [&](const std::string& why) {
            map.errors.push_back("line " + std::to_string(lineNo) + ": " + why);
        };
        GlyphEntry e;
        e.line = lineNo;
        if (!parseCodePoint(f[0], e.codePoint)) {
            error("'" + std::string(f[0]) + "' is not a code point");
            continue;
        }
        if (!isPrivateUse(e.codePoint)) {
            error("U+" + hexOf(e.codePoint) + " is not a private-use code point");
            continue;
        }
        if (f.size() < 2) {
            error("U+" + hexOf(e.codePoint) + " has no emoji or icon after it");
            continue;
        }
        const std::string_view source = f[1];
        if (source.starts_with("icon:")) {
            e.icon = std::string(source.substr(5));
            if (!validIconName(e.icon)) {
                error("'" + std::string(source) + "' is not an icon name");
                continue;
            }
            if (iconExists && !iconExists(e.icon)) {
                error("no icon named '" + e.icon + "'");
                continue;
            }
            if (f.size() > 3) {
                error("unexpected '" + std::string(f[3]) + "' after the icon's key");
                continue;
            }
            if (f.size() == 3) {
                std::vector<char32_t> stands;
                std::string why;
                if (!parseSequence(f[2], stands, why)) {
                    error(why);
                    continue;
                }
                e.key = keyOf(stands);
            }
        } else {
            if (f.size() > 2) {
                error("unexpected '" + std::string(f[2]) +
                      "' after the emoji (join code points with '-')");
                continue;
            }
            std::string why;
            if (!parseSequence(source, e.sequence, why)) {
                error(why);
                continue;
            }
            e.key = keyOf(e.sequence);
        }
        if (auto it = codePoints.find(e.codePoint); it != codePoints.end()) {
            error("U+" + hexOf(e.codePoint) + " is already used on line " +
                  std::to_string(it->second));
            continue;
        }
        // Emoji and icons share one table of keys: an icon line with KEY 2b06 collides with an
        // emoji 2b06. Icon names are not compared, so one picture may stand at several code
        // points.
        if (!e.key.empty()) {
            if (auto it = keys.find(e.key); it != keys.end()) {
                error(e.key + " is already mapped on line " + std::to_string(it->second));
                continue;
            }
            keys.emplace(e.key, lineNo);
        }
        codePoints.emplace(e.codePoint, lineNo);
        map.entries.push_back(std::move(e));
    }
    return map;
}

} // namespace marrowby::emoji

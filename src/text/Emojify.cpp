#include "text/Emojify.h"

#include "foundation/Message.h"
#include "foundation/StringUtils.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Log.h"
#include "platform/core/Statics.h"
#include "platform/core/Visuals.h"

#include <stdexcept>

// Converting text walks its UTF-16 units with one pending key P: a code point above U+FFFF
// starts P, and the next one grows it while the longer key is in the map or begins a key of the
// map (flags, skin tones, families whose first two members are no emoji of their own). When P
// ends as only the start of a key, its longest part that is a key is written and the walk reads
// on from there.
// A character below U+10000 ends P, except for these three, which are part of an emoji's
// spelling rather than characters of their own:
//
//   U+FE0E, U+FE0F  variation selectors: the glyph is the same either way, so they are dropped
//                   and P stays open (keys never hold them).
//   U+200D          the joiner: P stays open, and the next character, a code point of either
//                   plane, may grow P into P + "-200d-" + its key (the joined sequence's key).
//
// When P ends with a key the map has, only its escape is written: the selectors and a joiner
// that joined nothing belong to the glyph. A code point the map lacks is copied back as it was,
// and the selectors and joiner after it too, so text the map does not know comes out unchanged. A
// surrogate that is not half of a pair is copied as it is.

namespace marrowby {

Emojify::UnicodeMap Emojify::unicodeMap;
std::unordered_set<std::string, Emojify::KeyHash, std::equal_to<>> Emojify::keyPrefixes;
bool Emojify::unicodeMapLoaded = false;

namespace {

const bool registered = Statics::add([] {
    Emojify::unicodeMap.clear();
    Emojify::keyPrefixes.clear();
    Emojify::unicodeMapLoaded = false;
});

constexpr char16_t TEXT_SELECTOR = 0xFE0E;
constexpr char16_t EMOJI_SELECTOR = 0xFE0F;
constexpr char16_t JOINER = 0x200D;
constexpr char JOINED[] = "-200d-";

// The glyphs of the font sit in the Basic Multilingual Plane's private-use area, so that every
// escape is "\u" and four hex digits.
constexpr int FIRST_GLYPH = 0xE000;
constexpr int LAST_GLYPH = 0xF8FF;

void appendEscape(std::u16string& out, int value) {
    out += u"\\u";
    for (char c : Emojify::HexForm(value)) out += static_cast<char16_t>(c);
}

void appendGlyph(std::u16string& out, int value) {
    appendUtf16(out, static_cast<char32_t>(value));
}

bool isSpelling(char16_t a) {
    return a == TEXT_SELECTOR || a == EMOJI_SELECTOR || a == JOINER;
}

template <class Emit> std::u16string convert(std::u16string_view s, Emit emit) {
    const auto& map = Emojify::unicodeMap;
    const auto& prefixes = Emojify::keyPrefixes;
    std::u16string out;
    out.reserve(s.size());
    const size_t n = s.size();

    std::string pending;     // P; empty when none
    size_t pendingStart = 0; // where P's first code point starts in s
    bool joinerSeen = false; // a joiner came after P and has not joined anything yet
    std::string lastKey;     // the longest part of P that is a key; empty when none
    size_t lastKeyEnd = 0;   // where that part ends in s

    // Ends P. False when the walk goes on at i; true when it must go back to i (set here): P
    // was only the start of a longer key, so its longest mapped part is emitted (or its first
    // code point copied) and what came after is read again.
    auto emitPending = [&](size_t& i) {
        if (pending.empty()) return false;
        bool back = false;
        if (auto it = map.find(pending); it != map.end()) {
            emit(out, it->second);
        } else if (!lastKey.empty()) {
            emit(out, map.at(lastKey));
            i = lastKeyEnd;
            while (i < n && isSpelling(s[i])) ++i;
            back = true;
        } else {
            out += s.substr(pendingStart, 2);
            i = pendingStart + 2;
            back = true;
        }
        pending.clear();
        lastKey.clear();
        joinerSeen = false;
        return back;
    };
    // Grows P by the code point with key k that ends at end, when the longer key is a key or
    // the start of one.
    auto extend = [&](const std::string& k, size_t end) {
        std::string longer = pending + (joinerSeen ? JOINED : "-") + k;
        const bool mapped = map.contains(longer);
        if (!mapped && !prefixes.contains(longer)) return false;
        pending = std::move(longer);
        joinerSeen = false;
        if (mapped) {
            lastKey = pending;
            lastKeyEnd = end;
        }
        return true;
    };

    for (size_t i = 0;;) {
        if (i >= n) {
            if (emitPending(i)) continue;
            break;
        }
        const char16_t a = s[i];
        if (isHighSurrogate(a) && i + 1 < n && isLowSurrogate(s[i + 1])) {
            const int cp = a * 1024 + s[i + 1] - 56613888;
            const std::string k = Emojify::HexForm(cp);
            if (!pending.empty()) {
                if (extend(k, i + 2)) {
                    i += 2;
                    continue;
                }
                if (emitPending(i)) continue;
            }
            pending = k;
            pendingStart = i;
            if (map.contains(k)) {
                lastKey = k;
                lastKeyEnd = i + 2;
            }
            i += 2;
            continue;
        }
        if (!pending.empty()) {
            if (isSpelling(a)) {
                joinerSeen = joinerSeen || a == JOINER;
                ++i;
                continue;
            }
            if (joinerSeen && a >= 0x100 && !isSurrogate(a) && extend(Emojify::HexForm(a), i + 1)) {
                ++i;
                continue;
            }
            if (emitPending(i)) continue;
        }
        ++i;
        if (a >= 0x100 && !isSurrogate(a)) {
            if (auto it = map.find(Emojify::HexForm(a)); it != map.end()) {
                emit(out, it->second);
                continue;
            }
        }
        out += a;
    }
    return out;
}

} // namespace

std::string Emojify::HexForm(int value) {
    static constexpr char digits[] = "0123456789abcdef";
    auto v = static_cast<uint32_t>(value);
    std::string hex;
    do {
        hex.insert(hex.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    return hex;
}

void Emojify::ensureLoaded() {
    (void)registered;
    if (!unicodeMapLoaded) loadUnicodeMap();
}

void Emojify::loadUnicodeMap() {
    unicodeMap.clear();
    keyPrefixes.clear();
    // Set first: loading itself goes through operations that would load the map.
    unicodeMapLoaded = true;
    for (int n = 0; n < 3; ++n) loadFromBytesFile(n);
    Log::line("EMOJI MAP ENTRIES: " + std::to_string(unicodeMap.size()));
}

void Emojify::loadFromBytesFile(int n) {
    ensureLoaded();
    const std::string name = "emoji-" + std::to_string(n);
    auto bytes = Util::LoadResourceBytes(name);
    if (!bytes) {
        Log::line("EMOJI MAP MISSING: " + name);
        return;
    }
    Message m(std::move(*bytes));
    int count = 0;
    int read = 0;
    int skipped = 0;
    try {
        count = m.read4Bytes();
        for (; read < count; ++read) {
            const int value = m.read4Bytes();
            std::string key = m.readString();
            // A value outside the font's range would make an escape that names no glyph.
            if (value < FIRST_GLYPH || value > LAST_GLYPH || key.empty()) {
                ++skipped;
                continue;
            }
            // The first resource to name a key keeps it.
            for (size_t dash = key.find('-'); dash != std::string::npos;
                 dash = key.find('-', dash + 1))
                keyPrefixes.insert(key.substr(0, dash));
            if (!unicodeMap.try_emplace(std::move(key), value).second) ++skipped;
        }
    } catch (const MessageError&) {
        Log::line("EMOJI MAP CUT SHORT: " + name + " " + std::to_string(read) + " OF " +
                  std::to_string(count) + " ENTRIES READ");
    }
    if (skipped > 0)
        Log::line("EMOJI MAP SKIPPED: " + name + " " + std::to_string(skipped) +
                  " ENTRIES WITH A REPEATED KEY OR A VALUE OUTSIDE E000-F8FF");
}

std::u16string Emojify::emojify(std::u16string_view s0) {
    ensureLoaded();
    return convert(s0, appendEscape);
}

std::u16string Emojify::emojifyToGlyphs(std::u16string_view s0) {
    ensureLoaded();
    return convert(s0, appendGlyph);
}

std::string Emojify::ReturnFalseUnicodeHex(std::string_view unicodeHex) {
    ensureLoaded();
    if (auto it = unicodeMap.find(unicodeHex); it != unicodeMap.end()) return HexForm(it->second);
    return std::string(unicodeHex);
}

std::u16string Emojify::GlyphForKey(std::string_view key) {
    const std::string hex = ReturnFalseUnicodeHex(key);
    try {
        return StringUtils::DecodeUTF8(u"\\u" + toUtf16(hex));
    } catch (const std::invalid_argument&) {
        Log::line("EMOJI KEY NAMES NO CHARACTER: " + hex);
        return {};
    }
}

void Emojify::start() {
    Label* label = element()->findComponent<Label>();
    if (!label) {
        Log::line("EMOJIFY: NO LABEL ON " + element()->name());
        return;
    }
    label->text = emojifyToGlyphs(label->text);
}

} // namespace marrowby

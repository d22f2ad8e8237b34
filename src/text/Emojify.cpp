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
// starts P, and the next one grows it while the longer key is in the map (flags, skin tones).
// A character below U+10000 ends P, except for these three, which are part of an emoji's
// spelling rather than characters of their own:
//
//   U+FE0E, U+FE0F  variation selectors: the glyph is the same either way, so they are dropped
//                   and P stays open (keys never hold them).
//   U+200D          the joiner: P stays open, and the next character, a code point of either
//                   plane, may grow P into P + "-200d-" + its key (the joined sequence's key).
//
// When P ends with a key the map has, only its escape is written: the selectors and a joiner
// that joined nothing belong to the glyph. When P is a lone code point the map lacks, the units
// it was read from are copied back as they were, the dropped ones included, so text the map
// does not know comes out unchanged. A surrogate that is not half of a pair is copied as it is.

namespace marrowby {

Emojify::UnicodeMap Emojify::unicodeMap;
bool Emojify::unicodeMapLoaded = false;

namespace {

const bool registered = Statics::add([] {
    Emojify::unicodeMap.clear();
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

template <class Emit> std::u16string convert(std::u16string_view s, Emit emit) {
    const auto& map = Emojify::unicodeMap;
    std::u16string out;
    out.reserve(s.size());

    std::string pending;        // P; empty when none
    std::u16string pendingText; // the units P was read from, with the ones dropped inside it
    bool joinerSeen = false;    // a joiner came after P and has not joined anything yet

    auto emitPending = [&] {
        if (pending.empty()) return;
        if (auto it = map.find(pending); it != map.end())
            emit(out, it->second);
        else
            out += pendingText;
        pending.clear();
        pendingText.clear();
        joinerSeen = false;
    };
    // Grows P by the code point with key k read from units, when the longer key is mapped.
    auto extend = [&](const std::string& k, std::u16string_view units) {
        std::string longer = pending + (joinerSeen ? JOINED : "-") + k;
        if (!map.contains(longer)) return false;
        pending = std::move(longer);
        pendingText += units;
        joinerSeen = false;
        return true;
    };

    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t a = s[i];
        if (isHighSurrogate(a) && i + 1 < s.size() && isLowSurrogate(s[i + 1])) {
            const char16_t b = s[i + 1];
            ++i;
            const int cp = a * 1024 + b - 56613888;
            const std::string k = Emojify::HexForm(cp);
            const char16_t units[] = {a, b};
            if (!pending.empty() && extend(k, {units, 2})) continue;
            emitPending();
            pending = k;
            pendingText.assign(units, 2);
            continue;
        }
        if (!pending.empty()) {
            if (a == TEXT_SELECTOR || a == EMOJI_SELECTOR || a == JOINER) {
                joinerSeen = joinerSeen || a == JOINER;
                pendingText += a;
                continue;
            }
            if (joinerSeen && a >= 0x100 && !isSurrogate(a) && extend(Emojify::HexForm(a), {&a, 1}))
                continue;
            emitPending();
        }
        if (a >= 0x100 && !isSurrogate(a)) {
            if (auto it = map.find(Emojify::HexForm(a)); it != map.end()) {
                emit(out, it->second);
                continue;
            }
        }
        out += a;
    }
    emitPending();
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

#include "emoji/EmojiCatalog.h"

#include "emoji/EmojiFont.h"
#include "foundation/Message.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace marrowby::emoji {

namespace {

constexpr char32_t FIRST_TONE = 0x1F3FB; // the five skin-tone modifiers, light to dark
constexpr char32_t LAST_TONE = 0x1F3FF;

bool isTone(char32_t cp) {
    return cp >= FIRST_TONE && cp <= LAST_TONE;
}
bool isSelector(char32_t cp) {
    return cp == 0xFE0E || cp == 0xFE0F;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool parseCodePoints(std::string_view field, std::vector<char32_t>& out) {
    out.clear();
    std::istringstream in{std::string(field)};
    std::string word;
    while (in >> word) {
        if (word.size() > 6) return false;
        char32_t v = 0;
        for (char c : word) {
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
            if (d < 0) return false;
            v = v * 16 + static_cast<char32_t>(d);
        }
        if (v > 0x10FFFF) return false;
        out.push_back(v);
    }
    return !out.empty();
}

std::string hex4(char32_t v) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    while (s.size() < 4) s.insert(s.begin(), '0');
    return s;
}

std::string lowerHex(char32_t v) {
    return keyOf({v});
}

// An entry while the catalogue is being put together.
struct Work {
    CatalogEntry entry;
    std::string name;
    bool sequence = false; // more than one code point once the selectors are gone
    bool twin = false;     // its key belongs to a keyboard icon
    bool keepTones = true;
    std::map<int, CatalogEntry> tones; // tone 1..5 -> variant, while they are collected
};

bool writeFile(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string_view asChars(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

std::string conversionKey(const std::vector<char32_t>& sequence) {
    std::vector<char32_t> kept;
    for (char32_t cp : sequence)
        if (!isSelector(cp)) kept.push_back(cp);
    return keyOf(kept);
}

TestData parseTestData(std::string_view text, int* malformed) {
    TestData data;
    std::string group;
    int bad = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with("# group:")) {
            group = std::string(trim(line.substr(8)));
            if (std::find(data.groups.begin(), data.groups.end(), group) == data.groups.end())
                data.groups.push_back(group);
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        const size_t semi = line.find(';');
        const size_t hash = line.find('#');
        TestDataEmoji e;
        if (semi == std::string_view::npos || !parseCodePoints(line.substr(0, semi), e.sequence)) {
            ++bad;
            continue;
        }
        const std::string_view status = trim(line.substr(
            semi + 1, hash == std::string_view::npos ? std::string_view::npos : hash - semi - 1));
        if (status != "fully-qualified") continue;
        // "# 😀 E1.0 grinning face": the name follows the emoji and its version.
        if (hash != std::string_view::npos) {
            std::string_view comment = trim(line.substr(hash + 1));
            for (int skip = 0; skip < 2; ++skip) {
                const size_t space = comment.find(' ');
                comment = space == std::string_view::npos ? "" : trim(comment.substr(space));
            }
            e.name = std::string(comment);
        }
        e.group = group;
        data.emoji.push_back(std::move(e));
    }
    if (malformed) *malformed = bad;
    return data;
}

Catalog buildCatalog(const TestData& data, const std::vector<GlyphEntry>& icons,
                     const CatalogOptions& options) {
    Catalog out;
    auto drop = [&](const std::string& reason, const std::string& name, int count = 1) {
        out.dropped[reason] += count;
        out.droppedNames.push_back(name + " (" + reason + ")");
    };

    std::set<std::string> iconKeys;
    std::set<char32_t> reserved;
    for (const GlyphEntry& icon : icons) {
        if (!icon.isIcon()) continue;
        out.icons.push_back(icon);
        reserved.insert(icon.codePoint);
        if (!icon.key.empty()) iconKeys.insert(icon.key);
    }

    // Categories in group order, entries in file order; tone variants find their emoji by the
    // key it has without its modifiers.
    std::vector<std::vector<Work>> work(data.groups.size());
    std::unordered_map<std::string, std::pair<size_t, size_t>> byKey;
    for (const TestDataEmoji& e : data.emoji) {
        const size_t g = static_cast<size_t>(
            std::find(data.groups.begin(), data.groups.end(), e.group) - data.groups.begin());
        if (g >= work.size()) continue;
        std::set<char32_t> tones;
        std::vector<char32_t> base;
        for (char32_t cp : e.sequence) {
            if (isTone(cp))
                tones.insert(cp);
            else
                base.push_back(cp);
        }
        const std::string key = conversionKey(e.sequence);
        if (tones.size() > 1) {
            drop("mixed skin tones", e.name);
            continue;
        }
        if (tones.size() == 1) {
            auto it = byKey.find(conversionKey(base));
            if (it == byKey.end()) {
                drop("skin tone of an emoji not listed", e.name);
                continue;
            }
            Work& w = work[it->second.first][it->second.second];
            w.tones[static_cast<int>(*tones.begin() - FIRST_TONE) + 1] = {key, e.sequence, {}};
            continue;
        }
        if (byKey.contains(key)) {
            drop("repeated key", e.name);
            continue;
        }
        Work w;
        w.name = e.name;
        w.entry.key = key;
        for (char32_t cp : e.sequence)
            if (!isSelector(cp)) w.entry.sequence.push_back(cp);
        w.sequence = w.entry.sequence.size() > 1;
        byKey.emplace(key, std::make_pair(g, work[g].size()));
        work[g].push_back(std::move(w));
    }

    // Whole tone sets only: key k of an entry is always its variant for tone k.
    auto drawable = [&](const std::vector<char32_t>& s) {
        return !options.drawable || options.drawable(s);
    };
    for (auto& category : work) {
        std::vector<Work> kept;
        for (Work& w : category) {
            if (!drawable(w.entry.sequence)) {
                drop("not in the font", w.name, 1 + static_cast<int>(w.tones.size()));
                continue;
            }
            if (!w.tones.empty()) {
                bool whole = static_cast<int>(w.tones.size()) == TONES;
                for (const auto& [t, v] : w.tones) whole = whole && drawable(v.sequence);
                if (whole) {
                    for (auto& [t, v] : w.tones) w.entry.tones.push_back(std::move(v));
                } else {
                    drop("tone set incomplete or not in the font", w.name,
                         static_cast<int>(w.tones.size()));
                }
                w.tones.clear();
            }
            if (iconKeys.contains(w.entry.key)) {
                // The key's value is the keyboard icon's; the colour emoji gets a glyph of its
                // own, named in the atlas by its emoji presentation and in the catalogue by
                // that glyph's value.
                w.twin = true;
                w.entry.sequence.push_back(0xFE0F);
            }
            kept.push_back(std::move(w));
        }
        category = std::move(kept);
    }

    // The budget: every value below FIRST_VALUE + maxGlyphs that no icon holds.
    int capacity = 0;
    for (int i = 0; i < options.maxGlyphs; ++i)
        if (!reserved.contains(FIRST_VALUE + static_cast<char32_t>(i))) ++capacity;
    struct Unit {
        int tier;
        int order;
        Work* w;
        bool tones;
    };
    std::vector<Unit> units;
    int needed = 0;
    int order = 0;
    for (auto& category : work)
        for (Work& w : category) {
            units.push_back({w.sequence ? 2 : 1, order++, &w, false});
            needed += 1;
            if (!w.entry.tones.empty()) {
                units.push_back({w.sequence ? 4 : 3, order++, &w, true});
                needed += TONES;
            }
        }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) {
        return a.tier != b.tier ? a.tier > b.tier : a.order > b.order;
    });
    static const char* const TIER_REASON[] = {"", "no glyph value left (single emoji)",
                                              "no glyph value left (sequences)",
                                              "no glyph value left (tone sets of single emoji)",
                                              "no glyph value left (tone sets of sequences)"};
    std::set<Work*> gone;
    for (const Unit& u : units) {
        if (needed <= capacity) break;
        if (u.tones) {
            drop(TIER_REASON[u.tier], u.w->name, TONES);
            u.w->entry.tones.clear();
            needed -= TONES;
        } else {
            drop(TIER_REASON[u.tier], u.w->name);
            gone.insert(u.w);
            needed -= 1;
        }
    }

    // Values in catalogue order, around the icons'.
    char32_t next = FIRST_VALUE;
    auto take = [&] {
        while (reserved.contains(next)) ++next;
        return next++;
    };
    for (size_t g = 0; g < work.size(); ++g) {
        CatalogCategory category{data.groups[g], {}};
        for (Work& w : work[g]) {
            if (gone.contains(&w)) continue;
            const char32_t value = take();
            out.glyphs.push_back({value, w.entry.sequence, w.twin ? "" : w.entry.key});
            if (w.twin) w.entry.key = lowerHex(value);
            for (CatalogEntry& t : w.entry.tones) {
                std::vector<char32_t> drawn;
                for (char32_t cp : t.sequence)
                    if (!isSelector(cp)) drawn.push_back(cp);
                t.sequence = drawn;
                out.glyphs.push_back({take(), t.sequence, t.key});
            }
            category.entries.push_back(std::move(w.entry));
        }
        if (!category.entries.empty()) out.categories.push_back(std::move(category));
    }
    return out;
}

std::vector<uint8_t> catalogBytes(const Catalog& catalog) {
    Message m;
    for (const CatalogCategory& c : catalog.categories) {
        m.writeByte(0);
        m.writeString(c.name);
        for (const CatalogEntry& e : c.entries) {
            m.writeByte(1 + static_cast<int>(e.tones.size()));
            m.writeString(e.key);
            for (const CatalogEntry& t : e.tones) m.writeString(t.key);
        }
    }
    return m.returnBytes();
}

std::vector<uint8_t> mapBytes(const Catalog& catalog, int part) {
    std::vector<std::pair<char32_t, std::string>> entries;
    if (part == 0)
        for (const GlyphEntry& icon : catalog.icons)
            if (!icon.key.empty()) entries.emplace_back(icon.codePoint, icon.key);
    for (const CatalogGlyph& g : catalog.glyphs) {
        if (g.key.empty()) continue;
        const bool toned = std::any_of(g.sequence.begin(), g.sequence.end(), isTone);
        const int of = toned ? 2 : g.key.find('-') != std::string::npos ? 1 : 0;
        if (of == part) entries.emplace_back(g.value, g.key);
    }
    std::sort(entries.begin(), entries.end());
    Message m;
    m.write4Bytes(static_cast<int>(entries.size()));
    for (const auto& [value, key] : entries) {
        m.write4Bytes(static_cast<int>(value));
        m.writeString(key);
    }
    return m.returnBytes();
}

std::string glyphMapText(const Catalog& catalog, std::string_view source) {
    std::ostringstream out;
    out << "# Generated by marrowby-emoji-catalog from " << source << "; do not edit.\n"
        << "# The keyboard's icons, then one glyph per catalogue key.\n";
    for (const GlyphEntry& icon : catalog.icons) {
        out << hex4(icon.codePoint) << " icon:" << icon.icon;
        if (!icon.key.empty()) out << ' ' << icon.key;
        out << '\n';
    }
    for (const CatalogGlyph& g : catalog.glyphs)
        out << hex4(g.value) << ' ' << keyOf(g.sequence) << '\n';
    return out.str();
}

int runCatalogTool(const CatalogToolOptions& options, std::ostream& log) {
    const char* me = "marrowby-emoji-catalog: ";
    auto read = [&](const std::string& path, std::string& into) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::stringstream s;
        s << in.rdbuf();
        into = s.str();
        return true;
    };

    std::string iconsText;
    if (!read(options.icons, iconsText)) {
        log << me << "cannot read the icons' map " << options.icons << "\n";
        return 1;
    }
    const GlyphMap iconsMap = parseGlyphMap(iconsText);
    if (!iconsMap.errors.empty()) {
        for (const std::string& e : iconsMap.errors) log << options.icons << ": " << e << "\n";
        return 1;
    }

    TestData data;
    if (!options.testData.empty()) {
        std::string text;
        if (!read(options.testData, text)) {
            log << me << "cannot read the emoji test data " << options.testData << "\n";
            return 1;
        }
        int malformed = 0;
        data = parseTestData(text, &malformed);
        if (malformed > 0) log << me << "warning: " << malformed << " malformed line(s) skipped\n";
    } else {
        log << me << "warning: no emoji test data; the map holds the keyboard's icons only\n";
    }

    CatalogOptions catalogOptions;
    catalogOptions.maxGlyphs = options.maxGlyphs;
    std::unique_ptr<EmojiFont> font;
    if (!options.font.empty()) {
        std::string why;
        font = EmojiFont::open(options.font, why);
        if (font)
            catalogOptions.drawable = [&font](const std::vector<char32_t>& s) {
                return font->glyphFor(s) != 0;
            };
        else
            log << me << "warning: no emoji font (" << why << "); nothing is left out for it\n";
    }
    const Catalog catalog = buildCatalog(data, iconsMap.entries, catalogOptions);

    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    const std::filesystem::path dir(options.out);
    std::string error;
    bool ok = writeFile(dir / "emoji_catalog", asChars(catalogBytes(catalog)), error);
    for (int part = 0; part < 3 && ok; ++part)
        ok = writeFile(dir / ("emoji-" + std::to_string(part)), asChars(mapBytes(catalog, part)),
                       error);
    const std::string source = options.testData.empty()
                                   ? std::string("no test data")
                                   : std::filesystem::path(options.testData).filename().string();
    if (ok) ok = writeFile(dir / "emoji_glyphs.txt", glyphMapText(catalog, source), error);
    if (!ok) {
        log << me << error << "\n";
        return 1;
    }

    size_t entries = 0, toned = 0;
    for (const CatalogCategory& c : catalog.categories) {
        entries += c.entries.size();
        for (const CatalogEntry& e : c.entries) toned += e.tones.empty() ? 0 : 1;
    }
    log << me << catalog.categories.size() << " categories, " << entries << " entries (" << toned
        << " with skin tones), " << catalog.glyphs.size() << " emoji glyphs and "
        << catalog.icons.size() << " icons\n";
    for (const auto& [reason, count] : catalog.dropped)
        log << me << "left out " << count << ": " << reason << "\n";
    if (options.listDropped)
        for (const std::string& name : catalog.droppedNames)
            log << me << "dropped " << name << "\n";
    return 0;
}

} // namespace marrowby::emoji

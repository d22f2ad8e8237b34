/*
 * Writes and parses the text index of an emoji atlas, and turns its glyphs into sprites on demand.
 * A request goes from sprite() to load(), which reads the index once, then to page(), which
 * decodes the glyph's page once, and ends as a rectangle on that page's texture. Results are
 * cached at each step, failed pages and unknown glyphs included, so later requests do not retry.
 * Whatever cannot be shown ends as one shared blank sprite, which has() recognises by its pointer.
 */
#include "platform/sdl/EmojiAtlas.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/sdl/SdlImages.h"
#include "platform/sdl/SdlTextures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace marrowby {

namespace {

// Pages larger than this are refused before they are decoded.
constexpr int MAX_PAGE_SIDE = 16384;

std::string hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", static_cast<unsigned>(cp));
    return buf;
}

// Splits at runs of spaces and tabs, so a name holding a space counts as two fields and fails the
// field counts in parse(). The views point into the caller's text and live no longer than it does.
std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole field must be used up: "12x", "+5" and, in base 16, "0x1f" all fail, while a minus
// sign is accepted, so callers check the range themselves.
bool number(std::string_view s, int base, int64_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out, base);
    return ec == std::errc() && p == end;
}

} // namespace

// ---- the index file ---------------------------------------------------------------------------

std::string EmojiAtlasIndex::format() const {
    // Names and sources are written unquoted, so they must be non-empty and free of blanks and
    // line breaks for parse() to read them back.
    std::string out = std::string(MAGIC) + " " + std::to_string(VERSION) + "\n";
    for (const Page& p : pages)
        out += "page " + p.name + " " + std::to_string(p.width) + " " + std::to_string(p.height) +
               "\n";
    for (const Glyph& g : glyphs)
        out += "glyph " + hex(g.codePoint) + " " + std::to_string(g.page) + " " +
               std::to_string(g.x) + " " + std::to_string(g.y) + " " + std::to_string(g.width) +
               " " + std::to_string(g.height) + " " + g.source + "\n";
    return out;
}

// Works in two passes: the first reads the records line by line, the second checks each glyph
// against the finished page list. The index is returned only when both succeed.
std::optional<EmojiAtlasIndex> EmojiAtlasIndex::parse(std::string_view text, std::string& error) {
    EmojiAtlasIndex index;
    std::map<char32_t, int> seen; // code point → line
    // Runs parallel to index.glyphs, so that the second pass can still name the line a glyph came
    // from.
    std::vector<int> glyphLines;
    int lineNo = 0;
    bool header = false;
    // Reads lineNo at the moment of the call, so lineNo must hold the line at fault before fail()
    // is used.
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // When the last line has no line break, end is text.size() and start passes it, which ends
        // the loop.
        start = end + 1;
        // Counted before blank lines are skipped, so that messages match the numbering in a text
        // editor.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto f = fields(line);
        if (f.empty()) continue;
        if (!header) {
            int64_t version = 0;
            if (f.size() != 2 || f[0] != MAGIC || !number(f[1], 10, version))
                return fail("not an emoji atlas index");
            if (version != VERSION)
                return fail("version " + std::string(f[1]) + ", this game reads version " +
                            std::to_string(VERSION));
            header = true;
            continue;
        }
        if (f[0] == "page") {
            int64_t w = 0, h = 0;
            if (f.size() != 4 || !number(f[2], 10, w) || !number(f[3], 10, h))
                return fail("a page needs a name, a width and a height");
            if (w <= 0 || h <= 0 || w > MAX_PAGE_SIDE || h > MAX_PAGE_SIDE)
                return fail("page size " + std::string(f[2]) + " x " + std::string(f[3]) +
                            " is out of range");
            index.pages.push_back({std::string(f[1]), static_cast<int>(w), static_cast<int>(h)});
        } else if (f[0] == "glyph") {
            int64_t v[6] = {};
            if (f.size() != 8) return fail("a glyph needs 7 fields");
            if (!number(f[1], 16, v[0])) return fail("bad code point '" + std::string(f[1]) + "'");
            for (int k = 1; k < 6; ++k)
                if (!number(f[static_cast<size_t>(k) + 1], 10, v[k]))
                    return fail("bad number '" + std::string(f[static_cast<size_t>(k) + 1]) + "'");
            if (v[0] < 0 || v[0] > 0x10FFFF) return fail("code point out of range");
            const auto cp = static_cast<char32_t>(v[0]);
            // emplace leaves an existing entry alone, so on a duplicate the iterator still gives
            // the line of the first listing.
            if (auto [it, fresh] = seen.emplace(cp, lineNo); !fresh)
                return fail("code point " + hex(cp) + " already listed on line " +
                            std::to_string(it->second));
            if (v[2] < 0 || v[3] < 0 || v[4] <= 0 || v[5] <= 0 || v[4] > MAX_PAGE_SIDE ||
                v[5] > MAX_PAGE_SIDE)
                return fail("bad rectangle");
            index.glyphs.push_back({cp, static_cast<int>(std::min<int64_t>(v[1], INT32_MAX)),
                                    static_cast<int>(v[2]), static_cast<int>(v[3]),
                                    static_cast<int>(v[4]), static_cast<int>(v[5]),
                                    std::string(f[7])});
            glyphLines.push_back(lineNo);
        } else {
            return fail("unknown record '" + std::string(f[0]) + "'");
        }
    }
    if (!header) {
        error = "empty";
        return std::nullopt;
    }
    // Pages may be listed after the glyphs that use them, so the rectangles are checked last.
    for (size_t i = 0; i < index.glyphs.size(); ++i) {
        const Glyph& g = index.glyphs[i];
        // Sets lineNo back to the glyph's own line for the messages of fail().
        lineNo = glyphLines[i];
        if (g.page < 0 || static_cast<size_t>(g.page) >= index.pages.size())
            return fail("glyph on page " + std::to_string(g.page) + ", which is not listed");
        const Page& p = index.pages[static_cast<size_t>(g.page)];
        // Added in 64 bits, because x plus width can exceed an int. Touching the edge is allowed:
        // x 90 with width 10 fits a page 100 wide.
        if (int64_t(g.x) + g.width > p.width || int64_t(g.y) + g.height > p.height)
            return fail("glyph " + hex(g.codePoint) + " reaches past its page");
    }
    return index;
}

// ---- the glyphs at run time -------------------------------------------------------------------

void EmojiAtlas::setPixelScale(float scale) {
    // The lower bound keeps the factor above zero. Pages already in pages_ keep their size;
    // sprite() takes its factors from each texture, so pages of different scales can coexist.
    scale_ = std::clamp(scale, 0.01f, 1.0f);
}

bool EmojiAtlas::load() {
    // A failed attempt counts too: the file is neither read nor logged again for the life of this
    // object.
    if (tried_) return loaded_;
    tried_ = true;
    const auto bytes = resources_.Load(INDEX_NAME);
    if (!bytes) {
        Log::line(std::string("EMOJI ATLAS NOT FOUND: ") + INDEX_NAME);
        return false;
    }
    std::string error;
    auto parsed = EmojiAtlasIndex::parse(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!parsed) {
        Log::line(std::string("EMOJI ATLAS NOT READABLE: ") + INDEX_NAME + " (" + error + ")");
        return false;
    }
    index_ = std::move(*parsed);
    // Positions rather than pointers are stored; they hold because index_ is not changed after
    // this.
    for (size_t i = 0; i < index_.glyphs.size(); ++i) byCodePoint_[index_.glyphs[i].codePoint] = i;
    loaded_ = true;
    return true;
}

// The number must be a valid position in index_.pages, which parse() has ensured for every glyph's
// page.
std::shared_ptr<Texture> EmojiAtlas::page(int number) {
    if (auto it = pages_.find(number); it != pages_.end()) return it->second;
    // Creates a null entry at once, so each early return below leaves the page marked as failed.
    // Only the last step fills it.
    std::shared_ptr<Texture>& slot = pages_[number];
    const EmojiAtlasIndex::Page& p = index_.pages[static_cast<size_t>(number)];
    const auto bytes = resources_.Load(p.name);
    if (!bytes) {
        Log::line("EMOJI ATLAS PAGE NOT FOUND: " + p.name);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>();
    std::string error;
    int fullWidth = 0, fullHeight = 0;
    if (!SdlImages::decodeShrunk(bytes->data(), bytes->size(), scale_, *tex, fullWidth, fullHeight,
                                 error)) {
        Log::line("EMOJI ATLAS PAGE NOT READABLE: " + p.name + " (" + error + ")");
        return nullptr;
    }
    if (fullWidth != p.width || fullHeight != p.height) {
        // The rectangles would point at the wrong pixels: better nothing than wrong pictures.
        Log::line("EMOJI ATLAS PAGE NOT READABLE: " + p.name + " (" + std::to_string(fullWidth) +
                  " x " + std::to_string(fullHeight) + ", the index says " +
                  std::to_string(p.width) + " x " + std::to_string(p.height) + ")");
        return nullptr;
    }
    tex->name = p.name;
    if (textures_) {
        // The pixels are released only once the upload has given a texture; if it fails they stay
        // in memory with the page.
        if (SDL_Texture* t = textures_->upload(tex->rgba.data(), tex->width, tex->height)) {
            textures_->adopt(tex, t);
            tex->rgba.clear();
            tex->rgba.shrink_to_fit();
        }
    }
    slot = tex;
    return slot;
}

SpritePtr EmojiAtlas::missing(char32_t cp, bool report) {
    // insert() reports true only for a code point not seen before, which limits the log to one
    // line for each. Callers pass false when load() or page() has already logged the cause.
    if (report && reported_.insert(cp).second) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
        Log::line(std::string("EMOJI GLYPH NOT FOUND: ") + buf);
    }
    if (!blank_) {
        // A transparent pixel rather than no texture: the renderer draws a placeholder square for
        // a sprite without one, and a glyph we cannot show should leave no mark.
        auto tex = std::make_shared<Texture>();
        tex->name = "emoji_blank";
        tex->width = tex->height = 1;
        tex->rgba.assign(4, 0);
        blank_ = std::make_shared<Sprite>();
        blank_->name = "emoji_blank";
        blank_->texture = tex;
        blank_->rect = Rect(0, 0, 1, 1);
    }
    return blank_;
}

SpritePtr EmojiAtlas::sprite(char32_t cp) {
    if (auto it = sprites_.find(cp); it != sprites_.end()) return it->second;
    // Without an index the failure to load it was logged once; every glyph is then blank.
    if (!load()) return missing(cp, false);
    const auto at = byCodePoint_.find(cp);
    // The blank is cached under this code point as well, so the next request ends at the first
    // lookup.
    if (at == byCodePoint_.end()) return sprites_[cp] = missing(cp, true);
    const EmojiAtlasIndex::Glyph& g = index_.glyphs[at->second];
    const std::shared_ptr<Texture> tex = page(g.page);
    if (!tex) return sprites_[cp] = missing(cp, false);

    const EmojiAtlasIndex::Page& p = index_.pages[static_cast<size_t>(g.page)];
    // The square round the picture, kept on the page; y counted up from the page's bottom edge
    // as sprites count it.
    const float pw = static_cast<float>(p.width), ph = static_cast<float>(p.height);
    // For a picture 8 x 16 at (10, 20) on a 100 x 100 page the side is 16, left is 10 + (8 - 16) /
    // 2 = 6 and top is 20. At x 0, left would be -4 and is clamped to 0, which shifts the square
    // instead of cutting it.
    const float side = static_cast<float>(std::max(g.width, g.height));
    const float w = std::min(side, pw), h = std::min(side, ph);
    const float left = std::clamp(g.x + (g.width - w) / 2, 0.0f, pw - w);
    const float top = std::clamp(g.y + (g.height - h) / 2, 0.0f, ph - h);
    // The texture may be smaller than the page the index describes. If that 100 x 100 page was
    // decoded at 50 x 50, both factors are 0.5 and the rectangle becomes x 3, y (100 - 20 - 16) *
    // 0.5 = 32, size 8 x 8.
    const float sx = static_cast<float>(tex->width) / pw;
    const float sy = static_cast<float>(tex->height) / ph;
    auto s = std::make_shared<Sprite>();
    s->name = "emoji_" + hex(cp);
    s->texture = tex;
    s->rect = Rect(left * sx, (ph - top - h) * sy, w * sx, h * sy);
    return sprites_[cp] = s;
}

bool EmojiAtlas::has(char32_t cp) {
    // Comparing pointers is enough, since every failure path returns the same blank_ object.
    return sprite(cp) != blank_;
}

} // namespace marrowby

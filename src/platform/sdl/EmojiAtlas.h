// The emoji and icon glyphs behind the private-use code points of our text, read from the atlas
// that marrowby-emoji writes (index "emoji_atlas.txt" and pages "emoji_atlas_N.png") and served
// to SdlRenderer::setIconSource as sprites. Pages are decoded on first use of one of their
// glyphs; a glyph, a page or an index that cannot be had is logged once and drawn as nothing.
// Main thread only. The EmojiAtlas must outlive the renderer's icon source it hands out.
#pragma once

#include "platform/core/Sprite.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Resources;
class SdlTextures;

// ---- the index file ---------------------------------------------------------------------------
// A text file, one record a line, fields separated by single spaces:
//
//   marrowby-emoji-atlas 1                          first line: the format and its version
//   page NAME WIDTH HEIGHT                          page 0, 1, ... in order; NAME is the
//                                                   resource name of its PNG (no ".png")
//   glyph CODEPOINT PAGE X Y WIDTH HEIGHT SOURCE    CODEPOINT in lowercase hex; X, Y the
//                                                   picture's top-left pixel counted from the
//                                                   page's top-left corner; SOURCE the emoji's
//                                                   code-point key ("1f44d-1f3fb") or "icon:NAME"
//
// Glyphs are listed by code point. Every picture sits centred in a transparent square of side
// max(WIDTH, HEIGHT) with one more transparent pixel round it, all on its page, so a reader can
// draw that square without the neighbours bleeding in.
struct EmojiAtlasIndex {
    static constexpr std::string_view MAGIC = "marrowby-emoji-atlas";
    static constexpr int VERSION = 1;

    struct Page {
        std::string name;
        int width = 0;
        int height = 0;
        bool operator==(const Page&) const = default;
    };
    struct Glyph {
        char32_t codePoint = 0;
        int page = 0;
        int x = 0, y = 0, width = 0, height = 0;
        std::string source;
        bool operator==(const Glyph&) const = default;
    };
    std::vector<Page> pages;
    std::vector<Glyph> glyphs;
    bool operator==(const EmojiAtlasIndex&) const = default;

    // The text of the file (glyphs in the order held).
    std::string format() const;
    // Reads the text; none, with "line N: ..." in error, when it is not a well-formed index
    // (unknown record, bad number, a glyph off its page or on a page that does not exist, a code
    // point listed twice).
    static std::optional<EmojiAtlasIndex> parse(std::string_view text, std::string& error);
};

// ---- the glyphs at run time -------------------------------------------------------------------
class EmojiAtlas {
public:
    static constexpr const char* INDEX_NAME = "emoji_atlas.txt";

    // textures: where decoded pages go at once (their pixels are then not kept in memory); with
    // none the page textures keep their RGBA pixels and the renderer uploads them on first use.
    explicit EmojiAtlas(const Resources& resources, SdlTextures* textures = nullptr)
        : resources_(resources), textures_(textures) {}

    // Reads the index if it has not been read; false when there is none or it does not parse.
    bool load();
    // The picture of glyph cp as a square sprite around it (the renderer draws private-use glyphs
    // into a square box, so the emoji's own aspect survives). Never null: a glyph that cannot be
    // had is a fully transparent sprite, logged the first time it is asked for.
    SpritePtr sprite(char32_t cp);
    // Whether cp has a picture that can be drawn (loads its page).
    bool has(char32_t cp);
    // What to give SdlRenderer::setIconSource.
    std::function<SpritePtr(char32_t)> iconSource() {
        return [this](char32_t cp) { return sprite(cp); };
    }

    // Pages loaded from now on are shrunk to scale × their pixel size (never enlarged), so a
    // phone-sized window holds phone-sized pages.
    void setPixelScale(float scale);
    // The index as read (empty before load() or when it failed).
    const EmojiAtlasIndex& index() const { return index_; }
    // Pages decoded so far.
    int loadedPages() const { return static_cast<int>(pages_.size()); }

private:
    const Resources& resources_;
    SdlTextures* textures_;
    float scale_ = 1;
    bool tried_ = false;
    bool loaded_ = false;
    EmojiAtlasIndex index_;
    std::map<char32_t, size_t> byCodePoint_;        // code point → glyph of index_
    std::map<int, std::shared_ptr<Texture>> pages_; // a null texture: the page failed
    std::map<char32_t, SpritePtr> sprites_;
    std::set<char32_t> reported_;
    SpritePtr blank_;

    std::shared_ptr<Texture> page(int number);
    SpritePtr missing(char32_t cp, bool report);
};

} // namespace marrowby

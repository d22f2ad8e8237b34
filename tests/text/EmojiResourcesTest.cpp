// The emoji resources this build made (beside the test in assets/), read by the game's own code:
// the keyboard's icon symbols convert to their fixed glyphs, and every key of the catalogue
// resolves to a glyph that the atlas draws and that is not an icon's.
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"
#include "platform/sdl/EmojiAtlas.h"
#include "text/EmojiKeyboard.h"
#include "text/Emojify.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

using namespace marrowby;

namespace {

Harness::Options builtAssets() {
    Harness::Options o;
    o.assets = std::filesystem::canonical("/proc/self/exe").parent_path() / "assets";
    return o;
}

} // namespace

TEST(EmojiResources, TheKeyboardsSymbolsBecomeItsIconGlyphs) {
    Harness h(builtAssets());
    EXPECT_EQ(Emojify::emojify(toUtf16("⬆zxcvbnm⬅")), u"\\ue988zxcvbnm\\ue987");
    EXPECT_EQ(Emojify::emojify(toUtf16("🙂🔢     .↩")), u"\\ue876\\ue7f6     .\\ue98c");
    EXPECT_EQ(Emojify::emojify(toUtf16("🔡🔣")), u"\\ue7f5\\ue7f7");
    // Text typed elsewhere converts too, each emoji to one glyph: a skin tone, a family (whose
    // first two members make no emoji), a flag, a subdivision's flag, a joined sign.
    for (const char* emoji : {"👋🏽", "👨‍👩‍👧", "🇫🇷",
                              "🏴󠁧󠁢󠁳󠁣󠁴󠁿", "🏃‍♀️"}) {
        const std::u16string converted = Emojify::emojify(toUtf16(emoji));
        EXPECT_EQ(converted.size(), 6u) << emoji;
        EXPECT_EQ(converted.substr(0, 2), u"\\u") << emoji;
    }
    EXPECT_FALSE(h.logged("EMOJI MAP MISSING"));
    EXPECT_FALSE(h.logged("CUT SHORT"));
}

TEST(EmojiResources, EveryCatalogueKeyShowsAGlyphTheAtlasDraws) {
    Harness h(builtAssets());
    auto catalog = Util::LoadResourceBytes("emoji_catalog");
    auto indexText = Util::LoadResourceBytes(EmojiAtlas::INDEX_NAME);
    ASSERT_TRUE(catalog && indexText) << "build the marrowby_emoji_atlas target";
    std::string error;
    auto index = EmojiAtlasIndex::parse(
        std::string_view(reinterpret_cast<const char*>(indexText->data()), indexText->size()),
        error);
    ASSERT_TRUE(index) << error;
    std::set<char32_t> drawn, icons;
    for (const auto& g : index->glyphs) {
        drawn.insert(g.codePoint);
        if (g.source.starts_with("icon:")) icons.insert(g.codePoint);
    }
    EXPECT_EQ(icons.size(), 7u);

    Element* e = Element::create("panel");
    auto* panel = e->addComponent<EmojiKeyboard>();
    ASSERT_TRUE(panel->ReadCatalog(std::move(*catalog)));
    ASSERT_GE(panel->catNames.size(), 9u); // a category for each button after the first
    size_t keys = 0;
    for (const auto& [category, entries] : panel->emojis) {
        EXPECT_FALSE(entries.empty()) << panel->catNames[category];
        for (const std::string& entry : entries) {
            std::istringstream in(entry);
            int n = 0;
            for (std::string key; in >> key; ++n, ++keys) {
                const std::u16string glyph = Emojify::GlyphForKey(key);
                ASSERT_EQ(glyph.size(), 1u) << key;
                EXPECT_TRUE(drawn.contains(glyph[0])) << key;
                EXPECT_FALSE(icons.contains(glyph[0])) << key;
            }
            EXPECT_TRUE(n == 1 || n == 6) << entry; // an emoji alone or with its five tones
        }
    }
    EXPECT_GT(keys, 2000u);
}

// marrowby-emoji --map MAPFILE --out DIR [--font PATH] [--height PIXELS] [--page-size PIXELS]
// Draws the glyphs a map names into emoji_atlas_N.png pages and their index emoji_atlas.txt.
#include "emoji/AtlasBuilder.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <string_view>

namespace {

constexpr const char* USAGE =
    "usage: marrowby-emoji --map MAPFILE --out DIR [--font PATH] [--height PIXELS]\n"
    "                      [--page-size PIXELS]\n"
    "  --map        the glyph map: private-use code point, then an emoji's code points\n"
    "               (1f44d-1f3fb) or icon:NAME, one glyph a line\n"
    "  --out        where emoji_atlas.txt and emoji_atlas_N.png are written\n"
    "  --font       the colour emoji font (default: Debian's Noto Color Emoji)\n"
    "  --height     glyph height in pixels (default: the font's bitmap strike)\n"
    "  --page-size  the largest page side in pixels (default 2048)\n";

bool positive(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out > 0;
}

} // namespace

int main(int argc, char** argv) {
    marrowby::emoji::ToolOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << USAGE;
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "marrowby-emoji: " << arg << " needs a value\n" << USAGE;
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--map") {
            options.map = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--font") {
            options.font = value;
        } else if (arg == "--height") {
            if (!positive(value, options.atlas.glyphHeight)) {
                std::cerr << "marrowby-emoji: --height wants a positive number\n";
                return 2;
            }
        } else if (arg == "--page-size") {
            if (!positive(value, options.atlas.pageSize)) {
                std::cerr << "marrowby-emoji: --page-size wants a positive number\n";
                return 2;
            }
        } else {
            std::cerr << "marrowby-emoji: unknown option " << arg << "\n" << USAGE;
            return 2;
        }
    }
    if (options.map.empty() || options.out.empty()) {
        std::cerr << "marrowby-emoji: --map and --out are needed\n" << USAGE;
        return 2;
    }
    return marrowby::emoji::runTool(options, std::cerr);
}

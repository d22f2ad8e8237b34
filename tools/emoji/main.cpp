// marrowby-emoji --map MAPFILE --out DIR [--font PATH] [--height PIXELS] [--page-size PIXELS]
// Draws the glyphs a map names into emoji_atlas_N.png pages and their index emoji_atlas.txt.
#include "emoji/AtlasBuilder.h"
#include "foundation/ArgParser.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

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

} // namespace

int main(int argc, char** argv) {
    marrowby::emoji::ToolOptions options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Paths are kept as they are typed; only an empty one is refused.
    auto path = [](std::filesystem::path& into) {
        // The returned function refers to the options field itself and not to this lambda's
        // parameter, so it works for as long as options lives. It stores the value first and
        // judges it afterwards: an empty one is written and then answered with false.
        return [&into](std::string_view v) {
            into = std::filesystem::path(std::string(v));
            return !v.empty();
        };
    };
    // Declared after options, so the fields that the handlers write into outlive the parser.
    marrowby::ArgParser p("marrowby-emoji", USAGE);
    p.option("--map", "a file name", path(options.map))
        .option("--out", "a folder", path(options.out))
        .option("--font", "a file name", path(options.font))
        .number("--height", options.atlas.glyphHeight, 1)
        .number("--page-size", options.atlas.pageSize, 1);
    auto out = [](std::string_view t) { std::cout << t; };
    auto err = [](std::string_view t) { std::cerr << t; };
    if (args.empty()) {
        err(USAGE);
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // The parser's own stop comes first, so its status is returned without a complaint about
    // options that were left out.
    if (const auto stop = p.read(args, out, err)) return *stop;
    // The path handlers see only what was typed, so an option left out shows up here as a field
    // that is still empty.
    if (options.map.empty() || options.out.empty()) {
        err(p.errorLine("--map and --out are needed"));
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // The tool's messages go to stderr; the atlas itself is written as files under --out.
    return marrowby::emoji::runTool(options, std::cerr);
}

// marrowby-emoji-catalog --icons MAPFILE --out DIR [--test-data FILE] [--font PATH]
//                        [--max-glyphs N] [--list-dropped]
// Writes the emoji panel's catalogue, the three parts of the code-point map and the glyph map
// the atlas is drawn from.
#include "emoji/EmojiCatalog.h"
#include "foundation/ArgParser.h"

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: marrowby-emoji-catalog --icons MAPFILE --out DIR [--test-data FILE] [--font PATH]\n"
    "                              [--max-glyphs N] [--list-dropped]\n"
    "  --icons         a glyph map whose icon lines (the keyboard's icons) are kept\n"
    "  --out           where emoji_catalog, emoji-0, emoji-1, emoji-2 and emoji_glyphs.txt go\n"
    "  --test-data     Unicode's emoji-test.txt (without it: the icons alone)\n"
    "  --font          the colour emoji font; emoji it cannot draw are left out\n"
    "  --max-glyphs    private-use values from U+E000 to hand out (default 2666)\n"
    "  --list-dropped  name every emoji left out\n";

} // namespace

// The exit status is BAD_ARGUMENTS when the command line is empty or lacks a needed option, the
// parser's own value when it stops the program, and otherwise the result of runCatalogTool.
int main(int argc, char** argv) {
    marrowby::emoji::CatalogToolOptions options;
    // Leaves out the program name, so args is empty when nothing was typed after it.
    const std::vector<std::string> args(argv + 1, argv + argc);
    marrowby::ArgParser p("marrowby-emoji-catalog", USAGE);
    // The upper limit of --max-glyphs is the number of code points from U+E000 to U+F8FF: 0xF8FF -
    // 0xE000 + 1 = 6400.
    p.text("--icons", options.icons, "a file name")
        .text("--out", options.out, "a folder")
        .text("--test-data", options.testData, "a file name")
        .text("--font", options.font, "a file name")
        .number("--max-glyphs", options.maxGlyphs, 1, 6400)
        .flag("--list-dropped", options.listDropped);
    auto out = [](std::string_view t) { std::cout << t; };
    auto err = [](std::string_view t) { std::cerr << t; };
    if (args.empty()) {
        err(USAGE);
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // A value from read ends the program with that status. This comes before the check for the
    // needed options, so a stop asked for by the parser does not also complain about them.
    if (const auto stop = p.read(args, out, err)) return *stop;
    if (options.icons.empty() || options.out.empty()) {
        err(p.errorLine("--icons and --out are needed"));
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    return marrowby::emoji::runCatalogTool(options, std::cout);
}

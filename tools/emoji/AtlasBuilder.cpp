/*
 * Draws the glyphs named in a map, packs them on pages and writes the pages with an index. runTool
 * parses the map and opens the font, buildAtlas draws each glyph on its own surface before packing
 * so the sizes are known, and writeAtlas puts the result on disk. A glyph that cannot be drawn is
 * reported and left out, while a map, packing or writing error stops the run. Within buildAtlas
 * the drawn glyphs, their cells and their places share one index.
 */
#include "emoji/AtlasBuilder.h"

#include "art/Pictures.h"
#include "emoji/Packer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

namespace marrowby::emoji {

namespace {

// The pointer leads into the list art::pictures() gives, so that list must outlive its use.
// runTool also passes this lookup to the map parser, so both stages know the same icon names.
const art::Picture* findIcon(std::string_view name) {
    for (const art::Picture& p : art::pictures())
        if (p.name == name) return &p;
    return nullptr;
}

std::string codePointName(char32_t cp) {
    char buf[16];
    // At least four hex digits: 0x41 gives U+0041 and 0x1F600 gives U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// A copy of source at width × height, filtered.
Surface scaled(cairo_surface_t* source, int width, int height) {
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    Surface out(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_t* cr = cairo_create(out.get());
    // The scale must be set before the source, because cairo fixes a source to the coordinates in
    // force when it is set.
    cairo_scale(cr, static_cast<double>(width) / sw, static_cast<double>(height) / sh);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    // Repeats the edge pixels outwards; otherwise the filter would mix in transparency at the
    // border and fade the rim.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(out.get());
    return out;
}

} // namespace

Surface drawGlyph(const GlyphEntry& entry, const EmojiFont* font, int height, std::string& why) {
    if (entry.isIcon()) {
        const art::Picture* p = findIcon(entry.icon);
        if (!p) {
            why = "no icon named '" + entry.icon + "'";
            return nullptr;
        }
        // Drawn again at the glyph's size rather than scaled: the icons are vector drawings.
        const double k = static_cast<double>(height) / p->height;
        // Keeps the aspect: a 30 × 40 picture at height 128 has k = 3.2 and a width of 96. The
        // minimum of 1 protects very narrow ones.
        const int width = std::max(1, static_cast<int>(std::lround(p->width * k)));
        Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_t* cr = cairo_create(s.get());
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
        cairo_scale(cr, k, k);
        p->paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s.get());
        return s;
    }
    if (!font) {
        why = "no emoji font";
        return nullptr;
    }
    const unsigned glyph = font->glyphFor(entry.sequence);
    // Glyph 0 is the font's own mark for a missing character.
    if (glyph == 0) {
        why = "not in the font";
        return nullptr;
    }
    Surface cell = font->render(glyph, why);
    if (!cell || height == font->cellHeight()) return cell;
    // A 136 × 128 cell at height 64 becomes 68 wide; working in double avoids losing the fraction
    // before rounding.
    const int width = std::max(
        1, static_cast<int>(std::lround(double(font->cellWidth()) * height / font->cellHeight())));
    return scaled(cell.get(), width, height);
}

bool buildAtlas(const std::vector<GlyphEntry>& entries, const EmojiFont* font,
                const AtlasOptions& options, Atlas& out, std::vector<std::string>& problems,
                std::string& error) {
    // out starts empty and stays so if packing fails, whereas problems is only added to.
    out = Atlas{};
    const int height = options.glyphHeight > 0 ? options.glyphHeight
                       : font                  ? font->cellHeight()
                                               : FALLBACK_HEIGHT;
    // Pointers are sorted, not the entries, so entries must stay in place until the end. The
    // stable sort keeps entries with equal code points in their map order.
    std::vector<const GlyphEntry*> order;
    order.reserve(entries.size());
    for (const GlyphEntry& e : entries) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const GlyphEntry* a, const GlyphEntry* b) {
        return a->codePoint < b->codePoint;
    });

    struct Drawn {
        const GlyphEntry* entry;
        Surface image;
        int width, height;
    };
    std::vector<Drawn> drawn;
    std::vector<PackSize> cells;
    for (const GlyphEntry* e : order) {
        if (!e->isIcon() && !font) continue; // the missing font is reported once, by the caller
        std::string why;
        Surface s = drawGlyph(*e, font, height, why);
        if (!s) {
            problems.push_back("line " + std::to_string(e->line) + ": " +
                               codePointName(e->codePoint) + " " + e->source() + ": " + why +
                               ", skipped");
            continue;
        }
        const int w = cairo_image_surface_get_width(s.get());
        const int h = cairo_image_surface_get_height(s.get());
        // A 136 × 128 picture needs a square of 136 + 2 = 138, with one gutter pixel on each side.
        const int side = std::max(w, h) + 2 * GUTTER;
        // cells and drawn must grow together, since place i is later matched to drawing i.
        cells.push_back({side, side});
        drawn.push_back({e, std::move(s), w, h});
    }

    const Packing packing = pack(cells, options.pageSize, options.pageSize);
    if (!packing.error.empty()) {
        error = packing.error;
        return false;
    }
    for (size_t p = 0; p < packing.pageUsed.size(); ++p) {
        const PackSize used = packing.pageUsed[p];
        AtlasPage page;
        page.name = "emoji_atlas_" + std::to_string(p);
        // The page is only as large as the used area, and a new cairo image starts fully
        // transparent, which keeps the gutters clear.
        page.image.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, used.width, used.height));
        // The name is copied into the index before the page is moved away.
        out.index.pages.push_back({page.name, used.width, used.height});
        out.pages.push_back(std::move(page));
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        const Drawn& d = drawn[i];
        const PackPlace place = packing.places[i];
        const int side = cells[i].width - 2 * GUTTER;
        // Centres the picture in the square: 136 × 128 gets no shift in x and 4 in y. Whole-pixel
        // offsets copy it without blurring.
        const int x = place.x + GUTTER + (side - d.width) / 2;
        const int y = place.y + GUTTER + (side - d.height) / 2;
        cairo_t* cr = cairo_create(out.pages[static_cast<size_t>(place.page)].image.get());
        cairo_set_source_surface(cr, d.image.get(), x, y);
        cairo_paint(cr);
        cairo_destroy(cr);
        // The rectangle is the picture itself, without gutter or centring margin.
        out.index.glyphs.push_back(
            {d.entry->codePoint, place.page, x, y, d.width, d.height, d.entry->source()});
    }
    for (AtlasPage& p : out.pages) cairo_surface_flush(p.image.get());
    return true;
}

bool writeAtlas(const Atlas& atlas, const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // Pages an earlier, larger atlas left behind would otherwise sit beside the new index.
    auto isPage = [](std::string_view name) {
        constexpr std::string_view head = "emoji_atlas_", tail = ".png";
        if (!name.starts_with(head) || !name.ends_with(tail)) return false;
        const std::string_view number =
            name.substr(head.size(), name.size() - head.size() - tail.size());
        // Only digits may stand between head and tail, so emoji_atlas_12.png is removed but
        // emoji_atlas_old.png stays.
        return !number.empty() && std::all_of(number.begin(), number.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
    };
    // Collected first, because deleting while iterating leaves it unspecified what the iterator
    // sees.
    std::vector<std::filesystem::path> stale;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec))
        if (isPage(f.path().filename().string())) stale.push_back(f.path());
    for (const auto& f : stale) std::filesystem::remove(f, ec);
    for (const AtlasPage& p : atlas.pages) {
        const auto path = dir / (p.name + ".png");
        const cairo_status_t status = cairo_surface_write_to_png(p.image.get(), path.c_str());
        if (status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path.string() + ": " + cairo_status_to_string(status);
            return false;
        }
    }
    // The index goes last and whole, so a reader never finds one naming pages not yet written.
    const auto path = dir / EmojiAtlas::INDEX_NAME;
    const auto temp = dir / (std::string(EmojiAtlas::INDEX_NAME) + ".tmp");
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << atlas.index.format();
        // Flushing here brings out write errors that buffering would hide until the stream closes,
        // and the block closes the file before the rename.
        if (!f.flush()) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int runTool(const ToolOptions& options, std::ostream& log) {
    const char* me = "marrowby-emoji: ";
    std::ifstream in(options.map, std::ios::binary);
    if (!in) {
        log << me << "cannot read the map " << options.map.string() << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const GlyphMap map =
        parseGlyphMap(text.str(), [](std::string_view name) { return findIcon(name) != nullptr; });
    if (!map.errors.empty()) {
        for (const std::string& e : map.errors) log << options.map.string() << ": " << e << "\n";
        log << me << map.errors.size() << " error(s) in the map; nothing written\n";
        return 1;
    }

    std::string why;
    std::unique_ptr<EmojiFont> font = EmojiFont::open(options.font, why);
    if (!font) {
        // Counts what buildAtlas will skip without a message of its own when the font is null.
        const auto emoji = std::count_if(map.entries.begin(), map.entries.end(),
                                         [](const GlyphEntry& e) { return !e.isIcon(); });
        log << me << "warning: no emoji font (" << why << "); only the icon glyphs are drawn, "
            << emoji << " emoji left out\n";
    }
    Atlas atlas;
    std::vector<std::string> problems;
    std::string error;
    if (!buildAtlas(map.entries, font.get(), options.atlas, atlas, problems, error)) {
        log << me << error << "\n";
        return 1;
    }
    for (const std::string& p : problems) log << me << options.map.string() << ": " << p << "\n";
    if (!writeAtlas(atlas, options.out, error)) {
        log << me << error << "\n";
        return 1;
    }
    // Counted from the index, so glyphs left out are not included.
    log << me << atlas.index.glyphs.size() << " glyphs on " << atlas.pages.size() << " page(s) in "
        << options.out.string() << "\n";
    return 0;
}

} // namespace marrowby::emoji

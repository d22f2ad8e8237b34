/*
 * Gathers the pictures registered for one sheet, works out a common cell from their scaled sizes,
 * then draws board, pictures and names onto one Cairo image and saves it as a PNG. Sizes come from
 * the picture list but pixels from the PNG files, so those files must already exist in the asset
 * folder and match the listed sizes. The first unreadable file stops the drawing, yet control
 * still reaches the shared clean-up at the end.
 */
#include "ContactSheet.h"

#include "Canvas.h"
#include "Palette.h"
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace marrowby::art {

bool writeContactSheet(const std::string& sheet, const std::filesystem::path& assetDir,
                       const std::filesystem::path& outFile, std::string& error) {
    std::vector<const Picture*> chosen;
    for (const Picture& p : pictures()) {
        if (p.sheet == sheet) chosen.push_back(&p);
    }
    // Stops before the grid maths: with no pictures, columns would be 0 and the rows division
    // would divide by it.
    if (chosen.empty()) {
        error = "no pictures on sheet '" + sheet + "'";
        return false;
    }
    // Each picture is scaled down on its own to fit a cell of at most 200 px, so a tall panel
    // does not shrink the small icons beside it.
    constexpr double CELL = 200;
    const auto scaleOf = [](const Picture& p) {
        return std::min(1.0, CELL / std::max(p.width, p.height));
    };
    int maxW = 0, maxH = 0;
    for (const Picture* p : chosen) {
        maxW = std::max(maxW, static_cast<int>(std::ceil(p->width * scaleOf(*p))));
        maxH = std::max(maxH, static_cast<int>(std::ceil(p->height * scaleOf(*p))));
    }
    // The floor of 110 leaves narrow pictures room for their names; the 34 below is 8 above the
    // picture and 26 under it for the name.
    const int cellW = std::max(maxW, 110) + 16;
    const int cellH = maxH + 34;
    const int columns = std::min<int>(static_cast<int>(chosen.size()), sheet == "cards" ? 13 : 8);
    // Rounds up: 11 pictures in 8 columns give (11 + 7) / 8 = 2 rows.
    const int rows = (static_cast<int>(chosen.size()) + columns - 1) / columns;

    cairo_surface_t* out =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, columns * cellW, rows * cellH);
    cairo_t* cr = cairo_create(out);
    for (int y = 0; y < rows * cellH; y += 12) {
        for (int x = 0; x < columns * cellW; x += 12) {
            // A dark board: the pictures are mostly light, the keyboard's icons among them.
            const bool alternate = ((x / 12) + (y / 12)) % 2;
            setColor(cr, alternate ? hex(0x4A4F5C) : hex(0x5A606E));
            cairo_rectangle(cr, x, y, 12, 12);
            cairo_fill(cr);
        }
    }
    bool ok = true;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const Picture& p = *chosen[i];
        const int cx = static_cast<int>(i) % columns * cellW;
        const int cy = static_cast<int>(i) / columns * cellH;
        const auto path = assetDir / (p.name + ".png");
        cairo_surface_t* pic = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS) {
            error = "cannot read " + path.string();
            ok = false;
            cairo_surface_destroy(pic);
            break;
        }
        const double scale = scaleOf(p);
        cairo_save(cr);
        cairo_translate(cr, cx + (cellW - p.width * scale) / 2,
                        cy + 8 + (maxH - p.height * scale) / 2);
        cairo_scale(cr, scale, scale);
        cairo_set_source_surface(cr, pic, 0, 0);
        // The filter belongs to the source pattern, so it is set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pic);
        setColor(cr, palette::white);
        useFont(cr, Font::Sans, 12);
        centredText(cr, p.name, cx + cellW / 2.0, cy + cellH - 12);
    }
    cairo_destroy(cr);
    // After a failed read ok is false and this is skipped, so no partial sheet is written.
    if (ok && cairo_surface_write_to_png(out, outFile.c_str()) != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + outFile.string();
        ok = false;
    }
    cairo_surface_destroy(out);
    return ok;
}

} // namespace marrowby::art

/*
 * Joins the pictures of the drawing parts into one list, built on the first call and shared
 * afterwards, and paints single entries onto fresh transparent surfaces.
 */
#include "Pictures.h"

namespace marrowby::art {

const std::vector<Picture>& pictures() {
    static const std::vector<Picture> all = [] {
        std::vector<Picture> p;
        addCards(p);
        addChips(p);
        addTable(p);
        addControls(p);
        addIcons(p);
        addFaces(p);
        addAvatars(p);
        addTurnCues(p);
        return p;
    }();
    return all;
}

cairo_surface_t* render(const Picture& picture) {
    cairo_surface_t* s =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_BEST);
    picture.paint(cr);
    cairo_destroy(cr);
    // Finishes pending drawing so the pixels can be read directly.
    cairo_surface_flush(s);
    return s;
}

} // namespace marrowby::art

// marrowby-art: draws the game's pictures with Cairo.
//   marrowby-art OUTDIR                        writes every picture of Manifest.h as NAME.png
//   marrowby-art --check DIR                   verifies DIR holds every picture, each a PNG
//                                              that decodes and has the expected size
//   marrowby-art --contact-sheets DIR OUTDIR   writes one contact sheet per group of pictures
#include "ContactSheet.h"
#include "Pictures.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <system_error>

using namespace marrowby::art;

namespace {

int usage() {
    std::fprintf(stderr, "usage: marrowby-art OUTDIR\n"
                         "       marrowby-art --check DIR\n"
                         "       marrowby-art --contact-sheets DIR OUTDIR\n");
    return 2;
}

bool makeDir(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "marrowby-art: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

int generate(const std::filesystem::path& dir) {
    if (!makeDir(dir)) return 1;
    for (const Picture& p : pictures()) {
        cairo_surface_t* s = render(p);
        const auto path = dir / (p.name + ".png");
        const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        if (status != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "marrowby-art: cannot write %s: %s\n", path.c_str(),
                         cairo_status_to_string(status));
            return 1;
        }
    }
    std::printf("marrowby-art: wrote %zu pictures to %s\n", pictures().size(), dir.c_str());
    return 0;
}

bool hasPngSignature(const std::filesystem::path& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8] = {};
    std::ifstream f(path, std::ios::binary);
    f.read(reinterpret_cast<char*>(head), 8);
    return f && std::memcmp(head, signature, 8) == 0;
}

int check(const std::filesystem::path& dir) {
    int bad = 0;
    for (const Picture& p : pictures()) {
        const auto path = dir / (p.name + ".png");
        if (!hasPngSignature(path)) {
            std::fprintf(stderr, "%s: missing or not a PNG\n", path.c_str());
            ++bad;
            continue;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "%s: does not decode: %s\n", path.c_str(),
                         cairo_status_to_string(cairo_surface_status(s)));
            ++bad;
        } else if (cairo_image_surface_get_width(s) != p.width ||
                   cairo_image_surface_get_height(s) != p.height) {
            std::fprintf(stderr, "%s: %d x %d, expected %d x %d\n", path.c_str(),
                         cairo_image_surface_get_width(s), cairo_image_surface_get_height(s),
                         p.width, p.height);
            ++bad;
        }
        cairo_surface_destroy(s);
    }
    if (bad) {
        std::fprintf(stderr, "marrowby-art: %d of %zu pictures missing or wrong\n", bad,
                     pictures().size());
        return 1;
    }
    std::printf("marrowby-art: all %zu pictures present and valid\n", pictures().size());
    return 0;
}

int contactSheets(const std::filesystem::path& assets, const std::filesystem::path& out) {
    if (!makeDir(out)) return 1;
    std::set<std::string> sheets;
    for (const Picture& p : pictures()) sheets.insert(p.sheet);
    for (const std::string& sheet : sheets) {
        std::string error;
        if (!writeContactSheet(sheet, assets, out / ("sheet_" + sheet + ".png"), error)) {
            std::fprintf(stderr, "marrowby-art: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("marrowby-art: wrote %zu contact sheets to %s\n", sheets.size(), out.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return generate(argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "--contact-sheets") {
        return contactSheets(argv[2], argv[3]);
    }
    return usage();
}

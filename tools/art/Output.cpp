/*
 * Renders each picture in a list to a PNG in a folder, and checks such a folder against the same
 * kind of list. Both directions build the file name alike, as the picture's name plus ".png", so
 * the two must change together. Writing stops at the first failure, while checking carries on and
 * gathers its findings.
 */
#include "Output.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace marrowby::art {

bool writePictures(const std::vector<Picture>& list, const std::filesystem::path& dir,
                   std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // For a folder that already exists, create_directories returns false but leaves ec clear, so
    // ec is what gets tested.
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const Picture& p : list) {
        cairo_surface_t* s = render(p);
        const auto path = dir / (p.name + ".png");
        const cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
        // Destroyed before the status is looked at, so the early return leaks nothing.
        cairo_surface_destroy(s);
        if (status != CAIRO_STATUS_SUCCESS) {
            error = "cannot write " + path.string() + ": " + cairo_status_to_string(status);
            return false;
        }
    }
    return true;
}

namespace {

bool hasPngSignature(const std::filesystem::path& path) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8] = {};
    std::ifstream f(path, std::ios::binary);
    f.read(reinterpret_cast<char*>(head), 8);
    // A file that fails to open or is shorter than 8 bytes leaves the stream failed, and so counts
    // as no PNG.
    return f && std::memcmp(head, signature, 8) == 0;
}

} // namespace

std::vector<std::string> checkPictures(const std::vector<Picture>& list,
                                       const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    for (const Picture& p : list) {
        const auto path = dir / (p.name + ".png");
        if (!std::filesystem::exists(path)) {
            problems.push_back(path.string() + ": missing");
            continue;
        }
        if (!hasPngSignature(path)) {
            problems.push_back(path.string() + ": not a PNG");
            continue;
        }
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer, so the
        // surface is destroyed below in either case.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            problems.push_back(path.string() + ": does not decode (" +
                               cairo_status_to_string(cairo_surface_status(s)) + ")");
        } else if (cairo_image_surface_get_width(s) != p.width ||
                   cairo_image_surface_get_height(s) != p.height) {
            problems.push_back(path.string() + ": " +
                               std::to_string(cairo_image_surface_get_width(s)) + " x " +
                               std::to_string(cairo_image_surface_get_height(s)) + ", expected " +
                               std::to_string(p.width) + " x " + std::to_string(p.height));
        }
        cairo_surface_destroy(s);
    }
    return problems;
}

} // namespace marrowby::art

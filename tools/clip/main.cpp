// marrowby-clip: draws the frames of the game's promotional clip (a felt table on which the
// four suits and a chip stack come and go) as raw RGB24 to a file, for the build to encode with
// the ffmpeg tool. Deterministic: the same frames every build.
//
//   marrowby-clip OUT.rgb        writes FRAMES frames of WIDTH x HEIGHT
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int WIDTH = 320;
constexpr int HEIGHT = 180;
constexpr int FRAMES = 60; // two seconds at 30 frames a second
constexpr double PI = 3.14159265358979323846;

struct Rgb {
    unsigned char r, g, b;
};

void put(std::vector<unsigned char>& px, int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= WIDTH || y >= HEIGHT) return;
    unsigned char* p = &px[(static_cast<size_t>(y) * WIDTH + x) * 3];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
}

void disc(std::vector<unsigned char>& px, double cx, double cy, double r, Rgb c) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
        for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(px, x, y, c);
}

void box(std::vector<unsigned char>& px, double x0, double y0, double w, double h, Rgb c) {
    for (int y = static_cast<int>(y0); y < static_cast<int>(y0 + h); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x0 + w); ++x) put(px, x, y, c);
}

std::vector<unsigned char> drawFrame(int n) {
    std::vector<unsigned char> px(static_cast<size_t>(WIDTH) * HEIGHT * 3);
    const double t = static_cast<double>(n) / FRAMES;
    // The felt, darker towards the edges.
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const double dx = (x - WIDTH / 2.0) / WIDTH, dy = (y - HEIGHT / 2.0) / HEIGHT;
            const double shade = 1.0 - 1.2 * (dx * dx + dy * dy);
            put(px, x, y,
                {static_cast<unsigned char>(20 * shade), static_cast<unsigned char>(110 * shade),
                 static_cast<unsigned char>(60 * shade)});
        }
    // Four cards slide in one after another.
    const Rgb white{245, 245, 240}, red{200, 30, 40}, black{20, 20, 25};
    for (int k = 0; k < 4; ++k) {
        const double arrive = std::min(1.0, std::max(0.0, t * 4 - k * 0.6));
        const double x = -60 + arrive * (100 + k * 62); // ends at 40, 102, 164, 226
        box(px, x, 50, 48, 68, white);
        disc(px, x + 24, 84, 12, k % 2 ? red : black);
    }
    // A chip stack that grows and turns colour with the clip.
    const int chips = 1 + static_cast<int>(t * 8);
    for (int c = 0; c < chips; ++c) {
        const Rgb colour{static_cast<unsigned char>(180 + 70 * std::sin(2 * PI * (t + c * 0.1))),
                         static_cast<unsigned char>(40 + c * 20), 40};
        disc(px, 280, 150 - c * 6, 16, colour);
    }
    // A light sweeping across the top.
    box(px, t * WIDTH, 0, 24, 8, {250, 220, 120});
    return px;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << "usage: marrowby-clip OUT.rgb\n"
                     "Writes the promotional clip's "
                  << FRAMES << " frames of " << WIDTH << "x" << HEIGHT
                  << " as raw RGB24, for the ffmpeg tool to encode.\n";
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::cerr << "marrowby-clip: expected one output file (try --help)\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    for (int n = 0; n < FRAMES && out; ++n) {
        const std::vector<unsigned char> px = drawFrame(n);
        out.write(reinterpret_cast<const char*>(px.data()),
                  static_cast<std::streamsize>(px.size()));
    }
    if (!out) {
        std::cerr << "marrowby-clip: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}

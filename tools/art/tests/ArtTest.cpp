/*
 * Renders the art pictures and measures their pixels, and checks the picture list and the files
 * written from it. The pixel tests share one path: draw() looks a picture up by name, renders it,
 * shrinks it if asked and returns an Image of floats, on which the test measures alpha, luminance
 * or the difference from another Image. The ArtOutput tests instead write a few pictures to a
 * temporary folder and run the checker on what lies there. The numeric limits are tied to the
 * pictures' sizes and layout, so a change to the art may need a change here.
 */
#include "art/Manifest.h"
#include "art/Output.h"
#include "art/Pictures.h"

#include "engine/Deck.h"
#include "ui/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <set>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::art;

namespace {

// A rendered picture as straight-alpha floats, optionally shrunk, for measuring.
struct Image {
    int width = 0, height = 0;
    // Rows follow one another from the top without padding, so the size is width * height * 4.
    std::vector<float> px; // r, g, b, a per pixel

    // Bounds are not checked, so callers keep x and y inside the picture. In a picture 320 wide,
    // pixel (2, 1) starts at float (320 + 2) * 4 = 1288.
    const float* at(int x, int y) const { return &px[static_cast<size_t>((y * width + x) * 4)]; }
    float alpha(int x, int y) const { return at(x, y)[3]; }
    // The weights add up to 1, so white measures 1 and black 0. Alpha plays no part: a fully
    // transparent pixel measures 0 like black, because draw() stores its colour as 0.
    float luminance(int x, int y) const {
        const float* p = at(x, y);
        return 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    }
};

// An unknown name throws instead of returning a null, so a test that asks for a missing picture
// fails by itself. The catalogue test also relies on the throw to prove that a name does not
// exist.
const Picture& find(const std::string& name) {
    for (const Picture& p : pictures()) {
        if (p.name == name) return p;
    }
    throw std::runtime_error("no picture " + name);
}

Image draw(const std::string& name, double scale = 1.0) {
    const Picture& pic = find(name);
    cairo_surface_t* full = render(pic);
    // Rounded to whole pixels and kept at 1 or more, so that even a tiny scale gives a surface
    // with a pixel to read. A width of 256 at a scale of 0.25 gives 64.
    const int w = std::max(1, static_cast<int>(std::lround(pic.width * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(pic.height * scale)));
    cairo_surface_t* small = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(small);
    // The factors come from the rounded size, not from scale, so the picture fills the small
    // surface exactly. A width of 100 at one third becomes 33 pixels and is drawn at 0.33;
    // otherwise the last column could be partly covered and look translucent.
    cairo_scale(cr, static_cast<double>(w) / pic.width, static_cast<double>(h) / pic.height);
    // The source is placed in the user space in force at this call, so the scale has to be set
    // before it.
    cairo_set_source_surface(cr, full, 0, 0);
    // The filter belongs to the current source pattern, and setting a new source would replace
    // that pattern, so this comes after it.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    // Cairo may hold back drawing until a flush, which must come before the pixel memory is read
    // directly.
    cairo_surface_flush(small);

    Image img;
    img.width = w;
    img.height = h;
    img.px.resize(static_cast<size_t>(w * h * 4));
    const unsigned char* data = cairo_image_surface_get_data(small);
    // Cairo chooses the row length in bytes, which may exceed w * 4, so rows are stepped by
    // stride.
    const int stride = cairo_image_surface_get_stride(small);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // An ARGB32 pixel is one 32-bit word in the machine's own byte order, with alpha in
            // the top byte. Copying the whole word lets the shifts below work on either byte
            // order.
            uint32_t v;
            std::memcpy(&v, data + y * stride + x * 4, 4);
            const float a = static_cast<float>(v >> 24) / 255.0f;
            float* out = &img.px[static_cast<size_t>((y * w + x) * 4)];
            for (int ch = 0; ch < 3; ++ch) {
                // The shifts are 16, 8 and 0 for red, green and blue.
                const float premultiplied = static_cast<float>((v >> (16 - 8 * ch)) & 255) / 255.0f;
                // Cairo stores colour multiplied by alpha, and dividing restores it. The word
                // 0x80400000 has alpha 128/255 and stored red 64/255, which gives red 0.5. Alpha 0
                // has no colour to restore and would divide by zero.
                out[ch] = a > 0 ? premultiplied / a : 0;
            }
            out[3] = a;
        }
    }
    // The pixels have been copied into img, so both surfaces can go.
    cairo_surface_destroy(small);
    cairo_surface_destroy(full);
    return img;
}

// Mean absolute difference of colour (composited on grey) between two same-sized images.
double difference(const Image& a, const Image& b) {
    double sum = 0;
    for (size_t i = 0; i < a.px.size(); i += 4) {
        for (int ch = 0; ch < 3; ++ch) {
            // Weighting by alpha makes the colour behind a transparent pixel irrelevant: both
            // sides become 0.5 there, whatever r, g and b hold.
            const double ca = a.px[i + ch] * a.px[i + 3] + 0.5 * (1 - a.px[i + 3]);
            const double cb = b.px[i + ch] * b.px[i + 3] + 0.5 * (1 - b.px[i + 3]);
            sum += std::abs(ca - cb);
        }
    }
    return sum / (a.px.size() / 4 * 3);
}

// A set hides repeated names, so uniqueness has to be tested on pictures() itself.
std::set<std::string> names() {
    std::set<std::string> s;
    for (const Picture& p : pictures()) s.insert(p.name);
    return s;
}

} // namespace

TEST(ArtManifest, NamesAreUniqueAndSafeAsFileNames) {
    std::set<std::string> seen, folded;
    for (const Picture& p : pictures()) {
        // insert() reports false in second when the name was already there.
        EXPECT_TRUE(seen.insert(p.name).second) << "duplicate " << p.name;
        std::string lower = p.name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        // Case-insensitive file systems must not merge two pictures.
        EXPECT_TRUE(folded.insert(lower).second) << "differs only by case: " << p.name;
        // npos means that no character outside the list was found.
        EXPECT_EQ(p.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                           "0123456789_"),
                  std::string::npos)
            << p.name;
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
    }
}

TEST(ArtManifest, HoldsEveryPictureTheTableAndKeyboardAskFor) {
    const std::set<std::string> have = names();
    std::vector<std::string> wanted = {
        "back",          "back_small",  "card_shadow",   "card_shadow_small", "chip_shadow",
        "dealer_button", "felt",        "table",         "key_shift_off",     "key_shift_on",
        "key_delete",    "key_numbers", "key_letters",   "key_symbols",       "key_emoji2",
        "key_return",    "close_box",   "red_close_box", "spinner",           "raise_help"};
    // Card names come from the engine, so a change in how it names cards shows up here as missing
    // pictures.
    for (int card : Deck::deck0()) wanted.push_back(Deck::fullCardName(card));
    // Every denomination of every table's chip set.
    const int tables[5][4] = {{1, 5, 10, 25},
                              {5, 10, 25, 100},
                              {10, 50, 100, 500},
                              {25, 100, 500, 1000},
                              {100, 500, 1000, 5000}};
    for (const auto& t : tables) {
        // The value 5 asks for "chip5b". Tables share denominations, and the repeats only look the
        // same name up again.
        for (int v : t) wanted.push_back("chip" + std::to_string(v) + "b");
    }
    for (const std::string& w : wanted) EXPECT_TRUE(have.count(w)) << "missing " << w;
}

TEST(ArtManifest, OpponentCatalogueFitsTheSeatingRules) {
    // The seats draw distinct identities from a catalogue of 5 to 125 faces, grouped in order.
    int total = 0;
    for (const char* group : FACE_GROUPS) {
        for (int i = 0; i < FACES_PER_GROUP; ++i) {
            EXPECT_NO_THROW(find(std::string("face_") + group + "_" + std::to_string(i)));
            ++total;
        }
        // The name one past the last must not exist. A face added to a group without raising
        // FACES_PER_GROUP would otherwise go unnoticed.
        EXPECT_THROW(find(std::string("face_") + group + "_" + std::to_string(FACES_PER_GROUP)),
                     std::runtime_error);
    }
    EXPECT_GE(total, 5);
    EXPECT_LE(total, 125);
}

TEST(ArtManifest, EveryOptionHasAPicturePerState) {
    // The options screen cycles through one picture per stored value, starting at 0.
    const std::map<std::string, int> states = {{"sound", 2},     {"animation", 3},
                                               {"blinds", 5},    {"opponents", 2},
                                               {"turn_ring", 2}, {"quick_bets", 2}};
    const std::set<std::string> have = names();
    // With a count of 2, option_sound_0 and option_sound_1 must exist and option_sound_2 must not.
    // An option that gains a value therefore needs its count changed in the table above.
    for (const auto& [key, count] : states) {
        for (int v = 0; v < count; ++v) {
            EXPECT_TRUE(have.count("option_" + key + "_" + std::to_string(v))) << key << v;
        }
        EXPECT_FALSE(have.count("option_" + key + "_" + std::to_string(count))) << key;
    }
}

TEST(Options, EachPlatesWordsKeepClearOfItsBorderAndItsIcon) {
    // A plate is 320 x 120: a rounded border 4 pixels in, the icon's disc up to x 102. Between
    // the disc and the words, and between the words and the border, the plate stays white.
    for (const Picture& p : pictures()) {
        if (!p.name.starts_with("option_")) continue;
        SCOPED_TRACE(p.name);
        const Image img = draw(p.name);
        int inked = 0;
        // Rows 20 to 99 leave out the top and bottom border, whose dark line would count as ink.
        for (int y = 20; y < 100; ++y) {
            // The margins use a looser limit than the words below: at 0.6 even the grey fringe of
            // a letter counts as ink here, while at 0.3 only solid strokes count as words.
            for (int x = 106; x < 112; ++x) inked += img.luminance(x, y) < 0.6f;
            for (int x = 300; x < 312; ++x) inked += img.luminance(x, y) < 0.6f;
        }
        EXPECT_EQ(inked, 0);
        // The words are there, between the margins.
        int words = 0;
        for (int y = 20; y < 100; ++y)
            for (int x = 112; x < 300; ++x) words += img.luminance(x, y) < 0.3f;
        EXPECT_GT(words, 200);
    }
}

TEST(Cards, HaveTransparentRoundedCornersAndAnOpaqueFace) {
    for (const char* name : {"As", "Td", "Kh", "back"}) {
        const Image img = draw(name);
        // Exact comparison works because alpha is a byte divided by 255: 0 gives exactly 0 and 255
        // exactly 1.
        EXPECT_EQ(img.alpha(0, 0), 0.0f) << name;
        EXPECT_EQ(img.alpha(img.width - 1, img.height - 1), 0.0f) << name;
        EXPECT_EQ(img.alpha(img.width / 2, img.height / 2), 1.0f) << name;
        // Three pixels below the middle of the top edge the card is already opaque, so the clear
        // corners come from the rounding and not from a wide empty margin.
        EXPECT_EQ(img.alpha(img.width / 2, 3), 1.0f) << name;
    }
}

TEST(Cards, IndexReadsAtAThirdOfTheSizeInTheSuitsColour) {
    // Shrunk to a third, the top-left corner still holds a solid dark (or red) rank on the
    // light card, and red suits are red while black suits carry no red at all.
    for (int card : Deck::deck0()) {
        const std::string name = Deck::fullCardName(card);
        const int suit = Deck::returnSuit(card);
        // Suits 1 and 2 are the red ones in the engine's numbering.
        const bool red = suit == 1 || suit == 2;
        const Image img = draw(name, 1.0 / 3);
        // Started at the opposite ends, so that the first pixel measured replaces both.
        float darkest = 1, lightest = 0;
        int redPixels = 0, inkPixels = 0;
        // The window covers 16 x 19 = 304 pixels of the shrunken card, inside its left and top
        // edge.
        for (int y = 3; y < 22; ++y) {
            for (int x = 2; x < 18; ++x) {
                const float l = img.luminance(x, y);
                darkest = std::min(darkest, l);
                lightest = std::max(lightest, l);
                const float* p = img.at(x, y);
                // Red minus green is 0 for white, grey and black alike, so a large gap marks red
                // ink and not mere brightness.
                if (p[0] - p[1] > 0.35f) ++redPixels;
                if (l < 0.5f) ++inkPixels;
            }
        }
        EXPECT_GT(lightest - darkest, 0.55f) << name << ": rank index lacks contrast";
        EXPECT_GT(inkPixels, 25) << name << ": rank index too thin or missing";
        if (red) {
            EXPECT_GT(redPixels, 25) << name;
        } else {
            EXPECT_EQ(redPixels, 0) << name;
        }
    }
}

TEST(Cards, EveryCornerIndexTellsTheCardApart) {
    // At a third of the size only the corner index is read: the rank above, the suit below.
    // Two ranks must differ in the rank area and two suits in the suit area.
    auto region = [](const Image& img, int y0, int y1) {
        Image c;
        c.width = 18;
        c.height = y1 - y0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < c.width; ++x)
                c.px.insert(c.px.end(), img.at(x, y), img.at(x, y) + 4);
        }
        return c;
    };
    struct Corner {
        std::string name;
        int rank, suit;
        Image rankArea, suitArea;
    };
    std::vector<Corner> corners;
    for (int card : Deck::deck0()) {
        // Each card is rendered once and only its crops are kept, so the pair loop below compares
        // without drawing again.
        const Image img = draw(Deck::fullCardName(card), 1.0 / 3);
        corners.push_back({Deck::fullCardName(card), Deck::returnCardRank(card),
                           Deck::returnSuit(card), region(img, 4, 22), region(img, 22, 37)});
    }
    for (const Corner& a : corners) {
        for (const Corner& b : corners) {
            // Keeping the suit equal leaves the rank as what differs, and the less-than takes each
            // pair once and skips a card against itself.
            if (a.suit == b.suit && a.rank < b.rank) {
                EXPECT_GT(difference(a.rankArea, b.rankArea), 0.05)
                    << a.name << " and " << b.name << ": ranks look alike";
            }
            if (a.rank == b.rank && a.suit < b.suit) {
                EXPECT_GT(difference(a.suitArea, b.suitArea), 0.05)
                    << a.name << " and " << b.name << ": suits look alike";
            }
        }
    }
}

TEST(Faces, PortraitsAreRoundAndClearlyDifferentFromEachOther) {
    std::vector<std::pair<std::string, Image>> faces;
    for (const char* group : FACE_GROUPS) {
        for (int i = 0; i < FACES_PER_GROUP; ++i) {
            const std::string name = std::string("face_") + group + "_" + std::to_string(i);
            // difference() needs the faces to share one size; 256 x 256 becomes 64 x 64 here.
            faces.emplace_back(name, draw(name, 0.25));
        }
    }
    for (const auto& [name, img] : faces) {
        EXPECT_EQ(img.alpha(0, 0), 0.0f) << name;
        EXPECT_EQ(img.alpha(img.width / 2, img.height / 2), 1.0f) << name;
    }
    // Mean colour difference at a quarter size: a repeated face measures 0, and every two
    // distinct characters of the set measure above 0.05.
    for (size_t i = 0; i < faces.size(); ++i) {
        // Starting at i + 1 compares each pair once and no face with itself, which would measure 0
        // and fail.
        for (size_t j = i + 1; j < faces.size(); ++j) {
            EXPECT_GT(difference(faces[i].second, faces[j].second), 0.05)
                << faces[i].first << " and " << faces[j].first << " look alike";
        }
    }
}

TEST(Chips, TheFourChipsOfEveryTableHaveDistinctColours) {
    const int tables[5][4] = {{1, 5, 10, 25},
                              {5, 10, 25, 100},
                              {10, 50, 100, 500},
                              {25, 100, 500, 1000},
                              {100, 500, 1000, 5000}};
    auto bodyColour = [](int value) {
        // Between two edge spots, on the rim.
        const Image img = draw("chip" + std::to_string(value) + "b");
        // This is -60 degrees, and y grows downwards, so the sample lies up and to the right of
        // the centre (64, 64): about x 91, y 17.
        const double a = -std::numbers::pi / 2 + std::numbers::pi / 6;
        const float* p = img.at(static_cast<int>(64 + 54 * std::cos(a)),
                                static_cast<int>(64 + 54 * std::sin(a)));
        // Returned by value, since p points into img, which ends with this call.
        return std::array<float, 3>{p[0], p[1], p[2]};
    };
    for (const auto& t : tables) {
        for (int i = 0; i < 4; ++i) {
            for (int j = i + 1; j < 4; ++j) {
                const auto a = bodyColour(t[i]), b = bodyColour(t[j]);
                const double d =
                    std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                              (a[2] - b[2]) * (a[2] - b[2]));
                // The distance is taken in a colour cube with sides of 1, where black and white
                // lie about 1.73 apart.
                EXPECT_GT(d, 0.3) << "chip" << t[i] << "b vs chip" << t[j] << "b";
            }
        }
    }
}

TEST(Shadows, AreSoftBlackAndFadeOutBeforeTheEdge) {
    for (const char* name : {"card_shadow", "card_shadow_small", "chip_shadow"}) {
        const Image img = draw(name);
        EXPECT_GT(img.alpha(img.width / 2, img.height / 2), 0.7f) << name;
        // Collects the highest alpha along all four sides. The limit of 0.02 lets through at most
        // 5 of 255 levels.
        float edge = 0;
        for (int x = 0; x < img.width; ++x) {
            edge = std::max({edge, img.alpha(x, 0), img.alpha(x, img.height - 1)});
        }
        for (int y = 0; y < img.height; ++y) {
            edge = std::max({edge, img.alpha(0, y), img.alpha(img.width - 1, y)});
        }
        EXPECT_LT(edge, 0.02f) << name << " is cut off at the border";
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                // Fainter pixels are skipped because dividing by a small alpha magnifies rounding:
                // at alpha 5/255 a single stored level of colour already reads as 0.2.
                if (img.alpha(x, y) > 0.05f) {
                    // ASSERT ends the test at the first bad pixel instead of reporting thousands.
                    ASSERT_LT(img.luminance(x, y), 0.02f) << name;
                }
            }
        }
    }
}

// Gives each test a folder path named after the test, and four pictures to write. SetUp clears
// what an interrupted run left behind but does not create the folder: writePictures does that, and
// the unwritable-folder test needs the path free to put a file there.
class ArtOutput : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("marrowby-art-test-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        // The order matters: the damage test expects its problems in the order of this list.
        for (const char* n : {"As", "chip5b", "spinner", "face_cats_0"}) few.push_back(find(n));
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::vector<Picture> few;
};

TEST_F(ArtOutput, WrittenPicturesPassTheCheck) {
    std::string error;
    ASSERT_TRUE(writePictures(few, dir, error)) << error;
    EXPECT_TRUE(checkPictures(few, dir).empty());
}

TEST_F(ArtOutput, CheckNamesEachMissingDamagedOrResizedPicture) {
    std::string error;
    ASSERT_TRUE(writePictures(few, dir, error)) << error;
    std::filesystem::remove(dir / "As.png");
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 60 bytes keep both and
    // break off in what follows. The file is still recognised as a PNG but cannot be decoded.
    std::filesystem::resize_file(dir / "chip5b.png", 60); // cut mid-stream
    // The temporary stream empties the old file and closes at the end of the statement, so the new
    // content is on disk before the check.
    std::ofstream(dir / "spinner.png") << "GIF89a";       // some other file under the name
    // A valid PNG of the wrong size in the place of the cat.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
    cairo_surface_write_to_png(s, (dir / "face_cats_0.png").c_str());
    cairo_surface_destroy(s);

    const std::vector<std::string> problems = checkPictures(few, dir);
    // ASSERT, because the lines below index four entries.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("missing"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("does not decode"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("not a PNG"), std::string::npos) << problems[2];
    EXPECT_NE(problems[3].find("10 x 10, expected 256 x 256"), std::string::npos) << problems[3];
}

TEST_F(ArtOutput, UnwritableFolderIsReportedNotCrashed) {
    // A plain file at this path makes creating a folder beneath it impossible whatever rights the
    // user has, which removing write permission would not ensure.
    std::ofstream(dir.string()) << "a file where the folder should be";
    std::string error;
    EXPECT_FALSE(writePictures(few, dir / "sub", error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    std::filesystem::remove(dir.string());
}

// A picture drawn in nine slices stretches its edges and centre, so everything between its
// corners must look the same along the stretch: across the columns between the left and right
// borders nothing changes (the top and bottom edges and the centre are stretched across), and
// down the rows between the top and bottom borders the outline does not either (the side edges
// are stretched up and down; a top-to-bottom shading may change there). A border too thin for
// a rounded corner or its shadow fails here.
TEST(ArtSlices, EverythingBetweenTheCornersOfASlicedPictureIsAlikeAlongItsStretch) {
    for (const marrowby::Pictures::Sliced& sliced : marrowby::Pictures::SLICED) {
        const std::string name(sliced.name);
        SCOPED_TRACE(name);
        const Picture& pic = find(name);
        // The borders are given in pixels of the art, so they fit only if the art has the width
        // they were measured for.
        ASSERT_EQ(pic.width, sliced.artWidth);
        const Image img = draw(name);
        const int left = static_cast<int>(sliced.border.left);
        // left is the first stretched column and right the first column of the right border, so
        // the stretched part is left to right - 1; top and bottom work alike.
        const int right = img.width - static_cast<int>(sliced.border.right);
        const int top = static_cast<int>(sliced.border.top); // rows count from the top
        const int bottom = img.height - static_cast<int>(sliced.border.bottom);
        ASSERT_LT(left, right);
        ASSERT_LT(top, bottom);
        // Two levels of 255 may differ through rounding, three may not; the half keeps float error
        // from deciding.
        constexpr float tolerance = 2.5f / 255;
        int acrossFaults = 0, downFaults = 0;
        for (int y = 0; y < img.height; ++y) {
            for (int x = left + 1; x < right; ++x) {
                // Column left is the reference for its row. Luminance is skipped where alpha is 0,
                // as a transparent pixel's colour does not show.
                const bool same =
                    std::abs(img.alpha(x, y) - img.alpha(left, y)) <= tolerance &&
                    (img.alpha(x, y) == 0 ||
                     std::abs(img.luminance(x, y) - img.luminance(left, y)) <= tolerance);
                acrossFaults += !same;
            }
        }
        // Row top is the reference for its column, and only alpha is compared, so a vertical
        // shading passes while a curve of the corner reaching past the border fails.
        for (int x = 0; x < img.width; ++x)
            for (int y = top + 1; y < bottom; ++y)
                downFaults += std::abs(img.alpha(x, y) - img.alpha(x, top)) > tolerance;
        EXPECT_EQ(acrossFaults, 0) << "pixels that change between the left and right borders";
        EXPECT_EQ(downFaults, 0) << "pixels whose outline changes between top and bottom borders";
    }
}

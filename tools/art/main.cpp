// marrowby-art: draws the game's pictures with Cairo.
//   marrowby-art OUTDIR                        writes every picture of Manifest.h as NAME.png
//   marrowby-art --check DIR                   verifies DIR holds every picture, each a PNG
//                                              that decodes and has the expected size
//   marrowby-art --contact-sheets DIR OUTDIR   writes one contact sheet per group of pictures
#include "ContactSheet.h"
#include "Output.h"
#include "Pictures.h"

#include "foundation/ArgParser.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

using namespace marrowby::art;

namespace {

constexpr const char* USAGE = "usage: marrowby-art OUTDIR\n"
                              "       marrowby-art --check DIR\n"
                              "       marrowby-art --contact-sheets DIR OUTDIR\n";

// Prints the reason itself, so a caller only has to turn false into an exit code. A folder that
// already exists counts as success.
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
    std::string error;
    if (!writePictures(pictures(), dir, error)) {
        std::fprintf(stderr, "marrowby-art: %s\n", error.c_str());
        return 1;
    }
    std::printf("marrowby-art: wrote %zu pictures to %s\n", pictures().size(), dir.c_str());
    return 0;
}

// Problem lines and the tally go to stderr, the success line to stdout, and a single bad picture
// makes the exit code 1. checkPictures adds at most one line per picture, so the tally counts
// pictures.
int check(const std::filesystem::path& dir) {
    const std::vector<std::string> problems = checkPictures(pictures(), dir);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "marrowby-art: %zu of %zu pictures missing or wrong\n",
                     problems.size(), pictures().size());
        return 1;
    }
    std::printf("marrowby-art: all %zu pictures present and valid\n", pictures().size());
    return 0;
}

int contactSheets(const std::filesystem::path& assets, const std::filesystem::path& out) {
    if (!makeDir(out)) return 1;
    std::set<std::string> sheets;
    // The set keeps one entry per sheet name however many pictures share it: felt and table both
    // name "table", which gives the single file sheet_table.png. Sheets are written in the set's
    // sorted order.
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
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string checkDir, sheetsFrom;
    std::vector<std::string> folders;
    marrowby::ArgParser p("marrowby-art", USAGE);
    p.text("--check", checkDir, "a folder").text("--contact-sheets", sheetsFrom, "a folder");
    p.positionals(folders);
    auto out = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stdout); };
    auto err = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stderr); };
    // Handled ahead of the parser, so a bare call gets the full usage text instead of the missing
    // OUTDIR message below.
    if (args.empty()) {
        err(USAGE);
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // A value here ends the run at once with that exit code; otherwise checkDir, sheetsFrom and
    // folders decide what runs below.
    if (const auto stop = p.read(args, out, err)) return *stop;
    auto refuse = [&](std::string_view message) {
        err(p.errorLine(message));
        return marrowby::ArgParser::BAD_ARGUMENTS;
    };
    if (!checkDir.empty() && !sheetsFrom.empty())
        return refuse("--check and --contact-sheets are two different runs; give one");
    if (!checkDir.empty()) {
        // The folder to check came with the option itself, so a positional one is surplus.
        if (!folders.empty()) return refuse("unexpected argument '" + folders[0] + "'");
        return check(checkDir);
    }
    // Both remaining runs take exactly one folder. The first surplus one is named: for "a b c" the
    // message quotes b.
    if (folders.size() > 1) return refuse("unexpected argument '" + folders[1] + "'");
    if (folders.empty()) return refuse("needs OUTDIR, the folder to write into");
    // With "--contact-sheets pics sheets", sheetsFrom is pics, the source of the pictures, and
    // folders[0] is sheets, where the output goes.
    if (!sheetsFrom.empty()) return contactSheets(sheetsFrom, folders[0]);
    return generate(folders[0]);
}

// marrowby-sound: synthesises the game's sound clips.
//   marrowby-sound OUTDIR          writes every clip of Manifest.h into OUTDIR
//   marrowby-sound --check DIR     verifies that DIR holds every clip, each a valid WAV
//                                  of the expected format and length
#include "Manifest.h"
#include "Output.h"

#include "foundation/ArgParser.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace marrowby::sound;

namespace {

constexpr const char* USAGE = "usage: marrowby-sound OUTDIR\n"
                              "       marrowby-sound --check DIR\n";

// Failures go to stderr with exit status 1, and the success line goes to stdout.
int generate(const std::string& dir) {
    std::string error;
    if (!writeClips(clipManifest(), dir, error)) {
        std::fprintf(stderr, "marrowby-sound: %s\n", error.c_str());
        return 1;
    }
    std::printf("marrowby-sound: wrote %zu clips to %s\n", clipManifest().size(), dir.c_str());
    return 0;
}

int check(const std::string& dir) {
    // checkClips adds at most one line per clip, so the number of problems is also the number of
    // bad clips in the summary.
    const std::vector<std::string> problems = checkClips(clipManifest(), dir);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "marrowby-sound: %zu of %zu clips missing or wrong\n", problems.size(),
                     clipManifest().size());
        return 1;
    }
    std::printf("marrowby-sound: all %zu clips present and valid\n", clipManifest().size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Leaves out argv[0], the program name, so an empty list means that no arguments were given.
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::string checkDir;
    std::vector<std::string> folders;
    marrowby::ArgParser p("marrowby-sound", USAGE);
    p.text("--check", checkDir, "a folder").positionals(folders);
    // Text is written by length because a string_view need not end in a null character.
    auto out = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stdout); };
    auto err = [](std::string_view t) { std::fwrite(t.data(), 1, t.size(), stderr); };
    if (args.empty()) {
        err(USAGE);
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // A value from read ends the program with that value as its exit status; without one, checkDir
    // and folders are ready to use.
    if (const auto stop = p.read(args, out, err)) return *stop;
    // Checking takes its folder from --check and allows no positional argument, while generating
    // allows one. That count is also the index of the first surplus folder: folders[0] when
    // checking, folders[1] when generating.
    const size_t allowed = checkDir.empty() ? 1 : 0;
    if (folders.size() > allowed) {
        err(p.errorLine("unexpected argument '" + folders[allowed] + "'"));
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    // Checking is settled first, because an empty folder list is an error only when generating.
    if (!checkDir.empty()) return check(checkDir);
    if (folders.empty()) {
        err(p.errorLine("needs OUTDIR, the folder to write into"));
        return marrowby::ArgParser::BAD_ARGUMENTS;
    }
    return generate(folders[0]);
}

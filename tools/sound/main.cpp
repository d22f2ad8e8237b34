// marrowby-sound: synthesises the game's sound clips.
//   marrowby-sound OUTDIR          writes every clip of Manifest.h into OUTDIR
//   marrowby-sound --check DIR     verifies that DIR holds every clip, each a valid WAV
//                                  of the expected format and length
#include "Manifest.h"
#include "Output.h"

#include <cstdio>
#include <string>

using namespace marrowby::sound;

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') {
        std::string error;
        if (!writeClips(clipManifest(), argv[1], error)) {
            std::fprintf(stderr, "marrowby-sound: %s\n", error.c_str());
            return 1;
        }
        std::printf("marrowby-sound: wrote %zu clips to %s\n", clipManifest().size(), argv[1]);
        return 0;
    }
    if (argc == 3 && std::string(argv[1]) == "--check") {
        const std::vector<std::string> problems = checkClips(clipManifest(), argv[2]);
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        if (!problems.empty()) {
            std::fprintf(stderr, "marrowby-sound: %zu of %zu clips missing or wrong\n",
                         problems.size(), clipManifest().size());
            return 1;
        }
        std::printf("marrowby-sound: all %zu clips present and valid\n", clipManifest().size());
        return 0;
    }
    std::fprintf(stderr, "usage: marrowby-sound OUTDIR\n"
                         "       marrowby-sound --check DIR\n");
    return 2;
}

// marrowby-sound: synthesises the game's sound clips.
//   marrowby-sound OUTDIR          writes every clip of Manifest.h into OUTDIR
//   marrowby-sound --check DIR     verifies that DIR holds every clip, each a valid WAV
//                                  of the expected format and length
#include "Clips.h"
#include "Manifest.h"
#include "Wav.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using namespace marrowby::sound;

namespace {

int usage() {
    std::fprintf(stderr, "usage: marrowby-sound OUTDIR\n"
                         "       marrowby-sound --check DIR\n");
    return 2;
}

int generate(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "marrowby-sound: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    for (const ClipSpec& clip : clipManifest()) {
        std::string error;
        if (!writeFile(dir / (clip.name + ".wav"),
                       encodeWav(toPcm16(synthesise(clip)), SAMPLE_RATE), error)) {
            std::fprintf(stderr, "marrowby-sound: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("marrowby-sound: wrote %zu clips to %s\n", clipManifest().size(), dir.c_str());
    return 0;
}

int check(const std::filesystem::path& dir) {
    int bad = 0;
    for (const ClipSpec& clip : clipManifest()) {
        const auto path = dir / (clip.name + ".wav");
        std::vector<uint8_t> bytes;
        WavData wav;
        std::string error;
        if (!readFile(path, bytes, error) || !decodeWav(bytes, wav, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            ++bad;
            continue;
        }
        const auto expected = static_cast<size_t>(samplesFor(clip.seconds));
        if (wav.sampleRate != SAMPLE_RATE || wav.channels != 1 || wav.samples.size() != expected) {
            std::fprintf(stderr, "%s: %d Hz, %d channels, %zu samples; expected %d Hz mono, %zu\n",
                         path.c_str(), wav.sampleRate, wav.channels, wav.samples.size(),
                         SAMPLE_RATE, expected);
            ++bad;
        }
    }
    if (bad) {
        std::fprintf(stderr, "marrowby-sound: %d of %zu clips missing or wrong\n", bad,
                     clipManifest().size());
        return 1;
    }
    std::printf("marrowby-sound: all %zu clips present and valid\n", clipManifest().size());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && argv[1][0] != '-') return generate(argv[1]);
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    return usage();
}

/*
 * Joins the synthesiser to the WAV reader and writer, in both directions. Writing renders each
 * clip, converts it to 16-bit samples, encodes it and stops at the first failure. Checking reads
 * the files back and carries on after a bad one, gathering one line for it. Both build a path as
 * clip name plus ".wav", so that rule has to change in both places.
 */
#include "Output.h"

#include "Clips.h"
#include "Wav.h"

#include <system_error>

namespace marrowby::sound {

bool writeClips(const std::vector<ClipSpec>& clips, const std::filesystem::path& dir,
                std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const ClipSpec& clip : clips) {
        if (!writeFile(dir / (clip.name + ".wav"),
                       encodeWav(toPcm16(synthesise(clip)), SAMPLE_RATE), error)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> checkClips(const std::vector<ClipSpec>& clips,
                                    const std::filesystem::path& dir) {
    std::vector<std::string> problems;
    for (const ClipSpec& clip : clips) {
        const auto path = dir / (clip.name + ".wav");
        std::vector<uint8_t> bytes;
        WavData wav;
        std::string error;
        // The short circuit lets only bytes that were read reach decodeWav, and `error` holds the
        // reason from whichever step failed.
        if (!readFile(path, bytes, error) || !decodeWav(bytes, wav, error)) {
            problems.push_back(path.string() + ": " + error);
            continue;
        }
        // The same samplesFor rounding sizes the buffer in synthesise, so the lengths can be
        // compared exactly: 0.24 s gives 10584 samples.
        const auto expected = static_cast<size_t>(samplesFor(clip.seconds));
        if (wav.sampleRate != SAMPLE_RATE || wav.channels != 1 || wav.samples.size() != expected) {
            problems.push_back(path.string() + ": " + std::to_string(wav.sampleRate) + " Hz, " +
                               std::to_string(wav.channels) + " channels, " +
                               std::to_string(wav.samples.size()) + " samples; expected " +
                               std::to_string(SAMPLE_RATE) + " Hz mono, " +
                               std::to_string(expected));
        }
    }
    return problems;
}

} // namespace marrowby::sound

// Reading and writing the one WAV shape the game uses: RIFF, PCM, 16-bit, mono.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace marrowby::sound {

// The bytes of a complete WAV file for the given samples.
std::vector<uint8_t> encodeWav(const std::vector<int16_t>& pcm, int sampleRate);

struct WavData {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::vector<int16_t> samples;
};

// Parses a 16-bit PCM WAV; on failure returns false and says why in `error`.
// Chunks other than "fmt " and "data" are skipped, as other writers add them.
bool decodeWav(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error);
bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error);

} // namespace marrowby::sound

/*
 * Turns 16-bit mono samples into a complete WAV image in memory and back, with separate functions
 * moving the bytes to and from disk. Encoding writes a fixed 44-byte header followed by the
 * samples. Decoding is more lenient about layout: it walks the chunks in file order, needs the
 * format chunk before the data chunk, and stops at the first data chunk. Numbers are assembled
 * byte by byte in little-endian order, so the result does not depend on the host's byte order.
 */
#include "Wav.h"

#include <cstring>
#include <fstream>

namespace marrowby::sound {

namespace {

void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void putTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// Does no bounds check, unlike tagAt; the caller must know that four bytes exist at `at`.
uint32_t get32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t get16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
bool tagAt(const std::vector<uint8_t>& b, size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

} // namespace

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& pcm, int sampleRate) {
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus the samples.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);
    put16(b, 1); // PCM
    put16(b, 1); // mono
    put32(b, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame, then bits per sample; the 2 in the first two is one
    // channel of two bytes.
    put32(b, static_cast<uint32_t>(sampleRate) * 2);
    put16(b, 2);
    put16(b, 16);
    putTag(b, "data");
    put32(b, dataBytes);
    for (int16_t s : pcm) put16(b, static_cast<uint16_t>(s));
    return b;
}

bool decodeWav(const std::vector<uint8_t>& b, WavData& out, std::string& error) {
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    // The stored size leaves out the first 8 bytes, so a shortened file is caught here before its
    // chunks are walked.
    if (get32(b, 4) + 8 != b.size()) {
        error = "RIFF size " + std::to_string(get32(b, 4) + 8) + " does not match file size " +
                std::to_string(b.size());
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint32_t size = get32(b, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees body <= b.size(), so this subtraction cannot wrap, whereas
        // body + size might where size_t is 32 bits wide.
        if (size > b.size() - body) {
            error = "chunk runs past the end of the file";
            return false;
        }
        if (tagAt(b, at, "fmt ")) {
            // The fields read below reach up to byte 16 of the body; a longer format chunk is
            // accepted and its extra bytes are ignored.
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            if (get16(b, body) != 1) {
                error = "not PCM";
                return false;
            }
            out.channels = get16(b, body + 2);
            out.sampleRate = static_cast<int>(get32(b, body + 4));
            out.bitsPerSample = get16(b, body + 14);
            if (out.bitsPerSample != 16) {
                error = "not 16-bit";
                return false;
            }
            haveFormat = true;
        } else if (tagAt(b, at, "data")) {
            if (!haveFormat) {
                error = "data chunk before format chunk";
                return false;
            }
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i) {
                out.samples[i] = static_cast<int16_t>(get16(b, body + 2 * i));
            }
            return true;
        }
        // Chunks start on even offsets, so an odd size is followed by a pad byte that it does not
        // count: a size of 3 advances 8 + 3 + 1 = 12 bytes.
        at = body + size + (size & 1);
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return false;
}

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes,
               std::string& error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    if (!f) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

bool readFile(const std::filesystem::path& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path.string();
        return false;
    }
    // Stream-buffer iterators copy raw bytes, where formatted reading would skip whitespace
    // values.
    bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

} // namespace marrowby::sound

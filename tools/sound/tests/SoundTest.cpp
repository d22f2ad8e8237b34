/*
 * Tests the sound tool from the manifest down to the files on disk. The clip tests synthesise
 * straight from manifest entries and measure the samples for level, silence at the edges, duration
 * and likeness within a family, so a new manifest entry is covered by the loops without further
 * work. The WAV tests build files in memory and damage chosen bytes, which ties them to the
 * encoder's 44-byte header layout. The last test writes real files into a temporary folder and
 * removes it afterwards.
 */
#include "sound/Clips.h"
#include "sound/Manifest.h"
#include "sound/Output.h"
#include "sound/Wav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace marrowby::sound;

namespace {

// The reference points into the static manifest, so it stays valid for the whole run. An unknown
// name throws, which fails the test that asked for it.
const ClipSpec& clip(const std::string& name) {
    for (const ClipSpec& c : clipManifest()) {
        if (c.name == name) return c;
    }
    throw std::runtime_error("no clip " + name);
}

// How long the clip stays within 40 dB of its peak: the audible part.
double activeSeconds(const Samples& s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    // These starting values mark "nothing found": in a non-empty silent clip no sample passes the
    // strict comparison, first stays above last, and the result is 0.
    size_t first = s.size(), last = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) > peak * 0.01) {
            first = std::min(first, i);
            last = i;
        }
    }
    return first > last ? 0 : static_cast<double>(last - first) / SAMPLE_RATE;
}

// Normalised correlation without any time shift, over the length both clips share: 1 for the same
// waveform at any positive gain, -1 for its inverse, near 0 for unrelated ones. Each input needs a
// non-zero sample, or the division has no meaning.
double correlation(const Samples& a, const Samples& b) {
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        ab += a[i] * b[i];
        aa += a[i] * a[i];
        bb += b[i] * b[i];
    }
    return ab / std::sqrt(aa * bb);
}

} // namespace

TEST(SoundManifest, NamesEveryClipTheTableAndTheMenusPlay) {
    std::set<std::string> have;
    // insert reports false for a name already present. Names become file names, so a duplicate
    // would overwrite another clip.
    for (const ClipSpec& c : clipManifest()) EXPECT_TRUE(have.insert(c.name).second) << c.name;
    for (const char* name : {"chip1", "chip2", "chip3", "chips", "deal1", "deal2", "deal3",
                             "check1", "check2", "check3", "fold1", "fold2", "fold3", "fold4",
                             "fold5", "clickPress", "clickRelease", "openScene"}) {
        EXPECT_TRUE(have.count(name)) << "missing " << name;
    }
}

TEST(SoundClips, StartAndEndAtSilenceAndPeakAtTheirLevel) {
    const int fade = samplesFor(FADE_SECONDS);
    for (const ClipSpec& spec : clipManifest()) {
        const Samples s = synthesise(spec);
        const std::vector<int16_t> pcm = toPcm16(s);
        // With more than four fades of length, the two fades stay apart and fadeEdges does not
        // shorten them, so the bound below uses the same fade length as the code.
        ASSERT_GT(pcm.size(), static_cast<size_t>(4 * fade)) << spec.name;
        EXPECT_EQ(pcm.front(), 0) << spec.name;
        EXPECT_EQ(pcm.back(), 0) << spec.name;
        // Within the fades the level rises from (and falls to) nothing, so no click.
        for (int i = 0; i < fade; ++i) {
            // After normalising no sample exceeds the peak, so the fade gain times the peak is the
            // highest level possible here; 1e-9 allows for rounding.
            const double bound = spec.peak * (0.5 - 0.5 * std::cos(M_PI * i / fade)) + 1e-9;
            ASSERT_LE(std::abs(s[static_cast<size_t>(i)]), bound) << spec.name << " at " << i;
            ASSERT_LE(std::abs(s[s.size() - 1 - static_cast<size_t>(i)]), bound) << spec.name;
        }
        double peak = 0, sum = 0;
        for (double v : s) {
            peak = std::max(peak, std::abs(v));
            sum += v;
        }
        // Fading comes after normalising, so this holds only if the loudest sample lies outside
        // both fades. A recipe that strikes within the first 5 ms could fail here.
        EXPECT_NEAR(peak, spec.peak, 1e-6) << spec.name;
        // The edge fades run after the mean is removed and can shift it slightly, hence a
        // tolerance instead of zero.
        EXPECT_LT(std::abs(sum / s.size()), 1e-3) << spec.name << " carries a DC offset";
        EXPECT_LE(spec.seconds, 1.0) << spec.name << " is not a short effect";
    }
}

TEST(SoundClips, SoundsOfAFamilyDifferSoRepeatsDoNotGrate) {
    std::map<Family, std::vector<const ClipSpec*>> families;
    for (const ClipSpec& c : clipManifest()) families[c.family].push_back(&c);
    for (const auto& [family, members] : families) {
        for (size_t i = 0; i < members.size(); ++i) {
            // Starting at i + 1 takes each pair once and never compares a clip with itself; the
            // five folds give ten pairs. The absolute value makes an inverted copy count as alike
            // too.
            for (size_t j = i + 1; j < members.size(); ++j) {
                EXPECT_LT(std::abs(correlation(synthesise(*members[i]), synthesise(*members[j]))),
                          0.8)
                    << members[i]->name << " and " << members[j]->name << " sound alike";
            }
        }
    }
}

TEST(SoundClips, ChipSoundsLastLongerTheMoreChipsTheyStandFor) {
    // chip1 plays for fewer than 3 chips, chip2 for 3 to 5, chip3 for 6 or more.
    const double one = activeSeconds(synthesise(clip("chip1")));
    const double few = activeSeconds(synthesise(clip("chip2")));
    const double many = activeSeconds(synthesise(clip("chip3")));
    // activeSeconds ignores quiet lead-in and tail, so a longer buffer alone would not pass; the
    // sound itself has to last longer.
    EXPECT_LT(one, few);
    EXPECT_LT(few, many);
    EXPECT_GT(activeSeconds(synthesise(clip("chips"))), many);
}

TEST(SoundClips, EveryClipFitsInItsLengthWithoutBeingCutOff) {
    // The sound has died away (below -40 dB of its peak) before the fade-out begins.
    for (const ClipSpec& spec : clipManifest()) {
        const Samples s = synthesise(spec);
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::abs(v));
        // Twice the fade length, 441 samples, so about half of the window lies before the
        // fade-out. A sound that only the fade cuts short is still loud there and fails.
        const size_t tail = static_cast<size_t>(samplesFor(FADE_SECONDS * 2));
        double endLevel = 0;
        for (size_t i = s.size() - tail; i < s.size(); ++i) {
            endLevel = std::max(endLevel, std::abs(s[i]));
        }
        EXPECT_LT(endLevel, peak * 0.01) << spec.name << " is still sounding at its end";
    }
}

TEST(Wav, RoundTripsSamplesAndFormat) {
    // Includes both ends of the 16-bit range and small negatives, which would expose a lost sign
    // in the conversion to unsigned bytes and back.
    const std::vector<int16_t> pcm = {0, 1, -1, 32767, -32768, 1234, -4321};
    WavData wav;
    std::string error;
    ASSERT_TRUE(decodeWav(encodeWav(pcm, SAMPLE_RATE), wav, error)) << error;
    EXPECT_EQ(wav.sampleRate, SAMPLE_RATE);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bitsPerSample, 16);
    EXPECT_EQ(wav.samples, pcm);
    EXPECT_EQ(encodeWav(pcm, SAMPLE_RATE).size(), 44 + 2 * pcm.size());
}

TEST(Wav, SkipsForeignChunksAsOtherWritersAddThem) {
    std::vector<uint8_t> b = encodeWav({5, -5}, SAMPLE_RATE);
    const uint8_t list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is where the data chunk begins, after the 12-byte RIFF header and the 24-byte
    // format chunk.
    b.insert(b.begin() + 36, std::begin(list), std::end(list)); // odd size, padded
    // decodeWav compares this size with the real one, so it must grow with the inserted chunk: 48
    // + 12 bytes in all, less 8, gives 52.
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    WavData wav;
    std::string error;
    ASSERT_TRUE(decodeWav(b, wav, error)) << error;
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{5, -5}));
}

TEST(Wav, RejectsDamagedFilesWithAReason) {
    // Four samples make 52 bytes. Each damaged copy keeps everything else intact, so decoding gets
    // as far as the check under test.
    const std::vector<uint8_t> good = encodeWav({1, 2, 3, 4}, SAMPLE_RATE);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a RIFF/WAVE"});
    auto truncated = good;
    truncated.resize(good.size() - 3);
    cases.push_back({"truncated", truncated, "does not match file size"});
    auto notWave = good;
    notWave[8] = 'X';
    cases.push_back({"not WAVE", notWave, "not a RIFF/WAVE"});
    auto floatFormat = good;
    // Byte 20 is the low byte of the format code, and byte 34 below is the low byte of the bits
    // per sample.
    floatFormat[20] = 3;
    cases.push_back({"float samples", floatFormat, "not PCM"});
    auto eightBit = good;
    eightBit[34] = 8;
    cases.push_back({"8-bit", eightBit, "not 16-bit"});
    auto hugeChunk = good;
    // The top byte of the data size, which turns 8 into 0x7F000008 while the RIFF size still
    // matches the file.
    hugeChunk[43] = 0x7F;
    cases.push_back({"data chunk past the end", hugeChunk, "past the end"});
    for (const Case& c : cases) {
        WavData wav;
        std::string error;
        EXPECT_FALSE(decodeWav(c.bytes, wav, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(SoundOutput, CheckNamesMissingAndWrongClips) {
    const auto dir = std::filesystem::temp_directory_path() / "marrowby-sound-test";
    // Clears what an interrupted earlier run may have left behind, so that only files written here
    // are checked.
    std::filesystem::remove_all(dir);
    const std::vector<ClipSpec> few = {clip("chip1"), clip("deal2"), clip("openScene")};
    std::string error;
    ASSERT_TRUE(writeClips(few, dir, error)) << error;
    EXPECT_TRUE(checkClips(few, dir).empty());

    std::filesystem::remove(dir / "chip1.wav");
    // A valid WAV, but half a second shorter than the manifest says.
    std::ofstream(dir / "openScene.wav", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(encodeWav({0, 0}, SAMPLE_RATE).data()), 48);
    // Problems follow the order of `few`: the removed chip1 first, then the replaced openScene,
    // while the untouched deal2 adds none.
    const std::vector<std::string> problems = checkClips(few, dir);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("cannot open"), std::string::npos) << problems[0];
    // The expected count is 0.9 s at 44100 Hz, so changing the manifest length of openScene means
    // changing this text.
    EXPECT_NE(problems[1].find("2 samples; expected 44100 Hz mono, 39690"), std::string::npos)
        << problems[1];
    std::filesystem::remove_all(dir);
}

// Audio on SDL's dummy driver (plays into nothing, but really plays), on a driver that does
// not exist (no device at all) and on the system's own, whose complaints stay off the terminal.
#include "platform/core/Resources.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/StderrCapture.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marrowby {
namespace {

using test::LogCapture;

// A short 16-bit mono WAV of a quiet tone.
Bytes tinyWav() {
    // 4410 samples at 44100 per second last a tenth of a second.
    const int rate = 44100, samples = 4410;
    Bytes b;
    b.reserve(44 + samples * 2);
    // Both helpers put the low byte first, as WAV requires, whatever the byte order of the
    // machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: 36 header bytes plus 8820 of data give
    // 8856, in a picture of 8864 bytes.
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two-byte samples gives 88200.
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    // Fifty samples up and fifty down make a square wave of 441 Hz. The cast keeps the bit pattern
    // of -2000, which is what a signed 16-bit sample needs.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i % 100 < 50) ? 2000 : -2000));
    return b;
}

// Chooses SDL's audio driver through the environment for one test. SDL reads the variable when
// audio is opened, so the scope has to be declared before the SdlAudio it is meant for.
class DriverScope {
public:
    explicit DriverScope(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    ~DriverScope() { unsetenv("SDL_AUDIODRIVER"); }
};

TEST(SdlAudio, NearerSoundsAreLouderAndPannedToTheirSide) {
    SdlAudio::Listener l; // at (0, 0, -10), full volume within 10 units
    struct Case {
        Vec3 at;
        float volume, gain;
    };
    // Beyond 10 units the gain falls as 10 / distance: z = 10 is 20 units from the listener and
    // gives 0.5, z = 30 is 40 away and gives 0.25. Volume multiplies that, and the last case shows
    // the result held at 1 even for volume 3.
    for (Case c :
         {Case{{0, 0, -10}, 1, 1}, Case{{0, 0, 0}, 1, 1}, Case{{0, 0, 10}, 1, 0.5f},
          Case{{0, 0, 30}, 1, 0.25f}, Case{{0, 0, 10}, 0.5f, 0.25f}, Case{{0, 0, 0}, 3, 1}}) {
        EXPECT_NEAR(SdlAudio::gainAt(l, c.at, c.volume), c.gain, 1e-5)
            << c.at.x << "," << c.at.y << "," << c.at.z << " at " << c.volume;
    }
    EXPECT_LT(SdlAudio::gainAt(l, {0, 0, 40}, 1), SdlAudio::gainAt(l, {0, 0, 20}, 1));
    EXPECT_FLOAT_EQ(SdlAudio::panAt(l, {0, 3, 0}), 0);
    EXPECT_LT(SdlAudio::panAt(l, {-2, 0, 0}), 0);
    EXPECT_GT(SdlAudio::panAt(l, {2, 0, 0}), 0);
    // Far to the side the pan stops at its limit instead of growing with the distance.
    EXPECT_FLOAT_EQ(SdlAudio::panAt(l, {50, 0, 0}), l.maxPan);
}

TEST(SdlAudio, PlaysClipsOnADeviceAndAMissingClipIsLoggedOnce) {
    DriverScope driver("dummy");
    LogCapture log;
    MemoryResources res;
    res.Add("chip1", tinyWav());
    SdlAudio audio(res);
    ASSERT_TRUE(audio.available());

    audio.prepare("chip1");
    audio.playClipAtPoint("chip1", {0, 0, 0});
    audio.play("chip1", 0.5f);
    // Preparing a clip loads it without counting as a start, so only the two plays show here.
    EXPECT_EQ(audio.started(), 2);
    // At least one, not exactly two: the clip is short and the dummy driver plays it in real time.
    EXPECT_GE(audio.playing(), 1);

    audio.setMuted(true);
    audio.play("chip1");
    EXPECT_EQ(audio.started(), 2) << "muted";
    audio.setMuted(false);

    // Missing and unreadable clips are remembered by name, so repeated requests add no log lines
    // and no starts.
    for (int i = 0; i < 3; ++i) audio.playClipAtPoint("no_such_clip", {0, 0, 0});
    EXPECT_EQ(log.count("SOUND NOT FOUND: no_such_clip"), 1);
    res.Add("broken", std::string_view("not a wav at all"));
    audio.play("broken");
    audio.play("broken");
    EXPECT_EQ(log.count("SOUND NOT READABLE: broken"), 1);
    EXPECT_EQ(audio.started(), 2);

    // More sounds than channels: the oldest gives way instead of the new one being lost.
    for (int i = 0; i < SdlAudio::CHANNELS + 4; ++i) audio.play("chip1");
    EXPECT_EQ(audio.started(), 2 + SdlAudio::CHANNELS + 4);
    audio.stopAll();
}

TEST(SdlAudio, WithoutADeviceTheGameRunsSilentlyAfterOneLogLine) {
    DriverScope driver("no-such-driver");
    LogCapture log;
    MemoryResources res;
    res.Add("chip1", tinyWav());
    SdlAudio audio(res);
    EXPECT_FALSE(audio.available());
    EXPECT_EQ(log.count("AUDIO: NO SOUND DEVICE"), 1);
    // Taken after the one line about the device. The calls below include a missing clip, which
    // with a device would be logged.
    const size_t after = log.size();
    audio.prepare("chip1");
    audio.playClipAtPoint("chip1", {0, 0, 0});
    audio.play("no_such_clip");
    EXPECT_EQ(audio.started(), 0);
    EXPECT_EQ(audio.playing(), 0);
    EXPECT_EQ(log.size(), after) << "silence says nothing more";
}

TEST(SdlAudio, TheSoundSystemsOwnComplaintsStayOffTheTerminal) {
    // ALSA is the driver that prints a screenful on a machine without a sound card; where
    // there is one the audio opens, and nothing reaches the terminal either way.
    DriverScope driver("alsa");
    LogCapture log;
    MemoryResources res;
    std::string terminal;
    bool available = false;
    {
        // Stands in for the terminal: whatever SdlAudio's own capture lets through while opening
        // lands here. The text is copied out inside the block because the capture ends with it.
        StderrCapture outer;
        ASSERT_TRUE(outer.active());
        SdlAudio audio(res);
        available = audio.available();
        terminal = outer.text();
    }
    EXPECT_EQ(terminal, "");
    EXPECT_EQ(log.count("AUDIO: NO SOUND DEVICE"), available ? 0 : 1);
    EXPECT_LE(log.count("AUDIO:"), 1);
}

TEST(StderrCapture, HoldsBackWhatIsWrittenAndPutsStandardErrorBack) {
    // Device and inode identify the file behind descriptor 2, so comparing them before and after
    // shows that the very same file is back.
    struct stat before {};
    ASSERT_EQ(fstat(STDERR_FILENO, &before), 0);
    {
        StderrCapture capture;
        ASSERT_TRUE(capture.active());
        std::fprintf(stderr, "ALSA lib pcm.c:2666: Unknown PCM default\n");
        // Written straight to the descriptor, past stdio, as a C library might do. Both ways have
        // to arrive, and in order.
        ASSERT_EQ(write(STDERR_FILENO, "second\n", 7), 7);
        EXPECT_EQ(capture.text(), "ALSA lib pcm.c:2666: Unknown PCM default\nsecond\n");
        {
            // A nested capture takes only what is written during its own life, then hands the
            // descriptor back to the outer one, whose text goes on with "third" and lacks "inner".
            StderrCapture inner;
            std::fprintf(stderr, "inner\n");
            EXPECT_EQ(inner.text(), "inner\n");
        }
        std::fprintf(stderr, "third\n");
        EXPECT_EQ(capture.text(), "ALSA lib pcm.c:2666: Unknown PCM default\nsecond\nthird\n");
    }
    struct stat after {};
    ASSERT_EQ(fstat(STDERR_FILENO, &after), 0);
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

} // namespace
} // namespace marrowby

// The promotional clip as the build makes it, decoded without a window; and what a missing or
// damaged clip does: no picture, one log line, no crash and no thread left behind.
#include "platform/video/ClipDecoder.h"

#include "platform/video/FfmpegVideoPlayer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace marrowby;

namespace {

TEST(ClipDecoder, TheBuildsClipHasSixtyFramesOf320By180ThatMoveOnInTime) {
    ClipDecoder d;
    ASSERT_TRUE(d.open(MARROWBY_CLIP)) << d.error();
    EXPECT_EQ(d.width(), 320);
    EXPECT_EQ(d.height(), 180);

    std::vector<ClipDecoder::Frame> frames;
    ClipDecoder::Frame f;
    while (d.next(f)) frames.push_back(f);
    EXPECT_TRUE(d.error().empty()) << d.error();
    ASSERT_EQ(frames.size(), 60u);
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].width, 320);
        EXPECT_EQ(frames[i].height, 180);
        EXPECT_EQ(frames[i].rgba.size(), 320u * 180 * 4);
        EXPECT_NEAR(frames[i].seconds, static_cast<double>(i) / 30, 1e-6);
    }
    EXPECT_NE(frames[0].rgba, frames[30].rgba);
    EXPECT_NE(frames[30].rgba, frames[59].rgba);
    // The picture is the felt, not black: a pixel in the middle is mostly green and opaque.
    const uint8_t* mid = &frames[0].rgba[(90 * 320 + 200) * 4];
    EXPECT_GT(mid[1], mid[0]);
    EXPECT_EQ(mid[3], 255);

    // Rewound, the first frame comes again.
    ASSERT_TRUE(d.rewind());
    ASSERT_TRUE(d.next(f));
    EXPECT_EQ(f.rgba, frames[0].rgba);
}

TEST(ClipDecoder, AMissingOrDamagedClipFailsWithAReason) {
    const std::filesystem::path dir = ::testing::TempDir();
    const std::filesystem::path damaged = dir / "damaged_clip.mp4";
    {
        std::ofstream out(damaged, std::ios::binary);
        out << "not a video at all, only some bytes that no demuxer takes for one";
    }
    for (const std::filesystem::path& file : {dir / "no_such_clip.mp4", damaged}) {
        SCOPED_TRACE(file.string());
        ClipDecoder d;
        EXPECT_FALSE(d.open(file));
        EXPECT_FALSE(d.error().empty());
        ClipDecoder::Frame f;
        EXPECT_FALSE(d.next(f));
        EXPECT_FALSE(d.rewind());

        // The player says so once and never shows a picture.
        test::LogCapture log;
        {
            FfmpegVideoPlayer player(file);
            player.play();
            EXPECT_EQ(player.texture(), nullptr);
        } // joins its worker
        int lines = 0;
        for (const std::string& line : log.lines())
            if (line.starts_with("VIDEO NOT AVAILABLE: ")) ++lines;
        EXPECT_EQ(lines, 1);
    }
    std::filesystem::remove(damaged);
}

} // namespace

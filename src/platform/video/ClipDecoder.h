// Decodes a video file frame by frame into RGBA pictures with FFmpeg (libavformat, libavcodec,
// libswscale). Synchronous and single-threaded: the video player runs it on its worker, tests
// and the benchmark call it directly.
//
//   ClipDecoder d;
//   if (!d.open(path)) log(d.error());
//   ClipDecoder::Frame f;
//   while (d.next(f)) show(f);          // f.seconds: when the frame is due
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace marrowby {

class ClipDecoder {
public:
    struct Frame {
        int width = 0;
        int height = 0;
        double seconds = 0;        // presentation time from the start of the clip
        std::vector<uint8_t> rgba; // rows from the top
    };

    ClipDecoder();
    ~ClipDecoder();
    ClipDecoder(const ClipDecoder&) = delete;
    ClipDecoder& operator=(const ClipDecoder&) = delete;

    // Opens the file's first video stream; false (see error()) when it cannot be decoded.
    bool open(const std::filesystem::path& file);
    // The next frame; false at the end of the clip or on a decoding error (see error()).
    bool next(Frame& out);
    // Back to the first frame.
    bool rewind();
    // Why the last open() or next() failed; empty at a clean end.
    const std::string& error() const { return error_; }
    int width() const;
    int height() const;

private:
    struct State;
    std::unique_ptr<State> s_;
    std::string error_;
};

} // namespace marrowby

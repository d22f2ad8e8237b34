/*
 * Pulls compressed packets from a file, feeds those of one video stream to the decoder and
 * converts each finished picture to RGBA. open() builds all the FFmpeg objects in one State, which
 * next() and rewind() then share. A failed open() drops the State, after which those two return
 * false and the size reads 0.
 */
#include "platform/video/ClipDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace marrowby {

namespace {
std::string describe(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

struct ClipDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool draining = false;

    // open() can fail halfway, so some pointers may still be null; these FFmpeg calls accept that.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

ClipDecoder::ClipDecoder() = default;
// Defined here because unique_ptr needs the complete State to delete it.
ClipDecoder::~ClipDecoder() = default;

int ClipDecoder::width() const {
    return s_ && s_->codec ? s_->codec->width : 0;
}

int ClipDecoder::height() const {
    return s_ && s_->codec ? s_->codec->height : 0;
}

bool ClipDecoder::open(const std::filesystem::path& file) {
    // A clip opened earlier is released here, even if the new file then fails.
    s_ = std::make_unique<State>();
    error_.clear();
    auto fail = [&](const std::string& why) {
        error_ = why;
        s_.reset();
        return false;
    };
    int rc = avformat_open_input(&s_->format, file.c_str(), nullptr, nullptr);
    if (rc < 0) return fail("cannot open " + file.string() + ": " + describe(rc));
    rc = avformat_find_stream_info(s_->format, nullptr);
    if (rc < 0) return fail("no streams in " + file.string() + ": " + describe(rc));
    const AVCodec* decoder = nullptr;
    s_->stream = av_find_best_stream(s_->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s_->stream < 0 || !decoder) return fail("no video in " + file.string());
    s_->codec = avcodec_alloc_context3(decoder);
    if (!s_->codec) return fail("out of memory");
    rc = avcodec_parameters_to_context(s_->codec, s_->format->streams[s_->stream]->codecpar);
    if (rc >= 0) rc = avcodec_open2(s_->codec, decoder, nullptr);
    if (rc < 0) return fail("cannot decode " + file.string() + ": " + describe(rc));
    if (s_->codec->width <= 0 || s_->codec->height <= 0 || s_->codec->width > 4096 ||
        s_->codec->height > 4096)
        return fail("unusable picture size in " + file.string());
    s_->packet = av_packet_alloc();
    s_->frame = av_frame_alloc();
    if (!s_->packet || !s_->frame) return fail("out of memory");
    return true;
}

bool ClipDecoder::rewind() {
    if (!s_) return false;
    if (av_seek_frame(s_->format, s_->stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Once drained, the decoder takes no more packets until it is flushed; flushing also drops
    // pictures left from before the seek.
    avcodec_flush_buffers(s_->codec);
    s_->draining = false;
    return true;
}

bool ClipDecoder::next(Frame& out) {
    if (!s_) return false;
    error_.clear();
    for (;;) {
        // Finished pictures are taken before more input is read, since one packet may yield none
        // or several. EAGAIN means the decoder needs another packet.
        int rc = avcodec_receive_frame(s_->codec, s_->frame);
        if (rc == 0) break;
        if (rc == AVERROR_EOF) return false;
        if (rc != AVERROR(EAGAIN)) {
            error_ = "decoding failed: " + describe(rc);
            return false;
        }
        if (s_->draining) return false;
        rc = av_read_frame(s_->format, s_->packet);
        if (rc < 0) {
            // The end of the file: let the decoder hand out what it still holds.
            s_->draining = true;
            avcodec_send_packet(s_->codec, nullptr);
            continue;
        }
        // Packets of other streams, such as sound, are skipped; rc then keeps the successful
        // result of the read.
        if (s_->packet->stream_index == s_->stream) rc = avcodec_send_packet(s_->codec, s_->packet);
        av_packet_unref(s_->packet);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            error_ = "decoding failed: " + describe(rc);
            return false;
        }
    }

    AVFrame* f = s_->frame;
    // The converter is reused while size and pixel format stay the same, and replaced if they
    // change within the clip.
    s_->scaler = sws_getCachedContext(s_->scaler, f->width, f->height,
                                      static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                      AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s_->scaler) {
        error_ = "no conversion to RGBA";
        av_frame_unref(f);
        return false;
    }
    out.width = f->width;
    out.height = f->height;
    out.rgba.resize(static_cast<size_t>(f->width) * f->height * 4);
    // RGBA is packed into a single plane, so the other three stay empty. A row 640 pixels wide
    // takes 2560 bytes, without padding.
    uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {f->width * 4, 0, 0, 0};
    sws_scale(s_->scaler, f->data, f->linesize, 0, f->height, planes, strides);
    const AVRational base = s_->format->streams[s_->stream]->time_base;
    const int64_t pts = f->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : f->best_effort_timestamp;
    // Timestamps count in units of the stream's time base: 45000 at 1/90000 is 0.5 seconds. A
    // frame without a timestamp reads 0.
    out.seconds = static_cast<double>(pts) * av_q2d(base);
    av_frame_unref(f);
    return true;
}

} // namespace marrowby

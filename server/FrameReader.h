// Readers of what a client sends, fed as the bytes arrive, never trusting a length they read:
// FrameReader takes one request frame (a 4-byte big-endian length, then that many bytes) and
// refuses a length over its cap before any of the body is kept; HttpReader takes one HTTP/1.1
// request of the survey page with its header and body both capped. Neither reserves memory
// for a length it has only been told, only for bytes that came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace marrowby {

class FrameReader {
public:
    enum class State { NeedMore, Complete, TooLarge };

    explicit FrameReader(uint32_t maxBytes) : maxBytes_(maxBytes) {}

    // Takes the next bytes; returns how many belong to the frame (bytes after a complete frame
    // are not taken). Once Complete or TooLarge, feeding more takes nothing.
    size_t feed(std::span<const uint8_t> data);
    State state() const { return state_; }
    // The announced length (valid once 4 bytes have come).
    uint32_t announced() const { return length_; }
    // The request's bytes, once Complete.
    const std::vector<uint8_t>& body() const { return body_; }
    std::vector<uint8_t> takeBody() { return std::move(body_); }

private:
    uint32_t maxBytes_;
    State state_ = State::NeedMore;
    uint8_t header_[4] = {};
    size_t headerHave_ = 0;
    uint32_t length_ = 0;
    std::vector<uint8_t> body_;
};

class HttpReader {
public:
    enum class State { NeedMore, Complete, Bad };
    static constexpr size_t MAX_HEADER_BYTES = 8192;
    static constexpr size_t MAX_BODY_BYTES = 16384;

    size_t feed(std::span<const uint8_t> data);
    State state() const { return state_; }
    // Why a request was refused (for the log).
    const std::string& problem() const { return problem_; }

    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    const std::string& body() const { return body_; }

private:
    bool parseHeader();
    State fail(std::string why) {
        problem_ = std::move(why);
        return state_ = State::Bad;
    }

    State state_ = State::NeedMore;
    std::string header_;
    bool haveHeader_ = false;
    size_t contentLength_ = 0;
    std::string method_, target_, body_, problem_;
};

} // namespace marrowby

/*
 * Assembles one request from whatever pieces the socket delivers, as two small state machines.
 * Each feed() call continues where the last one stopped and returns how many bytes it used. A
 * reader leaves NeedMore once, on completion or refusal, and takes nothing afterwards. The header
 * is gathered a byte at a time, the body in blocks once its length has passed the cap.
 */
#include "server/FrameReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace marrowby {

size_t FrameReader::feed(std::span<const uint8_t> data) {
    size_t used = 0;
    while (state_ == State::NeedMore && used < data.size()) {
        if (headerHave_ < 4) {
            header_[headerHave_++] = data[used++];
            if (headerHave_ == 4) {
                // The first byte is the highest: 0, 0, 1, 2 gives 1 * 256 + 2 = 258. A length
                // equal to the cap is still accepted.
                length_ = uint32_t{header_[0]} << 24 | uint32_t{header_[1]} << 16 |
                          uint32_t{header_[2]} << 8 | uint32_t{header_[3]};
                if (length_ > maxBytes_)
                    state_ = State::TooLarge;
                else if (length_ == 0)
                    state_ = State::Complete;
            }
            continue;
        }
        // Never negative, because the body stops growing at length_. Taking the smaller of this
        // and what is left keeps bytes after the frame out of it.
        const size_t want = length_ - body_.size();
        const size_t take = std::min(want, data.size() - used);
        body_.insert(body_.end(), data.begin() + static_cast<std::ptrdiff_t>(used),
                     data.begin() + static_cast<std::ptrdiff_t>(used + take));
        used += take;
        if (body_.size() == length_) state_ = State::Complete;
    }
    return used;
}

size_t HttpReader::feed(std::span<const uint8_t> data) {
    size_t used = 0;
    while (state_ == State::NeedMore && used < data.size()) {
        if (!haveHeader_) {
            // Going byte by byte stops exactly at the blank line, so the first body bytes are left
            // for the branch below.
            header_.push_back(static_cast<char>(data[used++]));
            if (header_.ends_with("\r\n\r\n")) {
                haveHeader_ = true;
                // parseHeader() has already set the state to Bad when it returns false.
                if (!parseHeader()) return used;
                if (contentLength_ == 0) state_ = State::Complete;
            } else if (header_.size() > MAX_HEADER_BYTES) {
                fail("header too long");
            }
            continue;
        }
        const size_t take = std::min(contentLength_ - body_.size(), data.size() - used);
        body_.append(reinterpret_cast<const char*>(data.data() + used), take);
        used += take;
        if (body_.size() == contentLength_) state_ = State::Complete;
    }
    return used;
}

// Runs once, when the header ends in a blank line, so the searches for a line end below succeed.
// For "GET /a HTTP/1.1" the spaces are at a = 3 and b = 6, which makes the target "/a".
bool HttpReader::parseHeader() {
    const std::string_view all(header_);
    const size_t lineEnd = all.find("\r\n");
    const std::string_view line = all.substr(0, lineEnd);
    const size_t a = line.find(' ');
    const size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || !line.substr(b + 1).starts_with("HTTP/1.")) {
        fail("not an HTTP/1 request line");
        return false;
    }
    method_ = std::string(line.substr(0, a));
    target_ = std::string(line.substr(a + 1, b - a - 1));
    if (method_ != "GET" && method_ != "POST") {
        fail("method " + method_);
        return false;
    }
    // Content-Length, the only header the page needs; chunked bodies are not taken.
    size_t at = lineEnd + 2;
    while (at < all.size()) {
        const size_t end = all.find("\r\n", at);
        const std::string_view h = all.substr(at, end - at);
        at = end + 2;
        const size_t colon = h.find(':');
        // Lines without a colon are passed over, among them the empty one that closes the header.
        if (colon == std::string_view::npos) continue;
        std::string name(h.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        std::string_view value = h.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) {
            value.remove_suffix(1);
        }
        if (name == "transfer-encoding") {
            fail("transfer-encoding is not taken");
            return false;
        }
        if (name == "content-length") {
            size_t n = 0;
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The number must fill the whole value: "12x" stops early, while an empty value, a
            // minus sign or an overflow sets ec.
            if (ec != std::errc() || p != value.data() + value.size()) {
                fail("bad content-length");
                return false;
            }
            // Checked before any body byte is stored, so an oversized request costs no more than
            // its header.
            if (n > MAX_BODY_BYTES) {
                fail("body too long");
                return false;
            }
            contentLength_ = n;
        }
    }
    return true;
}

} // namespace marrowby

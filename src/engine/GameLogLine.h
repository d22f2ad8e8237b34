// One diagnostic line built in a stack buffer, so logging a value costs no allocation.
// Text beyond the buffer is cut off; a log line is never worth a heap block.
#pragma once

#include <charconv>
#include <cstddef>
#include <string_view>

namespace marrowby {

class GameLogLine {
public:
    GameLogLine& operator<<(std::string_view text) {
        for (char c : text) {
            if (len_ == sizeof(buf_)) break;
            buf_[len_++] = c;
        }
        return *this;
    }
    GameLogLine& operator<<(const char* text) { return *this << std::string_view(text); }
    GameLogLine& operator<<(int value) { return number(value); }
    GameLogLine& operator<<(long long value) { return number(value); }
    GameLogLine& operator<<(double value) { return number(value); }
    GameLogLine& operator<<(bool value) { return *this << (value ? "true" : "false"); }

    std::string_view view() const { return {buf_, len_}; }

private:
    template <typename T> GameLogLine& number(T value) {
        auto [end, ec] = std::to_chars(buf_ + len_, buf_ + sizeof(buf_), value);
        if (ec == std::errc()) len_ = static_cast<size_t>(end - buf_);
        return *this;
    }

    char buf_[200];
    size_t len_ = 0;
};

} // namespace marrowby

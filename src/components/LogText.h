// Numbers in log lines, written the short way ("600", "1.5", "0.3333333") so that lines read
// the same on every platform.
#pragma once

#include <string>

namespace marrowby {

struct LogText {
    static std::string number(float v);
};

} // namespace marrowby

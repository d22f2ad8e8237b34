/*
 * Formats through std::to_chars, which ignores the locale, and falls back to "?" if the conversion
 * fails.
 */
#include "components/LogText.h"

#include <charconv>

namespace marrowby {

std::string LogText::number(float v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc{}) return "?";
    return std::string(buf, end);
}

} // namespace marrowby

#include "app/ScreenshotPresets.h"

#include "foundation/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/Prefs.h"

#include <charconv>
#include <limits>

namespace marrowby {

namespace {

// The seconds clock is 32 bits wide: an offset beyond this would wrap around to the past.
constexpr int64_t MAX_OFFSET = std::numeric_limits<int32_t>::max();

template <typename T> bool wholeNumber(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// A fixed-width run of digits at s[at], as a number.
bool digits(std::string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        out = out * 10 + (s[i] - '0');
    }
    return true;
}

// "YYYY-MM-DD", "YYYY-MM-DDTHH:MM" or "YYYY-MM-DDTHH:MM:SS" (a space for the T as well).
bool localDate(std::string_view s, LocalDate& d) {
    if (s.size() != 10 && s.size() != 16 && s.size() != 19) return false;
    if (!digits(s, 0, 4, d.year) || s[4] != '-' || !digits(s, 5, 2, d.month) || s[7] != '-' ||
        !digits(s, 8, 2, d.day))
        return false;
    if (s.size() > 10 && ((s[10] != 'T' && s[10] != ' ') || !digits(s, 11, 2, d.hour) ||
                          s[13] != ':' || !digits(s, 14, 2, d.minute)))
        return false;
    if (s.size() > 16 && (s[16] != ':' || !digits(s, 17, 2, d.second))) return false;
    // Clock::ToMillis carries fields over (31 February is in March): only a date that comes
    // back unchanged is a real one.
    return d.year >= 1 && Clock::ToDate(Clock::ToMillis(d)) == d;
}

} // namespace

int64_t ScreenshotPresets::DefaultStart() {
    return Clock::ToMillis(LocalDate{2024, 1, 15, 12, 0, 0, 0});
}

bool ScreenshotPresets::ParsePref(std::string_view arg, PrefPreset& out) {
    const size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    PrefPreset p;
    p.key = std::string(arg.substr(0, eq));
    const std::string_view value = arg.substr(eq + 1);
    int32_t number = 0;
    const bool signedStart = !value.empty() && (value.front() == '-' || value.front() == '+' ||
                                                (value.front() >= '0' && value.front() <= '9'));
    if (value.starts_with("now")) {
        const std::string_view rest = value.substr(3);
        int64_t offset = 0;
        if (!rest.empty() && (rest.front() != '-' && rest.front() != '+')) {
            p.text = std::string(value); // "nowhere" is a text like any other
        } else if (!rest.empty() &&
                   (!wholeNumber(rest, offset) || offset > MAX_OFFSET || offset < -MAX_OFFSET)) {
            return false;
        } else {
            p.kind = PrefPreset::Kind::Clock;
            p.number = offset;
        }
    } else if (wholeNumber(value, number)) {
        p.kind = PrefPreset::Kind::Number;
        p.number = number;
    } else if (signedStart && value.find_first_not_of("+-0123456789") == std::string_view::npos) {
        // Digits that do not fit a stored number are a mistake, not a text.
        return false;
    } else {
        p.text = std::string(value);
    }
    out = std::move(p);
    return true;
}

bool ScreenshotPresets::ParseClock(std::string_view arg, int64_t& startMillis) {
    if (!arg.empty() && (arg.front() == '+' || arg.front() == '-')) {
        int64_t offset = 0;
        if (!wholeNumber(arg, offset) || offset > MAX_OFFSET || offset < -MAX_OFFSET) return false;
        startMillis = DefaultStart() + offset * 1000;
        return true;
    }
    LocalDate d;
    if (!localDate(arg, d)) return false;
    startMillis = Clock::ToMillis(d);
    return true;
}

void ScreenshotPresets::Apply(std::span<const PrefPreset> presets, Prefs& prefs,
                              int64_t startMillis) {
    if (presets.empty()) return;
    const int32_t now = Util::SecondsClockAt(startMillis);
    for (const PrefPreset& p : presets) {
        switch (p.kind) {
        case PrefPreset::Kind::Number: prefs.SetInt(p.key, static_cast<int32_t>(p.number)); break;
        case PrefPreset::Kind::Text: prefs.SetString(p.key, p.text); break;
        case PrefPreset::Kind::Clock:
            // The seconds clock wraps: add in 32 bits as it does.
            prefs.SetInt(p.key, static_cast<int32_t>(static_cast<uint32_t>(now) +
                                                     static_cast<uint32_t>(p.number)));
            break;
        }
    }
    prefs.Save();
}

} // namespace marrowby

#include "foundation/Util.h"

#include "foundation/Utf.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Screen.h"

#include <cmath>
#include <cstdio>
#include <random>

namespace marrowby {

namespace {

// At least two digits, the sign in front of them: -5 → "-05", 7 → "07", 123 → "123".
std::string twoDigits(int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
    return buf;
}

size_t utf16Length(std::string_view utf8) {
    return toUtf16(utf8).size();
}

} // namespace

int32_t Util::SecondsClockAt(int64_t localMillis) {
    // Whole seconds, rounded down also before the year one (never reached in practice).
    int64_t seconds = localMillis / 1000 - (localMillis % 1000 < 0 ? 1 : 0);
    // Unsigned arithmetic wraps by definition; the cast back to signed is modular in C++20.
    uint32_t low = static_cast<uint32_t>(static_cast<uint64_t>(seconds));
    return static_cast<int32_t>(low - SECONDS_CLOCK_OFFSET);
}

int32_t Util::NowInSeconds() {
    return SecondsClockAt(now());
}

int32_t Util::SecondsBetween(int32_t earlier, int32_t later) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

int64_t Util::now() {
    return Engine::current().clock().millis();
}

int64_t Util::DateInMS(const LocalDate& date) {
    return Clock::ToMillis(date) - SECONDS_CLOCK_ORIGIN * 1000;
}

std::string Util::TimestampFromSeconds(int32_t s) {
    // C++ division truncates toward zero, so a negative s gives negative parts.
    const int32_t days = s / 86400;
    const int32_t hours = s % 86400 / 3600;
    const int32_t minutes = s % 86400 % 3600 / 60;
    const int32_t seconds = s % 86400 % 3600 % 60;
    std::string text = twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
    if (s < -86399 || s > 86399) text = twoDigits(days) + ":" + text;
    return text;
}

std::string Util::ReturnDeviceID() {
    Prefs& prefs = Engine::current().prefs();
    if (prefs.HasKey("deviceID")) {
        std::string stored = prefs.GetString("deviceID");
        if (utf16Length(stored) > 3) return stored;
    }
    std::string id = Engine::current().device().deviceId();
    prefs.SetString("deviceID", id);
    prefs.Save();
    return id;
}

std::string Util::ReturnUniqueID() {
    // Seeded once per thread from the operating system: identifiers must not repeat
    // between devices or runs, so the game's seeded generators are not used here.
    thread_local std::mt19937_64 rng = [] {
        std::random_device rd;
        std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(seq);
    }();
    uint64_t hi = rng();
    uint64_t lo = rng();
    hi = (hi & ~uint64_t{0xF000}) | 0x4000;                     // version 4
    lo = (lo & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60); // RFC 4122 variant
    char buf[40];
    std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(hi >> 32),
                  static_cast<unsigned>((hi >> 16) & 0xFFFF), static_cast<unsigned>(hi & 0xFFFF),
                  static_cast<unsigned>(lo >> 48),
                  static_cast<unsigned long long>(lo & 0xFFFFFFFFFFFFull));
    return buf;
}

bool Util::VariableSeenFirstTime(std::string_view name) {
    Prefs& prefs = Engine::current().prefs();
    if (prefs.GetInt(name, -1) != -1) return false;
    prefs.SetInt(name, 1);
    prefs.Save();
    return true;
}

std::optional<std::vector<uint8_t>> Util::LoadResourceBytes(std::string_view name) {
    return Engine::current().resources().Load(name);
}

std::optional<Message> Util::LoadResourceMessage(std::string_view name) {
    std::optional<std::vector<uint8_t>> bytes = LoadResourceBytes(name);
    if (!bytes) return std::nullopt;
    Message m(std::move(*bytes));
    try {
        m.read4Bytes(); // a leading int that no reader needs
    } catch (const MessageError&) {
        Log::line("RESOURCE TOO SHORT: " + std::string(name));
        return std::nullopt;
    }
    return m;
}

bool Util::UsingWideDeviceLikeTablet() {
    const Screen& s = Engine::current().screen();
    return s.height() > 0 && static_cast<float>(s.width()) / static_cast<float>(s.height()) > 0.65f;
}

bool Util::UsingNotTooTallPhone() {
    const Screen& s = Engine::current().screen();
    return s.height() > 0 && static_cast<float>(s.width()) / static_cast<float>(s.height()) > 0.5f;
}

float Util::DeviceDiagonalSizeInInches() {
    const Screen& s = Engine::current().screen();
    const float dpi = s.dpi();
    if (!(dpi > 0)) return 0;
    const float w = static_cast<float>(s.width()) / dpi;
    const float h = static_cast<float>(s.height()) / dpi;
    return std::sqrt(w * w + h * h);
}

} // namespace marrowby

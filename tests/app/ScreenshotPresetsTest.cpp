// What --pref and --clock read: numbers, texts and times relative to the run's start, dates
// that exist and offsets the seconds clock can hold; stored in order, the last of a key
// winning, and saved.
#include "app/ScreenshotPresets.h"

#include "foundation/Util.h"
#include "platform/core/Clock.h"
#include "platform/core/MemoryPrefs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace marrowby {
namespace {

using Kind = PrefPreset::Kind;

// The first equals sign ends the key, so promoURL keeps a=b inside its text. Failing as a number
// or a time does not always make a value text: 2147483648, one past the int limit, and now-x are
// refused, while 12ab and nowhere are kept as texts.
TEST(ScreenshotPresets, ReadsNumbersTextsAndTimesAndRefusesWhatIsNeither) {
    const struct {
        const char* arg;
        std::optional<Kind> kind; // none: refused
        int64_t number;
        const char* text;
    } cases[] = {
        {"REVIEW_PROMPT=1", Kind::Number, 1, ""},
        {"LOVES_IT=+1", Kind::Number, 1, ""},
        {"Low=-2147483648", Kind::Number, -2147483648LL, ""},
        {"USERNAME=Ace High", Kind::Text, 0, "Ace High"},
        {"USERNAME=", Kind::Text, 0, ""},
        {"promoURL=https://example.org/a=b", Kind::Text, 0, "https://example.org/a=b"},
        {"Where=nowhere", Kind::Text, 0, "nowhere"},
        {"Code=12ab", Kind::Text, 0, "12ab"},
        {"INITIAL_TIMESTAMP=now", Kind::Clock, 0, ""},
        {"INITIAL_TIMESTAMP=now-90000", Kind::Clock, -90000, ""},
        {"ad_viewed_time=now+30", Kind::Clock, 30, ""},
        {"NoKey", std::nullopt, 0, ""},
        {"=1", std::nullopt, 0, ""},
        {"Big=2147483648", std::nullopt, 0, ""},
        {"Sign=-", std::nullopt, 0, ""},
        {"At=now-", std::nullopt, 0, ""},
        {"At=now-5000000000", std::nullopt, 0, ""},
        {"At=now-x", std::nullopt, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        PrefPreset p;
        const bool read = ScreenshotPresets::ParsePref(c.arg, p);
        ASSERT_EQ(read, c.kind.has_value());
        // The preset's fields are compared only after a successful read; nothing is asked of them
        // after a refusal.
        if (!read) continue;
        EXPECT_EQ(p.kind, *c.kind);
        EXPECT_EQ(p.number, c.number);
        EXPECT_EQ(p.text, c.text);
    }
}

TEST(ScreenshotPresets, TheClockStartsAtARealDateOrAnOffsetFromTheUsualStart) {
    const int64_t usual = Clock::ToMillis(LocalDate{2024, 1, 15, 12, 0, 0, 0});
    EXPECT_EQ(ScreenshotPresets::DefaultStart(), usual);
    // Offsets are given in seconds and the start is in milliseconds, so +86401, a day and a
    // second, adds 86,401,000. Month and day need two digits and a time needs its minutes, which
    // rules out 2024-1-5 and 2024-01-15T12. 3000000000 seconds is more than 32 bits can hold.
    const struct {
        const char* arg;
        std::optional<int64_t> start;
    } cases[] = {
        {"+86401", usual + 86'401'000},
        {"-60", usual - 60'000},
        {"2024-02-29", Clock::ToMillis(2024, 2, 29)},
        {"2025-12-31T23:59", Clock::ToMillis(2025, 12, 31, 23, 59)},
        {"2025-06-01 08:30:15", Clock::ToMillis(2025, 6, 1, 8, 30, 15)},
        {"2023-02-29", std::nullopt},
        {"2024-13-01", std::nullopt},
        {"2024-01-15T24:00", std::nullopt},
        {"2024-1-5", std::nullopt},
        {"2024-01-15T12", std::nullopt},
        {"+3000000000", std::nullopt},
        {"+", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        int64_t start = 0;
        ASSERT_EQ(ScreenshotPresets::ParseClock(c.arg, start), c.start.has_value());
        if (c.start) {
            EXPECT_EQ(start, *c.start);
        }
    }
}

TEST(ScreenshotPresets, StoresInOrderWithTimesReadAtTheStartAndSaves) {
    // Parsing keeps T as the bare offset -90000; it becomes a time only when Apply is given the
    // start.
    std::vector<PrefPreset> presets;
    for (const char* arg : {"A=1", "B=text", "A=2", "T=now-90000", "Wrap=now+2147483647"}) {
        PrefPreset p;
        ASSERT_TRUE(ScreenshotPresets::ParsePref(arg, p)) << arg;
        presets.push_back(p);
    }
    MemoryPrefs prefs;
    const int64_t start = Clock::ToMillis(2024, 3, 1, 9, 0);
    ScreenshotPresets::Apply(presets, prefs, start);
    const int32_t now = Util::SecondsClockAt(start);
    EXPECT_EQ(prefs.GetInt("A"), 2) << "the later value wins";
    EXPECT_EQ(prefs.GetString("B"), "text");
    EXPECT_EQ(Util::SecondsBetween(prefs.GetInt("T"), now), 90000);
    // Wrap uses the largest 32-bit offset, so the sum may pass the int limit. The two times are
    // compared through SecondsBetween, earlier one first, because a plain signed subtraction here
    // could overflow.
    EXPECT_EQ(Util::SecondsBetween(now, prefs.GetInt("Wrap")), 2147483647);
    // Five presets make one save, and with no key left pending that save must come after the last
    // of them is set.
    EXPECT_EQ(prefs.saveCount(), 1);
    EXPECT_TRUE(prefs.pendingKeys().empty());
}

} // namespace
} // namespace marrowby

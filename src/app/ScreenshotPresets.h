// What a screenshot run stores and what its clock says before the first scene loads, so that
// a page that depends on the past (the cashier's question a day after the first visit, a
// count-down) can be drawn: --pref KEY=VALUE (repeatable) and --clock WHEN. They act on the
// run's own in-memory store and clock only, never on the player's data folder.
//
//   --pref KEY=VALUE   a whole number is stored as a number, "now", "now-N" or "now+N" as the
//                      game's seconds clock at the run's start (minus or plus N seconds), and
//                      anything else as text; KEY= stores the empty text
//   --clock WHEN       the run's clock starts at the local time YYYY-MM-DD[THH:MM[:SS]], or
//                      +N / -N seconds from the usual start (2024-01-15 12:00)
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowby {

class Prefs;

struct PrefPreset {
    enum class Kind { Number, Text, Clock };
    std::string key;
    Kind kind = Kind::Text;
    // Number: the value; Clock: the seconds added to the clock's start.
    int64_t number = 0;
    std::string text;
};

class ScreenshotPresets {
public:
    // What --pref and --clock want, for the messages of a bad value.
    static constexpr const char* PREF_NEEDS =
        "KEY=VALUE (a whole number, now, now-SECONDS, now+SECONDS or a text)";
    static constexpr const char* CLOCK_NEEDS = "YYYY-MM-DD[THH:MM[:SS]], +SECONDS or -SECONDS";

    // One --pref value; false when it is not KEY=VALUE or its number does not fit.
    static bool ParsePref(std::string_view arg, PrefPreset& out);
    // One --clock value as the local milliseconds the run's clock starts at; false when it
    // is neither a real date nor an offset within the seconds clock's range.
    static bool ParseClock(std::string_view arg, int64_t& startMillis);

    // The usual start of a screenshot's clock.
    static int64_t DefaultStart();

    // Stores every preset in order (a later one of the same key wins) and saves, with "now"
    // read at startMillis.
    static void Apply(std::span<const PrefPreset> presets, Prefs& prefs, int64_t startMillis);
};

} // namespace marrowby

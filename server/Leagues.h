// The league ladder as the game names it, lowest first (level 1 to 12), with the line break
// between the tier and the rest, and the size of every league.
#pragma once

#include <array>
#include <string_view>

namespace marrowby::leagues {

inline constexpr int PLACES = 25;
inline constexpr int LEVELS = 12;
inline constexpr std::array<std::string_view, LEVELS> NAMES = {
    "Amateur\nLeague Low",      "Amateur\nLeague Mid",      "Amateur\nLeague High",
    "Intermediate\nLeague Low", "Intermediate\nLeague Mid", "Intermediate\nLeague High",
    "Expert\nLeague Low",       "Expert\nLeague Mid",       "Expert\nLeague High",
    "Pro\nLeague Low",          "Pro\nLeague Mid",          "Pro\nLeague High",
};
// Where a user without a league starts: the league the game assumes when it has none stored.
inline constexpr int START_LEVEL = 2;

// 1..12 for a name on the ladder, 0 otherwise.
inline int levelOf(std::string_view name) {
    for (int i = 0; i < LEVELS; ++i) {
        if (NAMES[i] == name) return i + 1;
    }
    return 0;
}
inline std::string_view nameOf(int level) {
    return NAMES[level - 1];
}

} // namespace marrowby::leagues

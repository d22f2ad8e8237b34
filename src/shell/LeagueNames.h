// The league ladder on the device: the twelve league names from lowest to highest, and the
// moves one rung up or down of the stored league ("LEAGUE", saved at once). A missing name, or
// one not on the ladder, is left as it is by both moves.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace marrowby {

class LeagueNames {
public:
    static constexpr const char* KEY = "LEAGUE";
    // Where a league name is needed and none is stored.
    static constexpr const char* DEFAULT_LEAGUE = "Amateur\nLeague Mid";
    static constexpr int LEVELS = 12;
    static constexpr std::array<std::string_view, LEVELS> NAMES = {
        "Amateur\nLeague Low",      "Amateur\nLeague Mid",      "Amateur\nLeague High",
        "Intermediate\nLeague Low", "Intermediate\nLeague Mid", "Intermediate\nLeague High",
        "Expert\nLeague Low",       "Expert\nLeague Mid",       "Expert\nLeague High",
        "Pro\nLeague Low",          "Pro\nLeague Mid",          "Pro\nLeague High",
    };

    // 1 to 12 for a name on the ladder, 0 for any other.
    static int Level(std::string_view name);
    // The stored league, or DEFAULT_LEAGUE when none is stored.
    static std::string Current();

    // The name one rung up (step 1) or down (step -1) from name; name itself at the ends of the
    // ladder or when it is not on it.
    static std::string Neighbour(std::string_view name, int step);

    static void MoveUp();
    static void MoveDown();
    // False exactly at the top (up) and at the bottom (down) of the ladder.
    static bool CanMoveUp();
    static bool CanMoveDown();

    // "Amateur\nLeague Mid" as "Amateur Mid": the line break a blank, "League " gone.
    static std::string ShortName(std::string_view name);

private:
    static void move(int step);
};

} // namespace marrowby

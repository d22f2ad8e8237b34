/*
 * Finds a league's place on the ladder by its exact name and moves the stored league one rung.
 * Level is 1-based with 0 for unknown, and Neighbour returns its input where no move is possible,
 * which move takes as nothing to save.
 */
#include "shell/LeagueNames.h"

#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"

namespace marrowby {

int LeagueNames::Level(std::string_view name) {
    for (int i = 0; i < LEVELS; ++i) {
        if (NAMES[i] == name) return i + 1;
    }
    return 0;
}

std::string LeagueNames::Current() {
    return Engine::current().prefs().GetString(KEY, DEFAULT_LEAGUE);
}

std::string LeagueNames::Neighbour(std::string_view name, int step) {
    const int level = Level(name);
    const int next = level + step;
    if (level == 0 || next < 1 || next > LEVELS) return std::string(name);
    // Level 2 with step 1 gives next 3, which is index 2 of NAMES.
    return std::string(NAMES[static_cast<size_t>(next - 1)]);
}

void LeagueNames::move(int step) {
    Prefs& prefs = Engine::current().prefs();
    if (!prefs.HasKey(KEY)) return;
    const std::string name = prefs.GetString(KEY, "");
    const std::string next = Neighbour(name, step);
    if (next == name) return;
    prefs.SetString(KEY, next);
    prefs.Save();
}

void LeagueNames::MoveUp() {
    move(1);
}

void LeagueNames::MoveDown() {
    move(-1);
}

bool LeagueNames::CanMoveUp() {
    return Engine::current().prefs().GetString(KEY, "") != NAMES[LEVELS - 1];
}

bool LeagueNames::CanMoveDown() {
    return Engine::current().prefs().GetString(KEY, "") != NAMES[0];
}

std::string LeagueNames::ShortName(std::string_view name) {
    std::string s(name);
    for (char& c : s) {
        if (c == '\n') c = ' ';
    }
    // "Pro\nLeague High" is "Pro League High" by now and leaves as "Pro High".
    for (size_t at = s.find("League "); at != std::string::npos; at = s.find("League ")) {
        s.erase(at, 7);
    }
    return s;
}

} // namespace marrowby

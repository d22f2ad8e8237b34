// One row of the league summary panel (place, user, points, reward over a background), and
// the league's rewards and its end: the chips each of the top five places wins in each league,
// and the acknowledgement of an ended league, which pays the stored reward, moves the user up
// or down and asks for the next league. The rows belong to the league screen's panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>

namespace marrowby {

class Element;
class Label;

class LeagueSummary : public Component {
public:
    static constexpr std::array<int, 16> rewards = {100,   200,   300,   400,   500,   1000,
                                                    2000,  3000,  5000,  7000,  10000, 15000,
                                                    25000, 50000, 75000, 100000};
    // A league has ended and waits for the user's acknowledgement.
    static bool leagueHasEnded;

    // Chips for a place (1 to 5) in a league of the ladder; 0 for any other place or name.
    static int Reward(std::string_view league, int place);
    // The acknowledgement of the league-ended panel: pays, moves, asks for the next league.
    static void LeagueHasPossiblyEnded();

    Ref<Element> background;
    Ref<Label> place;
    Ref<Label> user;
    Ref<Label> points;
    Ref<Label> reward;
};

} // namespace marrowby

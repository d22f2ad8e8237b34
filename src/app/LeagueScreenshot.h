// The league screen staged for a screenshot (marrowby --screenshot ... --scene Rankings
// --league STAGE): a signed-up user in a league of made-up members, on the introduction, the
// league bar, the summary or the end of the league. The standings are handed to the screen
// as if the server had sent them, marked final so that nothing is asked of a network that a
// screenshot does not have.
#pragma once

#include <string_view>

namespace marrowby {

class LeagueScreenshot {
public:
    // Before the first frame: the stored user and points the stage starts from.
    static void Prepare(std::string_view stage);
    // Before each frame f of the run.
    static void Frame(std::string_view stage, int f);
};

} // namespace marrowby

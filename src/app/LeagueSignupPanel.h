// The league sign-up panel as the league screen shows it on its introduction: the
// text box for the name (typed on the game's keyboard), six slots of suggested names, a button
// for more suggestions, the button that signs up, and the busy spinner.
#pragma once

#include "platform/core/Math.h"

namespace marrowby {

class Element;
class LeagueSignup;

// Builds the panel, 560 × 300 reference units centred at `at` under parent, and returns its
// component. Element names are stable: "League Signup" (the panel), "Name Box", "Suggestions",
// "Suggestion 0" ... "Suggestion 5", "More Names", "Sign Up", "Signup Spinner".
LeagueSignup* BuildLeagueSignup(Element* parent, Vec2 at);

// A page holding the panel alone, for trying it out before the league screen is reached.
inline constexpr const char* LEAGUE_SIGNUP_SCENE = "LeagueSignup";
void BuildLeagueSignupScene();

} // namespace marrowby

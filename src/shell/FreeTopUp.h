// A way on for a player who is broke, while the cashier has no chip sources of its own: when
// the bankroll (with any chips still owed from a table) cannot cover the smallest table's
// buy-in, the cashier offers to fill it up to a new player's bankroll, at most once every
// PERIOD_SECONDS. The time of the last top-up is kept under a key of its own that nothing else
// reads, so the cashier's real sources can replace this without touching stored chips.
//
// FreeTopUp holds the rule; FreeTopUpOffer, a component on the cashier page, shows it: a line
// of text (on its own element) and the button that takes the chips (shown only when they are
// there to take). Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <string>

namespace marrowby {

class Element;

class FreeTopUp {
public:
    // Seconds clock (Util::NowInSeconds) of the last top-up; absent or 0: never.
    static constexpr const char* LAST_TOP_UP = "free_top_up_time";
    // Ten minutes: short enough that nobody is stranded, long enough that it is no chip tap.
    static constexpr int PERIOD_SECONDS = 600;

    enum class State {
        NotNeeded, // the chips cover a buy-in
        Available, // broke, and the top-up can be taken now
        Waiting,   // broke, and the last top-up was less than a period ago
    };

    // The cheapest buy-in of the lobby's tables.
    static int SmallestBuyIn();
    // The chips the player has: the bankroll and what a table still owes it.
    static int ChipsHeld();
    static State Check();
    // Seconds until the top-up can be taken again; 0 when it can be now.
    static int SecondsUntilNext();
    // The chips a top-up adds now (0 when it is not available).
    static int Amount();
    // Takes the top-up when it is available: adds the chips with the bankroll's own notice
    // (which reloads the page when it closes) and remembers the time. False when not.
    static bool Claim();
};

class FreeTopUpOffer : public Component {
public:
    static constexpr const char* BROKE_TEXT =
        "Your bankroll cannot cover the smallest buy-in.  Take free chips to play on.";
    static constexpr const char* WAITING_TEXT = "Free chips again in ";
    static constexpr const char* NOT_NEEDED_TEXT =
        "Free chips are offered here whenever your bankroll cannot cover a buy-in.";

    // The line of text (an element with a Label) and the button that claims.
    Ref<Element> text;
    Ref<Element> button;

    // Bound to the button.
    void Take();

protected:
    void update() override;
};

} // namespace marrowby

// Quick bet sizes for the raise control, over the hero's cards: the minimum raise, half the pot,
// the pot and all-in, one tap each. A size only stages the raise control's amount (the hero's
// action text and preview chips follow, as after a drag); the action button still confirms it.
// Every size is clamped to the raises the control itself offers (RaiseButton::RaiseRange), so a tap
// can only ever stage a raise the betting rules take; a size the stack or the opponents cannot
// cover is dimmed, and the all-in gives the most that can be staged.
//
// A component on the bar element that holds the four buttons (Build makes them); the bar
// shows while the raise control does. "prefs_quick_bets" = 1 turns the sizes off (and the
// keyboard shortcuts with them). Main thread only.
#pragma once

#include "engine/Game.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>

namespace marrowby {

class Element;
class Label;
class RaiseButton;

class QuickBets : public Component {
public:
    enum Size { MIN, HALF_POT, POT, ALL_IN, SIZES };
    static constexpr std::array<const char*, SIZES> CAPTIONS{"MIN", "1/2 POT", "POT", "ALL-IN"};
    // The option shared with the keyboard shortcuts: 0 (the default) on, 1 off.
    static constexpr const char* PREF = "prefs_quick_bets";
    static constexpr float DIMMED_ALPHA = 0.35f;

    // ---- set in the scene ----
    std::array<Ref<Element>, SIZES> buttons;
    std::array<Ref<Label>, SIZES> captions;
    Ref<RaiseButton> raiseButton;

    // What a size stages: the raise above the call level (as the raise control's amount), and
    // whether the size is offered. Sizes are in whole small blinds, then clamped to the
    // control's range; a pot-sized raise is the pot after the hero's call. A size at or past
    // the top of the range is dimmed in favour of the all-in, which stays offered while any
    // raise is.
    struct Offer {
        int raise = 0;
        bool enabled = false;
    };
    static Offer OfferFor(const Game& game, Size size);

    // A tap on a size: stages its raise (nothing while it is dimmed or the control is inert).
    void Choose(Size size);
    // Whether the option leaves the sizes on.
    static bool Enabled();

    // Builds the bar on the table canvas beside the raise control, hidden, with this component.
    static QuickBets* Build(Element* canvas, RaiseButton* raiseButton);

protected:
    void start() override;
    void lateUpdate() override;

private:
    bool on_ = true;
};

} // namespace marrowby

// The table's keyboard shortcuts on a desktop: F folds, C checks or calls, R stages a raise,
// A stages the all-in, the arrows raise the staged amount or lower it, Enter confirms what is
// staged, and "?" or H opens the help that lists them (as does the small "?" control). Each key
// does exactly what its control would do, through the same operations, and only on the hero's
// turn: raises go through the raise control (RaiseButton::SetRaise) within the range it
// offers, and confirming is the action button's TakeAction.
//
// A component on the table canvas's key layer (Build makes it with the "?" control and the
// help panel). It reads the keys only where the device has a hardware keyboard, and
// "prefs_quick_bets" = 1 turns it off with the quick sizes. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <utility>

namespace marrowby {

class Element;
class Game;
class GameComponent;
class RaiseButton;

class TableKeys : public Component {
public:
    // ---- set in the scene ----
    Ref<GameComponent> table;
    Ref<RaiseButton> raiseButton;
    // The help panel and the "?" control that opens it.
    Ref<Element> help;
    Ref<Element> helpButton;

    enum class Command { None, Fold, CheckCall, Raise, AllIn, More, Less, Confirm, Help };
    // The keys and what they do, as the help lists them.
    static constexpr std::array<std::pair<const char*, const char*>, 7> SHORTCUTS{{
        {"F", "Fold"},
        {"C", "Check or call"},
        {"R", "Raise (minimum first)"},
        {"A", "All-in"},
        {"Arrows", "Raise more or less"},
        {"Enter", "Confirm"},
        {"? or H", "Show or hide this help"},
    }};
    static constexpr const char* HELP_TITLE = "Keyboard shortcuts";

    // The command of one typed character (letters in either case; the arrows as the input
    // reports them), None for any other.
    static Command CommandFor(char16_t key);
    // The staged raise one step (a big blind) up or down from staged, within the raise
    // control's range: up from none is the minimum raise, down from the minimum is none.
    static int Stepped(const Game& game, int staged, int direction);
    // The raise staged now: what the hero's preview puts in above the call, 0 for a check or
    // a call.
    static int StagedRaise(const Game& game);

    // Carries out one command (as a key press would).
    void Press(Command command);
    void ToggleHelp();
    bool helpShowing() const;
    // Keys are read at all: a hardware keyboard and the option on.
    bool active() const { return active_; }

    static TableKeys* Build(Element* canvas, GameComponent* table, RaiseButton* raiseButton);

protected:
    void start() override;
    void update() override;

private:
    bool heroTurn() const;
    bool active_ = false;
};

} // namespace marrowby

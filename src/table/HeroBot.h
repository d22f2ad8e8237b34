// A bot in the hero's seat that plays through the table's real controls: it feeds pointer
// presses, moves and releases to the engine's input, one event a frame, exactly as a finger
// would, so the buttons, the raise control's drag and the fold button do their own work. It
// taps to start each hand, folds, checks, calls or drags the raise control up and confirms,
// closes any dialog that comes up, and taps the leave area when the visit is over. Used by the
// soak test, the command-line autoplay and the window's demo mode.
//
// Add it anywhere in a table scene; it plays that table's GameComponent::singleton. Its
// choices come from a seeded random player, so a run is repeatable.
#pragma once

#include "engine/BotPlayers.h"
#include "engine/CryptoUtil.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace marrowby {

class Element;
class GameComponent;

class HeroBot : public Component {
public:
    // Seeds the bot's choices (read at start).
    int64_t seed = 1;
    double foldChance = 0.15;
    double raiseChance = 0.2;
    // False: the table waits after each hand until this is set again.
    bool startHands = true;
    // Tap the leave area when the visit is over ("You win!" or "You've lost.").
    bool leaveWhenOver = true;
    // A gesture whose effect has not shown after this many frames is given up and decided
    // again (a tap that found the control already gone).
    static constexpr int PATIENCE_FRAMES = 90;

    // Hero turns played, raises dragged and hands started by this bot.
    int turnsPlayed() const { return turns_; }
    int raisesDragged() const { return raises_; }
    int handsStarted() const { return hands_; }

    // Nothing queued on any sequencer of the table and no routine of the controller waiting:
    // every chip has landed and the hand waits for nobody but the user.
    static bool TableIdle(const GameComponent& table);

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    struct Event {
        enum Kind { Down, Move, Up } kind;
        Vec2 at;
    };
    // What the bot waits to see after a gesture before it decides again.
    enum class Expect { Nothing, TurnOver, Folded, HandStarted, Left };

    void decide(GameComponent& table);
    void playTurn(GameComponent& table);
    bool satisfied(const GameComponent& table) const;
    void tap(const Element& e);
    void dragUp(const Element& e, float toY);
    void feed(const Event& e);

    std::deque<Event> events_;
    Expect expect_ = Expect::Nothing;
    int waited_ = 0;
    int turns_ = 0;
    int raises_ = 0;
    int hands_ = 0;
    // The table was idle at the end of the last frame, after every routine had run. A hand
    // ends in the middle of a frame, and the seats' own routines may queue fades later in
    // that frame: a new hand waits for a frame that ended idle, so whoever checks the table
    // between hands sees it between hands.
    bool idleAtFrameEnd_ = false;
    std::optional<RandomPlayer> bot_;
    CryptoUtil heights_;
};

} // namespace marrowby

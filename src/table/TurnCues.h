// Whose turn it is, at a glance: a gold ring around the face of the opponent whose decision the
// hand waits on (a glow around the hero's cards on the hero's turn), and an "ALL-IN" badge on
// every seat that has no chips left behind its bet, kept until the hand ends.
//
// A component on the table scene's canvas cue layer (Build makes it with its elements), which
// reads the rules (Game::singleton) and the controller's pending continuation every late update
// and shows the cues that match; it changes nothing at the table. "prefs_turn_ring" = 1 turns
// both cues off. Main thread only.
#pragma once

#include "engine/Game.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <optional>

namespace marrowby {

class Element;
class GameComponent;

class TurnCues : public Component {
public:
    // ---- set in the scene (index = player index: 0 the hero, 1..5 the opponents) ----

    std::array<Ref<Element>, Game::MAX_PLAYERS> rings;
    std::array<Ref<Element>, Game::MAX_PLAYERS> badges;
    Ref<GameComponent> table;

    // The option: 0 (the default) shows the cues, 1 hides them.
    static constexpr const char* PREF = "prefs_turn_ring";
    static constexpr const char* BADGE_TEXT = "ALL-IN";
    // The ring breathes between these opacities, once every PULSE_SECONDS.
    static constexpr float RING_ALPHA_LOW = 0.55f;
    static constexpr float RING_ALPHA_HIGH = 1.0f;
    static constexpr float PULSE_SECONDS = 1.2f;

    // The seat whose decision the hand waits on, or -1 when nobody is deciding (between
    // hands, while cards are dealt, chips gathered or the pot paid). pending is the hand's
    // next continuation: the turn driver's means the seat it will stop at is thinking; a
    // street's start, once its cards lie on the table (cardsDown), means the street's first
    // seat to decide is.
    static int ActingSeat(const Game& game, std::optional<GameStep> pending, bool cardsDown);
    // The first seat from `from` on, in the driver's order, that has a decision to take.
    static int NextToDecide(const Game& game, int from);
    // The seat is still in a hand in play with every chip of its stack in the pot.
    static bool AllIn(const Game& game, int seat);

    // The seat the ring is on now, -1 for none.
    int ringSeat() const { return ringSeat_; }
    // Whether the cues are shown at all (the option).
    bool cuesOn() const { return on_; }

    // Builds the cue layer on the table canvas (rings and badges placed on the seats, hidden)
    // with this component on it; the scene puts it under the seats' labels.
    static TurnCues* Build(Element* canvas, GameComponent* table);

protected:
    void start() override;
    void lateUpdate() override;

private:
    int ringSeat_ = -1;
    bool on_ = true;
};

} // namespace marrowby

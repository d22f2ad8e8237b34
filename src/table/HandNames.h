// What a player reads off the table besides the cards themselves: the hero's best hand named
// under its cards, each hand shown at the showdown named beside its seat, the pot each payout
// layer is ("Main pot", "Side pot 1", ...) and that layer's winning five cards lifted out of
// the rest, which dim. Everything here follows the card faces on screen (the dealer's
// animation), never the rules' state ahead of it; the rules only say who wins which layer.
//
// One per table scene, on an element of the interface canvas that also holds its labels;
// reached through HandNames::singleton by the table controller's two hooks. The option
// "prefs_hand_names" (0 on, the default; 1 off) is read when the table starts and at every
// new hand. The card elements are the board card dealer's; marks are undone before the next
// layer and at the next hand. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <cstdint>
#include <string>

namespace marrowby {

class CardAnimator;
class Element;
class Game;
class Label;

class HandNames : public Component {
public:
    static constexpr const char* PREFS_HAND_NAMES = "prefs_hand_names";
    static constexpr int NUM_CARDS = 17;
    // How far a winning card rises from its shadow, in the card layer's units.
    static constexpr float LIFT = 0.22f;
    // The tint of the cards that are not part of the layer's winning five.
    static constexpr float DIMMED = 0.5f;

    // ---- set in the scene ----

    Ref<CardAnimator> cardAnimator;
    // Under the hero's cards.
    Ref<Label> heroHand;
    // Beside opponent view 0..4's shown cards.
    std::array<Ref<Label>, 5> shownHands;
    // The pot being paid, next to the result message.
    Ref<Label> potName;

    static Ref<HandNames> singleton;

    // Builds the element, its labels on canvas (the 640 x 960 reference canvas of the table)
    // and the component, which reads the faces of the cards that cards deals.
    static HandNames* Build(Element* canvas, CardAnimator* cards);

    // ---- hooks of the table controller ----

    // A new hand starts: marks and the pot name go, the option is read again.
    static void HandStarting();
    // The rules are about to pay the next layer of the showdown: names that pot and marks its
    // winners' fives. Call it just before Game::DetermineWinner.
    static void PotAboutToBePaid(Game& game);

    // ---- what shows ----

    bool on() const { return on_; }
    // Bit i set: card index i is lifted as part of a winning five.
    uint32_t markedCards() const { return marked_; }
    // The card code whose face shows at card index i, or 0 (no card, a back, hidden).
    int faceShowing(int cardIndex) const;
    // The name of a pot layer: "Main pot", "Side pot 2"; first..last when one payout covers
    // several layers ("Main pot and side pots", "Side pots 1-2").
    static std::string PotName(int first, int last);

protected:
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void readOption();
    void clearMarks();
    void mark(uint32_t cards);
    // The best hand in the two hole cards at first..first+1 and the board faces showing,
    // counting the board by whole streets (flop, turn, river) as they finish turning.
    std::string nameOf(int firstHoleCard) const;
    static void show(const Ref<Label>& label, const std::string& text);
    void place();

    // The last cards each seat's name was read from (0 for a card not counted), and the name.
    struct Named {
        std::array<int, 7> cards{};
        std::string name;
    };
    mutable std::array<Named, 6> named_{};
    bool on_ = true;
    uint32_t marked_ = 0;
    std::array<Vec3, NUM_CARDS> restPositions_{};
    int potsNamed_ = 0;
    int screenVersion_ = -1;
};

} // namespace marrowby

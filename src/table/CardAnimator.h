// The card dealer: a CustomAnimator on the board element that deals every card of a hand. Each
// card is a shadow and a card element made from cardTemplate under the card layer (sprites); the
// pair flies from the dealer origin to its place, community and hero cards turning face up on
// the way, opponent cards staying face down. The elements are kept by card index until
// RemoveAllCards, so the seats can show, turn or toss them:
//   0..4 the board (flop 0-2, turn 3, river 4), 5 and 6 the hero, 7 + 2k and 8 + 2k opponent
//   view k.
// The table controller calls DealCard in dealing order and queues its continuation on this same
// animator, so it runs once the deal's blocking steps are through. The hero seat also carries a
// CardAnimator, used only as a plain queue for its fold.
#pragma once

#include "anim/CustomAnimator.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <array>
#include <string>

namespace marrowby {

class Element;

class CardAnimator : public CustomAnimator {
public:
    static constexpr int NUM_CARDS = 17;
    static constexpr int FIRST_HERO_CARD = 5;
    static constexpr int FIRST_OPPONENT_CARD = 7;

    // ---- set in the scene ----

    // Instantiated for both the shadow and the card; its picture is the card back.
    Ref<Element> cardTemplate;
    // The dealer origin: every card starts at its position.
    Ref<Element> dummyDealer;
    // For opponent card k (card index k + 7): where a dealt card lies face down, where it goes
    // when shown, where it goes when folded. Place, rotation and scale are read from them.
    std::array<Ref<Element>, 10> opponentHoleCards;
    std::array<Ref<Element>, 10> opponentShowdownCards;
    std::array<Ref<Element>, 10> opponentDiscardedCards;
    // The layer every card element is parented to; positions below are in its local units.
    Ref<Element> sprites;
    // Set to 0 by the board: cards are always dealt from dummyDealer.
    int dealerIndex = 0;

    // ---- the dealt cards, by card index; empty for a card not dealt ----

    std::array<Ref<Element>, NUM_CARDS> dealtCards;  // the shadows
    std::array<Ref<Element>, NUM_CARDS> dealtCards2; // the cards

    CardAnimator() = default;
    // A copy keeps the scene wiring but deals its own cards.
    CardAnimator(const CardAnimator& other);

    // Where cards start: dummyDealer's world x and y, at z -8 (above everything on the cloth).
    Vec3 DealerPosition(float ignored = 0) const;
    // Board card 0..4: five places 1.3 apart centred on x = 0, at y 0.387.
    static Vec3 CommunityCardPosition(int cardIndex);
    // Hero card 5 or 6, fanned: the second lies to the right and slightly higher and nearer.
    // Wide (tablet-like) screens lift both by 0.1.
    static Vec3 HoleCardPosition(int cardIndex);

    // Queues the deal of one card (a card code, shown by its two-character name).
    void DealCard(int cardIndex, int card);
    void DealCard0(int cardIndex, const std::string& cardName);
    // End callback of each deal: the hero's second card ("last_hero") brings up its fold
    // button.
    void Done(const std::string& arg);
    // Destroys every dealt card and empties both arrays. Steps still queued for them complete
    // without effect.
    void RemoveAllCards();

    // True when the deal is quick: online, or the animation preference at its default 0.
    static bool QuickDeal();

private:
    void dealCommunityOrHero(int cardIndex, const std::string& cardName, Element* shadow,
                             Element* card, Vec3 s, bool quick);
    void dealOpponent(int cardIndex, Element* shadow, Element* card, Vec3 s);
};

} // namespace marrowby

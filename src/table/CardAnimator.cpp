/*
 * Turns each dealt card into a shadow and card pair and queues the steps that move both together.
 * DealCard0 checks the index, creates the pair, records it by index, queues sound and pause, then
 * hands over to the community and hero path or the opponent path. Elements exist as soon as a card
 * is dealt, while their movement waits in the animator's queue. The last step of either path calls
 * Done, which acts only on the hero's second card. RemoveAllCards clears the recorded pairs, and
 * has to run before an index is dealt again.
 */
#include "table/CardAnimator.h"

#include "engine/Deck.h"
#include "engine/Game.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"
#include "table/Player.h"

#include <memory>

namespace marrowby {

namespace {

// Used for the hero's shadows as well as the board's.
constexpr float COMMUNITY_SHADOW_ALPHA = 0.4f;
constexpr float OPPONENT_SHADOW_ALPHA = 0.5f;
constexpr float DEAL_PAUSE = 0.15f;
constexpr float FLIGHT_SECONDS = 0.15f;
constexpr float OPPONENT_FLIGHT_SECONDS = 0.10f;
constexpr float TURN_SECONDS = 0.15f;
// A face-down opponent card starts large, as if near the viewer, and drops onto
// its seat.
constexpr float OPPONENT_START_SCALE = 6.0f;
constexpr float OPPONENT_CARD_SCALE = 1.4f;

// Works for a table sprite or a canvas image; an element with neither is left as it is.
void putSprite(Element* e, SpritePtr sprite) {
    if (auto* s = e->findComponent<WorldSprite>())
        s->sprite = std::move(sprite);
    else if (auto* i = e->findComponent<Image>())
        i->sprite = std::move(sprite);
}

bool isHero(int i) {
    return i == 5 || i == 6;
}
bool isCommunity(int i) {
    return i >= 0 && i < 5;
}

} // namespace

// dealtCards and dealtCards2 are left out on purpose: they start empty, so RemoveAllCards on a
// copy can't destroy the original's cards. A new wiring field must be added to this list by hand,
// or copies lose it.
CardAnimator::CardAnimator(const CardAnimator& other)
    : CustomAnimator(other), cardTemplate(other.cardTemplate), dummyDealer(other.dummyDealer),
      opponentHoleCards(other.opponentHoleCards),
      opponentShowdownCards(other.opponentShowdownCards),
      opponentDiscardedCards(other.opponentDiscardedCards), sprites(other.sprites),
      dealerIndex(other.dealerIndex) {}

Vec3 CardAnimator::DealerPosition(float) const {
    const Element* d = dummyDealer.get();
    const Vec3 p = d ? d->position() : Vec3{};
    return Vec3{p.x, p.y, -8};
}

// Index 0 gives x = -2.6, index 2 gives 0 and index 4 gives 2.6.
Vec3 CardAnimator::CommunityCardPosition(int cardIndex) {
    return Vec3{static_cast<float>(cardIndex) * 1.3f - 2.6f, 0.387f, 0};
}

// Any index other than 5 gets the second card's place, so callers must pass only 5 or 6.
Vec3 CardAnimator::HoleCardPosition(int cardIndex) {
    const float lift = Util::UsingWideDeviceLikeTablet() ? 0.1f : 0.0f;
    if (cardIndex == 5) return Vec3{-2, -4.61f + lift, 0};
    return Vec3{-0.6f, -4.56f + lift, -0.01f};
}

bool CardAnimator::QuickDeal() {
    return Game::playingOnline || Engine::current().prefs().GetInt("prefs_animation", 0) == 0;
}

void CardAnimator::DealCard(int cardIndex, int card) {
    DealCard0(cardIndex, Deck::fullCardName(card));
}

void CardAnimator::DealCard0(int cardIndex, const std::string& cardName) {
    // The index is used directly on the arrays of NUM_CARDS entries, so it is checked before
    // anything is created or queued.
    if (cardIndex < 0 || cardIndex >= NUM_CARDS) {
        Log::line("DEAL CARD: NO PLACE FOR CARD INDEX " + std::to_string(cardIndex));
        return;
    }
    const Element* original = cardTemplate.get();
    if (!original) {
        Log::line("DEAL CARD: NO CARD TEMPLATE");
        return;
    }
    const bool quick = QuickDeal();
    const bool hero = isHero(cardIndex);
    const bool community = isCommunity(cardIndex);
    const size_t slot = static_cast<size_t>(cardIndex);

    Element* shadow = Element::instantiate(*original, sprites.get());
    shadow->setActive(true);
    shadow->setLocalPosition(DealerPosition());
    putSprite(shadow, GetSprite(std::string("card_shadow")));
    Util::SetAlpha(shadow, hero || community ? COMMUNITY_SHADOW_ALPHA : OPPONENT_SHADOW_ALPHA);
    // Replaces the reference through which RemoveAllCards would destroy an earlier shadow at this
    // index.
    dealtCards[slot] = shadow;
    // The template's scale is the base for every later scale: at 1, a hero card grows from 1 to 2,
    // and an opponent card shrinks from 6 to 1.4.
    const Vec3 s = shadow->localScale();

    if (community) {
        AddSound("deal_community");
        AddDelay(DEAL_PAUSE);
    } else {
        AddSound(hero ? "deal_hero" : "deal_opponent");
        // A quick deal drops this pause for hero and opponent cards, while board cards keep
        // theirs.
        if (!quick) AddDelay(DEAL_PAUSE);
    }

    Element* card = Element::instantiate(*original, sprites.get());
    card->setActive(true);
    card->setLocalPosition(shadow->localPosition());
    card->setLocalScale(s);
    dealtCards2[slot] = card;

    // The card's name goes only to the face-up path; the opponent path sets nothing but back
    // pictures.
    if (hero || community)
        dealCommunityOrHero(cardIndex, cardName, shadow, card, s, quick);
    else
        dealOpponent(cardIndex, shadow, card, s);
}

void CardAnimator::dealCommunityOrHero(int cardIndex, const std::string& cardName, Element* shadow,
                                       Element* card, Vec3 s, bool quick) {
    const bool hero = isHero(cardIndex);
    // Hero cards double in size on the way: they are the ones the user reads.
    const Vec3 S = hero ? s * 2.0f : s;
    // Only the height goes to zero; the width stays, so the card folds about its horizontal middle
    // line.
    const Vec3 flat{S.x, 0, S.z};

    auto flight = std::make_shared<CustomAnimation>(shadow, FLIGHT_SECONDS);
    flight->target2 = card;
    flight->async = true;
    flight->position1 = DealerPosition();
    flight->position2 = hero ? HoleCardPosition(cardIndex) : CommunityCardPosition(cardIndex);
    flight->scale1 = hero ? s : S;
    flight->scale2 = S;
    AddAnimation(flight);

    // Turning over: the card flattens to a line, then opens with its face
    // showing.
    auto flatten = std::make_shared<CustomAnimation>(shadow, TURN_SECONDS);
    flatten->target2 = card;
    // In a slow deal both turning steps block, so whatever is queued behind them waits until the
    // face is open.
    flatten->async = quick;
    flatten->scale1 = S;
    flatten->scale2 = flat;
    AddAnimation(flatten);

    auto open = std::make_shared<CustomAnimation>(shadow, TURN_SECONDS);
    open->target2 = card;
    open->async = quick;
    open->scale1 = flat;
    open->scale2 = S;
    open->imageName2 = cardName;
    open->endMethod = [this](const std::string& a) { Done(a); };
    // Card 6 is dealt after card 5 in index order, and only its argument gets past the check in
    // Done.
    open->endArg = cardIndex == 6 ? "last_hero" : "";
    AddAnimation(open);
}

void CardAnimator::dealOpponent(int cardIndex, Element* shadow, Element* card, Vec3 s) {
    // Card 7 maps to marker 0 and card 16 to marker 9, two markers for each seat.
    const size_t k = static_cast<size_t>(cardIndex - FIRST_OPPONENT_CARD);
    const Element* marker = opponentHoleCards[k].get();
    // The last two seats' cards spin the other way round on their way in.
    const float spin = cardIndex >= 13 ? -360.0f : 0.0f;

    auto flight = std::make_shared<CustomAnimation>(shadow, OPPONENT_FLIGHT_SECONDS);
    flight->target2 = card;
    flight->async = true;
    flight->position1 = DealerPosition();
    // Without a marker the flight ends where it began, so the card stays at the dealer's position.
    flight->position2 = marker ? marker->localPosition() : flight->position1;
    flight->rotation2 = Vec3{0, 0, (marker ? marker->localEulerAngles().z : 0.0f) + spin};
    flight->scale1 = s * OPPONENT_START_SCALE;
    flight->scale2 = s * OPPONENT_CARD_SCALE;
    flight->imageName = "card_shadow_small";
    flight->imageName2 = "back_small";
    AddAnimation(flight);

    // A step of no duration that sets the resting scale and pictures again after the flight and
    // reports to Done with no argument set here.
    auto settle = std::make_shared<CustomAnimation>(shadow, 0.0f);
    settle->target2 = card;
    settle->async = true;
    settle->newScale = s * OPPONENT_CARD_SCALE;
    settle->imageName = "card_shadow_small";
    settle->imageName2 = "back_small";
    settle->endMethod = [this](const std::string& a) { Done(a); };
    AddAnimation(settle);
}

void CardAnimator::Done(const std::string& arg) {
    if (arg != "last_hero") return;
    if (Player* p = Player::singleton.get()) p->ShowFoldButton();
}

void CardAnimator::RemoveAllCards() {
    for (size_t i = 0; i < NUM_CARDS; ++i) {
        if (Element* e = dealtCards[i].get()) e->destroy();
        if (Element* e = dealtCards2[i].get()) e->destroy();
        dealtCards[i].reset();
        dealtCards2[i].reset();
    }
}

} // namespace marrowby

#include "table/TurnCues.h"

#include "anim/CustomAnimation.h"
#include "anim/CustomAnimator.h"
#include "foundation/Utf.h"
#include "foundation/Util.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Visuals.h"
#include "table/BoardBuilder.h"
#include "table/CardAnimator.h"
#include "table/GameBoard.h"
#include "table/GameComponent.h"
#include "ui/Pictures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace marrowby {

namespace {

// Reference-canvas places. A face is 77 units across; its ring stands just outside it.
constexpr Vec2 RING_SIZE{100, 100};
// The hero's glow frames both cards (they span x -231..24 and y -468..-260).
constexpr Vec2 HERO_GLOW_CENTRE{-104, -364};
constexpr Vec2 HERO_GLOW_SIZE{272, 232};
// An opponent's badge lies over the lower edge of its face, above the stack label; the
// hero's over the lower half of its cards, clear of the corner indexes.
constexpr float BADGE_DROP = -27;
constexpr Vec2 BADGE_SIZE{74, 22};
constexpr Vec2 HERO_BADGE{-104, -428};
constexpr Vec2 HERO_BADGE_SIZE{110, 32};
constexpr float BADGE_FONT = 15;
constexpr float HERO_BADGE_FONT = 21;

Element* placed(const std::string& name, Element* parent, Vec2 at, Vec2 size, const char* picture) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    e->addComponent<Image>([&](Image& i) {
        i.sprite = Pictures::Get(picture);
        i.raycastTarget = false;
    });
    e->setActive(false);
    return e;
}

Element* badge(const std::string& name, Element* parent, Vec2 at, Vec2 size, float font) {
    Element* e = placed(name, parent, at, size, "badge_all_in");
    Element* text = Element::create("Text", e);
    text->setAnchors({0, 0}, {1, 1});
    text->setSizeDelta({0, 0});
    text->addComponent<Label>([&](Label& l) {
        l.text = toUtf16(TurnCues::BADGE_TEXT);
        l.fontSize = font;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.raycastTarget = false;
    });
    return e;
}

// The board's deal has no card in the air: what is left on its queue only keeps time.
bool cardsDown() {
    const CustomAnimator* a = GameBoard::cardAnimator.get();
    if (!a) return true;
    return std::none_of(a->animations.begin(), a->animations.end(),
                        [](const CustomAnimationPtr& step) {
                            return step && (step->target || step->target2 || step->alphaGroup);
                        });
}

void show(const Ref<Element>& e, bool on) {
    if (e && e->activeSelf() != on) e->setActive(on);
}

} // namespace

int TurnCues::NextToDecide(const Game& g, int from) {
    // The driver skips seats with nothing to decide at once; the ring goes straight to the
    // seat it will stop at, as the driver itself walks the table.
    int n = from;
    for (int i = 0; i < Game::MAX_PLAYERS; ++i) {
        if (n == 0) {
            const bool done =
                (g.acted[0] && g.investmentInStage[0] == g.callLevel) || g.stacks[0] == 0;
            if (!done) return g.folded[0] ? -1 : 0;
        } else if (g.inHand(n) && g.stacks[n] > 0 &&
                   (!g.acted[n] || g.investmentInStage[n] < g.callLevel)) {
            return n;
        }
        n = g.nextActivePlayer(n);
    }
    return -1;
}

int TurnCues::ActingSeat(const Game& g, std::optional<GameStep> pending, bool cardsDown) {
    if (!g.handPlayed || g.handOver) return -1;
    // The hero's controls are up (or its early fold is being handed on: nobody decides then).
    if (g.heroTurnPending()) return g.folded[0] ? -1 : 0;
    if (!pending || g.waitingToContinue || g.isStageDone()) return -1;
    switch (*pending) {
    case GameStep::DeterminePlayerAction: return NextToDecide(g, g.determineActionsN);
    // A street's first decision is taken the moment its pause after the deal is over.
    case GameStep::CardsDealtBeginPlay:
        return cardsDown ? NextToDecide(g, g.whoGoesFirst(Game::PRE_FLOP)) : -1;
    case GameStep::DealFlopDone:
        return cardsDown ? NextToDecide(g, g.whoGoesFirst(Game::FLOP)) : -1;
    case GameStep::DealTurnDone:
        return cardsDown ? NextToDecide(g, g.whoGoesFirst(Game::TURN)) : -1;
    case GameStep::DealRiverDone:
        return cardsDown ? NextToDecide(g, g.whoGoesFirst(Game::RIVER)) : -1;
    default: return -1;
    }
}

bool TurnCues::AllIn(const Game& g, int seat) {
    if (seat < 0 || seat >= Game::MAX_PLAYERS) return false;
    // Seats left with nothing at a hand's end leave at the next deal, so a seat in hand with
    // an empty stack put it all in this hand; it keeps the badge while the pot is paid.
    return g.handPlayed && !g.handOver && g.inHand(seat) && g.stacks[seat] == 0;
}

TurnCues* TurnCues::Build(Element* canvas, GameComponent* table) {
    Element* layer = Element::create("TurnCues", canvas);
    layer->setSizeDelta({0, 0});
    layer->setAnchoredPosition({0, 0});
    std::array<Element*, Game::MAX_PLAYERS> rings{};
    std::array<Element*, Game::MAX_PLAYERS> badges{};
    rings[0] = placed("TurnGlow0", layer, HERO_GLOW_CENTRE, HERO_GLOW_SIZE, "turn_glow");
    for (int s = 1; s < Game::MAX_PLAYERS; ++s) {
        const Vec2 at = BoardBuilder::ReferenceOffset(BoardBuilder::SEAT_CENTRES[s]);
        rings[s] = placed("TurnRing" + std::to_string(s), layer, at, RING_SIZE, "turn_ring");
    }
    badges[0] = badge("AllInBadge0", layer, HERO_BADGE, HERO_BADGE_SIZE, HERO_BADGE_FONT);
    for (int s = 1; s < Game::MAX_PLAYERS; ++s) {
        const Vec2 at = BoardBuilder::ReferenceOffset(BoardBuilder::SEAT_CENTRES[s]);
        badges[s] = badge("AllInBadge" + std::to_string(s), layer, at + Vec2{0, BADGE_DROP},
                          BADGE_SIZE, BADGE_FONT);
    }
    return layer->addComponent<TurnCues>([&](TurnCues& c) {
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            c.rings[s] = rings[s];
            c.badges[s] = badges[s];
        }
        c.table = table;
    });
}

void TurnCues::start() {
    on_ = Engine::current().prefs().GetInt(PREF, 0) != 1;
}

void TurnCues::lateUpdate() {
    const GameComponent* t = table.get();
    const Game* g = t && t->started() ? &t->game() : nullptr;
    ringSeat_ = -1;
    if (on_ && g) {
        ringSeat_ = ActingSeat(*g, t->pendingStep(), cardsDown());
    }
    const double phase = Engine::current().time() * 2 * std::numbers::pi / PULSE_SECONDS;
    const float breath = 0.5f + 0.5f * static_cast<float>(std::cos(phase));
    const float ringAlpha = RING_ALPHA_LOW + (RING_ALPHA_HIGH - RING_ALPHA_LOW) * breath;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        show(rings[s], s == ringSeat_);
        if (s == ringSeat_ && rings[s]) Util::SetAlpha(rings[s].get(), ringAlpha);
        show(badges[s], on_ && g && AllIn(*g, s));
    }
}

} // namespace marrowby

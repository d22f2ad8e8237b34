#include "table/HandNames.h"

#include "engine/Game.h"
#include "foundation/Utf.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Statics.h"
#include "platform/core/TextLayout.h"
#include "platform/core/Visuals.h"
#include "table/CardAnimator.h"
#include "table/GameComponent.h"
#include "table/HandReading.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace marrowby {

Ref<HandNames> HandNames::singleton;

namespace {

[[maybe_unused]] const bool kStaticsRegistered = Statics::add([] { HandNames::singleton.reset(); });

constexpr int FIRST_HERO_CARD = CardAnimator::FIRST_HERO_CARD;

// Reference-canvas places, in pixels from the centre. The hero's name stands under its cards
// (their lower edge is at about -468), or as low as the screen lets it on a 2 : 3 screen, where
// it rests on the cards' lower edge.
constexpr float HERO_NAME_X = -104;
constexpr float HERO_NAME_Y = -492;
constexpr float HERO_NAME_BOTTOM_GAP = 20;
constexpr Vec2 HERO_NAME_SIZE{290, 34};
constexpr float HERO_NAME_FONT = 24;
// Across the lower half of each opponent's shown pair of cards (their corners stay in
// sight): anywhere beside them lie the seat's own labels, the board or the bets. The side
// seats' names lean towards the middle, clear of the stacks beside their cards.
constexpr std::array<Vec2, 5> SHOWN_NAMES{{
    {-150, 100},
    {-112, 323},
    {-24, 283},
    {112, 323},
    {150, 100},
}};
constexpr Vec2 SHOWN_NAME_SIZE{190, 26};
// A side seat's stack label begins about 220 from the middle, level with its cards: the plate
// there keeps its outer edge inside this and grows towards the middle with longer names.
constexpr float SIDE_NAME_OUTER_EDGE = 204;
constexpr float SHOWN_NAME_FONT = 17;
// Above the result message, in the pot label's column.
constexpr Vec2 POT_NAME{0, -40};
constexpr Vec2 POT_NAME_SIZE{300, 30};
constexpr float POT_NAME_FONT = 22;
constexpr Color GOLD{1.0f, 0.85f, 0.35f, 1};
constexpr Color PLATE{0, 0, 0, 0.55f};
constexpr float PLATE_MARGIN = 24;

Label* addLabel(Element* parent, const std::string& name, Vec2 at, Vec2 size, float font,
                Color colour, bool plate) {
    Element* e = Element::create(name, parent);
    e->setSizeDelta(size);
    e->setAnchoredPosition(at);
    if (plate) {
        // The plate is the element's own picture; the words lie on a child over it.
        e->addComponent<Image>([](Image& i) {
            i.color = PLATE;
            i.raycastTarget = false;
        });
        Element* words = Element::create("Text", e);
        words->setAnchors({0, 0}, {1, 1});
        words->setOffsetMin({0, 0});
        words->setOffsetMax({0, 0});
        e = words;
    }
    Label* label = e->addComponent<Label>([&](Label& l) {
        l.fontSize = font;
        l.color = colour;
        l.hAlign = HAlign::Center;
        l.vAlign = VAlign::Middle;
        l.wrap = false;
        l.raycastTarget = false;
        l.shadowColor = Color(0, 0, 0, 0.75f);
        l.shadowOffset = Vec2{1.5f, -1.5f};
    });
    return label;
}

// The seat's first card index: the hero's are 5 and 6, opponent seat s's 5 + 2s and 6 + 2s.
constexpr int firstCardOf(int seat) {
    return FIRST_HERO_CARD + 2 * seat;
}

} // namespace

HandNames* HandNames::Build(Element* canvas, CardAnimator* cards) {
    Element* group = Element::create("HandNames", canvas);
    group->setSizeDelta({0, 0});
    group->setAnchoredPosition({0, 0});
    Label* hero = addLabel(group, "HeroHandName", {HERO_NAME_X, HERO_NAME_Y}, HERO_NAME_SIZE,
                           HERO_NAME_FONT, Color::white(), true);
    std::array<Label*, 5> shown{};
    for (size_t v = 0; v < shown.size(); ++v)
        shown[v] = addLabel(group, "ShownHandName" + std::to_string(v), SHOWN_NAMES[v],
                            SHOWN_NAME_SIZE, SHOWN_NAME_FONT, Color::white(), true);
    Label* pot = addLabel(group, "PotName", POT_NAME, POT_NAME_SIZE, POT_NAME_FONT, GOLD, false);
    return group->addComponent<HandNames>([&](HandNames& h) {
        h.cardAnimator = cards;
        h.heroHand = hero;
        for (size_t v = 0; v < shown.size(); ++v) h.shownHands[v] = shown[v];
        h.potName = pot;
    });
}

// ================= Lifecycle =================

void HandNames::start() {
    singleton = this;
    readOption();
    show(heroHand, "");
    for (const Ref<Label>& l : shownHands) show(l, "");
    show(potName, "");
    place();
}

void HandNames::onDestroy() {
    if (singleton.get() == this) singleton.reset();
}

void HandNames::readOption() {
    on_ = Engine::current().prefs().GetInt(PREFS_HAND_NAMES, 0) == 0;
}

void HandNames::show(const Ref<Label>& label, const std::string& text) {
    Label* l = label.get();
    if (!l) return;
    Element* e = l->element();
    // A plate is the label's parent and goes with it.
    if (e->parent() && e->parent()->findComponent<Image>() && !e->findComponent<Image>())
        e = e->parent();
    const std::u16string words = toUtf16(text);
    if (l->text != words) {
        l->text = words;
        if (e != l->element() && !words.empty()) {
            // The plate fits the words, so a short name does not sit on a long black bar.
            TextRequest r;
            r.text = l->text;
            r.font = l->font;
            r.size = l->fontSize;
            r.wrap = false;
            const float width = Engine::current().textLayout().layout(r).preferredWidth;
            e->setSizeDelta({width + PLATE_MARGIN, e->sizeDelta().y});
        }
    }
    const bool visible = !text.empty();
    if (e->activeSelf() != visible) e->setActive(visible);
}

void HandNames::place() {
    const Screen& screen = Engine::current().screen();
    screenVersion_ = screen.version();
    Label* l = heroHand.get();
    if (!l) return;
    Element* e = l->element()->parent() ? l->element()->parent() : l->element();
    const float w = static_cast<float>(screen.width()), h = static_cast<float>(screen.height());
    // The canvas matches the reference width on screens taller than 2 : 3, so they have more
    // reference units of height below the cards.
    float halfHeight = 480;
    if (w > 0 && h > 0 && w / h < 640.0f / 960.0f) halfHeight = h * 640 / w / 2;
    const float lowest = -halfHeight + HERO_NAME_BOTTOM_GAP + HERO_NAME_SIZE.y / 2;
    e->setAnchoredPosition({HERO_NAME_X, std::max(HERO_NAME_Y, lowest)});
}

// ================= Reading the cards =================

int HandNames::faceShowing(int cardIndex) const {
    const CardAnimator* a = cardAnimator.get();
    if (!a || cardIndex < 0 || cardIndex >= NUM_CARDS) return 0;
    const Element* card = a->dealtCards2[static_cast<size_t>(cardIndex)].get();
    if (!card || !card->activeInHierarchy()) return 0;
    const WorldSprite* s = card->findComponent<WorldSprite>();
    if (!s || !s->sprite) return 0;
    return HandReading::cardFromSpriteName(s->sprite->name);
}

std::string HandNames::nameOf(int firstHoleCard) const {
    const int a = faceShowing(firstHoleCard), b = faceShowing(firstHoleCard + 1);
    if (a == 0 || b == 0) return "";
    std::array<int, 7> cards{a, b};
    size_t n = 2;
    // The board counts street by street: a flop counts once its third card has turned.
    std::array<int, 5> board{};
    int showing = 0;
    for (int i = 0; i < 5; ++i) {
        board[static_cast<size_t>(i)] = faceShowing(i);
        if (board[static_cast<size_t>(i)] == 0) break;
        ++showing;
    }
    const int counted = showing >= 3 ? showing : 0;
    for (int i = 0; i < counted; ++i) cards[n++] = board[static_cast<size_t>(i)];
    // The cards change a few times a hand; the name is worked out again only then.
    Named& named = named_[static_cast<size_t>((firstHoleCard - FIRST_HERO_CARD) / 2)];
    if (named.cards != cards) {
        named.cards = cards;
        named.name =
            HandReading::label(HandReading::best(std::span<const int>(cards.data(), n)).rank);
    }
    return named.name;
}

void HandNames::lateUpdate() {
    if (Engine::current().screen().version() != screenVersion_) place();
    // Through the controller's handle, which reads as none once the table is going.
    const GameComponent* table = GameComponent::singleton.get();
    const Game* game = table && table->started() ? &table->game() : nullptr;
    if (!on_ || !game) {
        show(heroHand, "");
        for (const Ref<Label>& l : shownHands) show(l, "");
        return;
    }
    show(heroHand, game->folded[0] ? "" : nameOf(FIRST_HERO_CARD));
    for (int v = 0; v < 5; ++v) {
        const int seat = v + 1;
        const Ref<Label>& label = shownHands[static_cast<size_t>(v)];
        show(label, game->inHand(seat) ? nameOf(firstCardOf(seat)) : "");
        Element* plate = label ? label->element()->parent() : nullptr;
        if (plate && (v == 0 || v == 4)) {
            const float side = v == 0 ? -1.0f : 1.0f;
            const float x = side * std::min(std::abs(SHOWN_NAMES[static_cast<size_t>(v)].x),
                                            SIDE_NAME_OUTER_EDGE - plate->sizeDelta().x / 2);
            plate->setAnchoredPosition({x, SHOWN_NAMES[static_cast<size_t>(v)].y});
        }
    }
}

// ================= The showdown =================

std::string HandNames::PotName(int first, int last) {
    if (last <= first) return first == 0 ? "Main pot" : "Side pot " + std::to_string(first);
    if (first == 0) return "Main pot and side pots";
    return "Side pots " + std::to_string(first) + "-" + std::to_string(last);
}

void HandNames::HandStarting() {
    HandNames* h = singleton.get();
    if (!h) return;
    h->clearMarks();
    h->potsNamed_ = 0;
    show(h->potName, "");
    h->readOption();
}

void HandNames::PotAboutToBePaid(Game& game) {
    HandNames* h = singleton.get();
    if (!h || !h->on_) return;

    // The layer the rules take next: everyone puts in up to the smallest stake still in
    // hand; those in hand who put something in may win it. Later layers follow the same way.
    // A layer only one seat reached is that seat's own excess handed back, not a pot.
    std::array<int, Game::MAX_PLAYERS> left = game.investmentInHand;
    int pots = 0;
    int eligible = -1; // of the layer about to be paid
    for (int layer = 0; layer < 10; ++layer) {
        int smallest = 0;
        for (int s = 0; s < Game::MAX_PLAYERS; ++s)
            if (game.inHand(s) && left[s] > 0 && (smallest == 0 || left[s] < smallest))
                smallest = left[s];
        int mask = 0, rest = 0;
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            const int take = std::min(left[s], smallest);
            if (take > 0 && game.inHand(s)) mask |= 1 << s;
            left[s] -= take;
            rest += left[s];
        }
        if (eligible < 0) eligible = mask;
        if (std::popcount(static_cast<unsigned>(mask)) >= 2) ++pots;
        if (smallest == 0 || rest == 0) break;
    }
    // Only folded players' money left is handed back and changes nothing shown.
    if (eligible <= 0) return;
    h->clearMarks();
    if (std::popcount(static_cast<unsigned>(eligible)) < 2) {
        show(h->potName, "");
        return;
    }

    const int first = h->potsNamed_;
    const int covered = game.WinnersDontChange() ? pots : 1;
    h->potsNamed_ += covered;
    show(h->potName, PotName(first, first + covered - 1));

    int best = 0;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s)
        if ((eligible >> s) & 1) best = std::max(best, game.handRank(s));
    uint32_t cards = 0;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (!((eligible >> s) & 1) || game.handRank(s) != best) continue;
        // The faces as shown; the rules' cards stand in for any not (yet) turned.
        std::array<int, 7> index{firstCardOf(s), firstCardOf(s) + 1, 0, 1, 2, 3, 4};
        std::array<int, 7> seven{};
        for (size_t i = 0; i < 7; ++i) {
            const int shown = h->faceShowing(index[i]);
            seven[i] = shown ? shown
                             : (i < 2 ? game.holeCards[static_cast<size_t>(s)][i]
                                      : game.publicCards[i - 2]);
        }
        const HandReading::Best five = HandReading::best(seven);
        for (int k = 0; k < five.count; ++k)
            cards |= 1u << index[static_cast<size_t>(five.five[static_cast<size_t>(k)])];
    }
    h->mark(cards);
}

void HandNames::mark(uint32_t cards) {
    CardAnimator* a = cardAnimator.get();
    if (!a) return;
    for (int i = 0; i < NUM_CARDS; ++i) {
        Element* card = a->dealtCards2[static_cast<size_t>(i)].get();
        if (!card || faceShowing(i) == 0) continue;
        WorldSprite* s = card->findComponent<WorldSprite>();
        if ((cards >> i) & 1u) {
            restPositions_[static_cast<size_t>(i)] = card->localPosition();
            card->setLocalPosition(restPositions_[static_cast<size_t>(i)] + Vec3{0, LIFT, 0});
            marked_ |= 1u << i;
        } else if (s) {
            s->color = Color{DIMMED, DIMMED, DIMMED, s->color.a};
        }
    }
}

void HandNames::clearMarks() {
    CardAnimator* a = cardAnimator.get();
    for (int i = 0; a && i < NUM_CARDS; ++i) {
        Element* card = a->dealtCards2[static_cast<size_t>(i)].get();
        if (!card) continue;
        if ((marked_ >> i) & 1u) card->setLocalPosition(restPositions_[static_cast<size_t>(i)]);
        if (WorldSprite* s = card->findComponent<WorldSprite>())
            s->color = Color{1, 1, 1, s->color.a};
    }
    marked_ = 0;
}

} // namespace marrowby

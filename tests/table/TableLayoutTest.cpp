// Where the table's things land on screens of every shape: the scene's own table, opened from
// the lobby, with every card dealt and a bet of many chips in front of every seat, measured in
// screen pixels (the world through the window's camera, the labels through their canvas). A bet
// must read as its own seat's: clear of every card, the face-down ones and those shown at the
// showdown (the river's bets still lie there then), clear of the other bets and of the other
// seats' labels, and nearer its own seat than any other. At the showdown the opponents' cards
// keep off the board's, and the words at the end of a hand and of a visit off every card.
#include "support/GameComponentFixture.h"

#include "platform/core/TextLayout.h"
#include "platform/sdl/SdlRenderer.h"
#include "table/BoardBuilder.h"
#include "table/CardAnimator.h"
#include "table/ChipAnimator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace marrowby;
using namespace marrowby::testing;

namespace {

// The generated pictures' sizes at 200 pixels per unit.
constexpr float CHIP_PIXELS = 128;
constexpr Vec2 CARD_PIXELS{180, 252}, SMALL_CARD_PIXELS{90, 126};
constexpr float ART_PIXELS_PER_UNIT = 200;
// Most chips a bet of 99 makes on the first table (3 × 25, 2 × 10, 4 × 1): two rows.
constexpr int BIG_BET = 99;

struct Shape {
    const char* name;
    int width, height;
};
constexpr Shape SHAPES[] = {
    {"phone", 360, 780},
    {"reference", 640, 960},
    {"tablet", 768, 1024},
    {"landscape", 1280, 720},
};

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string str(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " +
           std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " +
           std::to_string(static_cast<int>(r.height)) + ")";
}

// Screen pixels (y up, as interface positions) of the world, seen as the window's camera sees it.
struct View {
    float width, height, ppu;
    View(int w, int h)
        : width(static_cast<float>(w)), height(static_cast<float>(h)),
          ppu(height / (2 * Camera{}.halfHeight(width, height))) {}
    Vec2 point(Vec3 world) const { return {width / 2 + world.x * ppu, height / 2 + world.y * ppu}; }
    // The box around a picture of pixels at 200 per unit on element, turned by its z angle.
    Rect picture(const Element& e, Vec2 pixels) const {
        const Vec3 s = e.lossyScale();
        const float w = pixels.x / ART_PIXELS_PER_UNIT * std::fabs(s.x) * ppu;
        const float h = pixels.y / ART_PIXELS_PER_UNIT * std::fabs(s.y) * ppu;
        const float a = e.localEulerAngles().z * 3.14159265f / 180;
        const float hw = (w * std::fabs(std::cos(a)) + h * std::fabs(std::sin(a))) / 2;
        const float hh = (w * std::fabs(std::sin(a)) + h * std::fabs(std::cos(a))) / 2;
        const Vec2 c = point(e.position());
        return Rect(c.x - hw, c.y - hh, 2 * hw, 2 * hh);
    }
};

// The box a label's text takes (not its whole rectangle), centred as the labels are.
Rect textRect(TextLayout& layout, const Label& l) {
    const Element* e = l.element();
    const Rect box = e->worldRect();
    const Vec2 size = e->rect().size();
    const float scale = size.x > 0 ? box.width / size.x : 1;
    TextRequest r;
    r.text = l.text;
    r.font = l.font;
    r.size = l.fontSize;
    r.wrap = false;
    const TextLayoutResult laid = layout.layout(r);
    const float w = laid.preferredWidth * scale, h = laid.preferredHeight * scale;
    const Vec2 c = box.center();
    return Rect(c.x - w / 2, c.y - h / 2, w, h);
}

struct Bet {
    int seat;
    std::vector<Rect> chips;
    Rect label;
    Vec2 centre;
};

class TableLayout : public ::testing::TestWithParam<Shape> {};

} // namespace

TEST_P(TableLayout, EveryBetReadsAsItsOwnSeats) {
    const Shape shape = GetParam();
    Harness::Options o = TableFixture::options();
    o.width = shape.width;
    o.height = shape.height;
    TableFixture t(o);
    t.open(0);
    const View screen(shape.width, shape.height);
    CardAnimator& cards = *GameBoard::cardAnimator;
    for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) cards.DealCard0(i, "Ah");
    for (int v = 0; v < 5; ++v) t.opponent(v).PushChips("BET", BIG_BET);
    Player::SetChips("BET", BIG_BET, true);
    t.player().PushChips(BIG_BET);
    ASSERT_GE(t.framesUntil([&] { return HeroBot::TableIdle(t.gc()); }, 600), 0);

    // Each seat's place on screen: the picture's centre, the hero's cards.
    std::vector<Vec2> seats;
    seats.push_back(screen.point(t.gc().player->playerStack->position()));
    for (int v = 0; v < 5; ++v) seats.push_back(screen.point(t.opponent(v).element()->position()));

    std::vector<Bet> bets;
    auto addBet = [&](int seat, const ChipList& chips, const Label& label) {
        Bet b{seat, {}, textRect(t.h.textLayout(), label), {}};
        for (const Ref<Element>& carrier : chips) {
            ASSERT_TRUE(carrier) << seat;
            ASSERT_FALSE(carrier->children().empty());
            const Rect r = screen.picture(*carrier->children().front(), {CHIP_PIXELS, CHIP_PIXELS});
            b.chips.push_back(r);
            b.centre = b.centre + r.center() * (1.0f / static_cast<float>(chips.size()));
        }
        ASSERT_FALSE(b.chips.empty()) << seat;
        bets.push_back(b);
    };
    addBet(0, Player::chipsOnTable, *t.player().pushText);
    for (int v = 0; v < 5; ++v) addBet(v + 1, t.opponent(v).chipsOnTable, *t.opponent(v).pushText);

    // Every seat's name and stack labels.
    std::vector<std::pair<int, Rect>> labels;
    labels.emplace_back(0, textRect(t.h.textLayout(), *t.player().stackText));
    for (int v = 0; v < 5; ++v) {
        labels.emplace_back(v + 1, textRect(t.h.textLayout(), *t.gc().opponentNames[v]));
        labels.emplace_back(v + 1, textRect(t.h.textLayout(), *t.opponent(v).stackText));
    }

    auto checkCards = [&](const char* when) {
        for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) {
            const Element* card = cards.dealtCards2[static_cast<size_t>(i)].get();
            ASSERT_NE(card, nullptr) << i;
            const WorldSprite* face = card->findComponent<WorldSprite>();
            const bool small = face && face->sprite && face->sprite->name.ends_with("_small");
            const Rect r = screen.picture(*card, small ? SMALL_CARD_PIXELS : CARD_PIXELS);
            for (const Bet& b : bets) {
                for (const Rect& chip : b.chips)
                    EXPECT_FALSE(overlap(chip, r))
                        << when << ": seat " << b.seat << "'s chip " << str(chip) << " on card "
                        << i << " " << str(r);
                EXPECT_FALSE(overlap(b.label, r))
                    << when << ": seat " << b.seat << "'s bet label " << str(b.label) << " on card "
                    << i << " " << str(r);
            }
        }
    };
    checkCards("face down");

    for (const Bet& b : bets) {
        SCOPED_TRACE("seat " + std::to_string(b.seat));
        for (size_t s = 0; s < seats.size(); ++s) {
            if (static_cast<int>(s) == b.seat) continue;
            const float own = (b.centre - seats[static_cast<size_t>(b.seat)]).length();
            EXPECT_LT(own, (b.centre - seats[s]).length()) << "nearer seat " << s;
        }
        for (const Bet& other : bets) {
            if (other.seat == b.seat) continue;
            for (const Rect& mine : b.chips) {
                for (const Rect& theirs : other.chips)
                    EXPECT_FALSE(overlap(mine, theirs)) << "on seat " << other.seat << "'s chips";
                EXPECT_FALSE(overlap(mine, other.label)) << "on seat " << other.seat << "'s label";
            }
        }
        for (const auto& [seat, r] : labels) {
            if (seat == b.seat) continue;
            EXPECT_FALSE(overlap(b.label, r)) << "label on seat " << seat << "'s label";
        }
    }

    // The controls and labels drawn over the table during a hand hide nothing of a bet: the
    // hero's buttons and action text, the pot label, and the fast-forward button that stands
    // in for the hero's controls once it has folded.
    std::vector<std::pair<std::string, Rect>> covers;
    auto cover = [&](const char* what, const Element* e) {
        if (e) covers.emplace_back(what, e->worldRect());
    };
    cover("fold button", t.player().foldButton.get());
    cover("raise button", t.player().raiseButton.get());
    cover("action button", t.gc().actionButton.get());
    cover("check indicator", t.gc().check.get());
    t.player().ShowActionMessage("CALL $77");
    covers.emplace_back("action text", textRect(t.h.textLayout(), *t.player().actionText));
    GameBoard::singleton->SetPot(7777);
    covers.emplace_back("pot label", textRect(t.h.textLayout(), *GameBoard::singleton->potText));
    const size_t heroControls = covers.size();
    cover("fast-forward button", t.gc().fastFowardButton.get());
    for (const Bet& b : bets)
        for (const auto& [what, r] : covers) {
            for (const Rect& chip : b.chips)
                EXPECT_FALSE(overlap(chip, r))
                    << "seat " << b.seat << "'s chip " << str(chip) << " under the " << what;
            EXPECT_FALSE(overlap(b.label, r)) << "seat " << b.seat << "'s label under the " << what;
        }

    // Nor do the hero's controls hide the chips it is about to put in, here a call of every
    // chip type.
    covers.resize(heroControls);
    Player::SetChips("CALL", BIG_BET, true);
    const ChipList preview = Player::previewChips();
    ASSERT_FALSE(preview.empty());
    for (const Ref<Element>& carrier : preview) {
        ASSERT_TRUE(carrier && !carrier->children().empty());
        const Rect chip = screen.picture(*carrier->children().front(), {CHIP_PIXELS, CHIP_PIXELS});
        for (const auto& [what, r] : covers)
            EXPECT_FALSE(overlap(chip, r)) << "preview chip " << str(chip) << " under the " << what;
    }

    // The showdown turns the opponents' cards up in their own places; the river's bets are
    // still out.
    for (int v = 0; v < 5; ++v) t.opponent(v).ShowHand((14 + 1) * 16, (13 + 1) * 16 + 1);
    ASSERT_GE(t.framesUntil([&] { return HeroBot::TableIdle(t.gc()); }, 600), 0);
    checkCards("shown");
}

TEST_P(TableLayout, TheShowdownsCardsAndTheWordsAtTheEndStayApart) {
    const Shape shape = GetParam();
    Harness::Options o = TableFixture::options();
    o.width = shape.width;
    o.height = shape.height;
    TableFixture t(o);
    t.open(0);
    const View screen(shape.width, shape.height);
    CardAnimator& cards = *GameBoard::cardAnimator;
    std::vector<Rect> cardRects(CardAnimator::NUM_CARDS);
    auto measure = [&] {
        ASSERT_GE(t.framesUntil([&] { return HeroBot::TableIdle(t.gc()); }, 600), 0);
        for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) {
            const Element* card = cards.dealtCards2[static_cast<size_t>(i)].get();
            ASSERT_NE(card, nullptr);
            const WorldSprite* face = card->findComponent<WorldSprite>();
            const bool small = face && face->sprite && face->sprite->name.ends_with("_small");
            cardRects[static_cast<size_t>(i)] =
                screen.picture(*card, small ? SMALL_CARD_PIXELS : CARD_PIXELS);
        }
        // The opponents' cards keep off the board's.
        for (int i = CardAnimator::FIRST_OPPONENT_CARD; i < CardAnimator::NUM_CARDS; ++i)
            for (int b = 0; b < 5; ++b) {
                const Rect& r = cardRects[static_cast<size_t>(i)];
                EXPECT_FALSE(overlap(r, cardRects[static_cast<size_t>(b)]))
                    << "card " << i << " " << str(r) << " on board card " << b;
            }
    };
    for (int i = 0; i < CardAnimator::NUM_CARDS; ++i) cards.DealCard0(i, "Ah");
    measure();
    for (int v = 0; v < 5; ++v) t.opponent(v).ShowHand((14 + 1) * 16, (13 + 1) * 16 + 1);
    measure();

    GameBoard::singleton->SetMessage("Maximiliana wins 2500 chip subpot with\nA Pair of Kings\n"
                                     "Queen Kicker");
    const Rect message = textRect(t.h.textLayout(), *GameBoard::singleton->message);
    t.gc().ShowNewHandButton();
    const Label* tapLabel = t.gc().tapToStart->findComponent<Label>();
    ASSERT_NE(tapLabel, nullptr);
    const Rect tap = textRect(t.h.textLayout(), *tapLabel);
    // Taps anywhere still start the next hand.
    const Rect catcher = t.gc().tapToStart->worldRect();
    EXPECT_LE(catcher.yMin(), 0);
    EXPECT_GE(catcher.yMax(), static_cast<float>(shape.height));
    t.gc().ShowLeaveTable("You've lost.\nTap anywhere to leave the table.");
    const Rect leave = textRect(t.h.textLayout(), *t.gc().leaveTableText);

    for (const auto& [what, r] : {std::pair{"result", message}, std::pair{"tap to start", tap},
                                  std::pair{"leave text", leave}}) {
        for (size_t i = 0; i < cardRects.size(); ++i)
            EXPECT_FALSE(overlap(r, cardRects[i]))
                << "the " << what << " " << str(r) << " on card " << i << " " << str(cardRects[i]);
        EXPECT_GE(r.xMin(), 0) << what;
        EXPECT_LE(r.xMax(), static_cast<float>(shape.width)) << what;
    }
    EXPECT_FALSE(overlap(message, tap)) << str(message) << " " << str(tap);
    EXPECT_FALSE(overlap(message, leave)) << str(message) << " " << str(leave);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TableLayout, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& i) { return i.param.name; });

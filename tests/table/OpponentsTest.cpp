// The catalogue of opponent identities: the numbering through the groups (women, cats, dogs,
// men, presidents), the draw weighted towards women, a catalogue that evens out mismatched or
// oversized groups, and five different identities seated even from a catalogue of five.
#include "engine/Opponents.h"
#include "engine/Game.h"
#include "platform/core/Element.h"
#include "platform/headless/Harness.h"
#include "table/GameBoard.h"
#include "table/OpponentCatalogue.h"
#include "table/support/SeatFixture.h"
#include "ui/Pictures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace marrowby;

namespace {

// A catalogue of plain groups: counts per group in catalogue order, pictures named by group
// and number.
OpponentCatalogue* catalogue(std::array<int, 5> counts, int extraNames = 0) {
    return Element::create("Catalogue")->addComponent<OpponentCatalogue>([&](auto& c) {
        std::vector<SpritePtr>* pictures[] = {&c.women, &c.cats, &c.dogs, &c.men, &c.presidents};
        std::vector<std::string>* names[] = {&c.womenNames, &c.catNames, &c.dogNames, &c.menNames,
                                             &c.presidentNames};
        for (size_t g = 0; g < 5; ++g)
            for (int i = 0; i < counts[g]; ++i) {
                const std::string n = std::to_string(g) + "." + std::to_string(i);
                pictures[g]->push_back(Pictures::Get("face " + n));
                names[g]->push_back("name " + n);
            }
        for (int i = 0; i < extraNames; ++i) c.womenNames.push_back("unpictured");
    });
}

} // namespace

TEST(OpponentCatalogue, TheBuiltInCatalogueNumbersItsIdentitiesThroughTheGroups) {
    Harness h;
    Element::create("Catalogue")->addComponent<OpponentCatalogue>([](auto& c) { c.FillDefault(); });
    EXPECT_EQ(OpponentCatalogue::RandomOpponentIndex(), -1) << "nothing before it starts";
    h.runFrames(1);
    // Full: 25 in each group, as many as the skew tables reach.
    EXPECT_EQ(Opponents::numOpponents, Opponents::SKEW_LIMIT);
    EXPECT_TRUE(h.logged("NUM OPPONENTS: 125"));

    struct Case {
        int index;
        const char* picture;
        const char* name;
    };
    const Case cases[] = {{0, "face_women_0", "Marit"},
                          {24, "face_women_24", "Nerys"},
                          {25, "face_cats_0", "Biscuit"},
                          {50, "face_dogs_0", "Rufus"},
                          {75, "face_men_0", "Hollis"},
                          {100, "face_presidents_0", "Pres. Aldwin"},
                          {124, "face_presidents_24", "Pres. Stanmerrow"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(OpponentCatalogue::ReturnSprite(c.index));
        EXPECT_EQ(OpponentCatalogue::ReturnSprite(c.index)->name, c.picture);
        EXPECT_EQ(OpponentCatalogue::ReturnName(c.index), c.name);
    }
    for (int outside : {-1, 125, 200}) {
        EXPECT_FALSE(OpponentCatalogue::ReturnSprite(outside));
        EXPECT_EQ(OpponentCatalogue::ReturnName(outside), "");
    }
    // Every name is different, so a seat's label tells the identities apart.
    std::set<std::string> names;
    for (int i = 0; i < 125; ++i) names.insert(OpponentCatalogue::ReturnName(i));
    EXPECT_EQ(names.size(), 125u);
}

TEST(OpponentCatalogue, TheDrawFavoursWomenByASecondChance) {
    Harness h;
    catalogue({3, 2, 2, 2, 1});
    h.runFrames(1);
    Game::random().setSeed(12345);
    const int draws = 40000;
    int women = 0;
    std::array<int, 10> seen{};
    for (int i = 0; i < draws; ++i) {
        const int index = OpponentCatalogue::RandomOpponentIndex();
        ASSERT_GE(index, 0);
        ASSERT_LT(index, 10);
        ++seen[static_cast<size_t>(index)];
        if (index < 3) ++women;
    }
    // 0.3 at the first draw, and 0.3 of the other 0.7 at the second: 0.51.
    EXPECT_NEAR(static_cast<double>(women) / draws, 0.51, 0.01);
    // Each of the others comes only from the second draw: 0.7 x 0.1.
    for (size_t i = 3; i < 10; ++i)
        EXPECT_NEAR(static_cast<double>(seen[i]) / draws, 0.07, 0.006) << i;
}

TEST(OpponentCatalogue, MismatchedAndOversizedGroupsAreEvenedOut) {
    struct Case {
        std::array<int, 5> counts;
        int extraNames;
        int expected;
    };
    const Case cases[] = {
        {{3, 2, 2, 2, 1}, 2, 10},        // two names without pictures are dropped
        {{100, 10, 10, 10, 10}, 0, 125}, // the skew tables reach 125 identities
    };
    for (const Case& c : cases) {
        Harness h;
        OpponentCatalogue* cat = catalogue(c.counts, c.extraNames);
        h.runFrames(1);
        EXPECT_EQ(Opponents::numOpponents, c.expected);
        EXPECT_EQ(cat->women.size(), cat->womenNames.size());
        for (int i = 0; i < c.expected; ++i) EXPECT_NE(OpponentCatalogue::ReturnName(i), "") << i;
        EXPECT_EQ(OpponentCatalogue::ReturnName(c.expected), "");
    }
}

TEST(OpponentCatalogue, FiveIdentitiesAreAllSeatedOnceAtEveryOpening) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Harness::Options o;
        o.seed = seed;
        SeatFixture f(o, 0, [](SeatFixture& s) {
            OpponentCatalogue& c = *s.seats.catalogue;
            c.FillDefault();
            c.women.resize(2), c.womenNames.resize(2);
            c.cats.resize(1), c.catNames.resize(1);
            c.dogs.resize(1), c.dogNames.resize(1);
            c.men.clear(), c.menNames.clear();
            c.presidents.resize(1), c.presidentNames.resize(1);
        });
        f.h.runFrames(10);
        std::set<std::string> seated;
        for (size_t i = 0; i < 5; ++i) seated.insert(SeatFixture::text(f.seats.opponentNames[i]));
        EXPECT_EQ(seated,
                  (std::set<std::string>{"Marit", "Ysolde", "Biscuit", "Rufus", "Pres. Aldwin"}))
            << seed;
    }
}

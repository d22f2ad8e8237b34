// Reading a hand from the cards that show: the best hand of two to seven cards, the five that
// make it, its name as a label reads it, and which pictures are card faces.
#include "table/HandReading.h"

#include "engine/Deck.h"
#include "engine/HandRanking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace marrowby;

namespace {
std::vector<int> cards(std::initializer_list<const char*> names) {
    std::vector<int> out;
    for (const char* n : names) out.push_back(Deck::encodeCard(n));
    return out;
}
} // namespace

TEST(HandReading, NamesTheBestHandOfTheCardsShowingWithoutTheSentencesArticle) {
    struct Case {
        std::vector<int> cards;
        const char* label;
    };
    const Case cases[] = {
        {cards({"9c", "9d"}), "Pair of Nines"},
        {cards({"Ac", "7d"}), "High Card, Ace"},
        {cards({"7c", "7d", "7h"}), "Three Sevens"},
        {cards({"7c", "7d", "2h", "2c"}), "Two Pair, Sevens and Twos"},
        {cards({"As", "Ks", "Qs", "Js", "Ts"}), "Royal Flush"},
        {cards({"Ah", "2d", "3c", "4s", "9h", "5d"}), "Straight, Five high"},
        {cards({"Kh", "8h", "2h", "7h", "Jc", "Qh", "3s"}), "Flush, King high"},
        {cards({"9c", "9d", "9h", "4s", "2c", "4d", "Kd"}), "Full House, Nines over Fours"},
    };
    for (const Case& c : cases) {
        const HandReading::Best best = HandReading::best(c.cards);
        EXPECT_EQ(HandReading::label(best.rank), c.label);
        EXPECT_EQ(best.count, static_cast<int>(std::min<size_t>(c.cards.size(), 5)));
    }
    EXPECT_EQ(HandReading::best({}).rank, 0);
    EXPECT_EQ(HandReading::label(0), "");
}

TEST(HandReading, TheFiveArePositionsOfTheCardsThatMakeTheHand) {
    // Hole cards first, then the board: the flush leaves out the Jack of clubs and the three.
    const std::vector<int> seven = cards({"Kh", "8h", "2h", "7h", "Jc", "Qh", "3s"});
    const HandReading::Best best = HandReading::best(seven);
    std::array<int, 5> five = best.five;
    std::sort(five.begin(), five.end());
    EXPECT_EQ(five, (std::array<int, 5>{0, 1, 2, 3, 5}));
    int hand[5];
    for (size_t i = 0; i < 5; ++i) hand[i] = seven[static_cast<size_t>(best.five[i])];
    EXPECT_EQ(HandRanking::determineHandRank(hand), best.rank);
}

TEST(HandReading, OnlyAFacesExactNameIsACard) {
    EXPECT_EQ(HandReading::cardFromSpriteName("As"), Deck::encodeCard("As"));
    EXPECT_EQ(HandReading::cardFromSpriteName("Td"), Deck::encodeCard("Td"));
    for (const char* other :
         {"back", "back_small", "card_shadow", "", "as", "AS", "--", "1c", "Ax"})
        EXPECT_EQ(HandReading::cardFromSpriteName(other), 0) << other;
}

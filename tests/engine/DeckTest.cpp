/*
 * Checks the card codes, their names and the deck that deals them. A card code is (rank + 1) * 16
 * + suit, with clubs, hearts, diamonds and spades as 0 to 3, so the ace of spades is 15 * 16 + 3 =
 * 243. A deck must be reset with a seeded generator before cards are removed, stacked or dealt,
 * and the same seed gives the same order.
 */
#include "engine/Deck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using namespace marrowby;

// Letter case is ignored, and a name with an unknown rank or suit gives 0, which stands for no
// card.
TEST(Deck, EncodesCardNames) {
    struct Case {
        const char* name;
        int card;
    } cases[] = {{"As", 243}, {"2c", 48}, {"tD", 178}, {"AS", 243}, {"as", 243},
                 {"Xx", 0},   {"", 0},    {"7X", 0},   {"Kh", 225}, {"9d", 162}};
    for (auto& c : cases) EXPECT_EQ(Deck::encodeCard(c.name), c.card) << c.name;
}

// Code 52 is 3 * 16 + 4: a valid rank 2 with a suit past spades, so just the suit letter becomes a
// question mark.
TEST(Deck, NamesCards) {
    struct Case {
        int card;
        const char* name;
    } cases[] = {{243, "As"}, {178, "Td"}, {0, "--"}, {52, "2?"}, {48, "2c"}, {225, "Kh"}};
    for (auto& c : cases) EXPECT_EQ(Deck::fullCardName(c.card), c.name) << c.card;
    EXPECT_EQ(Deck::returnCardRank(240), 14);
    EXPECT_EQ(Deck::returnSuit(241), 1);
}

TEST(Deck, EveryCardNameRoundTrips) {
    for (int card : Deck::deck0()) EXPECT_EQ(Deck::encodeCard(Deck::fullCardName(card)), card);
}

TEST(Deck, RankAndSuitLetters) {
    EXPECT_EQ(Deck::getRank('A'), 14);
    EXPECT_EQ(Deck::getRank('T'), 10);
    EXPECT_EQ(Deck::getRank('7'), 7);
    EXPECT_EQ(Deck::getSuitIndex('d'), 2);
    EXPECT_EQ(Deck::getSuitIndex('x'), -1);
    EXPECT_EQ(Deck::getSuitName(3), 's');
    EXPECT_EQ(Deck::getSuitName(4), '?');
    EXPECT_EQ(Deck::getCardNameFromRank(9), '9');
    EXPECT_EQ(Deck::getCardNameFromRank(12), 'Q');
}

TEST(Deck, RankWords) {
    EXPECT_EQ(Deck::longNameFromRank(14), "Ace");
    EXPECT_EQ(Deck::longNameFromRank(2), "Two");
    EXPECT_EQ(Deck::pluralCardNameFromRank(6), "Sixes");
    EXPECT_EQ(Deck::pluralCardNameFromRank(11), "Jacks");
    EXPECT_EQ(Deck::longNameFromRank(1), "1");
}

// The four suits of a rank sit side by side, so index 4 starts the next rank, 16 above the first
// code.
TEST(Deck, Deck0IsRankMajorSuitMinor) {
    const auto& d = Deck::deck0();
    EXPECT_EQ(d.front(), 48);
    EXPECT_EQ(d[1], 49);
    EXPECT_EQ(d[4], 64);
    EXPECT_EQ(d.back(), 243);
}

TEST(Deck, ResetHoldsEveryCardOnceInShuffledOrder) {
    CryptoUtil crypto;
    crypto.setSeed(11);
    Deck deck;
    deck.reset(crypto);
    std::vector<int> cards(deck.possibleCards().begin(), deck.possibleCards().end());
    ASSERT_EQ(cards.size(), 52u);
    EXPECT_NE(cards, std::vector<int>(Deck::deck0().begin(), Deck::deck0().end()));
    // deck0 is in ascending order, so sorting the shuffled cards must give it back; a lost or
    // doubled card would show here.
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, std::vector<int>(Deck::deck0().begin(), Deck::deck0().end()));
    EXPECT_TRUE(deck.removedCards.none());
}

TEST(Deck, RemovedCardIsNeverDealt) {
    CryptoUtil crypto;
    crypto.setSeed(3);
    Deck deck;
    deck.reset(crypto);
    deck.removeCard(243);
    // Removing 0 or a card that has already gone changes nothing, so three calls take the size
    // from 52 down to 51 and no further.
    deck.removeCard(0);
    deck.removeCard(243);
    EXPECT_EQ(deck.possibleCards().size(), 51u);
    EXPECT_FALSE(deck.cardInDeck(243));
    std::set<int> dealt;
    for (int i = 0; i < 51; ++i) {
        int c = deck.removeRandomCard();
        EXPECT_NE(c, 243);
        EXPECT_FALSE(deck.cardInDeck(c));
        dealt.insert(c);
    }
    EXPECT_EQ(dealt.size(), 51u);
    EXPECT_TRUE(deck.possibleCards().empty());
}

TEST(Deck, StackedCardsAreDealtNextInOrderAndTheRestKeepTheirs) {
    CryptoUtil crypto;
    crypto.setSeed(5);
    Deck deck;
    deck.reset(crypto);
    const int dealt = deck.removeRandomCard();
    std::vector<int> rest(deck.possibleCards().begin(), deck.possibleCards().end());
    // Neither pick is the front card, so the stack has to move both ahead of it.
    const int last = rest.back(), second = rest[1];
    // A card already dealt and a repeat are passed over.
    const std::vector<int> stack{last, dealt, second, last};
    deck.stackTop(stack);
    EXPECT_EQ(deck.possibleCards().size(), 51u);
    EXPECT_EQ(deck.removeRandomCard(), last);
    EXPECT_EQ(deck.removeRandomCard(), second);
    rest.erase(
        std::remove_if(rest.begin(), rest.end(), [&](int c) { return c == last || c == second; }),
        rest.end());
    // The 49 cards left must keep their earlier order, with no reshuffle or swap by stackTop.
    EXPECT_EQ(std::vector<int>(deck.possibleCards().begin(), deck.possibleCards().end()), rest);
}

TEST(Deck, SameSeedDealsSameOrder) {
    CryptoUtil a, b;
    a.setSeed(77);
    b.setSeed(77);
    Deck d1, d2;
    d1.reset(a);
    d2.reset(b);
    for (int i = 0; i < 52; ++i) EXPECT_EQ(d1.removeRandomCard(), d2.removeRandomCard());
}

// A draw of exactly 1.0 must not push the swap index out of the list.
TEST(Deck, ShuffleKeepsIndexInRangeWhenDrawIsOne) {
    struct AlwaysOne {
        double random0() { return 1.0; }
    } one;
    std::vector<int> v{1, 2, 3, 4, 5};
    // The swaps run 52341, 51342, 51243, 51234. An index taken straight from a draw of 1.0 would
    // be 5, one past the end.
    PokerUtils::ShufflePseudoRandom(one, std::span<int>(v));
    // Every position swaps with the last slot, rotating the list by one.
    EXPECT_EQ(v, (std::vector<int>{5, 1, 2, 3, 4}));
}

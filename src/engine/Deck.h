// Cards as plain ints and the 52-card deck the table deals from.
// A card is (rank + 1) * 16 + suit: rank 2..14 (Ace 14), suit 0 clubs, 1 hearts,
// 2 diamonds, 3 spades; 0 is "no card". Each table owns one Deck, reset before every hand.
#pragma once

#include "engine/CryptoUtil.h"

#include <array>
#include <bitset>
#include <span>
#include <string>
#include <string_view>

namespace marrowby {

class Deck {
public:
    static constexpr int SIZE = 52;

    // Shuffles with the table's shared generator, Game::random().
    Deck();
    // Shuffles with the given generator (simulators on worker threads bring their own).
    explicit Deck(CryptoUtil& crypto);

    // The 52 cards, ranks ascending and within a rank suits 0..3 (48, 49, ..., 243).
    static const std::array<int, SIZE>& deck0();

    static int getRank(char rankLetter);
    static int getSuitIndex(char suitLetter);
    static char getSuitName(int suit);
    static char getCardName(int card);
    static char getCardNameFromRank(int rank);
    static int returnCardRank(int card) { return (card >> 4) - 1; }
    static int returnSuit(int card) { return card & 15; }
    static std::string fullCardName(int card);
    static int encodeCard(std::string_view name);
    static std::string longNameFromRank(int rank);
    static std::string pluralCardNameFromRank(int rank);

    // Refills the deck with deck0 and shuffles it with Game::random() (or the given generator:
    // simulators on worker threads pass their own).
    void reset();
    void reset(CryptoUtil& crypto);

    // Takes a known card out of the deck; 0 or an already removed card is ignored.
    void removeCard(int card);
    bool cardInDeck(int card) const { return !removedCards[static_cast<unsigned>(card) & 255]; }
    // Deals the front card. Callers never draw more than 52 cards between resets.
    int removeRandomCard();
    // Moves the given cards still in the deck to its front, in the order given, so that they
    // are the next ones dealt (a hand staged for a test or a replay); the rest keep their order.
    void stackTop(std::span<const int> cards);

    // The cards still to be dealt, front first.
    std::span<const int> possibleCards() const {
        return {cards_.data() + front_, static_cast<size_t>(count_)};
    }

    // Every card taken out since the last reset (indexed by card value).
    std::bitset<256> removedCards;

private:
    std::array<int, SIZE> cards_{};
    int front_ = 0;
    int count_ = 0;
};

class PokerUtils {
public:
    // Forward Fisher-Yates with crypto.random0(); j is kept inside the list when a draw is 1.0.
    template <typename Rng, typename T>
    static void ShufflePseudoRandom(Rng& crypto, std::span<T> list) {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i < n; ++i) {
            double r = crypto.random0();
            int j = static_cast<int>(r * (n - i) + i);
            // A draw of exactly 1.0 would reach one past the end; the lone sign-bit state of
            // the generator draws -1.0 and would reach before i.
            if (j > n - 1) j = n - 1;
            if (j < i) j = i;
            std::swap(list[i], list[j]);
        }
    }
};

} // namespace marrowby

/*
 * Encodes cards as numbers, converts them to and from names, and deals from a shuffled array. The
 * cards still in the deck are the count_ entries from front_ onwards; dealing moves front_
 * forward, while removing a named card closes the gap. Both also mark the card in removedCards,
 * and a reset clears those marks. The order is fixed at the shuffle, so later deals use no random
 * numbers.
 */
#include "engine/Deck.h"

#include "engine/Game.h"

#include <algorithm>

namespace marrowby {

namespace {
constexpr std::array<int, Deck::SIZE> makeDeck0() {
    std::array<int, Deck::SIZE> d{};
    int k = 0;
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 0; suit < 4; ++suit) d[k++] = (rank + 1) * 16 + suit;
    return d;
}
constexpr std::array<int, Deck::SIZE> kDeck0 = makeDeck0();

constexpr const char* kSingular[] = {"Two",  "Three", "Four", "Five",  "Six",  "Seven", "Eight",
                                     "Nine", "Ten",   "Jack", "Queen", "King", "Ace"};
constexpr const char* kPlural[] = {"Twos",   "Threes", "Fours", "Fives", "Sixes",
                                   "Sevens", "Eights", "Nines", "Tens",  "Jacks",
                                   "Queens", "Kings",  "Aces"};
} // namespace

Deck::Deck() {
    reset();
}

Deck::Deck(CryptoUtil& crypto) {
    reset(crypto);
}

const std::array<int, Deck::SIZE>& Deck::deck0() {
    return kDeck0;
}

int Deck::getRank(char c) {
    switch (c) {
    case 'A': return 14;
    case 'K': return 13;
    case 'Q': return 12;
    case 'J': return 11;
    case 'T': return 10;
    // Meant for the digits '2' to '9'; other characters are not rejected and give a number that is
    // no rank.
    default: return c - '0';
    }
}

int Deck::getSuitIndex(char c) {
    switch (c) {
    case 'c': return 0;
    case 'h': return 1;
    case 'd': return 2;
    case 's': return 3;
    default: return -1;
    }
}

char Deck::getSuitName(int suit) {
    switch (suit) {
    case 0: return 'c';
    case 1: return 'h';
    case 2: return 'd';
    case 3: return 's';
    default: return '?';
    }
}

char Deck::getCardNameFromRank(int rank) {
    switch (rank) {
    case 10: return 'T';
    case 11: return 'J';
    case 12: return 'Q';
    case 13: return 'K';
    case 14: return 'A';
    // 48 is the character '0', so rank 7 becomes '7'.
    default: return static_cast<char>(rank + 48);
    }
}

char Deck::getCardName(int card) {
    return getCardNameFromRank(returnCardRank(card));
}

std::string Deck::fullCardName(int card) {
    if (card == 0) return "--";
    return {getCardName(card), getSuitName(returnSuit(card))};
}

int Deck::encodeCard(std::string_view name) {
    // 0 stands for no card, and an X anywhere in the name gives it too; fullCardName() prints it
    // as "--".
    if (name.empty() || name.find('X') != std::string_view::npos) return 0;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    char r = upper(name[0]);
    // A one-character name has no suit letter; it reads as an unknown suit.
    char s = name.size() > 1 ? lower(name[1]) : '\0';
    int value;
    switch (r) {
    case 'A': value = 240; break;
    case 'K': value = 224; break;
    case 'Q': value = 208; break;
    case 'J': value = 192; break;
    case 'T': value = 176; break;
    // 47 is one less than '0', which adds the one that the encoding puts on the rank: '7' is 55,
    // so (55 - 47) * 16 = 128, and "7d" becomes 130.
    default: value = (r - 47) * 16; break;
    }
    return value + getSuitIndex(s);
}

std::string Deck::longNameFromRank(int rank) {
    if (rank >= 2 && rank <= 14) return kSingular[rank - 2];
    return std::string(1, static_cast<char>(rank + 48));
}

std::string Deck::pluralCardNameFromRank(int rank) {
    if (rank >= 2 && rank <= 14) return kPlural[rank - 2];
    return std::string(1, static_cast<char>(rank + 48));
}

void Deck::reset() {
    // Shuffles with the table's own stream, so each such reset advances that stream.
    reset(Game::random());
}

void Deck::reset(CryptoUtil& crypto) {
    removedCards.reset();
    // Starting from the fixed order, not the last shuffle, makes the result depend only on the
    // generator's state.
    cards_ = kDeck0;
    front_ = 0;
    count_ = SIZE;
    PokerUtils::ShufflePseudoRandom(crypto, std::span<int>(cards_));
}

void Deck::removeCard(int card) {
    if (card == 0 || !cardInDeck(card)) return;
    int* begin = cards_.data() + front_;
    int* end = begin + count_;
    int* it = std::find(begin, end, card);
    if (it != end) {
        // Moves the later cards down by one, so the others keep their dealing order.
        std::copy(it + 1, end, it);
        --count_;
    }
    removedCards.set(static_cast<unsigned>(card) & 255);
}

// Takes the front card; the randomness comes from the earlier shuffle. The caller must make sure
// that a card is left.
int Deck::removeRandomCard() {
    int card = cards_[front_];
    ++front_;
    --count_;
    removedCards.set(static_cast<unsigned>(card) & 255);
    return card;
}

// Brings the given cards to the front in the order given and leaves the rest in sequence. With A B
// C D E left, asking for D, B gives D A B C E and then D B A C E.
void Deck::stackTop(std::span<const int> cards) {
    int* begin = cards_.data() + front_;
    int* end = begin + count_;
    int* place = begin;
    for (const int card : cards) {
        // The search starts behind the cards already placed, so a repeated card, or one no longer
        // in the deck, is skipped.
        int* it = std::find(place, end, card);
        if (it == end) continue;
        std::rotate(place, it, it + 1);
        ++place;
    }
}

} // namespace marrowby

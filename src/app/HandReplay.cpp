/*
 * Turns one hand record into a list of table snapshots, all built when the object is constructed.
 * The build walks the record in playing order: seats, actions, board cards still to come,
 * showdown, pots. It keeps a single working state, now_, which each stage changes and push then
 * copies into steps_, so a step holds the whole table and can be shown without replaying the
 * earlier ones. Chips go from the stacks to the bets, through gather to the pot, and back to the
 * stacks as the winners' shares.
 */
#include "app/HandReplay.h"

#include "engine/Game.h"

#include <algorithm>

namespace marrowby {

namespace {

// The board cards lying once a street is dealt: three on the flop, then one each.
int boardCardsAt(int street) {
    // The flop is street 1, so 1 + 2 = 3 cards, and the river 3 + 2 = 5; the cap holds any later
    // number at five.
    return street <= Game::PRE_FLOP ? 0 : std::min(5, street + 2);
}

const char* streetCaption(int street) {
    switch (street) {
    case Game::FLOP: return "The flop";
    case Game::TURN: return "The turn";
    default: return "The river";
    }
}

// Guards the fixed arrays of ReplayStep: a seat number from the record must pass here before it is
// used as an index.
bool validSeat(int seat) {
    return seat >= 0 && seat < ReplayStep::SEATS;
}

} // namespace

HandReplay::HandReplay(const HandRecord& hand) : hand_(hand) {
    build();
}

// The clamp needs at least one step, which holds because build pushes the opening step even for a
// record without seats or actions.
const ReplayStep& HandReplay::step(int i) const {
    return steps_[static_cast<size_t>(std::clamp(i, 0, size() - 1))];
}

std::string HandReplay::seatName(int seat) const {
    if (const HandSeat* s = hand_.findSeat(seat); s && !s->name.empty()) return s->name;
    return seat == 0 ? "You" : "Seat " + std::to_string(seat);
}

std::string HandReplay::actor(int seat) const {
    return seat == 0 ? "You" : seatName(seat);
}

// Counts places among the pots that were not returned, so returned chips do not shift the names.
// With pots main, returned, side, index 2 has place 1 of 2 contested and is "the side pot"; a
// returned pot or an index past the end gives an empty string.
std::string HandReplay::PotName(const HandRecord& hand, size_t i) {
    int contested = 0, place = -1;
    for (size_t p = 0; p < hand.pots.size(); ++p) {
        if (hand.pots[p].returned) continue;
        if (p == i) place = contested;
        ++contested;
    }
    if (place < 0) return "";
    if (contested == 1) return "the pot";
    if (place == 0) return "the main pot";
    if (contested == 2) return "the side pot";
    return "side pot " + std::to_string(place);
}

void HandReplay::push(std::string caption, int seat) {
    now_.caption = std::move(caption);
    now_.seat = seat;
    steps_.push_back(now_);
    // Winnings belong to one step only, so they are cleared after the copy; everything else in
    // now_ carries over to the next step.
    now_.won = {};
}

void HandReplay::gather() {
    for (int& bet : now_.bets) {
        now_.pot += bet;
        bet = 0;
    }
}

void HandReplay::dealTo(int street) {
    // The bets of the street just ended must reach the pot before the new cards show, as bets
    // covers only the street being bet.
    gather();
    street_ = street;
    // Held to the cards the record has, so a step never counts more cards than the board holds.
    now_.boardCards = std::min(static_cast<int>(hand_.board.size()), boardCardsAt(street));
    push(streetCaption(street));
}

void HandReplay::build() {
    for (const HandSeat& s : hand_.seats) {
        if (!validSeat(s.seat)) continue;
        const auto i = static_cast<size_t>(s.seat);
        now_.present[i] = true;
        now_.stacks[i] = s.stack;
        // The hero saw its own cards from the deal.
        now_.faceUp[i] = s.seat == 0;
    }
    std::string opening = "Blinds " + std::to_string(hand_.smallBlind) + "/" +
                          std::to_string(hand_.bigBlind) + ", the button on " +
                          (hand_.dealer == 0 ? "you" : seatName(hand_.dealer));
    push(std::move(opening));

    // A street is dealt when the first action of a later one turns up. If nobody acted on the
    // turn, a river action deals the turn and the river first, as two steps.
    for (const HandAction& a : hand_.actions) {
        if (!validSeat(a.seat)) continue;
        while (street_ < a.street && street_ < Game::RIVER) dealTo(street_ + 1);
        const auto i = static_cast<size_t>(a.seat);
        // The chips move by amount, while a raise's caption names toAmount: a seat with 10 in
        // front that raises to 40 pays 30 more, and its bet reads 40.
        now_.stacks[i] -= a.amount;
        now_.bets[i] += a.amount;
        const bool you = a.seat == 0;
        std::string caption = actor(a.seat);
        // The hero's verbs are the player's own: "You raise", "Anna raises".
        auto says = [&](const char* mine, const char* theirs) { caption += you ? mine : theirs; };
        switch (a.kind) {
        case HandActionKind::SmallBlind:
            says(" post", " posts");
            caption += " the small blind of " + std::to_string(a.amount);
            break;
        case HandActionKind::BigBlind:
            says(" post", " posts");
            caption += " the big blind of " + std::to_string(a.amount);
            break;
        case HandActionKind::Fold:
            now_.folded[i] = true;
            says(" fold", " folds");
            break;
        case HandActionKind::Check: says(" check", " checks"); break;
        case HandActionKind::Call:
            says(" call ", " calls ");
            caption += std::to_string(a.amount);
            break;
        case HandActionKind::Bet:
            says(" bet ", " bets ");
            caption += std::to_string(a.amount);
            break;
        case HandActionKind::Raise:
            says(" raise to ", " raises to ");
            caption += std::to_string(a.toAmount);
            break;
        }
        if (a.allIn) says(" and are all-in", " and is all-in");
        push(std::move(caption), a.seat);
    }

    // Cards dealt after the betting stopped: the rest of the board when players are all-in.
    while (street_<Game::RIVER&& static_cast<int>(hand_.board.size())> now_.boardCards)
        dealTo(street_ + 1);

    if (hand_.showdown) {
        gather();
        for (const HandSeat& s : hand_.seats)
            if (validSeat(s.seat) && s.shown) now_.faceUp[static_cast<size_t>(s.seat)] = true;
        now_.showdown = true;
        push("Showdown");
    }

    // Without a showdown the last street's bets are still in front of the seats; after one they
    // are already zero and this changes nothing.
    gather();
    for (size_t p = 0; p < hand_.pots.size(); ++p) {
        const HandPot& pot = hand_.pots[p];
        // The floor keeps the middle from going negative when the recorded pots add up to more
        // than the recorded bets.
        now_.pot = std::max(0, now_.pot - pot.amount);
        std::string names;
        int first = -1;
        for (size_t w = 0; w < pot.winners.size(); ++w) {
            const int seat = pot.winners[w];
            if (!validSeat(seat)) continue;
            const int share = w < pot.shares.size() ? pot.shares[w] : 0;
            now_.stacks[static_cast<size_t>(seat)] += share;
            now_.won[static_cast<size_t>(seat)] += share;
            if (first < 0) first = seat;
            if (!names.empty()) names += w + 1 == pot.winners.size() ? " and " : ", ";
            // The hero is "You" at the head of the list and "you" further on, as in "Anna and
            // you".
            names += names.empty() || seat != 0 ? actor(seat) : std::string("you");
        }
        std::string caption;
        if (pot.returned) {
            caption = std::to_string(pot.amount);
            caption += " returned to ";
            caption += names;
        } else {
            caption = names;
            caption += pot.winners.size() > 1 ? " split " : first == 0 ? " win " : " wins ";
            caption += PotName(hand_, p);
            caption += " of " + std::to_string(pot.amount);
            if (!pot.handName.empty()) caption += " with " + pot.handName;
        }
        push(std::move(caption), first);
    }
}

} // namespace marrowby

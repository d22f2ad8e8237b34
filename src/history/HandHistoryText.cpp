/*
 * Turns a kept hand record into the text of a hand history, one line at a time. A Writer built for
 * each hand appends to a single string through four passes: header, actions, pots and summary. The
 * passes must run in that order, because the pots pass works out the contested pots, the total and
 * each seat's winnings that the summary then prints. Wording such as bet, raise or call is derived
 * by replaying the actions against the street's highest total. A list of hands is the single-hand
 * texts joined together.
 */
#include "history/HandHistoryText.h"

#include "engine/Deck.h"
#include "engine/Game.h"
#include "platform/core/Clock.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace marrowby {

namespace {

std::string cards(const std::vector<int>& list) {
    std::string out = "[";
    for (size_t i = 0; i < list.size(); ++i) {
        if (i > 0) out += ' ';
        out += Deck::fullCardName(list[i]);
    }
    return out + "]";
}

std::string cards(const std::array<int, 2>& pair) {
    return cards(std::vector<int>{pair[0], pair[1]});
}

// The fields are zero-padded, so a four-digit year gives 19 characters, well inside the buffer.
std::string date(int64_t millis) {
    const LocalDate d = Clock::ToDate(millis);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                  d.minute, d.second);
    return buf;
}

// Indexed by Game's street constants, so the order here must follow theirs.
const char* STREET_NAMES[] = {"Pre-Flop", "Flop", "Turn", "River"};

// Builds the text of one hand and is meant for a single run: output, winnings and total accumulate
// in members that are never reset. It keeps a reference to the record, which must therefore
// outlive it.
class Writer {
public:
    explicit Writer(const HandRecord& h) : h_(h) {
        for (const HandSeat& s : h.seats) names_[s.seat] = s.name;
    }

    std::string run() {
        header();
        actions();
        pots();
        summary();
        return out_;
    }

private:
    void line(const std::string& text) {
        out_ += text;
        out_ += '\n';
    }
    // The map's operator[] adds an empty name for a seat missing from the record, which is why
    // this method is not const.
    const std::string& name(int seat) { return names_[seat]; }
    static std::string number(int seat) { return "Seat " + std::to_string(seat + 1); }

    void header() {
        line("Marrowby Hold'em Hand #" + std::to_string(h_.id) + ":  Hold'em No Limit (" +
             std::to_string(h_.smallBlind) + "/" + std::to_string(h_.bigBlind) + ") - " +
             date(h_.startedMillis));
        line("Table '" + h_.table + "' 6-max Seat #" + std::to_string(h_.dealer + 1) +
             " is the button");
        for (const HandSeat& s : h_.seats)
            line(number(s.seat) + ": " + s.name + " (" + std::to_string(s.stack) + " in chips)");
    }

    void actions() {
        int street = Game::PRE_FLOP;
        int level = 0; // the street's highest total so far: what a call goes up to
        bool holeCardsShown = false;
        // Prints the heading once, however often it is called, so the action loop can call it
        // freely. The cards line is left out when seat 0 is absent or its first card is 0.
        auto holeCards = [&] {
            if (holeCardsShown) return;
            holeCardsShown = true;
            line("*** HOLE CARDS ***");
            const HandSeat* hero = h_.findSeat(0);
            if (hero && h_.heroCards[0] != 0)
                line("Dealt to " + hero->name + " " + cards(h_.heroCards));
        };
        // Prints a heading for every street passed on the way, so none is skipped when the record
        // jumps ahead. The level restarts at 0 because totals count per street. A target at or
        // behind the current street does nothing.
        auto reach = [&](int to) {
            while (street < to) {
                ++street;
                level = 0;
                streetLine(street);
            }
        };
        for (const HandAction& a : h_.actions) {
            const bool post =
                a.kind == HandActionKind::SmallBlind || a.kind == HandActionKind::BigBlind;
            // Blind posts come before the heading; the first action of any other kind triggers it.
            if (!post) holeCards();
            reach(a.street);
            std::string text = name(a.seat) + ": ";
            const std::string amount = std::to_string(a.amount);
            switch (a.kind) {
            case HandActionKind::SmallBlind: text += "posts small blind " + amount; break;
            case HandActionKind::BigBlind: text += "posts big blind " + amount; break;
            case HandActionKind::Fold: text += "folds"; break;
            case HandActionKind::Check: text += "checks"; break;
            case HandActionKind::Call: text += "calls " + amount; break;
            case HandActionKind::Bet:
            case HandActionKind::Raise:
                // The wording follows the chips rather than the recorded kind. With the level at
                // 20, a total of 60 prints "raises 40 to 60", while an all-in total of 15 prints
                // as a call. With the level at 0, a total of 50 is a bet.
                if (a.toAmount <= level)
                    text += "calls " + amount; // all it had, short of a raise
                else if (level == 0)
                    text += "bets " + amount;
                else
                    text += "raises " + std::to_string(a.toAmount - level) + " to " +
                            std::to_string(a.toAmount);
                break;
            }
            // An action that puts in no chips gets no all-in note, even if the seat is flagged
            // all-in.
            if (a.allIn && a.amount > 0) text += " and is all-in";
            line(text);
            // Taking the maximum keeps a short call or a fold from lowering the level that later
            // raises are measured from.
            level = std::max(level, a.toAmount);
        }
        // Covers a hand with nothing but blind posts, and must come before the remaining streets
        // are printed so the headings stay in order.
        holeCards();
        // The board dealt after the last action (everyone all-in) still belongs to the hand.
        const int dealt = h_.board.size() >= 5   ? Game::RIVER
                          : h_.board.size() == 4 ? Game::TURN
                          : h_.board.size() == 3 ? Game::FLOP
                                                 : Game::PRE_FLOP;
        reach(dealt);
    }

    void streetLine(int street) {
        const std::vector<int>& b = h_.board;
        // Both ends are clamped to the board's size, so a street with fewer cards recorded prints
        // a shorter or empty list instead of reading past the end.
        auto part = [&](size_t from, size_t to) {
            return cards(std::vector<int>(b.begin() + static_cast<long>(std::min(from, b.size())),
                                          b.begin() + static_cast<long>(std::min(to, b.size()))));
        };
        if (street == Game::FLOP) line("*** FLOP *** " + part(0, 3));
        if (street == Game::TURN) line("*** TURN *** " + part(0, 3) + " " + part(3, 4));
        if (street == Game::RIVER) line("*** RIVER *** " + part(0, 4) + " " + part(4, 5));
    }

    // The seat's chips put in over the hand.
    int putIn(int seat) const {
        int total = 0;
        for (const HandAction& a : h_.actions)
            if (a.seat == seat) total += a.amount;
        return total;
    }

    void pots() {
        // Chips nobody in the hand could match go back to the seats that put them in.
        for (const HandPot& p : h_.pots) {
            if (p.returned) {
                for (size_t k = 0; k < p.winners.size(); ++k)
                    line("Uncalled bet (" + std::to_string(p.shares[k]) + ") returned to " +
                         name(p.winners[k]));
                continue;
            }
            contested_.push_back(p);
        }
        // The rules pay a bet nobody matched as the top layer of the pot, to the one seat that
        // could win it; trackers read it as given back before the pot is collected.
        int top = -1, most = 0, second = 0;
        // Finds the largest and second largest contributions, folded seats included. A tie for the
        // largest leaves both equal, so nothing counts as uncalled.
        for (const HandSeat& s : h_.seats) {
            const int in = putIn(s.seat);
            if (in > most) {
                second = most;
                most = in;
                top = s.seat;
            } else {
                second = std::max(second, in);
            }
        }
        // With 300, 100 and 50 put in and one pot of 450 won by the first seat, 200 is returned
        // and 250 stays to be collected. The last pot must have that seat as its sole winner and
        // hold at least the uncalled amount, or the pots are left as they are.
        if (top >= 0 && most > second && foldStreet(top) < 0 && !contested_.empty()) {
            HandPot& last = contested_.back();
            const int uncalled = most - second;
            if (last.winners == std::vector<int>{top} && last.amount >= uncalled) {
                line("Uncalled bet (" + std::to_string(uncalled) + ") returned to " + name(top));
                last.amount -= uncalled;
                last.shares[0] -= uncalled;
                // A top layer made up only of the uncalled bet disappears, so it is neither named
                // nor counted as a side pot.
                if (last.amount == 0) contested_.pop_back();
            }
        }
        if (h_.showdown) {
            line("*** SHOW DOWN ***");
            // Starts at the seat after the button and wraps round, so the button shows last.
            for (int i = 1; i <= Game::MAX_PLAYERS; ++i) {
                const HandSeat* s = h_.findSeat((h_.dealer + i) % Game::MAX_PLAYERS);
                if (s && s->shown)
                    line(s->name + ": shows " + cards(s->cards) + " (" + s->handName + ")");
            }
        }
        // Side pots are named from the last one back, the main pot last.
        for (size_t i = contested_.size(); i-- > 0;) {
            const HandPot& p = contested_[i];
            const std::string from = contested_.size() == 1 ? "pot" : potName(i, contested_.size());
            for (size_t k = 0; k < p.winners.size(); ++k) {
                line(name(p.winners[k]) + " collected " + std::to_string(p.shares[k]) + " from " +
                     from);
                won_[p.winners[k]] += p.shares[k];
            }
            total_ += p.amount;
        }
    }

    // Index 0 is the main pot. A lone side pot has no number; with three pots the others are "side
    // pot-1" and "side pot-2".
    static std::string potName(size_t i, size_t count) {
        if (i == 0) return "main pot";
        if (count == 2) return "side pot";
        return "side pot-" + std::to_string(i);
    }

    void summary() {
        line("*** SUMMARY ***");
        std::string pot = "Total pot " + std::to_string(total_);
        if (contested_.size() > 1) {
            for (size_t i = 0; i < contested_.size(); ++i) {
                std::string n = potName(i, contested_.size());
                // Capitalises the first letter for the summary, giving "Main pot" or "Side pot";
                // this relies on potName returning lower case.
                n[0] = static_cast<char>(n[0] - 'a' + 'A');
                pot += " " + n + " " + std::to_string(contested_[i].amount) + ".";
            }
        }
        line(pot + " | Rake 0");
        if (!h_.board.empty()) line("Board " + cards(h_.board));
        const int sb = seatOf(HandActionKind::SmallBlind), bb = seatOf(HandActionKind::BigBlind);
        for (const HandSeat& s : h_.seats) {
            std::string text = number(s.seat) + ": " + s.name;
            if (s.seat == h_.dealer) text += " (button)";
            if (s.seat == sb) text += " (small blind)";
            if (s.seat == bb) text += " (big blind)";
            const int foldedOn = foldStreet(s.seat);
            // Uses count and at so that looking up a seat that won nothing does not add an entry.
            const int won = won_.count(s.seat) ? won_.at(s.seat) : 0;
            // A fold is tested first, so a folded seat is reported as folded whatever else is
            // recorded for it. A seat that neither folded, showed nor won gets only its name and
            // position.
            if (foldedOn >= 0) {
                text += foldedOn == Game::PRE_FLOP
                            ? " folded before Flop"
                            : std::string(" folded on the ") + STREET_NAMES[foldedOn];
                if (putIn(s.seat) == 0) text += " (didn't bet)";
            } else if (s.shown) {
                text += " showed " + cards(s.cards);
                text += won > 0 ? " and won (" + std::to_string(won) + ") with " + s.handName
                                : " and lost with " + s.handName;
            } else if (won > 0) {
                text += " collected (" + std::to_string(won) + ")";
            }
            line(text);
        }
    }

    // Returns the first seat with an action of this kind, or -1, which matches no seat in the
    // summary's comparisons.
    int seatOf(HandActionKind kind) const {
        for (const HandAction& a : h_.actions)
            if (a.kind == kind) return a.seat;
        return -1;
    }
    // Returns the street of the seat's fold, or -1 if it stayed in; callers test for a negative
    // value because pre-flop is a valid result.
    int foldStreet(int seat) const {
        for (const HandAction& a : h_.actions)
            if (a.seat == seat && a.kind == HandActionKind::Fold) return a.street;
        return -1;
    }

    const HandRecord& h_;
    std::map<int, std::string> names_;
    std::map<int, int> won_;
    // The pots won at the table, less a bet nobody matched.
    std::vector<HandPot> contested_;
    int total_ = 0;
    std::string out_;
};

} // namespace

namespace HandHistoryText {

std::string write(const HandRecord& hand) {
    return Writer(hand).run();
}

std::string write(const std::vector<HandRecord>& hands) {
    std::string out;
    for (size_t i = 0; i < hands.size(); ++i) {
        // Each hand already ends its last line, so one more newline makes the blank line. An empty
        // list gives an empty string.
        if (i > 0) out += '\n';
        out += write(hands[i]);
    }
    return out;
}

} // namespace HandHistoryText

} // namespace marrowby

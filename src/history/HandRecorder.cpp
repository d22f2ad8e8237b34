/*
 * Turns the table's event calls into one HandRecord that grows in hand_ and is moved to the sink
 * when the hand ends. handStarted() opens the record, and the other events are ignored unless it
 * did so. Since a hero fold may arrive without an event of its own, each later event first checks
 * the game for one and adds it to the action list.
 */
#include "history/HandRecorder.h"

#include "engine/Game.h"
#include "engine/HandRanking.h"

namespace marrowby {

void HandRecorder::setEnabled(bool on) {
    enabled_ = on;
    // A hand in play loses its recording for good: switching back on takes effect at the next
    // handStarted().
    if (!on) recording_ = false;
}

HandSeat* HandRecorder::seat(int n) {
    for (HandSeat& s : hand_.seats)
        if (s.seat == n) return &s;
    return nullptr;
}

void HandRecorder::handStarted(const Game& game) {
    // A hand that never reached handEnded() is dropped here, even when the new one is not
    // recorded.
    recording_ = false;
    // The hook may switch recording off (or on) for this hand.
    if (dealHook_) dealHook_();
    if (!enabled_) return;
    hand_ = HandRecord{};
    hand_.startedMillis = now_ ? now_() : 0;
    hand_.session = session_;
    hand_.table = table_;
    hand_.smallBlind = Game::smallBlind;
    hand_.bigBlind = Game::bigBlind;
    hand_.dealer = game.dealerIndex;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        // Absent seats get no entry, so a position in seats is not a seat number; look entries up
        // by number.
        if (game.playerGone[s]) continue;
        HandSeat seat;
        seat.seat = s;
        seat.name = s == 0 ? "You" : std::string(game.view().OpponentName(s - 1));
        seat.stack = game.stacks[s];
        hand_.seats.push_back(std::move(seat));
    }
    street_ = Game::PRE_FLOP;
    heroFoldNoted_ = false;
    recording_ = true;
}

// Adds the hero's fold at most once per hand, under the street held in street_, so callers must
// decide whether to update street_ before or after calling this.
void HandRecorder::noteHeroFold(const Game& game) {
    if (heroFoldNoted_ || !game.folded[0] || game.playerGone[0]) return;
    heroFoldNoted_ = true;
    hand_.actions.push_back(
        {street_, 0, HandActionKind::Fold, 0, game.investmentInStage[0], false});
}

void HandRecorder::seatActed(const Game& game, int street, int seat, HandActionKind kind,
                             int amount) {
    if (!recording_) return;
    // Set before the fold check, so a hero fold found now carries the street of the action being
    // reported and is listed ahead of it.
    street_ = street;
    noteHeroFold(game);
    // A hero fold that came as an action counts as noted, so later events do not add another.
    if (seat == 0 && kind == HandActionKind::Fold) heroFoldNoted_ = true;
    // A fold or a check puts nothing in, so only the other actions can leave a seat all-in.
    hand_.actions.push_back(
        {street, seat, kind, amount, game.investmentInStage[seat],
         game.stacks[seat] == 0 && kind != HandActionKind::Fold && kind != HandActionKind::Check});
}

void HandRecorder::holeCardsDealt(const Game& game) {
    if (!recording_) return;
    noteHeroFold(game);
    hand_.heroCards = game.holeCards[0];
    if (HandSeat* hero = seat(0)) hero->cards = game.holeCards[0];
}

void HandRecorder::boardDealt(const Game& game, int street) {
    if (!recording_) return;
    // Checked before street_ moves on, so a fold made since the last action belongs to the street
    // that just ended.
    noteHeroFold(game);
    street_ = street;
    const int upTo = street == Game::FLOP ? 3 : street == Game::TURN ? 4 : 5;
    // Appends only what is missing: on the turn with three cards held, i runs from 3 to 3 and one
    // card is added.
    for (int i = static_cast<int>(hand_.board.size()); i < upTo; ++i)
        hand_.board.push_back(game.publicCards[i]);
}

void HandRecorder::showdown(const Game& game) {
    if (!recording_) return;
    noteHeroFold(game);
    hand_.showdown = true;
    const auto& b = game.publicCards;
    // The whole board is out; it is what the shown hands are named from.
    hand_.board.assign(b.begin(), b.end());
    for (HandSeat& s : hand_.seats) {
        if (!game.inHand(s.seat)) continue;
        const auto& h = game.holeCards[s.seat];
        s.cards = h;
        s.shown = true;
        if (s.seat == 0) hand_.heroCards = h;
        s.handName = HandRanking::getRankName(
            HandRanking::evaluate7(h[0], h[1], b[0], b[1], b[2], b[3], b[4]));
    }
}

void HandRecorder::potPaid(const Game& game, int amount, std::span<const int> winners,
                           std::span<const int> shares, int rank, bool returned) {
    if (!recording_) return;
    noteHeroFold(game);
    HandPot pot;
    pot.amount = amount;
    pot.winners.assign(winners.begin(), winners.end());
    pot.shares.assign(shares.begin(), shares.end());
    pot.returned = returned;
    // Rank 0 means there is no hand to name, and handName stays empty.
    if (rank != 0) pot.handName = HandRanking::getRankName(rank);
    hand_.pots.push_back(std::move(pot));
}

void HandRecorder::handEnded(const Game& game) {
    if (!recording_) return;
    noteHeroFold(game);
    recording_ = false;
    for (HandSeat& s : hand_.seats) s.finalStack = game.stacks[s.seat];
    // A hero who began with 1000 and ends with 850 gets -150; without a hero seat the net stays 0.
    if (const HandSeat* hero = hand_.findSeat(0)) hand_.heroNet = hero->finalStack - hero->stack;
    if (sink_) sink_(std::move(hand_));
    // The sink may have moved the record's contents away, so hand_ is put back to a known empty
    // state.
    hand_ = HandRecord{};
}

} // namespace marrowby

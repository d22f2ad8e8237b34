// Paying the pot: the uncontested award, and the showdown's layers (main pot, then side pots),
// each announced with its own message.
//
// A layer: every seat contributes up to the smallest positive remaining investment of the
// players still in hand; the players in hand who contributed are eligible to win it.
#include "engine/Game.h"

#include "engine/GameLogLine.h"
#include "engine/HandRanking.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <charconv>

namespace marrowby {

namespace {
constexpr int kNoInvestment = 99999999;
constexpr int kBelowEveryHand = -10000000;
constexpr int kNoSecondHand = -100000;

void appendInt(std::string& out, int value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), value);
    out.append(buf, static_cast<size_t>(end - buf));
}

struct Layer {
    int total = 0;
    std::array<int, Game::MAX_PLAYERS> take{};
    int eligibleMask = 0;
    int remainingSum = 0;
};

// Takes the next layer out of investments (the showdown's own or a scratch copy).
Layer takeLayer(const Game& game, std::array<int, Game::MAX_PLAYERS>& investments, bool logging) {
    int smallest = kNoInvestment;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (game.inHand(s) && investments[s] > 0 && investments[s] < smallest) {
            smallest = investments[s];
            if (logging)
                Log::line(
                    (GameLogLine() << "INVESTMENT IN HAND(" << s << "): " << smallest).view());
        }
    }
    if (logging) Log::line((GameLogLine() << "SMALLEST INVESTMENT: " << smallest).view());
    Layer layer;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        const int take = std::min(investments[s], smallest);
        investments[s] -= take;
        layer.take[s] = take;
        layer.total += take;
        if (take > 0 && game.inHand(s)) layer.eligibleMask |= 1 << s;
        layer.remainingSum += investments[s];
    }
    return layer;
}
} // namespace

int Game::handRank(int seat) {
    if (rankMemo_[seat] == 0) {
        const auto& h = holeCards[seat];
        const auto& b = publicCards;
        rankMemo_[seat] = HandRanking::evaluate7(h[0], h[1], b[0], b[1], b[2], b[3], b[4]);
    }
    return rankMemo_[seat];
}

bool Game::WinnersDontChange() {
    std::array<int, MAX_PLAYERS> remaining = investmentInHand;
    int firstWinners = -1;
    bool same = true;
    for (int round = 0; round < 10; ++round) {
        const Layer layer = takeLayer(*this, remaining, false);
        int best = kBelowEveryHand;
        int winners = 0;
        for (int s = 0; s < MAX_PLAYERS; ++s) {
            if (!(layer.eligibleMask & (1 << s))) continue;
            const int r = handRank(s);
            if (r > best) {
                best = r;
                winners = 1 << s;
            } else if (r == best) {
                winners |= 1 << s;
            }
        }
        if (firstWinners < 0)
            firstWinners = winners;
        else if (winners != firstWinners)
            same = false;
        if (layer.remainingSum == 0) break;
    }
    return same;
}

Sequencer Game::payTo(int seat, int amount) {
    stacks[seat] += amount;
    return view_->CollectChipsForWinner(seat, amount);
}

std::string_view Game::seatName(int seat, bool first) const {
    if (seat == 0) return first ? "You" : "you";
    return view_->OpponentName(seat - 1);
}

void Game::appendNames(std::string& out, const std::array<int, MAX_PLAYERS>& seats,
                       int count) const {
    for (int k = 0; k < count; ++k) {
        if (k > 0) out += " and ";
        out += seatName(seats[k], k == 0);
    }
}

void Game::DetermineWinner() {
    const bool same = WinnersDontChange();
    Layer layer = takeLayer(*this, investmentInHand, logging_);

    std::array<int, MAX_PLAYERS> winners{};
    int numWinners = 0;
    int best = kBelowEveryHand;
    for (int s = 0; s < MAX_PLAYERS; ++s) {
        if (!(layer.eligibleMask & (1 << s))) continue;
        const int r = handRank(s);
        if (logging_) {
            Log::line((GameLogLine() << "Game.playerCanWin: " << s << "\t" << true).view());
            Log::line((GameLogLine() << "\trank: " << HandRanking::getRankName(r)).view());
        }
        if (r > best) {
            best = r;
            numWinners = 0;
        }
        if (r == best) winners[numWinners++] = s;
    }
    int second = kNoSecondHand;
    for (int s = 0; s < MAX_PLAYERS; ++s)
        if ((layer.eligibleMask & (1 << s)) && handRank(s) < best)
            second = std::max(second, handRank(s));

    int extra = 0;
    int remaining = layer.remainingSum;
    if (same && numWinners > 0) {
        // Every later layer goes to these same winners: pay them all of it now.
        extra = remaining;
        remaining = 0;
        investmentInHand.fill(0);
    }
    const bool moreLayers = remaining > 0;

    Sequencer next = Sequencer::dummyAnimator();
    if (numWinners == 0) {
        // Only folded players' money is left (they bet more than anyone still in hand could
        // match). Nobody can win it, so it goes back to the seats that put it in, as an
        // uncalled bet would.
        for (int s = 0; s < MAX_PLAYERS; ++s) {
            if (layer.take[s] <= 0) continue;
            if (logging_)
                Log::line((GameLogLine()
                           << "RETURNING UNCONTESTED CHIPS TO " << s << ": " << layer.take[s])
                              .view());
            next = payTo(s, layer.take[s]);
        }
        if (observer_) {
            std::array<int, MAX_PLAYERS> seats{};
            std::array<int, MAX_PLAYERS> takes{};
            int n = 0;
            for (int s = 0; s < MAX_PLAYERS; ++s) {
                if (layer.take[s] <= 0) continue;
                seats[n] = s;
                takes[n++] = layer.take[s];
            }
            const auto count = static_cast<size_t>(n);
            observer_->potPaid(*this, layer.total, std::span(seats.data(), count),
                               std::span(takes.data(), count), 0, true);
        }
    } else {
        const int total = layer.total + extra;
        const int perWinner = total / numWinners;
        if (logging_) Log::line((GameLogLine() << "AMOUNT TO PUSH: " << perWinner).view());

        bool heroWins = false;
        for (int k = 0; k < numWinners; ++k) heroWins |= winners[k] == 0;
        if (heroWins) playerJustWon = true;

        // Integer shares would leave chips unpaid. Shares are whole chip units; the units left
        // over go one each to the winners in turn, starting with the first winner to the left
        // of the dealer button. Any sub-unit rest (never seen when every amount is a multiple of
        // the unit) goes with the first of them, so every chip reaches someone.
        const int unit = std::max(smallBlind0, 1);
        const int base = total / (numWinners * unit) * unit;
        int leftover = total - base * numWinners;
        std::array<int, MAX_PLAYERS> shares{};
        shares.fill(base);
        int first = 0;
        while (first < numWinners && winners[first] <= dealerIndex) ++first;
        if (first == numWinners) first = 0;
        for (int j = 0; leftover > 0; ++j) {
            const int give = leftover >= unit ? unit : leftover;
            shares[(first + j) % numWinners] += give;
            leftover -= give;
        }
        if (view_->wantsText()) {
            message_.clear();
            const bool even = std::all_of(shares.begin(), shares.begin() + numWinners,
                                          [&](int share) { return share == shares[0]; });
            if (numWinners > 1 && even) {
                appendNames(message_, winners, numWinners);
                message_ += " win ";
                appendInt(message_, shares[0]);
                message_ += " chips each with\n";
                message_ += HandRanking::getRankName(best);
            } else if (numWinners > 1) {
                // The odd units make the shares unequal: name what each winner got, so the
                // message adds up to the chips that fly.
                for (int k = 0; k < numWinners; ++k) {
                    if (k > 0) message_ += k == numWinners - 1 ? " and " : ", ";
                    message_ += seatName(winners[k], k == 0);
                    if (k == 0) message_ += winners[0] == 0 ? " win" : " wins";
                    message_ += ' ';
                    appendInt(message_, shares[k]);
                }
                message_ += " chips with\n";
                message_ += HandRanking::getRankName(best);
            } else if (second == kNoSecondHand) {
                message_ += seatName(winners[0], true);
                message_ += winners[0] == 0 ? " take the remaining " : " takes the remaining ";
                appendInt(message_, shares[0]);
                message_ += " chips";
            } else {
                message_ += seatName(winners[0], true);
                message_ += winners[0] == 0 ? " win " : " wins ";
                appendInt(message_, shares[0]);
                message_ += isSubpot ? " chip subpot with\n" : " chips with\n";
                message_ += HandRanking::getRankName(best);
                message_ += HandRanking::KickerString(best, second);
            }
            view_->SetMessage(message_);
        }
        view_->MoveDealerButton(-1);
        view_->HidePotText();

        for (int k = 0; k < numWinners; ++k) {
            if (logging_) Log::line((GameLogLine() << "WINNER: " << winners[k]).view());
            next = payTo(winners[k], shares[k]);
        }
        if (observer_) {
            const auto count = static_cast<size_t>(numWinners);
            observer_->potPaid(*this, total, std::span(winners.data(), count),
                               std::span(shares.data(), count), best, false);
        }
    }

    if (moreLayers) {
        isSubpot = true;
        // The pause is a routine, not a sequencer delay: instant mode skips delays, and the
        // pots' messages would flash by with only the last one left to read.
        view_->AddEndMethod(next, GameStep::ReadLayerMessage);
    } else {
        view_->AddDelay(next, 0.1);
        view_->AddEndMethod(next, GameStep::EnableTapToStart);
    }
}

void Game::AwardUncontested() {
    if (chipsCollectedForSoloWinner) return;
    chipsCollectedForSoloWinner = true;
    view_->HideFastForward();
    view_->PlayerFadeFoldButton();
    foldDisabled = true;
    int winner = 0;
    for (int s = 0; s < MAX_PLAYERS; ++s)
        if (inHand(s)) winner = s;
    if (winner == 0) playerJustWon = true;
    const Sequencer next = payTo(winner, currentPot);
    if (observer_) {
        const int seats[1] = {winner};
        const int shares[1] = {currentPot};
        observer_->potPaid(*this, currentPot, seats, shares, 0, false);
    }
    if (view_->wantsText()) {
        message_.clear();
        message_ += seatName(winner, true);
        message_ += winner == 0 ? " take the " : " takes the ";
        appendInt(message_, currentPot);
        message_ += " chip pot";
        view_->SetMessage(message_);
    }
    view_->MoveDealerButton(-1);
    // The message names the whole pot; the label still shows the earlier streets' part of it.
    view_->HidePotText();
    view_->AddDelay(next, 0.1);
    view_->AddEndMethod(next, GameStep::EnableTapToStart);
}

} // namespace marrowby

/*
 * Plays a set of deals once per rotation of the players and adds up the results by group.
 * DuplicateTable::play seats the players and gives each rotation a RotationRunner, which works
 * through a Game's queued steps without a display. The game asks signalsFor for the decisions of
 * the other seats, while heroTurn plays seat 0. Each decision passes through watch, which records
 * the state before it, and settle, which later compares that with the state after it to count
 * raises and calls and inform the observer. Chips are counted when a table closes.
 */
#include "train/SelfPlay.h"

#include "engine/CryptoUtil.h"
#include "engine/HandRunner.h"
#include "engine/OpponentBrain.h"
#include "engine/Statistics.h"
#include "train/SeededRandom.h"

#include <algorithm>
#include <optional>

namespace marrowby {

GroupTally& GroupTally::operator+=(const GroupTally& o) {
    chips += o.chips;
    hands += o.hands;
    vpipHands += o.vpipHands;
    pfrHands += o.pfrHands;
    betsRaises += o.betsRaises;
    calls += o.calls;
    return *this;
}

// An index below women is taken at once and any other is drawn again from the whole catalogue,
// which favours the low indices: with 30 of 100 the chance is 0.3 + 0.7 x 0.3 = 0.51. An empty
// catalogue gives index 0.
int randomOpponentIndex(CryptoUtil& random, const IdentityCatalogue& catalogue) {
    const int size = std::max(catalogue.size, 1);
    auto draw = [&] { return std::min(static_cast<int>(random.random0() * size), size - 1); };
    const int first = draw();
    if (first < catalogue.women) return first;
    return draw();
}

// Redraws until the index is new, so the five are distinct. The loop can end because at most four
// of at least five indices are taken; the upper limit of 200 is the size of taken.
std::array<int, 5> drawIdentities(CryptoUtil& random, const IdentityCatalogue& catalogue) {
    std::array<int, 5> seated{};
    std::array<bool, 200> taken{};
    // A catalogue smaller than the table could never fill it; the board's catalogue holds at
    // least five, and so must ours.
    const int size = std::clamp(catalogue.size, 5, 200);
    const IdentityCatalogue usable{size, catalogue.women};
    for (int& identity : seated) {
        int index;
        do {
            index = randomOpponentIndex(random, usable);
        } while (taken[static_cast<size_t>(index)]);
        taken[static_cast<size_t>(index)] = true;
        identity = index;
    }
    return seated;
}

// The number depends on the identity and the catalogue size alone, so an identity keeps it from
// table to table. The size test also keeps the modulo from dividing by zero.
int skewNumberOf(int identity, const IdentityCatalogue& catalogue) {
    if (catalogue.size <= 0) return 0;
    return static_cast<int>(CryptoUtil::hash64(int64_t{identity}) % catalogue.size);
}

namespace {

// One rotation of a deal set: the seats' players, their signals and what they did.
class RotationRunner final : public SignalSource {
public:
    // The deck's seed leaves out the rotation, so each rotation starts from the same stream of
    // cards. The decision seed includes it: for seed 3, rotations 0 and 1 hash 25 and 26.
    RotationRunner(const DealSetConfig& config, int64_t seed, int rotation,
                   const std::array<TablePlayer, Game::MAX_PLAYERS>& bySeat, OddsCalculator& odds)
        // The river rule and the skew boosts draw from their own stream, so a rotation's
        // decisions never shift the deals that the other rotations replay.
        : config_(config), bySeat_(bySeat), odds_(odds), deck_(seededRandom(seed)),
          decisions_(seededRandom(CryptoUtil::hash64(mixSeed(seed, 8, rotation + 1)))) {
        view_.recordMessages = false;
        // Seat 0 gets no brain, because heroTurn plays it and looks only for a bot.
        for (int s = 1; s < Game::MAX_PLAYERS; ++s)
            if (bySeat_[s].committee) brains_[s].emplace(*bySeat_[s].committee, odds_, decisions_);
        for (auto& b : brains_)
            if (b) b->setLogging(false);
    }

    // A table stays open from hand to hand until the visit ends, and the next hand then opens a
    // new one. The close after the loop counts a table still open after the last hand; one closed
    // inside the loop has emptied game_, so no chips are counted twice.
    void run(int hands, DuplicateTable::Tallies& tallies, int rotation,
             const DuplicateTable::HandObserver& observer,
             const DuplicateTable::HandEndObserver& handEnd) {
        for (int h = 0; h < hands; ++h) {
            if (!game_) seatFreshTable();
            // Taken after seating, so a new buy-in does not look like chips won in the hand.
            const std::array<int, Game::MAX_PLAYERS> before = view_.chips;
            playHand(tallies);
            if (observer) observer(rotation, h, *game_);
            // This must come before closeVisit, which destroys the game that the observer is given
            // by reference.
            if (handEnd) handEnd({*game_, before, view_.chips, bySeat_});
            if (visitOver_) closeVisit(tallies);
        }
        if (game_) closeVisit(tallies);
    }

    std::array<double, 2> signalsFor(const Game& g, int seat) override {
        // The previous decision is settled first: watch overwrites its record, and a bot asked
        // below should already have been told of it.
        settle(g);
        watch(g, seat);
        const TablePlayer& p = bySeat_[static_cast<size_t>(seat)];
        // The seat's skew is applied by Game::takeAction, drawing from decisions_.
        if (brains_[static_cast<size_t>(seat)])
            return brains_[static_cast<size_t>(seat)]->signalsFor(g, seat);
        return opponentSignals(p.bot ? p.bot->act(g, seat) : BotAction::checkCall(), g);
    }

private:
    // The state of a seat just before its decision; a seat of -1 means nothing is waiting to be
    // settled.
    struct Pending {
        int seat = -1;
        int stage = 0;
        double raised = 0;
        double called = 0;
        int stageBet = 0;
        int handBet = 0;
    };

    void seatFreshTable() {
        view_.clearQueue();
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            // A player's own buy-in replaces the configured one when positive: 100 big blinds of
            // 20 make 2000 chips.
            const int own = bySeat_[static_cast<size_t>(s)].buyInBigBlinds;
            const int buyIn = (own > 0 ? own : config_.buyInBigBlinds) * Game::bigBlind;
            view_.chips[static_cast<size_t>(s)] = startChips_[static_cast<size_t>(s)] = buyIn;
        }
        game_.emplace(view_, deck_);
        game_->setSignalSource(this);
        game_->setDecisionRandom(decisions_);
        game_->setLogging(false);
        view_.game = &*game_;
        game_->Start();
        // The board seats its identities from the table's generator once the controller has
        // drawn its dealer; bots take no identity, so they play unskewed.
        const std::array<int, 5> ids = drawIdentities(deck_, config_.catalogue);
        // The identities are drawn even when no seat needs one. Skipping the draw for some
        // line-ups would move the deck's stream and change the deals that follow.
        for (int v = 0; v < Game::MAX_PLAYERS - 1; ++v) {
            const TablePlayer& p = bySeat_[static_cast<size_t>(v + 1)];
            int skew = 0;
            if (p.committee)
                skew = p.skew >= 0 ? p.skew
                                   : skewNumberOf(ids[static_cast<size_t>(v)], config_.catalogue);
            game_->aiSkews[static_cast<size_t>(v)] = skew;
        }
        visitOver_ = false;
    }

    void playHand(DuplicateTable::Tallies& tallies) {
        Game& g = *game_;
        view_.beginHand();
        vpip_.fill(false);
        pfr_.fill(false);
        pending_ = {};
        // Steps already in the queue are run as they are; a new hand is requested only when there
        // are none.
        if (view_.queueEmpty()) g.NewHand();
        bool finished = false;
        constexpr int kMaxSteps = 100000;
        // The hand ends normally at EnableTapToStart. The step limit, an overflow, or a state with
        // neither a queued step nor a hero turn ends it early, leaving finished false.
        for (int step = 0; step < kMaxSteps && !view_.overflowed(); ++step) {
            if (!view_.queueEmpty()) {
                const GameStep next = view_.popStep();
                g.runStep(next);
                // Counted once the step has run, so playerGone is read as that step left it.
                if (next == GameStep::NewHand0) countDealt(g, tallies);
                if (next == GameStep::EnableTapToStart) {
                    finished = true;
                    break;
                }
                continue;
            }
            if (g.heroTurnPending()) {
                settle(g);
                heroTurn(g);
                continue;
            }
            break;
        }
        // No later decision follows to settle the last one, and it can still set the flags added
        // up below.
        settle(g);
        for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
            GroupTally& t = tally(tallies, s);
            // The flags add 0 or 1, so a seat that raises twice before the flop still counts as
            // one hand.
            t.vpipHands += vpip_[static_cast<size_t>(s)];
            t.pfrHands += pfr_[static_cast<size_t>(s)];
        }
        // A hand that did not finish also closes the table, so the next hand does not continue
        // from its state.
        visitOver_ = view_.leaveTableShown || !finished;
    }

    void countDealt(const Game& g, DuplicateTable::Tallies& tallies) {
        for (int s = 0; s < Game::MAX_PLAYERS; ++s)
            if (!g.playerGone[static_cast<size_t>(s)]) ++tally(tallies, s).hands;
    }

    // Adds each seat's result for the whole visit: 2350 chips from a buy-in of 2000 add 350, and a
    // seat left with none adds -2000.
    void closeVisit(DuplicateTable::Tallies& tallies) {
        for (int s = 0; s < Game::MAX_PLAYERS; ++s)
            tally(tallies, s).chips +=
                view_.chips[static_cast<size_t>(s)] - startChips_[static_cast<size_t>(s)];
        game_.reset();
        view_.game = nullptr;
    }

    GroupTally& tally(DuplicateTable::Tallies& tallies, int seat) {
        const int group =
            std::clamp(bySeat_[static_cast<size_t>(seat)].group, 0, DuplicateTable::NUM_GROUPS - 1);
        return tallies[static_cast<size_t>(group)];
    }

    // The hero's turn through its controls, as the hero view would press them.
    void heroTurn(Game& g) {
        if (g.folded[0]) {
            g.HeroJustFolded();
            return;
        }
        const int owed = g.callLevel - g.investmentInStage[0];
        const int stack = g.stacks[0];
        BotPlayer* bot = bySeat_[0].bot;
        const BotAction action = bot ? bot->act(g, 0) : BotAction::checkCall();
        // The record must be made before the fold or the push below changes the game, or settle
        // would see no difference.
        watch(g, 0);
        // A fold with nothing owed falls through and is played as a check.
        if (action.kind == BotAction::Fold && owed > 0) {
            g.folded[0] = true;
            g.HeroJustFolded();
            return;
        }
        // The push is the call plus the raise, capped at the stack: 40 owed and a raise of 50 push
        // 90, but only 60 from a stack of 60. A negative raise counts as a plain call.
        int toPush = std::min(owed, stack);
        if (action.kind == BotAction::Raise)
            toPush = std::min(owed + std::max(action.amount, 0), stack);
        g.TakeAction0(toPush, owed == 0);
    }

    // A decision is read off the state it left behind when the next one starts.
    void watch(const Game& g, int seat) {
        const auto i = static_cast<size_t>(seat);
        pending_ = {seat,
                    g.determineActionsStage,
                    g.amountRaised[i],
                    g.amountCalled[i],
                    g.investmentInStage[i],
                    g.investmentInHand[i]};
        pendingTallies_ = true;
    }

    // Returns at once when nothing is waiting, so calling it twice in a row counts a decision
    // once.
    void settle(const Game& g) {
        if (pending_.seat < 0 || !pendingTallies_ || !tallies_) return;
        const auto seat = static_cast<size_t>(pending_.seat);
        GroupTally& t = tally(*tallies_, pending_.seat);
        // Growth since the record shows what was done. If both amounts grew, both counters rise,
        // but the observer is told of a raise.
        const bool raised = g.amountRaised[seat] > pending_.raised;
        const bool called = g.amountCalled[seat] > pending_.called;
        if (raised) ++t.betsRaises;
        if (called) ++t.calls;
        // With 20 in the stage and 120 in the hand before, and 210 in the hand after, the bet is
        // 20 + 210 - 120 = 110.
        if (decisions) {
            using D = DuplicateTable::Decision;
            const D::Kind kind = raised           ? D::Raise
                                 : called         ? D::Call
                                 : g.folded[seat] ? D::Fold
                                                  : D::Check;
            // The stage may have ended since: its bet is what it was plus what went in.
            decisions({pending_.seat, pending_.stage, kind,
                       pending_.stageBet + g.investmentInHand[seat] - pending_.handBet});
        }
        if (pending_.stage == Game::PRE_FLOP) {
            if (raised || called) vpip_[seat] = true;
            if (raised) pfr_[seat] = true;
        }
        pending_ = {};
    }

public:
    // Must be set before run: while it is null, settle returns early, counts nothing and reports
    // no decisions.
    DuplicateTable::Tallies* tallies_ = nullptr;
    DuplicateTable::DecisionObserver decisions;

private:
    // Both are references, so the configuration and the seating must outlive the runner.
    const DealSetConfig& config_;
    const std::array<TablePlayer, Game::MAX_PLAYERS>& bySeat_;
    OddsCalculator& odds_;
    CryptoUtil deck_;
    CryptoUtil decisions_;
    HeadlessView view_;
    std::optional<Game> game_;
    std::array<std::optional<OpponentBrain>, Game::MAX_PLAYERS> brains_;
    std::array<int, Game::MAX_PLAYERS> startChips_{};
    std::array<bool, Game::MAX_PLAYERS> vpip_{};
    std::array<bool, Game::MAX_PLAYERS> pfr_{};
    Pending pending_;
    bool pendingTallies_ = false;
    bool visitOver_ = false;
};

} // namespace

DuplicateTable::Tallies
DuplicateTable::play(int64_t seed, const std::array<TablePlayer, Game::MAX_PLAYERS>& players) {
    Tallies tallies{};
    handsPlayed_ = 0;
    // One odds memo for the whole set: the replayed deals ask the same questions, and the
    // answers then agree between rotations as they would at one table.
    CryptoUtil oddsRandom = seededRandom(CryptoUtil::hash64(seed ^ 0x6f646473));
    OddsCalculator odds(oddsRandom, 8192);
    for (int r = 0; r < DealSetConfig::ROTATIONS; ++r) {
        std::array<TablePlayer, Game::MAX_PLAYERS> bySeat{};
        bySeat[0] = players[0];
        // Player 0 keeps seat 0 in each rotation while the others move. seatOf must give them
        // distinct seats from 1 up, or one would overwrite another.
        for (int k = 1; k < Game::MAX_PLAYERS; ++k)
            bySeat[static_cast<size_t>(seatOf(k, r))] = players[static_cast<size_t>(k)];
        RotationRunner runner(config_, seed, r, bySeat, odds);
        runner.tallies_ = &tallies;
        runner.decisions = decisionObserver_;
        runner.run(config_.hands, tallies, r, observer_, handEndObserver_);
        handsPlayed_ += config_.hands;
    }
    return tallies;
}

} // namespace marrowby

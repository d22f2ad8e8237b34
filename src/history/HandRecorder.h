// Builds the HandRecord of each hand from the controller's flow (it is the Game's HandObserver)
// and hands it to a sink when the payout is over. It keeps only what the hero could see: its
// own hole cards, and the opponents' only when they are shown at the showdown.
//
// One recorder per table controller; the controller must not outlive it while it is set as the
// observer. Runs on the controller's thread and allocates only while a hand is being recorded.
#pragma once

#include "engine/HandObserver.h"
#include "history/HandRecord.h"

#include <cstdint>
#include <functional>
#include <string>

namespace marrowby {

class HandRecorder : public HandObserver {
public:
    using Sink = std::function<void(HandRecord&&)>;
    // Called as each hand is dealt, before its blinds and before recording starts: the sink's
    // writer makes sure the hands handed over before are kept by then, and the switch is read.
    using DealHook = std::function<void()>;
    using Now = std::function<int64_t()>;

    HandRecorder(Sink sink, Now now) : sink_(std::move(sink)), now_(std::move(now)) {}

    // The table the hands are played at, and the run they belong to.
    void setTable(std::string table) { table_ = std::move(table); }
    void setSession(int64_t session) { session_ = session; }
    void setDealHook(DealHook hook) { dealHook_ = std::move(hook); }
    // Off: hands are heard and dropped (the hand in play too).
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    // The hand being recorded (for tests and the replay of a hand in play).
    const HandRecord& current() const { return hand_; }
    bool recording() const { return recording_; }

    // HandObserver
    void handStarted(const Game& game) override;
    void seatActed(const Game& game, int street, int seat, HandActionKind kind,
                   int amount) override;
    void holeCardsDealt(const Game& game) override;
    void boardDealt(const Game& game, int street) override;
    void showdown(const Game& game) override;
    void potPaid(const Game& game, int amount, std::span<const int> winners,
                 std::span<const int> shares, int rank, bool returned) override;
    void handEnded(const Game& game) override;

private:
    // The hero folds through its own seat, outside the rules' turn: noted when next heard.
    void noteHeroFold(const Game& game);
    HandSeat* seat(int n);

    Sink sink_;
    Now now_;
    DealHook dealHook_;
    std::string table_;
    int64_t session_ = 0;
    bool enabled_ = true;
    bool recording_ = false;
    bool heroFoldNoted_ = false;
    int street_ = 0;
    HandRecord hand_;
};

} // namespace marrowby

// A player whose decisions come from a program of the user's over BotProcess, one JSON object
// a line each way. The protocol (docs/bot-protocol.md):
//
//   to the bot   {"type":"start",...}   once, before the first hand
//                {"type":"act",...}     a seat of the bot's must act; the bot answers one line
//                {"type":"result",...}  a hand is over (every hand, whether the bot acted)
//                {"type":"end",...}     the match is over; then its input closes
//   from the bot {"action":"fold"} | {"action":"check"} | {"action":"call"} |
//                {"action":"raise","to":N}
//
// One ExternalBot may sit in several seats of one table (the state names the seat). Anything
// that ends the match — a line that is not a valid answer, no answer within the time-out, the
// program exiting or closing its output — throws BotFailure out of act(), whose message says
// what happened; the table that was playing is then abandoned.
#pragma once

#include "engine/BotPlayers.h"
#include "train/BotProcess.h"
#include "train/SelfPlay.h"

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowby {

class BotFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The raise levels a seat may name now ("to", its whole bet in the stage after the raise),
// smallest and largest; none when it cannot raise (its stack does not cover the call). The
// largest is all-in; when even the smallest full raise is beyond its stack, both are all-in.
std::optional<std::pair<int, int>> raiseRange(const Game& game, int seat);

// The bot's answer read as an action, or none (and why in *error) for anything that is not
// one JSON object with a known "action", or a raise without a whole "to" inside raiseRange.
std::optional<BotAction> parseBotAnswer(std::string_view line, const Game& game, int seat,
                                        std::string* error);

class ExternalBot final : public BotPlayer {
public:
    // timeout: per decision; startup: added to the first one's, for the program's start.
    ExternalBot(BotProcess process, std::chrono::milliseconds timeout,
                std::chrono::milliseconds startup = std::chrono::milliseconds(0));

    // The start message (the table's blinds, chip unit and buy-in).
    void begin(int buyInChips);
    BotAction act(const Game& game, int seat) override;
    // Feed these from the table's observers.
    void decision(const DuplicateTable::Decision& d);
    void handEnded(const DuplicateTable::HandEnd& end);
    // The end message, then the program is given a second to exit. Returns how it ended.
    std::string end();

    // The act message for seat (exposed for tests).
    std::string stateMessage(const Game& game, int seat) const;
    int64_t handsSeen() const { return hands_; }

private:
    void send(const std::string& line);

    BotProcess process_;
    std::chrono::milliseconds timeout_;
    std::chrono::milliseconds startup_;
    bool answered_ = false;
    std::vector<DuplicateTable::Decision> actions_;
    int64_t hands_ = 0;
};

} // namespace marrowby

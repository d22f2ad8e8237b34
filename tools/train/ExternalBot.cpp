/*
 * Plays seats by talking to a child process in lines of JSON. act writes the state of the table,
 * waits for one line, and hands it to parseBotAnswer, which reads it with Reader and checks a
 * raise against raiseRange, the same limits the state message offered. Between turns, decision
 * collects what the seats did and handEnded reports the result, then empties that list for the
 * next hand. The order is begin, then hands, then end; a failed write or a bad answer throws
 * BotFailure.
 */
#include "train/ExternalBot.h"

#include "engine/Deck.h"
#include "engine/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace marrowby {

namespace {

constexpr const char* kStages[] = {"preflop", "flop", "turn", "river"};

// Clamping keeps the index inside the table, so a stage past the last one is still called river.
const char* stageName(int stage) {
    return kStages[std::clamp(stage, 0, 3)];
}

// ---- writing ----

std::string quoted(std::string_view s) {
    // Only quotes and backslashes are escaped, so the text must hold no control characters; the
    // callers here pass card, stage and action names.
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

template <typename T, typename F> std::string list(const T& items, F each) {
    std::string out = "[";
    for (const auto& item : items) {
        // A length above 1 means an item has been written after the bracket. This relies on each
        // returning non-empty text.
        if (out.size() > 1) out += ',';
        out += each(item);
    }
    return out + ']';
}

std::string cards(std::span<const int> cs) {
    std::string out = "[";
    for (int c : cs) {
        // Zero marks a place without a card, so a board with three cards dealt lists three names.
        // The comma test looks at the output and not at the position, so a skipped place leaves no
        // stray comma.
        if (c == 0) continue;
        if (out.size() > 1) out += ',';
        out += quoted(Deck::fullCardName(c));
    }
    return out + ']';
}

std::string number(int v) {
    return std::to_string(v);
}

// ---- reading: one JSON object of plain members ----

struct Value {
    // Nested values are checked for syntax and dropped; just the kind is kept. Bool uses number,
    // as 1 or 0.
    enum Kind { String, Number, Bool, Null, Nested } kind = Null;
    std::string text;
    double number = 0;
};

// A recursive-descent parser over one line. i_ moves forward only, and a method that returns false
// may have consumed input, so a failure inside a value ends the whole parse. The viewed text must
// outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    std::optional<std::map<std::string, Value>> object(std::string* error) {
        std::map<std::string, Value> members;
        blanks();
        if (!eat('{')) return fail(error, "not a JSON object");
        blanks();
        if (!eat('}')) {
            for (;;) {
                blanks();
                std::string key;
                if (!string(key)) return fail(error, "a member name is not a string");
                blanks();
                if (!eat(':')) return fail(error, "a ':' is missing");
                Value v;
                if (!value(v, 0)) return fail(error, "a value is not valid JSON");
                // emplace does not overwrite, so a repeated name is noticed here instead of one of
                // the two values being silently chosen.
                if (!members.emplace(std::move(key), std::move(v)).second)
                    return fail(error, "a member is given twice");
                blanks();
                // After a comma the loop demands another member name, so a trailing comma before
                // the closing brace is refused.
                if (eat(',')) continue;
                if (eat('}')) break;
                return fail(error, "a ',' or '}' is missing");
            }
        }
        blanks();
        if (i_ != s_.size()) return fail(error, "text follows the object");
        return members;
    }

private:
    static std::nullopt_t fail(std::string* error, const char* why) {
        if (error) *error = why;
        return std::nullopt;
    }
    void blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r')) ++i_;
    }
    bool eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        // Nothing is consumed on a mismatch, so value can try one literal after another. i_ never
        // passes the end, which substr requires.
        if (s_.substr(i_, w.size()) != w) return false;
        i_ += w.size();
        return true;
    }
    bool string(std::string& out) {
        if (!eat('"')) return false;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return true;
            // The cast matters where char is signed: bytes from 0x80 up would compare as negative
            // and UTF-8 text would be refused.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return false;
            const char e = s_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'u': {
                // Names and actions are plain ASCII; other escapes are kept as '?'.
                if (i_ + 4 > s_.size()) return false;
                for (int k = 0; k < 4; ++k)
                    if (!std::isxdigit(static_cast<unsigned char>(s_[i_ + k]))) return false;
                i_ += 4;
                // Each escape gives one '?', so a surrogate pair gives two. A member name spelled
                // with such an escape therefore does not match "action" or "to".
                out += '?';
                break;
            }
            default: return false;
            }
        }
        return false;
    }
    bool value(Value& v, int depth) {
        blanks();
        // The limit bounds the recursion: a line of the permitted length could otherwise open tens
        // of thousands of brackets. Members of the outer object are at depth 0, and a value at
        // depth 33 is refused.
        if (depth > 32 || i_ >= s_.size()) return false;
        const char c = s_[i_];
        if (c == '"') {
            v.kind = Value::String;
            return string(v.text);
        }
        if (c == '{' || c == '[') {
            v.kind = Value::Nested;
            const char close = c == '{' ? '}' : ']';
            ++i_;
            blanks();
            if (eat(close)) return true;
            for (;;) {
                Value inner;
                if (c == '{') {
                    blanks();
                    std::string key;
                    if (!string(key)) return false;
                    blanks();
                    if (!eat(':')) return false;
                }
                if (!value(inner, depth + 1)) return false;
                blanks();
                if (eat(',')) continue;
                return eat(close);
            }
        }
        if (word("true") || word("false")) {
            v.kind = Value::Bool;
            v.number = c == 't';
            return true;
        }
        // The kind is already Null from the default, so there is nothing to store.
        if (word("null")) return true;
        // A number as JSON writes it.
        const size_t start = i_;
        eat('-');
        if (!digits()) return false;
        if (eat('.') && !digits()) return false;
        if (eat('e') || eat('E')) {
            if (!eat('+')) eat('-');
            if (!digits()) return false;
        }
        v.kind = Value::Number;
        // strtod needs a terminated string, which a view into the line is not, so the digits are
        // copied first.
        v.number = std::strtod(std::string(s_.substr(start, i_ - start)).c_str(), nullptr);
        return true;
    }
    bool digits() {
        const size_t start = i_;
        while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
        return i_ > start;
    }

    std::string_view s_;
    size_t i_ = 0;
};

} // namespace

// Works out the limits as whole bets in the stage, not as chips added. With a call level of 60, 20
// already in, a stack of 500, a big blind of 20, a last raise of 35 and a unit of 10, 40 is owed,
// the smallest raise is 45 rounded up to 50, and the range is 110 to 520.
std::optional<std::pair<int, int>> raiseRange(const Game& game, int seat) {
    const auto i = static_cast<size_t>(seat);
    const int owed = game.callLevel - game.investmentInStage[i];
    const int stack = game.stacks[i];
    // A stack that only just covers the call has nothing left to raise with.
    if (stack <= owed) return std::nullopt;
    const int unit = std::max(Game::smallBlind0, 1);
    int least = std::max(Game::bigBlind, game.lastRaiseAmount + unit);
    least = (least + unit - 1) / unit * unit;
    const int allIn = game.investmentInStage[i] + stack;
    // The cap allows a short all-in: in the example above a stack of 60 makes the all-in 80, below
    // 110, so both ends are 80.
    return std::pair{std::min(game.callLevel + least, allIn), allIn};
}

// Members other than "action" and "to" are ignored, whatever their kind, as long as they are valid
// JSON. The game must be in the state the bot was shown, because the range is worked out again
// from it.
std::optional<BotAction> parseBotAnswer(std::string_view line, const Game& game, int seat,
                                        std::string* error) {
    auto fail = [&](std::string why) -> std::optional<BotAction> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string why;
    const auto members = Reader(line).object(&why);
    if (!members) return fail(why);
    const auto action = members->find("action");
    if (action == members->end() || action->second.kind != Value::String)
        return fail("no \"action\" string");
    const std::string& a = action->second.text;
    if (a == "fold") return BotAction::fold();
    // The two words give the same action and are not compared with the chips owed, so "check" is
    // accepted when there is a bet to call.
    if (a == "check" || a == "call") return BotAction::checkCall();
    if (a != "raise") return fail("unknown action \"" + a + "\" (fold, check, call or raise)");
    const auto to = members->find("to");
    // The test is on the value and not on the spelling: 200.0 and 2e2 pass, 200.5 does not, and
    // the string "200" fails on its kind.
    if (to == members->end() || to->second.kind != Value::Number ||
        to->second.number != std::floor(to->second.number))
        return fail("a raise needs a whole number \"to\"");
    const auto range = raiseRange(game, seat);
    if (!range) return fail("a raise is not possible: the stack does not cover the call");
    const double level = to->second.number;
    if (level < range->first || level > range->second)
        return fail("raise to " + std::to_string(static_cast<long long>(level)) + " is outside " +
                    std::to_string(range->first) + ".." + std::to_string(range->second));
    // The bot names its whole bet, while the action carries the amount above the call level: "to"
    // 110 at a level of 60 becomes 50. The cast fits because the level has been checked against
    // int bounds.
    return BotAction::raiseBy(static_cast<int>(level) - game.callLevel);
}

ExternalBot::ExternalBot(BotProcess process, std::chrono::milliseconds timeout,
                         std::chrono::milliseconds startup)
    : process_(std::move(process)), timeout_(timeout), startup_(startup) {}

void ExternalBot::send(const std::string& line) {
    std::string why;
    if (!process_.send(line, &why)) {
        // Finishing the process first lets the message say how it ended; the short grace gives a
        // program that is just exiting time to report its own status.
        const std::string how = process_.finish(std::chrono::milliseconds(100));
        throw BotFailure("the bot cannot be written to: " + why +
                         (how.empty() ? "" : "; it " + how));
    }
}

// The blinds and the chip unit are static members of Game, so they must already hold the match's
// values. The buy-in is in chips, not big blinds.
void ExternalBot::begin(int buyInChips) {
    send("{\"type\":\"start\",\"protocol\":1,\"seats\":" + number(Game::MAX_PLAYERS) +
         ",\"small_blind\":" + number(Game::smallBlind) + ",\"big_blind\":" +
         number(Game::bigBlind) + ",\"chip_unit\":" + number(std::max(Game::smallBlind0, 1)) +
         ",\"buy_in\":" + number(buyInChips) +
         ",\"timeout_ms\":" + std::to_string(timeout_.count()) + "}");
}

std::string ExternalBot::stateMessage(const Game& g, int seat) const {
    const auto i = static_cast<size_t>(seat);
    std::array<bool, Game::MAX_PLAYERS> inHand{};
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) inHand[static_cast<size_t>(s)] = g.inHand(s);
    const auto range = raiseRange(g, seat);
    // hands_ counts finished hands, so the current one is one more. handEnded increments before it
    // reports, which gives the act and result messages of a hand the same number.
    std::string m = "{\"type\":\"act\",\"hand\":" + std::to_string(hands_ + 1);
    m += ",\"seat\":" + number(seat);
    m += ",\"stage\":" + quoted(stageName(g.determineActionsStage));
    // Only the acting seat's hole cards are sent, also when the bot holds other seats.
    m += ",\"hole\":" + cards(g.holeCards[i]);
    m += ",\"board\":" + cards(g.publicCards);
    m += ",\"dealer\":" + number(g.dealerIndex);
    m += ",\"small_blind\":" + number(Game::smallBlind);
    m += ",\"big_blind\":" + number(Game::bigBlind);
    m += ",\"pot\":" + number(g.currentPot);
    // The amount owed is not capped at the stack, so it can exceed what the seat is able to pay.
    m += ",\"to_call\":" + number(std::max(0, g.callLevel - g.investmentInStage[i]));
    m += ",\"call_level\":" + number(g.callLevel);
    m += ",\"stacks\":" + list(g.stacks, number);
    m += ",\"bets\":" + list(g.investmentInStage, number);
    m += ",\"in_hand\":" + list(inHand, [](bool b) { return std::string(b ? "true" : "false"); });
    m += ",\"actions\":" + list(actions_, [](const DuplicateTable::Decision& d) {
             // The decision's kind indexes this table, so its order must match the enumerators of
             // Kind.
             static constexpr const char* kinds[] = {"fold", "check", "call", "raise"};
             return "{\"seat\":" + number(d.seat) + ",\"stage\":" + quoted(stageName(d.stage)) +
                    ",\"action\":" + quoted(kinds[d.kind]) + ",\"bet\":" + number(d.stageBet) + "}";
         });
    m += ",\"raise\":";
    m += range
             ? "{\"min_to\":" + number(range->first) + ",\"max_to\":" + number(range->second) + "}"
             : std::string("null");
    return m + "}";
}

BotAction ExternalBot::act(const Game& game, int seat) {
    send(stateMessage(game, seat));
    std::string why;
    // The first answer also gets the startup allowance: with 2000 ms and 5000 ms it may take 7000,
    // and later ones 2000.
    const std::optional<std::string> line =
        process_.receive(answered_ ? timeout_ : timeout_ + startup_, &why);
    answered_ = true;
    if (!line) {
        // There is no grace here: a program that has just used up its time is not given more.
        process_.finish(std::chrono::milliseconds(0));
        throw BotFailure("the bot gave no answer in hand " + std::to_string(hands_ + 1) + ": " +
                         why);
    }
    const std::optional<BotAction> action = parseBotAnswer(*line, game, seat, &why);
    if (!action) {
        // An accepted line can be 65536 characters long, so the message quotes at most 120 of
        // them.
        std::string shown = line->substr(0, 120);
        if (line->size() > 120) shown += "...";
        throw BotFailure("the bot's answer in hand " + std::to_string(hands_ + 1) +
                         " is refused (" + why + "): " + shown);
    }
    return *action;
}

// Decisions of all seats are kept in order, and each must arrive before the next act so that the
// state message is complete.
void ExternalBot::decision(const DuplicateTable::Decision& d) {
    actions_.push_back(d);
}

// The last decision of the hand must have been fed in before this, or it would be listed under the
// next hand. A failed write throws BotFailure from here too.
void ExternalBot::handEnded(const DuplicateTable::HandEnd& e) {
    ++hands_;
    const Game& g = e.game;
    std::vector<int> mine, won;
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (e.bySeat[static_cast<size_t>(s)].bot == this) mine.push_back(s);
        // This is the net change over the hand: 2000 before and 1940 after gives -60.
        won.push_back(e.after[static_cast<size_t>(s)] - e.before[static_cast<size_t>(s)]);
    }
    // Hole cards are shown when two or more players were still in at the end.
    const bool showdown = g.numInHand() > 1;
    std::string shown = "[";
    for (int s = 0; s < Game::MAX_PLAYERS; ++s) {
        if (s > 0) shown += ',';
        shown += showdown && g.inHand(s) ? cards(g.holeCards[static_cast<size_t>(s)]) : "null";
    }
    shown += ']';
    send("{\"type\":\"result\",\"hand\":" + std::to_string(hands_) +
         ",\"seats\":" + list(mine, number) + ",\"board\":" + cards(g.publicCards) + ",\"won\":" +
         list(won, number) + ",\"stacks\":" + list(e.after, number) + ",\"shown\":" + shown + "}");
    actions_.clear();
}

std::string ExternalBot::end() {
    std::string why;
    // The process is written to directly, since the member send would throw if the program had
    // already gone; at the end of a match that is no failure, and finish still tells how it ended.
    process_.send("{\"type\":\"end\",\"hands\":" + std::to_string(hands_) + "}", &why);
    return process_.finish(std::chrono::milliseconds(1000));
}

} // namespace marrowby

/*
 * Turns request bytes into answer bytes. The binary game and survey requests share
 * answerRequest(), which turns a thrown standard exception into a bare error status; page() speaks
 * HTTP for the survey form and reports its own database errors. Handlers clean and check what they
 * read, then work in database transactions. The league handlers meet in users.league_id:
 * joinLeague sets it, leagueStats reads the standings through it, and freezeIfOver has to fix the
 * final points before a user's points grow or the user moves on. A completed form adds to
 * owed_chips, which checkForOwedChips later pays out and deletes.
 */
#include "server/Services.h"

#include "foundation/Daedalus.h"
#include "foundation/Message.h"
#include "foundation/ServiceProtocol.h"
#include "platform/core/Log.h"
#include "server/ComputerPlayers.h"
#include "server/Leagues.h"
#include "server/PointsLimits.h"

#include <sys/random.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <stdexcept>

namespace marrowby {

namespace {

namespace p = protocol;

// A request that is readable but not one the server takes (a bad name, an unknown opcode).
class Refused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The byte limits are applied by cleanText, which cuts silently. The two name limits count
// characters, and userName refuses a name outside them, since a name cut short would be that of
// another user.
constexpr size_t MAX_ID_BYTES = 256;      // device ids, application ids
constexpr size_t MAX_TOKEN_BYTES = 512;   // push tokens
constexpr size_t MAX_ANSWER_BYTES = 4096; // free-text answers
constexpr int MIN_NAME_CHARS = 3;
constexpr int MAX_NAME_CHARS = 32;
// Suggestions fit the game's sign-up box, which takes 16 characters: a longer one tapped into
// it would be cut and sign up as another name than the one shown.
constexpr int MAX_SUGGESTED_CHARS = 16;

// Text as the server keeps it: no control characters but line breaks and tabs (a NUL would
// not even fit in a PostgreSQL text), cut to at most maxBytes without splitting a character.
std::string cleanText(const std::string& s, size_t maxBytes) {
    std::string out;
    out.reserve(std::min(s.size(), maxBytes));
    for (const char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        // Dropped characters don't count towards maxBytes, because the length is checked only
        // after this loop.
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) continue;
        out.push_back(ch);
    }
    if (out.size() > maxBytes) {
        // out[cut] is the first byte to go. While it is a continuation byte the cut lies inside a
        // character, so it moves back to that character's lead byte. With maxBytes 4 and "abcé" (5
        // bytes, é at 3 and 4), out[4] is a continuation byte, cut becomes 3 and "abc" is left.
        size_t cut = maxBytes;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
    }
    return out;
}

// Counts UTF-8 characters by skipping continuation bytes: "Émile" is 6 bytes but 5 characters.
int characters(const std::string& s) {
    return static_cast<int>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A user name as sent, or Refused: trimmed, 3 to 32 characters, no control characters.
std::string userName(const std::string& raw) {
    // Only blanks and tabs at the two ends go. A name made of nothing else leaves a equal to b, so
    // the result is empty and the minimum length below refuses it.
    size_t a = 0, b = raw.size();
    while (a < b && (raw[a] == ' ' || raw[a] == '\t')) ++a;
    while (b > a && (raw[b - 1] == ' ' || raw[b - 1] == '\t')) --b;
    std::string name = raw.substr(a, b - a);
    // Runs after the trimming, so a tab at either end is forgiven while one inside the name
    // refuses it. Unlike cleanText, nothing is dropped here: the user would otherwise sign up
    // under a name other than the one sent.
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) throw Refused("a user name with a control character");
    }
    const int n = characters(name);
    if (n < MIN_NAME_CHARS || n > MAX_NAME_CHARS) {
        throw Refused("a user name of " + std::to_string(n) + " characters");
    }
    return name;
}

// Names are unique ignoring case: the key folds ASCII letters (other letters are kept as
// they are, so "Émile" and "émile" are two names).
std::string nameKey(const std::string& name) {
    std::string key = name;
    // Going byte by byte is fine for UTF-8, as the bytes of a multi-byte character all lie outside
    // A to Z.
    std::transform(key.begin(), key.end(), key.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return key;
}

// Emptiness is tested after cleaning, so an id of control characters alone is refused too. An id
// that is too long is cut the same way each time, so later requests still find the rows stored
// under it.
std::string deviceId(const std::string& raw) {
    std::string id = cleanText(raw, MAX_ID_BYTES);
    if (id.empty()) throw Refused("an empty device id");
    return id;
}

// Database integers have 64 bits and the message fields 32. A value out of range sticks at the
// nearest limit instead of wrapping to the other sign: 3,000,000,000 becomes 2,147,483,647.
int clampInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

std::vector<uint8_t> statusOnly(int status) {
    return {static_cast<uint8_t>(status)};
}

using V = Database::Value;

// ---- suggested names -------------------------------------------------------------------
constexpr std::array<std::string_view, 32> ADJECTIVES = {
    "Lucky",  "Brave",  "Clever", "Quiet",  "Bold",   "Swift",  "Sunny",  "Merry",
    "Calm",   "Daring", "Gentle", "Jolly",  "Keen",   "Nimble", "Plucky", "Sly",
    "Steady", "Witty",  "Royal",  "Golden", "Silver", "Misty",  "Rapid",  "Cosmic",
    "Dapper", "Frosty", "Happy",  "Mellow", "Noble",  "Breezy", "Shiny",  "Velvet",
};
// The two lists give 32 * 32 = 1024 plain pairs. Their longest words have 6 letters, so a
// suggestion with its two-digit number reaches 14 characters at most; the length check in
// freeNames starts to matter when longer words are added.
constexpr std::array<std::string_view, 32> NOUNS = {
    "Otter", "Heron",  "Falcon", "Badger", "Fox",    "Lynx",   "Panda",  "Raven",
    "Tiger", "Walrus", "Marten", "Osprey", "Puffin", "Beaver", "Bison",  "Comet",
    "River", "Maple",  "Cedar",  "Harbor", "Meadow", "Dealer", "Ace",    "Joker",
    "Queen", "King",   "Knight", "Rook",   "Pilot",  "Sailor", "Ranger", "Wizard",
};

// ---- the survey page ---------------------------------------------------------------------
std::string htmlEscape(std::string_view s) {
    // The result fits in element text and in attributes with double quotes. Single quotes pass
    // unchanged, so it must not be put into an attribute delimited by them.
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

std::vector<uint8_t> httpResponse(int code, std::string_view reason, const std::string& html) {
    // html goes in as it is, so a caller has to escape any outside text in it first. The page is
    // put together before the head because Content-Length needs its size in bytes.
    const std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                             "<meta name=\"viewport\" content=\"width=device-width\">"
                             "<title>Marrowby Hold'em survey</title></head><body "
                             "style=\"font-family:sans-serif;max-width:32em;margin:2em auto\">" +
                             html + "</body></html>\n";
    const std::string head = "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) +
                             "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                             std::to_string(page.size()) +
                             "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
    std::vector<uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), page.begin(), page.end());
    return out;
}

// Form fields of an application/x-www-form-urlencoded body, decoded.
std::vector<std::pair<std::string, std::string>> formFields(const std::string& body) {
    auto decode = [](std::string_view s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') {
                out.push_back(' ');
            } else if (s[i] == '%') {
                auto hex = [](char c) {
                    if (c >= '0' && c <= '9') return c - '0';
                    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                    return -1;
                };
                // Both digits are looked up with a bounds check, so a '%' near the end of the text
                // gives -1 instead of a read past it. A '%' without two hex digits stays as it is
                // and the characters after it are read normally: "%41" becomes "A", while "100%"
                // and "%zz" are unchanged.
                const int hi = i + 1 < s.size() ? hex(s[i + 1]) : -1;
                const int lo = i + 2 < s.size() ? hex(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) {
                    out.push_back('%');
                    continue;
                }
                out.push_back(static_cast<char>(hi * 16 + lo));
                // Moves to the second digit; the loop's own ++i then steps past it.
                i += 2;
            } else {
                out.push_back(s[i]);
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    size_t at = 0;
    // When the last field ends at body.size(), at becomes one more than that and the loop stops.
    // An empty body or a trailing '&' gives one more round with an empty part, which is skipped,
    // so "a=1&&b" yields only ("a", "1") and ("b", "").
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        const std::string_view part = std::string_view(body).substr(at, end - at);
        const size_t eq = part.find('=');
        if (!part.empty()) {
            // Decoding comes after the splitting, so an encoded '&' or '=' in an answer (%26, %3D)
            // remains part of its value. Only the first '=' separates; a field without one gets an
            // empty value.
            fields.emplace_back(decode(part.substr(0, eq)),
                                eq == std::string_view::npos ? "" : decode(part.substr(eq + 1)));
        }
        at = end + 1;
    }
    return fields;
}

// Accepts exactly the form newToken() produces, 16 bytes as 32 lower-case hex digits. The two must
// change together, or page() would answer 404 for surveys just handed out.
bool isToken(std::string_view s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

// The database and the settings are owned by this object, but pointsLimiter is only referred to
// (it holds a mutex and can't be copied), so it must outlive the object.
Services::Services(std::unique_ptr<Database> db, Settings settings, RateLimiter& pointsLimiter)
    : db_(std::move(db)), settings_(std::move(settings)), pointsLimiter_(pointsLimiter),
      random_(std::random_device{}()) {
    // Settled once here, so that createUser and updateUserPoints can use the field as the hourly
    // rate without knowing about the special 0.
    if (settings_.maxPointsPerHour <= 0) settings_.maxPointsPerHour = points::MOST_PER_HOUR;
}

// Whole seconds since the epoch. Handlers read it once, before their transaction, so that the rows
// written for one request and the comparisons made for it agree on a single time.
int64_t Services::now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

namespace {

// Reads the opcode and lets handle write the answer; anything that goes wrong on the way is
// logged with the peer and the opcode and answered with the error status alone. what names the
// service in the log lines ("" for the game's, "SURVEY " for the survey's).
template <class Handle>
std::vector<uint8_t> answerRequest(std::span<const uint8_t> request, const std::string& peer,
                                   const std::string& what, Handle&& handle) {
    // Stays -1 in the log line when the request fails before its opcode has been read.
    int opcode = -1;
    auto logLine = [&](const std::string& head, const char* error) {
        Log::line(head + peer + " (opcode " + std::to_string(opcode) + "): " + error);
    };
    // Catch clauses are tried in order, so the particular ones have to stand before
    // std::exception, which is the base of Refused and would take it first. The database clause is
    // the one that logs without the peer and the opcode.
    try {
        Message in(std::vector<uint8_t>(request.begin(), request.end()));
        opcode = in.read2Bytes();
        // Local to the attempt: when handle throws halfway through its answer, what it wrote is
        // dropped with it and the client gets the status byte alone.
        Message out;
        handle(opcode, in, out);
        return out.returnBytes();
    } catch (const MessageError& e) {
        logLine("MALFORMED " + what + "REQUEST FROM ", e.what());
    } catch (const Refused& e) {
        logLine("REFUSED " + what + "REQUEST FROM ", e.what());
    } catch (const DatabaseError& e) {
        Log::line(std::string("DATABASE ERROR: ") + e.what());
    } catch (const std::exception& e) {
        logLine("REQUEST FAILED FROM ", e.what());
    }
    return statusOnly(p::STATUS_ERROR);
}

} // namespace

std::vector<uint8_t> Services::game(std::span<const uint8_t> request, const std::string& peer) {
    return answerRequest(request, peer, "", [&](int opcode, Message& in, Message& out) {
        switch (opcode) {
        case p::GENERATE_NAMES: {
            // freeNames may come back with fewer than six, so the count sent is the size of the
            // list and not the number asked for.
            const auto names = freeNames(6);
            out.writeByte(p::STATUS_SUCCESS);
            out.write4Bytes(static_cast<int>(names.size()));
            for (const auto& n : names) out.writeString(n);
            break;
        }
        case p::DEVICE_SEEN: deviceSeen(in, out); break;
        case p::CREATE_USER: createUser(in, out); break;
        case p::UPDATE_USER_POINTS: updateUserPoints(in, out, peer); break;
        case p::LEAGUE_STATS: leagueStats(in, out); break;
        case p::CREATE_NEW_LEAGUE: createNewLeague(in, out); break;
        case p::SUBMIT_ANSWER: submitAnswer(in, out, peer); break;
        default: throw Refused("unknown opcode " + std::to_string(opcode));
        }
    });
}

std::vector<uint8_t> Services::survey(std::span<const uint8_t> request, const std::string& peer) {
    return answerRequest(request, peer, "SURVEY ", [&](int opcode, Message& in, Message& out) {
        switch (opcode) {
        case p::REQUEST_SURVEY_URL: requestSurveyUrl(in, out); break;
        case p::CHECK_FOR_OWED_CHIPS: checkForOwedChips(in, out); break;
        default: throw Refused("unknown survey opcode " + std::to_string(opcode));
        }
    });
}

// ---- the game service ------------------------------------------------------------------

std::vector<std::string> Services::freeNames(int count) {
    std::vector<std::string> names;
    db_->transaction(false, [&] {
        // Cleared inside the transaction, so that running the body again would start a new list
        // rather than add to the old one.
        names.clear();
        // The number of draws is bounded: for 6 names there are at most 24. When many draws are
        // repeated or taken the list simply stays shorter, and the loop can't run on without end.
        for (int tries = 0; tries < count * 4 && static_cast<int>(names.size()) < count; ++tries) {
            std::string name(ADJECTIVES[random_() % ADJECTIVES.size()]);
            name += NOUNS[random_() % NOUNS.size()];
            // Half of them with a number, so that there are plenty to go round.
            if (random_() % 2) name += std::to_string(10 + random_() % 90);
            const std::string key = nameKey(name);
            const bool repeated = std::any_of(names.begin(), names.end(),
                                              [&](const auto& n) { return nameKey(n) == key; });
            // Compared by key and not by spelling, because createUser treats names with the same
            // key as one.
            if (repeated || characters(name) > MAX_SUGGESTED_CHARS) continue;
            if (db_->query("SELECT 1 FROM users WHERE name_key = $1", {V{key}}).empty()) {
                // Nothing is reserved by suggesting it. Someone else may sign up with the name
                // first, and createUser then answers that it is taken.
                names.push_back(name);
            }
        }
    });
    return names;
}

// Keeps one row per device with its latest report; a later one replaces the name, the token and
// the time. The name passes through cleanText and not userName, so an empty or short one is stored
// as sent instead of refusing the report.
void Services::deviceSeen(Message& in, Message& out) {
    const std::string device = deviceId(in.readString());
    const std::string name = cleanText(in.readString(), MAX_ID_BYTES);
    const std::string token = cleanText(in.readString(), MAX_TOKEN_BYTES);
    const int64_t t = now();
    db_->transaction(true, [&] {
        db_->execute("INSERT INTO devices (device_id, username, push_token, last_seen) "
                     "VALUES ($1, $2, $3, $4) ON CONFLICT (device_id) DO UPDATE SET "
                     "username = excluded.username, push_token = excluded.push_token, "
                     "last_seen = excluded.last_seen",
                     {V{device}, V{name}, V{token}, V{t}});
    });
    out.writeByte(p::STATUS_SUCCESS);
}

// Repeating the request is harmless. If device A has created "Fox", a second request from A finds
// its own device id in the row and succeeds again, while "fox" from device B meets the same key
// and gets STATUS_SPECIAL_ERROR. A new user starts with a full hour's allowance of points.
void Services::createUser(Message& in, Message& out) {
    const std::string device = deviceId(in.readString());
    const std::string name = userName(in.readString());
    const std::string key = nameKey(name);
    const int64_t t = now();
    // A person is never named like a computer member: to the device the name is taken.
    if (ComputerPlayers::isComputerName(name)) {
        Log::line("USER NAME RESERVED FOR COMPUTER MEMBERS: " + name);
        out.writeByte(p::STATUS_SPECIAL_ERROR);
        return;
    }
    int status = p::STATUS_ERROR;
    db_->transaction(true, [&] {
        // Two servers may race for one name: the unique key lets one insert through, and the
        // other then finds the winner's row.
        db_->execute("INSERT INTO users (name, name_key, device_id, allowance, allowance_at, "
                     "created_at) VALUES ($1, $2, $3, $4, $5, $5) "
                     "ON CONFLICT (name_key) DO NOTHING",
                     {V{name}, V{key}, V{device}, V{settings_.maxPointsPerHour}, V{t}});
        // The insert doesn't tell whether it did anything, so the row is read back: its device id
        // shows whether this device holds the name, from now or from before.
        const auto rows = db_->query("SELECT device_id FROM users WHERE name_key = $1", {V{key}});
        if (rows.empty()) throw DatabaseError("a user just created is not there");
        status = Database::text(rows[0][0]) == device ? p::STATUS_SUCCESS : p::STATUS_SPECIAL_ERROR;
    });
    if (status == p::STATUS_SPECIAL_ERROR) Log::line("USER NAME TAKEN: " + name);
    out.writeByte(status);
}

void Services::updateUserPoints(Message& in, Message& out, const std::string& peer) {
    std::vector<uint8_t> sealed = in.readBytes();
    // Checked before decrypting, so that an oversized report costs no more than its reading.
    if (sealed.size() > 1024)
        throw Refused("a points report of " + std::to_string(sealed.size()) + " bytes");
    // Decrypts in place; the same buffer is then read as a message of its own. A report that can't
    // be read as one throws here or below and ends in the error status.
    Daedalus::decrypt(sealed, settings_.daedalusKey);
    Message report(std::move(sealed));
    const std::string name = userName(report.readString());
    // Read from 4 bytes but kept in 64 bits, like the stored points, so the sums and differences
    // below don't overflow an int.
    const int64_t points = report.read4Bytes();
    const int64_t lastDay = report.read4Bytes();
    if (points < 0) throw Refused("negative points for " + name);
    // Reports that failed to parse have thrown by now and take no token, while a report turned
    // away here costs no database work. The steady clock keeps a change of the system time from
    // filling or starving the buckets.
    if (!pointsLimiter_.allow(peer, std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count())) {
        throw Refused("too many points reports from this address");
    }
    const int64_t t = now();
    const int64_t perHour = settings_.maxPointsPerHour;
    int status = p::STATUS_SUCCESS;
    db_->transaction(true, [&] {
        status = p::STATUS_SUCCESS;
        // Read with forUpdate() because the new points and allowance are worked out from the old
        // ones: two reports for one user, both starting from the same row, would spend the same
        // allowance twice.
        const std::string sql =
            "SELECT id, points, allowance, allowance_at, league_id, computer FROM users WHERE "
            "name_key = $1" +
            std::string(db_->forUpdate());
        const auto rows = db_->query(sql, {V{nameKey(name)}});
        if (rows.empty()) {
            Log::line("POINTS FOR AN UNKNOWN USER: " + name);
            status = p::STATUS_ERROR;
            return;
        }
        // A computer member's points are the hands the server plays for it, nobody's report.
        if (Database::integer(rows[0][5]) != 0) {
            Log::line("POINTS REPORT FOR A COMPUTER MEMBER REFUSED: " + name);
            status = p::STATUS_ERROR;
            return;
        }
        const int64_t id = Database::integer(rows[0][0]);
        const int64_t stored = Database::integer(rows[0][1]);
        // Points never go down through a report. An equal total passes with a growth of 0, so
        // sending the same report again does no harm.
        if (points < stored) {
            Log::line("POINTS REPORT BELOW THE STORED ONES FOR " + name + ": " +
                      std::to_string(points) + " < " + std::to_string(stored));
            status = p::STATUS_ERROR;
            return;
        }
        // The allowance refills at the hourly rate, up to one hour's worth.
        const int64_t since = std::max<int64_t>(0, t - Database::integer(rows[0][3]));
        // From one hour on the refill is simply perHour, which also keeps the product small after
        // a long absence. Example with perHour 7200: after 600 seconds the refill is 7200 * 600 /
        // 3600 = 1200; with 500 left the allowance is 1700, so a growth of 2000 is taken as 1700
        // and the allowance drops to 0.
        const int64_t refill = since >= 3600 ? perHour : perHour * since / 3600;
        int64_t allowance = std::min(perHour, Database::integer(rows[0][2]) + refill);
        const int64_t growth = points - stored;
        const int64_t taken = std::min(growth, allowance);
        // A capped report still answers success. Reports carry the total and not the gain, so the
        // part left out here shows up again in the growth of the next one.
        if (taken < growth) {
            Log::line("POINTS GROWTH CAPPED FOR " + name + ": " + std::to_string(growth) +
                      " asked, " + std::to_string(taken) + " taken");
        }
        allowance -= taken;
        // A league that is over keeps the points its members had when it ended.
        if (!Database::isNull(rows[0][4])) freezeIfOver(Database::integer(rows[0][4]), t);
        // Has to follow freezeIfOver, which copies users.points into the standings. The other way
        // round, points reported after the end would count in the league that is over.
        db_->execute(
            "UPDATE users SET points = $1, points_24h = $2, allowance = $3, "
            "allowance_at = $4 WHERE id = $5",
            {V{stored + taken}, V{std::max<int64_t>(0, lastDay)}, V{allowance}, V{t}, V{id}});
    });
    out.writeByte(status);
}

// Fixes the standings of a league once its time is up; a missing, running or already frozen league
// is left alone, so callers needn't check first. It writes, so it has to be called inside a write
// transaction.
void Services::freezeIfOver(int64_t leagueId, int64_t t) {
    const auto rows = db_->query("SELECT ends_at, frozen FROM leagues WHERE id = $1" +
                                     std::string(db_->forUpdate()),
                                 {V{leagueId}});
    if (rows.empty() || Database::integer(rows[0][1]) != 0) return;
    // A league is over from the very second in ends_at. leagueStats and createNewLeague draw the
    // line at the same place.
    if (Database::integer(rows[0][0]) > t) return;
    // Done for all members of the league, not only the user whose request came in. From here on
    // leagueStats takes final_points in place of the running points.
    db_->execute("UPDATE memberships SET final_points = (SELECT points FROM users WHERE "
                 "users.id = memberships.user_id) WHERE league_id = $1 AND final_points IS NULL",
                 {V{leagueId}});
    db_->execute("UPDATE leagues SET frozen = 1 WHERE id = $1", {V{leagueId}});
}

// Puts the user into the oldest suitable league of the level, or into a new one. With leagues of
// seven days an existing one is suitable while at least 302,400 seconds, half of 604,800, remain.
// Callers run it in a write transaction, and only for a user who has no league or whose league is
// over.
void Services::joinLeague(int64_t userId, int64_t points, int level, int64_t t) {
    // One join per level at a time, so that no league takes a 26th member.
    db_->query("SELECT level FROM league_levels WHERE level = $1" + std::string(db_->forUpdate()),
               {V{int64_t{level}}});
    // An open league: room left and at least half of its time still to run.
    const auto open =
        db_->query("SELECT id FROM leagues WHERE level = $1 AND frozen = 0 AND members < $2 AND "
                   "(ends_at - $3) * 2 >= (ends_at - starts_at) ORDER BY id LIMIT 1",
                   {V{int64_t{level}}, V{int64_t{leagues::PLACES}}, V{t}});
    int64_t leagueId = 0;
    if (!open.empty()) {
        leagueId = Database::integer(open[0][0]);
    } else {
        const auto made = db_->query("INSERT INTO leagues (level, starts_at, ends_at) VALUES "
                                     "($1, $2, $3) RETURNING id",
                                     {V{int64_t{level}}, V{t}, V{t + settings_.leagueSeconds}});
        leagueId = Database::integer(made.at(0).at(0));
    }
    // The baseline is the user's points on joining. Standings show the points above it, so members
    // start from zero whatever they had before.
    db_->execute("INSERT INTO memberships (league_id, user_id, baseline, joined_at) VALUES "
                 "($1, $2, $3, $4)",
                 {V{leagueId}, V{userId}, V{points}, V{t}});
    // members is a count kept beside the memberships, and the search for an open league relies on
    // it. It has to change in the same transaction as the rows it counts.
    db_->execute("UPDATE leagues SET members = members + 1 WHERE id = $1", {V{leagueId}});
    db_->execute("UPDATE users SET league_id = $1 WHERE id = $2", {V{leagueId}, V{userId}});
    // Comes last because fillWithComputers works out the free places from members, which must
    // already include the person who has just joined.
    if (settings_.computerPlayers) fillWithComputers(leagueId, t);
}

void Services::fillWithComputers(int64_t leagueId, int64_t t) {
    const auto league = db_->query("SELECT members FROM leagues WHERE id = $1", {V{leagueId}});
    if (league.empty()) return;
    // One place stays open for another person. With 25 places and one member, 25 - 1 - 1 = 23
    // computer members are wanted; once a second person makes the league full the result is
    // negative and nothing is added.
    int64_t wanted = leagues::PLACES - 1 - Database::integer(league[0][0]);
    if (wanted <= 0) return;
    int64_t added = 0;
    // Writes the membership only. users.league_id is set by the statement that precedes each call,
    // the claim for a returning member or the insert for a new one.
    auto join = [&](int64_t id, int64_t points) {
        db_->execute("INSERT INTO memberships (league_id, user_id, baseline, joined_at) VALUES "
                     "($1, $2, $3, $4)",
                     {V{leagueId}, V{id}, V{points}, V{t}});
        ++added;
    };
    // Members whose league is over come back first, so their number stays near what the
    // running leagues need.
    const auto idle = db_->query(
        "SELECT u.id, u.points, u.league_id FROM users u LEFT JOIN leagues l ON l.id = "
        "u.league_id WHERE u.computer = 1 AND (u.league_id IS NULL OR l.ends_at <= $1) ORDER BY "
        "u.id LIMIT $2",
        {V{t}, V{wanted}});
    for (const auto& row : idle) {
        const int64_t id = Database::integer(row[0]);
        // 0 stands for no league, matching COALESCE(league_id, 0) in the claim below.
        const int64_t old = Database::isNull(row[2]) ? 0 : Database::integer(row[2]);
        // Before the member moves: its points will go on changing in the new league, and the old
        // standings must keep what it had there.
        if (old != 0) freezeIfOver(old, t);
        // Claimed only if nobody (another server) moved it meanwhile.
        const auto claimed = db_->query("UPDATE users SET league_id = $1 WHERE id = $2 AND "
                                        "COALESCE(league_id, 0) = $3 RETURNING id",
                                        {V{leagueId}, V{id}, V{old}});
        // A member that was claimed elsewhere gives no row and isn't counted; the loop below makes
        // up for it with a new one.
        if (!claimed.empty()) join(id, Database::integer(row[1]));
    }
    // Bounded, since an insert that meets a taken name adds nobody and merely uses up a try. If
    // the tries run out the league starts with fewer computer members.
    for (int tries = 0; added < wanted && tries < 4 * leagues::PLACES; ++tries) {
        // The callback tells whether a key is already in use. ON CONFLICT in the insert covers a
        // name that gets taken between that look and the insert.
        const std::string name = ComputerPlayers::newName(random_(), [&](const std::string& key) {
            return !db_->query("SELECT 1 FROM users WHERE name_key = $1", {V{key}}).empty();
        });
        const auto made = db_->query(
            "INSERT INTO users (name, name_key, device_id, allowance, allowance_at, created_at, "
            "computer, league_id) VALUES ($1, $2, 'computer', 0, $3, $3, 1, $4) ON CONFLICT "
            "(name_key) DO NOTHING RETURNING id",
            {V{name}, V{nameKey(name)}, V{t}, V{leagueId}});
        if (!made.empty()) join(Database::integer(made[0][0]), 0);
    }
    // Uses added and not wanted, so the stored count agrees with the memberships really written.
    db_->execute("UPDATE leagues SET members = members + $1 WHERE id = $2",
                 {V{added}, V{leagueId}});
    // Only noted here, inside the transaction; computersMayHaveJoined passes it on afterwards.
    computersJoined_ = true;
}

// Call it after the transaction has ended, so that rosterChanged() isn't announced while the new
// members are still uncommitted. Clearing the flag keeps a later request from announcing them
// again.
void Services::computersMayHaveJoined() {
    if (computersJoined_ && settings_.computerPlayers) settings_.computerPlayers->rosterChanged();
    computersJoined_ = false;
}

void Services::leagueStats(Message& in, Message& out) {
    const std::string name = userName(in.readString());
    const std::string key = nameKey(name);
    const int64_t t = now();
    bool known = true;
    // Most answers only read; a user without a league, or a league just over, needs a write
    // (joining, freezing the standings) and is answered from a write transaction instead.
    auto answer = [&](bool write) {
        bool needWrite = false;
        db_->transaction(write, [&] {
            // Starts the answer afresh, so nothing from an earlier pass is left in it.
            out = Message();
            const auto users = db_->query("SELECT id, points, league_id FROM users WHERE "
                                          "name_key = $1" +
                                              std::string(write ? db_->forUpdate() : ""),
                                          {V{key}});
            // Only noted here; the refusal is thrown after the transaction, at the end of the
            // function.
            if (users.empty()) {
                known = false;
                return;
            }
            const int64_t id = Database::integer(users[0][0]);
            if (Database::isNull(users[0][2])) {
                if (!write) {
                    needWrite = true;
                    return;
                }
                joinLeague(id, Database::integer(users[0][1]), leagues::START_LEVEL, t);
            }
            const auto self = db_->query(
                "SELECT l.id, l.level, l.ends_at, l.frozen, m.baseline FROM users u JOIN leagues "
                "l ON l.id = u.league_id JOIN memberships m ON m.league_id = l.id AND m.user_id "
                "= u.id WHERE u.id = $1",
                {V{id}});
            if (self.empty()) throw DatabaseError("a user's league is missing");
            const int64_t leagueId = Database::integer(self[0][0]);
            const int64_t endsAt = Database::integer(self[0][2]);
            // Worked out from the time and not from the frozen column, so a league whose end
            // nobody has noticed yet is recognized; the next step then freezes it.
            const bool over = endsAt <= t;
            if (over && Database::integer(self[0][3]) == 0) {
                if (!write) {
                    needWrite = true;
                    return;
                }
                freezeIfOver(leagueId, t);
            }
            // The asking user is left out of the list and gets the baseline in the record instead.
            // Each score is the final points, or the current ones while the league runs, less the
            // baseline: 1500 points on a baseline of 1000 give 500. Equal scores are ordered by
            // id, so their order is the same in each answer.
            const auto members = db_->query(
                "SELECT u.id, u.name, COALESCE(m.final_points, u.points) - m.baseline AS p FROM "
                "memberships m JOIN users u ON u.id = m.user_id WHERE m.league_id = $1 AND "
                "u.id <> $2 ORDER BY p DESC, u.id",
                {V{leagueId}, V{id}});
            Message record;
            record.writeString(leagues::nameOf(static_cast<int>(Database::integer(self[0][1]))));
            // Seconds left, held at 0 once the league is over; the byte at the end of the record
            // says that it is.
            record.write4Bytes(clampInt(std::max<int64_t>(0, endsAt - t)));
            record.write4Bytes(clampInt(Database::integer(self[0][4])));
            record.write4Bytes(static_cast<int>(members.size()));
            for (const auto& m : members) {
                record.write8Bytes(Database::integer(m[0]));
                record.writeString(Database::text(m[1]));
                record.write4Bytes(clampInt(Database::integer(m[2])));
            }
            record.writeByte(over ? 1 : 0);
            out.writeByte(p::STATUS_SUCCESS);
            out.writeBytes(record.returnBytes());
        });
        return needWrite;
    };
    // The write pass reads everything again, because another request may have joined the user to a
    // league or frozen it between the two transactions. needWrite is set only in a read pass, so a
    // third is not needed.
    if (answer(false)) answer(true);
    computersMayHaveJoined();
    if (!known) throw Refused("standings for an unknown user " + name);
}

void Services::createNewLeague(Message& in, Message& out) {
    const std::string name = userName(in.readString());
    const std::string asked = in.readString();
    const int64_t when = now();
    bool known = true;
    db_->transaction(true, [&] {
        known = true;
        const auto users = db_->query("SELECT id, points, league_id FROM users WHERE name_key "
                                      "= $1" +
                                          std::string(db_->forUpdate()),
                                      {V{nameKey(name)}});
        if (users.empty()) {
            known = false;
            return;
        }
        const int64_t id = Database::integer(users[0][0]);
        // 0 means no earlier league, in which case the level asked for isn't held to one step.
        int last = 0;
        if (!Database::isNull(users[0][2])) {
            const int64_t leagueId = Database::integer(users[0][2]);
            const auto league =
                db_->query("SELECT level, ends_at FROM leagues WHERE id = $1", {V{leagueId}});
            if (!league.empty() && Database::integer(league[0][1]) > when) {
                return; // still in a league that runs: asking twice changes nothing
            }
            if (!league.empty()) last = static_cast<int>(Database::integer(league[0][0]));
            // Before the user leaves: once users.league_id points to the new league, later points
            // reports no longer check the old one.
            freezeIfOver(leagueId, when);
        }
        // The game moves itself up or down one league after one ends; the server takes a move
        // of one step at most from the league the user was in.
        const int wanted = leagues::levelOf(asked);
        // A wanted level of 0 counts as no valid wish. Coming from level 3, asking for 4 gives 4
        // and asking for 5 gives 3 again; without an earlier league any level found is given, and
        // otherwise START_LEVEL.
        int level = leagues::START_LEVEL;
        if (last == 0)
            level = wanted ? wanted : leagues::START_LEVEL;
        else if (wanted && std::abs(wanted - last) <= 1)
            level = wanted;
        else
            level = last;
        if (wanted != level) {
            Log::line("NEW LEAGUE FOR " + name + ": ASKED LEVEL " + std::to_string(wanted) +
                      ", GIVEN " + std::to_string(level));
        }
        joinLeague(id, Database::integer(users[0][1]), level, when);
    });
    computersMayHaveJoined();
    if (!known) throw Refused("a new league for an unknown user " + name);
    // Also sent when the user is still in a running league and nothing was changed, so a client
    // may safely repeat the request.
    out.writeByte(p::STATUS_SUCCESS);
}

void Services::submitAnswer(Message& in, Message& out, const std::string& peer) {
    // Longer answers are cut and not refused, and an empty one is stored like any other.
    const std::string answer = cleanText(in.readString(), MAX_ANSWER_BYTES);
    const int64_t t = now();
    db_->transaction(true, [&] {
        db_->execute("INSERT INTO answers (answer, source, received_at) VALUES ($1, $2, $3)",
                     {V{answer}, V{peer}, V{t}});
    });
    out.writeByte(p::STATUS_SUCCESS);
}

// ---- the survey service ----------------------------------------------------------------

std::string Services::newToken() {
    // The token is all page() asks for before it credits a device, so it must be impossible to
    // guess. That is why it comes from the kernel's generator and not from random_.
    std::array<uint8_t, 16> bytes{};
    size_t have = 0;
    // getrandom may deliver fewer bytes than asked for, so the loop goes on behind those it
    // already has.
    while (have < bytes.size()) {
        const ssize_t n = getrandom(bytes.data() + have, bytes.size() - have, 0);
        // Thrown before the survey row is inserted, so no survey exists with a weak or partly
        // filled token.
        if (n <= 0) throw DatabaseError("no random bytes for a survey token");
        have += static_cast<size_t>(n);
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string token;
    for (const uint8_t b : bytes) {
        token.push_back(HEX[b >> 4]);
        token.push_back(HEX[b & 15]);
    }
    return token;
}

void Services::requestSurveyUrl(Message& in, Message& out) {
    const std::string app = cleanText(in.readString(), MAX_ID_BYTES);
    const std::string device = deviceId(in.readString());
    // An empty address with a success status tells the device that there is no survey; no row is
    // written for it.
    if (!settings_.surveysEnabled) {
        out.writeByte(p::STATUS_SUCCESS);
        out.writeString(std::string_view(""));
        return;
    }
    const int64_t t = now();
    std::string token;
    db_->transaction(true, [&] {
        // The same device asking again while its survey is still open gets the same one.
        const auto open = db_->query(
            "SELECT token FROM surveys WHERE app_id = $1 AND device_id = $2 AND completed_at IS "
            "NULL AND created_at > $3 ORDER BY created_at DESC LIMIT 1",
            {V{app}, V{device}, V{t - SURVEY_SECONDS}});
        // Open means created less than SURVEY_SECONDS ago. page() calls a survey expired from
        // exactly that age on, so an address given out again here is still good at that moment.
        if (!open.empty()) {
            token = Database::text(open[0][0]);
            return;
        }
        token = newToken();
        db_->execute("INSERT INTO surveys (token, app_id, device_id, created_at) VALUES ($1, $2, "
                     "$3, $4)",
                     {V{token}, V{app}, V{device}, V{t}});
    });
    out.writeByte(p::STATUS_SUCCESS);
    // The path is appended as it stands, so surveyUrl must not end in a slash. It has to match the
    // prefix that page() looks for.
    out.writeString(settings_.surveyUrl + "/survey/" + token);
}

// Reading and deleting happen in one transaction on a locked row, so two requests at once can't
// both be given the same chips. The debt is held per application and device, and no row simply
// means 0.
void Services::checkForOwedChips(Message& in, Message& out) {
    const std::string app = cleanText(in.readString(), MAX_ID_BYTES);
    const std::string device = deviceId(in.readString());
    int64_t chips = 0;
    db_->transaction(true, [&] {
        const auto rows = db_->query("SELECT chips FROM owed_chips WHERE app_id = $1 AND "
                                     "device_id = $2" +
                                         std::string(db_->forUpdate()),
                                     {V{app}, V{device}});
        chips = rows.empty() ? 0 : Database::integer(rows[0][0]);
        if (!rows.empty()) {
            db_->execute("DELETE FROM owed_chips WHERE app_id = $1 AND device_id = $2",
                         {V{app}, V{device}});
        }
    });
    if (chips > 0) Log::line("CHIPS OWED PAID: " + std::to_string(chips) + " TO " + device);
    out.writeByte(p::STATUS_SUCCESS);
    out.write4Bytes(clampInt(chips));
}

std::vector<uint8_t> Services::page(const std::string& method, const std::string& target,
                                    const std::string& body, const std::string& peer) {
    constexpr std::string_view PREFIX = "/survey/";
    // Anything but the prefix and a well-formed token is turned away before the database is asked.
    // That includes a target with a query string behind the token.
    if (!target.starts_with(PREFIX) || !isToken(std::string_view(target).substr(PREFIX.size()))) {
        return httpResponse(404, "Not Found", "<h1>No such survey</h1>");
    }
    const std::string token = target.substr(PREFIX.size());
    const int64_t t = now();
    try {
        if (method == "GET") {
            std::string state;
            db_->transaction(false, [&] {
                const auto rows = db_->query(
                    "SELECT completed_at, created_at FROM surveys WHERE token = $1", {V{token}});
                // Completion is tested before age, so someone returning to an old survey is
                // thanked and not told that it has expired.
                if (rows.empty())
                    state = "missing";
                else if (!Database::isNull(rows[0][0]))
                    state = "done";
                else if (Database::integer(rows[0][1]) <= t - SURVEY_SECONDS)
                    state = "expired";
                else
                    state = "open";
            });
            if (state == "missing")
                return httpResponse(404, "Not Found", "<h1>No such survey</h1>");
            if (state == "done") {
                return httpResponse(200, "OK",
                                    "<h1>Thank you!</h1><p>This survey is already "
                                    "filled out.</p>");
            }
            if (state == "expired") {
                return httpResponse(410, "Gone",
                                    "<h1>This survey has expired</h1><p>Ask the "
                                    "game's Cashier for a new one.</p>");
            }
            return httpResponse(
                200, "OK",
                "<h1>A few questions</h1><form method=\"post\" action=\"" + htmlEscape(target) +
                    "\"><p>How much do you enjoy Marrowby Hold'em?</p><p>"
                    "<label><input type=\"radio\" name=\"enjoy\" value=\"1\">1</label> "
                    "<label><input type=\"radio\" name=\"enjoy\" value=\"2\">2</label> "
                    "<label><input type=\"radio\" name=\"enjoy\" value=\"3\" checked>3</label> "
                    "<label><input type=\"radio\" name=\"enjoy\" value=\"4\">4</label> "
                    "<label><input type=\"radio\" name=\"enjoy\" value=\"5\">5</label></p>"
                    "<p>What would you like to see in the game?</p>"
                    "<p><textarea name=\"wish\" rows=\"4\" cols=\"40\" maxlength=\"1000\">"
                    "</textarea></p><p><button type=\"submit\">Send and collect " +
                    std::to_string(settings_.surveyReward) + " chips</button></p></form>");
        }
        // POST: the answers, and the chips for the device that asked for this survey.
        std::string answers;
        // Gives one line per field, in the order sent, such as "enjoy=4" and then "wish=More
        // tables". Names and values are cut one by one and the whole once more below, so a long
        // form can't outgrow the column's share.
        for (const auto& [k, v] : formFields(body)) {
            if (!answers.empty()) answers += "\n";
            answers += cleanText(k, 64) + "=" + cleanText(v, 1000);
        }
        answers = cleanText(answers, MAX_ANSWER_BYTES);
        std::string state;
        db_->transaction(true, [&] {
            // The state is looked up again under a lock, since the form may have been open for a
            // long time. If it is sent twice, the second post finds completed_at set and earns
            // nothing.
            const auto rows = db_->query("SELECT completed_at, created_at, app_id, device_id "
                                         "FROM surveys WHERE token = $1" +
                                             std::string(db_->forUpdate()),
                                         {V{token}});
            if (rows.empty())
                state = "missing";
            else if (!Database::isNull(rows[0][0]))
                state = "done";
            else if (Database::integer(rows[0][1]) <= t - SURVEY_SECONDS)
                state = "expired";
            // state is still empty only for a survey that exists, is not completed and has not
            // expired.
            if (!state.empty()) return;
            state = "credited";
            db_->execute("UPDATE surveys SET completed_at = $1, answers = $2 WHERE token = $3",
                         {V{t}, V{answers}, V{token}});
            // Chips not yet collected add up: with a reward of 5000, a second completed survey
            // brings the row to 10,000. Marking the survey and crediting the device share one
            // transaction, so neither can happen without the other.
            db_->execute("INSERT INTO owed_chips (app_id, device_id, chips) VALUES ($1, $2, $3) "
                         "ON CONFLICT (app_id, device_id) DO UPDATE SET chips = owed_chips.chips "
                         "+ excluded.chips",
                         {rows[0][2], rows[0][3], V{int64_t{settings_.surveyReward}}});
        });
        if (state == "missing") return httpResponse(404, "Not Found", "<h1>No such survey</h1>");
        if (state == "expired")
            return httpResponse(410, "Gone", "<h1>This survey has expired</h1>");
        if (state == "done") {
            return httpResponse(200, "OK",
                                "<h1>Thank you!</h1><p>This survey is already "
                                "filled out; its chips are yours.</p>");
        }
        Log::line("SURVEY COMPLETED FROM " + peer);
        return httpResponse(200, "OK",
                            "<h1>Thank you!</h1><p>Your " + std::to_string(settings_.surveyReward) +
                                " free chips are waiting for you: go back to the game.</p>");
    } catch (const DatabaseError& e) {
        // page() doesn't go through answerRequest, so it has to catch this itself to give the
        // browser a readable answer. A post that failed in its transaction has not used up the
        // survey and can be sent again.
        Log::line(std::string("DATABASE ERROR: ") + e.what());
        return httpResponse(503, "Service Unavailable", "<h1>Please try again in a moment</h1>");
    }
}

} // namespace marrowby

#include "server/ComputerPlayers.h"

#include "engine/OpponentBrain.h"
#include "engine/Opponents.h"
#include "engine/PlayerStats.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "server/ComputerTable.h"
#include "server/Leagues.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <vector>

namespace marrowby {

namespace {

using V = Database::Value;

// Short first names: with the mark and a number they still fit the league bar's rival label
// on one line (14 characters while numbers stay below 100).
constexpr std::array<std::string_view, 48> FIRST_NAMES = {
    "Ada",   "Basil", "Clara", "Dima",  "Edith", "Felix", "Greta", "Hugo", "Ines",  "Jonas",
    "Kira",  "Leon",  "Mabel", "Nico",  "Olive", "Pavel", "Quinn", "Rosa", "Silas", "Tilda",
    "Ulric", "Vera",  "Wanda", "Xenia", "Yusuf", "Zelda", "Arlo",  "Bea",  "Cyril", "Dora",
    "Emil",  "Flora", "Gus",   "Hazel", "Ivo",   "Juno",  "Karl",  "Lena", "Milo",  "Nora",
    "Otto",  "Petra", "Rufus", "Sonja", "Theo",  "Una",   "Viggo", "Wren",
};

// The blinds of the game's five tables; a member plays at the one its league's level points to,
// from the smallest in the lowest leagues to the richest at the top.
struct Blinds {
    int small, big;
};
constexpr std::array<Blinds, 5> TABLES = {{{1, 2}, {5, 10}, {10, 20}, {50, 100}, {100, 200}}};

Blinds blindsFor(int level) {
    const int at = std::clamp((level - 1) * static_cast<int>(TABLES.size()) / leagues::LEVELS, 0,
                              static_cast<int>(TABLES.size()) - 1);
    return TABLES[static_cast<size_t>(at)];
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Reads the roster again at least this often, so that a league another server filled, or one
// that ended, is noticed without being told.
constexpr int64_t ROSTER_SECONDS = 30;

} // namespace

struct ComputerPlayers::Member {
    int64_t leagueId = 0;
    int level = 0;
    int64_t endsAt = 0;
    int64_t due = 0;
    std::unique_ptr<ComputerTable> table;
};

bool ComputerPlayers::isComputerName(std::string_view name) {
    // Blanks before the mark do not make it someone else's: "Ada(bot)" and "Ada  (BOT)" are
    // refused to people as "Ada (bot)" is.
    std::string folded;
    for (const char c : lowerAscii(name))
        if (c != ' ' && c != '\t') folded.push_back(c);
    return folded.ends_with("(bot)");
}

std::string ComputerPlayers::newName(uint64_t draw,
                                     const std::function<bool(const std::string&)>& taken) {
    const std::string first(FIRST_NAMES[draw % FIRST_NAMES.size()]);
    for (int n = 1;; ++n) {
        std::string name = first + (n == 1 ? "" : " " + std::to_string(n)) + std::string(NAME_MARK);
        if (!taken(lowerAscii(name))) return name;
    }
}

std::unique_ptr<ComputerPlayers> ComputerPlayers::create(const std::string& assetsFolder,
                                                         std::unique_ptr<Database> db,
                                                         Settings settings, std::string& error) {
    const FolderResources resources(assetsFolder);
    std::optional<PopulationNN> population =
        PopulationNN::loadResource(resources, PopulationNN::RESOURCE, &error);
    if (!population) return nullptr;
    auto tables = OddsCalculator::loadPreFlopTables(resources);
    return std::unique_ptr<ComputerPlayers>(new ComputerPlayers(
        std::move(*population), std::move(tables), std::move(db), std::move(settings)));
}

ComputerPlayers::ComputerPlayers(PopulationNN population,
                                 std::shared_ptr<const OddsCalculator::PreFlopTables> tables,
                                 std::unique_ptr<Database> db, Settings settings)
    : population_(std::move(population)), db_(std::move(db)), settings_(std::move(settings)) {
    settings_.handSeconds = std::max(1, settings_.handSeconds);
    settings_.handsPerTick = std::max(1, settings_.handsPerTick);
    random_.setSeed(CryptoUtil::hash64(now()));
    decisions_.setSeed(CryptoUtil::hash64(now() ^ 0x6a5d));
    odds_ = std::make_unique<OddsCalculator>(random_);
    odds_->usePreFlopTables(std::move(tables));
    brain_ = std::make_unique<OpponentBrain>(population_, *odds_, decisions_);
    brain_->setLogging(false);
}

ComputerPlayers::~ComputerPlayers() = default;

int64_t ComputerPlayers::now() const {
    if (settings_.clock) return settings_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int ComputerPlayers::members() const {
    return members_.load();
}

void ComputerPlayers::readRoster(int64_t t) {
    Database::Rows rows;
    db_->transaction(false, [&] {
        rows = db_->query("SELECT u.id, l.id, l.level, l.ends_at FROM users u JOIN leagues l ON "
                          "l.id = u.league_id WHERE u.computer = 1 AND l.frozen = 0 AND "
                          "l.ends_at > $1",
                          {V{t}});
    });
    std::map<int64_t, std::unique_ptr<Member>> next;
    for (const auto& row : rows) {
        const int64_t id = Database::integer(row[0]);
        const int64_t leagueId = Database::integer(row[1]);
        auto m = std::move(roster_[id]);
        if (!m || m->leagueId != leagueId) {
            m = std::make_unique<Member>();
            m->leagueId = leagueId;
            m->level = static_cast<int>(Database::integer(row[2]));
            const Blinds b = blindsFor(m->level);
            // Its own style, the same in every league it plays.
            const int skew = static_cast<int>(static_cast<uint64_t>(CryptoUtil::hash64(id)) %
                                              static_cast<uint64_t>(Opponents::SKEW_LIMIT));
            m->table = std::make_unique<ComputerTable>(CryptoUtil::hash64(id * 7919 + leagueId),
                                                       b.small, b.big, skew);
            // Spread over the first wait, so that a league filled at once does not play at once.
            m->due = t + static_cast<int64_t>(random_.random0() * settings_.handSeconds);
        }
        m->endsAt = Database::integer(row[3]);
        next[id] = std::move(m);
    }
    roster_ = std::move(next);
    rosterReadAt_ = t;
    members_ = static_cast<int>(roster_.size());
}

int ComputerPlayers::tick() {
    const std::lock_guard lock(tickLock_);
    // These hands are the computer members', never the game's user's, even when the server
    // runs inside the game.
    const PlayerStats::OffTheRecord offTheRecord;
    const int64_t t = now();
    try {
        if (rosterChanged_.exchange(false) || t - rosterReadAt_ >= ROSTER_SECONDS ||
            t < rosterReadAt_) {
            readRoster(t);
        }
    } catch (const DatabaseError& e) {
        rosterChanged_ = true;
        Log::line(std::string("COMPUTER PLAYERS: ROSTER NOT READ: ") + e.what());
        return 0;
    }
    if (roster_.empty()) return 0;

    struct Won {
        int64_t id, leagueId;
        int points;
    };
    std::vector<Won> won;
    int played = 0;
    // From where the last tick stopped, round the roster once.
    auto start = roster_.lower_bound(nextFirst_);
    if (start == roster_.end()) start = roster_.begin();
    auto it = start;
    do {
        Member& m = *it->second;
        if (m.due <= t && m.endsAt > t) {
            const int points = m.table->playHand(*brain_, decisions_);
            ++played;
            m.due = t + std::max<int64_t>(1, static_cast<int64_t>(settings_.handSeconds *
                                                                  (0.5 + random_.random0())));
            if (points > 0) won.push_back({it->first, m.leagueId, points});
        }
        if (++it == roster_.end()) it = roster_.begin();
    } while (it != start && played < settings_.handsPerTick);
    nextFirst_ = it->first;

    if (won.empty()) return played;
    try {
        db_->transaction(true, [&] {
            for (const Won& w : won) {
                // Only while the league runs: a league that is over keeps its final standings.
                db_->execute("UPDATE users SET points = points + $1 WHERE id = $2 AND computer = 1 "
                             "AND league_id = $3 AND EXISTS (SELECT 1 FROM leagues WHERE id = $3 "
                             "AND frozen = 0 AND ends_at > $4)",
                             {V{int64_t{w.points}}, V{w.id}, V{w.leagueId}, V{t}});
            }
        });
    } catch (const DatabaseError& e) {
        Log::line(std::string("COMPUTER PLAYERS: POINTS NOT STORED: ") + e.what());
    }
    return played;
}

} // namespace marrowby

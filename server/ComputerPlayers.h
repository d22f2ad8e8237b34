// The computer members that keep a league alive when few people play on a server: named so
// that nobody takes them for people ("Ada (bot)"), each at a table of its own where it plays
// real hands of the game against the game's own opponents, at about one hand every
// handSeconds, so their points grow at the pace of a person's and by the same rule.
//
// Services adds them to a league when a person joins it (fillLeague names and reuses them);
// tick() plays the hands that are due and adds the points they won, one database transaction
// per tick. The server calls tick() from a thread of its own about once a second; a test calls
// it itself after moving its clock, so nothing waits.
//
// Thread rules: tick() may be called from any thread, one call at a time (a lock keeps two
// apart); rosterChanged() from any thread at any time.
#pragma once

#include "engine/CryptoUtil.h"
#include "engine/PopulationNN.h"
#include "engine/Statistics.h"
#include "server/Database.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace marrowby {

class ComputerTable;
class OpponentBrain;

class ComputerPlayers {
public:
    struct Settings {
        // Seconds between two hands of one member, on average (each wait is drawn from half
        // to one and a half times it).
        int handSeconds = 40;
        // Hands played at most in one tick; members still due wait for the next.
        int handsPerTick = 16;
        // Seconds since the epoch.
        std::function<int64_t()> clock;
    };

    // The marker every computer member's name ends with, and only theirs.
    static constexpr std::string_view NAME_MARK = " (bot)";
    // Whether a name reads as a computer member's (the mark, in any case, at its end): such a
    // name is never given to a person.
    static bool isComputerName(std::string_view name);
    // A free name for a new computer member, given a check that a name's key is taken.
    static std::string newName(uint64_t draw, const std::function<bool(const std::string&)>& taken);

    // The opponents' networks and the odds tables from the assets folder; none (and why, in
    // error) when the networks cannot be read: a server without them adds no computer members.
    static std::unique_ptr<ComputerPlayers> create(const std::string& assetsFolder,
                                                   std::unique_ptr<Database> db, Settings settings,
                                                   std::string& error);
    ~ComputerPlayers();

    // A league gained or lost computer members: the next tick reads them again.
    void rosterChanged() { rosterChanged_ = true; }

    // Plays the hands that are due now and stores their points; the number of hands played.
    int tick();

    // Computer members who play in a league that is running, as the last tick knew them.
    int members() const;

private:
    ComputerPlayers(PopulationNN population, std::shared_ptr<const OddsCalculator::PreFlopTables>,
                    std::unique_ptr<Database> db, Settings settings);
    struct Member;
    void readRoster(int64_t now);
    int64_t now() const;

    PopulationNN population_;
    std::unique_ptr<Database> db_;
    Settings settings_;
    CryptoUtil random_;
    CryptoUtil decisions_;
    std::unique_ptr<OddsCalculator> odds_;
    std::unique_ptr<OpponentBrain> brain_;
    std::map<int64_t, std::unique_ptr<Member>> roster_;
    int64_t rosterReadAt_ = 0;
    int64_t nextFirst_ = 0; // where the next tick starts looking, so every member gets its turn
    std::atomic<bool> rosterChanged_{true};
    std::atomic<int> members_{0};
    std::mutex tickLock_;
};

} // namespace marrowby

// The kept hands: an SQLite file of its own in the data folder (history.sqlite), one row per
// hand with its summary columns and the whole record, kept to a bounded number of hands (the
// oldest dropped). Each add is one transaction, so a run killed at any moment keeps every hand
// added before it. Open() never stops the game: a damaged or foreign file is renamed aside with
// a timestamp, logged once, and a fresh store started; a file out of reach (locked, a folder
// that cannot be written) is left alone and the store keeps the run's hands in memory.
//
// Thread-safe: every call takes the store's lock, so the writer thread adds while the scene
// reads. The schema version is in PRAGMA user_version; an older store is upgraded on opening.
#pragma once

#include "history/HandRecord.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace marrowby {

// A row of the list of hands: what the list shows without reading the whole record.
struct HandSummary {
    int64_t id = 0;
    int64_t startedMillis = 0;
    int64_t session = 0;
    std::string table;
    int smallBlind = 0;
    int bigBlind = 0;
    std::array<int, 2> heroCards{};
    int pot = 0;
    int heroNet = 0;
    bool showdown = false;
};

// One table's totals over the hands asked for: the session figures' input.
struct TableFigures {
    std::string table;
    // The lowest blinds played there (a visit's blinds rise as it goes on).
    int smallBlind = 0;
    int bigBlind = 0;
    int hands = 0;
    int64_t net = 0; // the hero's chips won (lost when negative)
};

class HandHistoryStore {
public:
    static constexpr const char* FILE_NAME = "history.sqlite";
    static constexpr int SCHEMA_VERSION = 2;
    static constexpr int MAX_HANDS = 2000;

    // Opens (or creates) the store at file, keeping at most maxHands. Never fails.
    static std::unique_ptr<HandHistoryStore> Open(const std::filesystem::path& file,
                                                  int maxHands = MAX_HANDS);
    // A store kept in memory only, for runs that must leave the data folder alone.
    static std::unique_ptr<HandHistoryStore> InMemory(int maxHands = MAX_HANDS);
    // Opens an existing store to read it and changes nothing, not even a damaged file: null
    // with the reason in error when there is no store there or it cannot be read.
    static std::unique_ptr<HandHistoryStore> OpenForReading(const std::filesystem::path& file,
                                                            std::string& error);
    ~HandHistoryStore();
    HandHistoryStore(const HandHistoryStore&) = delete;
    HandHistoryStore& operator=(const HandHistoryStore&) = delete;

    // ---- writing ----
    // Keeps the hand (its id is ignored) and drops the oldest past the bound, in one
    // transaction. Returns the new id, or 0 when the hand could not be written (logged).
    int64_t add(const HandRecord& hand);

    // ---- reading ----
    // The newest n hands (all with n < 0), newest first.
    std::vector<HandSummary> latest(int n) const;
    std::vector<HandRecord> latestHands(int n) const;
    // One hand by id; none when it is not kept (dropped, or never there).
    std::optional<HandRecord> hand(int64_t id) const;
    // Per-table totals of the hands of one session (every kept hand with session 0), in the
    // order the tables were first played.
    std::vector<TableFigures> tableFigures(int64_t session = 0) const;
    int count() const;
    // Writes a consistent copy of what is committed to file (replacing it, without flushing it
    // to the disk): what a run killed at this moment would leave behind. False when it cannot.
    bool copyTo(const std::filesystem::path& file) const;

    const std::filesystem::path& file() const { return file_; }
    // False when the store runs in memory: nothing of this run outlives it.
    bool durable() const { return durable_; }
    // Where a damaged or foreign file was moved on opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

private:
    explicit HandHistoryStore(std::filesystem::path file, int maxHands);
    bool openFile(bool readOnly, std::string& error);
    bool prepareSchema(std::string& error);
    void openInMemory();
    bool moveAside(std::string& error);
    int insert(const HandRecord& hand, const std::vector<uint8_t>& bytes);
    void close();

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    int maxHands_;
    bool durable_ = false;
    // The last failed opening found the file damaged or not ours (not merely out of reach).
    bool damaged_ = false;
    sqlite3* db_ = nullptr;
    mutable std::mutex lock_;
};

} // namespace marrowby

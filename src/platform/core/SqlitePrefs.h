// The preference store of the game: a MemoryPrefs cache over an SQLite file in the
// data folder. Open() never fails, and never throws away a bankroll it can still read:
//   - a store locked by another program is waited for and tried again; if it stays locked, the
//     run goes on with what could be read, without saving;
//   - a damaged store is read row by row (from both ends, and the vital keys one by one) into
//     a fresh store, which then takes its place; the damaged file is kept aside;
//   - a side file that is not a file (a folder named like the write-ahead log) is moved aside;
//   - a store that cannot be written is read and the run goes on without saving.
// problem() says, for the user, when the store is not saving or was repaired; the log has the
// details (which file, which error, where the damaged file went).
#pragma once

#include "platform/core/MemoryPrefs.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;

namespace marrowby {

class SqlitePrefs : public MemoryPrefs {
public:
    // The file name the game uses inside its data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    struct OpenOptions {
        // How often a locked store is tried, and how long SQLite waits within each try.
        int attempts = 5;
        int busyTimeoutMs = 1000;
        // Called between two tries of a locked store, with the number of the try that failed.
        std::function<void(int attempt)> beforeRetry;
        // Keys looked up one by one in a damaged store, past whatever a scan cannot reach.
        std::vector<std::string> vitalKeys;
    };

    // Opens (or creates) the store at file and loads every value into memory.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& file);
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& file,
                                             const OpenOptions& options);
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // Writes the pending changes in one transaction; with no changes it writes nothing.
    void Save() override;

    const std::filesystem::path& file() const { return file_; }
    // False when the store runs in memory only: nothing of this run is saved.
    bool durable() const { return db_ != nullptr; }
    // Transactions committed to the file since it was opened.
    int commitCount() const { return commits_; }
    // Where a broken store was moved on opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }
    // Values read back from a damaged store into the fresh one.
    int recoveredCount() const { return recovered_; }

private:
    enum class Outcome { Ok, Locked, Damaged, CannotOpen };
    using Values = std::map<std::string, Value, std::less<>>;

    explicit SqlitePrefs(std::filesystem::path file);
    Outcome openAndLoad();
    bool loadReadOnly();
    void close();
    bool moveAside();
    bool moveAsideSideFilesThatAreNotFiles();
    void recover(const OpenOptions& options);
    bool writeRecovered(const Values& values);
    void finishInterruptedRecovery();
    static int onCommit(void* self);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = 1000;
    int commits_ = 0;
    int recovered_ = 0;
};

} // namespace marrowby

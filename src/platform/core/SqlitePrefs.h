// The preference store of the game: a MemoryPrefs cache over an SQLite file in the
// data folder. Open() never fails: a file that cannot be opened or read is moved
// aside (kept for inspection), logged, and replaced by an empty store; if even that
// fails the store runs in memory only and says so in the log.
#pragma once

#include "platform/core/MemoryPrefs.h"

#include <filesystem>
#include <memory>

struct sqlite3;

namespace marrowby {

class SqlitePrefs : public MemoryPrefs {
public:
    // The file name the game uses inside its data folder.
    static constexpr const char* FILE_NAME = "prefs.sqlite";

    // Opens (or creates) the store at file and loads every value into memory.
    static std::unique_ptr<SqlitePrefs> Open(const std::filesystem::path& file);
    ~SqlitePrefs() override;

    SqlitePrefs(const SqlitePrefs&) = delete;
    SqlitePrefs& operator=(const SqlitePrefs&) = delete;

    // Writes the pending changes in one transaction; with no changes it writes nothing.
    void Save() override;

    const std::filesystem::path& file() const { return file_; }
    // False when the store fell back to memory only.
    bool durable() const { return db_ != nullptr; }
    // Transactions committed to the file since it was opened.
    int commitCount() const { return commits_; }
    // Where a broken store was moved on opening; empty when none was.
    const std::filesystem::path& movedAside() const { return movedAside_; }

private:
    explicit SqlitePrefs(std::filesystem::path file);
    bool openAndLoad();
    void close();
    void moveAside();
    static int onCommit(void* self);

    std::filesystem::path file_;
    std::filesystem::path movedAside_;
    sqlite3* db_ = nullptr;
    int commits_ = 0;
};

} // namespace marrowby

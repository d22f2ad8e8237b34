#include "platform/core/SqlitePrefs.h"

#include "platform/core/DurableFile.h"
#include "platform/core/Log.h"
#include "platform/core/SqliteStatement.h"
#include "platform/core/StoreFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace marrowby {

namespace {

// One column without a declared type keeps each value's own storage class, so an
// int comes back as INTEGER and a string as TEXT with no second column to agree.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string errorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

using StoreFiles::present;
using StoreFiles::SIDE_FILES;
using StoreFiles::timestamp;
using StoreFiles::withSuffix;

// A fresh store rebuilt from a damaged one is written under the first name and renamed to the
// second once complete; the second is put in place of the store. A run killed in between
// finds the second and finishes the swap on its next start.
constexpr const char* RECOVERING = ".recovering";
constexpr const char* RECOVERED = ".recovered";

enum class Kind { Locked, Damaged, Other };

// What an SQLite result code says about the store: held by someone else, damaged inside, or
// unusable for some other reason (a missing folder, permissions, a full disk).
Kind kindOf(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return Kind::Locked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return Kind::Damaged;
    default: return Kind::Other;
    }
}

// The row's key (column 0) and value (column valueColumn) as the store holds them; false for a
// value of a kind the store does not keep (logged).
bool readRow(sqlite3_stmt* s, int valueColumn, const std::string& key, MemoryPrefs::Value& out) {
    switch (sqlite3_column_type(s, valueColumn)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(s, valueColumn);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Log::line("PREFS: SKIPPING OUT-OF-RANGE INT UNDER " + key);
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, valueColumn));
        out = std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, valueColumn)));
        return true;
    }
    default: Log::line("PREFS: SKIPPING VALUE OF UNKNOWN KIND UNDER " + key); return false;
    }
}

std::string columnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

// Reads every row the statement gives until it ends or fails; rows already in out stay.
template <typename Map> void collect(sqlite3_stmt* s, Map& out) {
    while (sqlite3_step(s) == SQLITE_ROW) {
        std::string key = columnText(s, 0);
        MemoryPrefs::Value value;
        if (readRow(s, 1, key, value)) out.try_emplace(std::move(key), std::move(value));
    }
}

} // namespace

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePrefs::~SqlitePrefs() {
    close();
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& file) {
    return Open(file, OpenOptions{});
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& file,
                                               const OpenOptions& options) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(file));
    prefs->busyTimeoutMs_ = std::max(0, options.busyTimeoutMs);
    prefs->finishInterruptedRecovery();

    // A lock is someone else's for a while (a backup, a viewer): it is waited out, never taken
    // for damage.
    const int attempts = std::max(1, options.attempts);
    Outcome outcome = Outcome::CannotOpen;
    for (int attempt = 1;; ++attempt) {
        outcome = prefs->openAndLoad();
        if (outcome == Outcome::Ok) return prefs;
        prefs->close();
        if (outcome != Outcome::Locked || attempt >= attempts) break;
        Log::line("PREFS: STORE LOCKED; TRYING AGAIN (" + std::to_string(attempt) + " OF " +
                  std::to_string(attempts) + ")");
        if (options.beforeRetry) options.beforeRetry(attempt);
    }

    if (outcome == Outcome::CannotOpen && prefs->moveAsideSideFilesThatAreNotFiles()) {
        outcome = prefs->openAndLoad();
        if (outcome == Outcome::Ok) return prefs;
        prefs->close();
    }
    if (outcome == Outcome::CannotOpen && present(file) &&
        !std::filesystem::is_regular_file(file)) {
        // A folder (or a device) under the store's name holds no store: it is kept aside and a
        // store is made in its place.
        if (prefs->moveAside()) {
            outcome = prefs->openAndLoad();
            if (outcome == Outcome::Ok) return prefs;
            prefs->close();
        }
    }

    switch (outcome) {
    case Outcome::Ok: break;
    case Outcome::Damaged: prefs->recover(options); break;
    case Outcome::Locked:
        // Whatever can still be read is shown, so the user sees their own chips; nothing is
        // written over a store that someone else holds.
        prefs->loadReadOnly();
        Log::line("PREFS: " + file.string() +
                  " STAYS LOCKED BY ANOTHER PROGRAM; NOTHING OF THIS RUN WILL BE SAVED");
        prefs->setProblem("Your saved game is in use by another program, so nothing you do now "
                          "will be saved.");
        break;
    case Outcome::CannotOpen:
        if (prefs->loadReadOnly()) {
            Log::line("PREFS: " + file.string() +
                      " CAN ONLY BE READ; PREFERENCES WILL NOT OUTLIVE THIS RUN");
        } else {
            Log::line("PREFS: CANNOT CREATE " + file.string() +
                      "; PREFERENCES WILL NOT OUTLIVE THIS RUN");
        }
        prefs->setProblem("Your saved game cannot be written to, so nothing you do now will be "
                          "saved.");
        break;
    }
    return prefs;
}

SqlitePrefs::Outcome SqlitePrefs::openAndLoad() {
    auto failed = [this](const char* what, int rc) {
        Log::line(std::string("PREFS: ") + what + " " + file_.string() + ": " + errorOf(db_));
        switch (kindOf(rc)) {
        case Kind::Locked: return Outcome::Locked;
        case Kind::Damaged: return Outcome::Damaged;
        case Kind::Other: break;
        }
        return Outcome::CannotOpen;
    };
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed("CANNOT OPEN", rc);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // Until the store has proved sound, closing it must not fold its log into the file: a
    // store that turns out damaged is kept aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // WAL rather than a rollback journal: a save is one append to the log with no
    // fsync on commit (synchronous=NORMAL), so saving after every change never
    // stalls a frame on slow phone storage. Killing the app still leaves either the
    // old or the new state; only a power cut may lose the last few saves.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", SCHEMA}) {
        if (!exec(db_, sql)) return failed("CANNOT READ", sqlite3_errcode(db_));
    }
    {
        // Damage inside the file only shows when its pages are read; check them all
        // now rather than failing on some later save.
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.ok()) return failed("CANNOT READ", sqlite3_errcode(db_));
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return failed("CANNOT CHECK", rc);
        if (columnText(check.get(), 0) != "ok") {
            Log::line("PREFS: DAMAGED STORE " + file_.string() + ": " + columnText(check.get(), 0));
            return Outcome::Damaged;
        }
    }
    Values loaded;
    SqliteStatement select(db_, "SELECT key, value FROM prefs");
    if (!select.ok()) return failed("CANNOT READ", sqlite3_errcode(db_));
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = columnText(select.get(), 0);
        Value value;
        if (readRow(select.get(), 1, key, value)) loaded.emplace(std::move(key), std::move(value));
    }
    if (rc != SQLITE_DONE) return failed("CANNOT READ", rc);
    adopt(std::move(loaded));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_commit_hook(db_, &SqlitePrefs::onCommit, this);
    return Outcome::Ok;
}

bool SqlitePrefs::loadReadOnly() {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    Values loaded;
    if (ok) {
        sqlite3_busy_timeout(db, busyTimeoutMs_);
        SqliteStatement select(db, "SELECT key, value FROM prefs");
        ok = select.ok();
        if (ok) {
            int rc;
            while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
                std::string key = columnText(select.get(), 0);
                Value value;
                if (readRow(select.get(), 1, key, value))
                    loaded.emplace(std::move(key), std::move(value));
            }
            ok = rc == SQLITE_DONE;
        }
    }
    sqlite3_close_v2(db);
    if (!ok) return false;
    Log::line("PREFS: READ " + std::to_string(loaded.size()) + " VALUES FROM " + file_.string() +
              " WITHOUT WRITING TO IT");
    adopt(std::move(loaded));
    return true;
}

void SqlitePrefs::close() {
    if (!db_) return;
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

bool SqlitePrefs::moveAside() {
    std::error_code ec;
    const std::filesystem::path target = StoreFiles::asideName(file_);
    StoreFiles::moveSideFiles(file_, target);
    if (!present(file_)) return true;
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::line("PREFS: CANNOT MOVE " + file_.string() + " ASIDE: " + ec.message());
        return false;
    }
    DurableFile::SyncFolder(file_.parent_path());
    movedAside_ = target;
    Log::line("PREFS: MOVED BROKEN STORE ASIDE TO " + target.string());
    return true;
}

bool SqlitePrefs::moveAsideSideFilesThatAreNotFiles() {
    bool moved = false;
    for (const char* side : SIDE_FILES) {
        const std::filesystem::path p = withSuffix(file_, side);
        std::error_code ec;
        const auto type = std::filesystem::symlink_status(p, ec).type();
        if (ec || type == std::filesystem::file_type::not_found ||
            type == std::filesystem::file_type::regular)
            continue;
        // Not a log SQLite wrote (those are plain files), so it holds nothing of the store.
        const std::filesystem::path target = withSuffix(p, ".broken-" + timestamp());
        std::filesystem::rename(p, target, ec);
        if (ec) {
            Log::line("PREFS: CANNOT MOVE " + p.string() + " ASIDE: " + ec.message());
            continue;
        }
        Log::line("PREFS: " + p.string() + " IS NOT A FILE; MOVED ASIDE TO " + target.string());
        moved = true;
    }
    return moved;
}

void SqlitePrefs::recover(const OpenOptions& options) {
    // Rows are read from both ends of the key order, so a damaged page stops each scan only
    // where it lies; the vital keys are then looked up by key, which reads only the pages on
    // their own path. A row read twice is the same row.
    Values values;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyTimeoutMs_);
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (const char* sql : {"SELECT key, value FROM prefs ORDER BY key ASC",
                                "SELECT key, value FROM prefs ORDER BY key DESC"}) {
            SqliteStatement scan(db, sql);
            if (scan.ok()) collect(scan.get(), values);
        }
        for (const std::string& key : options.vitalKeys) {
            if (values.count(key)) continue;
            SqliteStatement lookup(db, "SELECT key, value FROM prefs WHERE key = ?1");
            if (!lookup.ok()) continue;
            sqlite3_bind_text(lookup.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            collect(lookup.get(), values);
        }
    }
    sqlite3_close_v2(db);
    recovered_ = static_cast<int>(values.size());
    Log::line("PREFS: RECOVERED " + std::to_string(recovered_) + " VALUES FROM DAMAGED STORE " +
              file_.string());

    if (writeRecovered(values)) {
        finishInterruptedRecovery();
        if (openAndLoad() == Outcome::Ok) {
            setProblem("Your saved game was damaged.  Everything that could still be read "
                       "from it has been recovered.");
            return;
        }
        close();
    }
    // The fresh store could not be made or put in place: the run goes on with what was read,
    // saving nothing, and the next start tries again (from the fresh store if it was made).
    adopt(std::move(values));
    Log::line("PREFS: CANNOT REPLACE DAMAGED STORE " + file_.string() +
              "; PREFERENCES WILL NOT OUTLIVE THIS RUN");
    setProblem("Your saved game is damaged and cannot be repaired, so nothing you do now will "
               "be saved.");
}

bool SqlitePrefs::writeRecovered(const Values& values) {
    const std::filesystem::path partial = withSuffix(file_, RECOVERING);
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    std::filesystem::remove(withSuffix(partial, "-journal"), ec);
    sqlite3* db = nullptr;
    // A rollback journal and full syncs: the file is complete on the disk once the commit
    // returns, and stands alone, with no log beside it, when it is renamed.
    bool ok = sqlite3_open_v2(partial.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK &&
              exec(db, "PRAGMA journal_mode=DELETE") && exec(db, "PRAGMA synchronous=FULL") &&
              exec(db, SCHEMA) && exec(db, "BEGIN");
    if (ok) {
        SqliteStatement put(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
        ok = put.ok();
        for (auto it = values.begin(); ok && it != values.end(); ++it) {
            sqlite3_stmt* s = put.get();
            sqlite3_reset(s);
            sqlite3_bind_text(s, 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_TRANSIENT);
            if (const int32_t* v = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_int(s, 2, *v);
            } else {
                const std::string& text = std::get<std::string>(it->second);
                sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()),
                                  SQLITE_TRANSIENT);
            }
            ok = sqlite3_step(s) == SQLITE_DONE;
        }
    }
    ok = ok && exec(db, "COMMIT");
    if (!ok) Log::line("PREFS: CANNOT WRITE " + partial.string() + ": " + errorOf(db));
    sqlite3_close_v2(db);
    if (ok) std::filesystem::rename(partial, withSuffix(file_, RECOVERED), ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    DurableFile::SyncFolder(file_.parent_path());
    return true;
}

void SqlitePrefs::finishInterruptedRecovery() {
    const std::filesystem::path done = withSuffix(file_, RECOVERED);
    std::error_code ec;
    // A fresh store cut short while it was written is of no use.
    std::filesystem::remove(withSuffix(file_, RECOVERING), ec);
    std::filesystem::remove(withSuffix(file_, std::string(RECOVERING) + "-journal"), ec);
    if (!std::filesystem::is_regular_file(done, ec)) return;
    // The damaged store (with its log) goes aside first: the recovered one must not be put
    // beside a log that is not its own.
    if (!moveAside()) return;
    std::filesystem::rename(done, file_, ec);
    if (ec) {
        Log::line("PREFS: CANNOT PUT " + done.string() + " IN PLACE: " + ec.message());
        return;
    }
    DurableFile::SyncFolder(file_.parent_path());
    Log::line("PREFS: RECOVERED STORE PUT IN PLACE OF " + file_.string());
}

int SqlitePrefs::onCommit(void* self) {
    ++static_cast<SqlitePrefs*>(self)->commits_;
    return 0; // let the commit go ahead
}

void SqlitePrefs::Save() {
    if (pendingKeys().empty() || !db_) {
        MemoryPrefs::Save();
        return;
    }
    SqliteStatement put(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    SqliteStatement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    bool ok = put.ok() && remove.ok() && exec(db_, "BEGIN IMMEDIATE");
    if (ok) {
        for (const std::string& key : pendingKeys()) {
            auto it = values().find(key);
            sqlite3_stmt* s = it == values().end() ? remove.get() : put.get();
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
            sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if (it != values().end()) {
                if (const int32_t* v = std::get_if<int32_t>(&it->second)) {
                    sqlite3_bind_int(s, 2, *v);
                } else {
                    const std::string& text = std::get<std::string>(it->second);
                    sqlite3_bind_text(s, 2, text.data(), static_cast<int>(text.size()),
                                      SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(s) != SQLITE_DONE) {
                ok = false;
                break;
            }
        }
        ok = ok && exec(db_, "COMMIT");
    }
    if (!ok) {
        // Keep the changes pending: the next save tries them again, and the file
        // still holds the state of the last good save.
        Log::line("PREFS: SAVE FAILED: " + errorOf(db_));
        exec(db_, "ROLLBACK");
        countSave();
        return;
    }
    MemoryPrefs::Save();
}

} // namespace marrowby

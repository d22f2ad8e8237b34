#include "platform/core/SqlitePrefs.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>

namespace marrowby {

namespace {

// One column without a declared type keeps each value's own storage class, so an
// int comes back as INTEGER and a string as TEXT with no second column to agree.
constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// A prepared statement that finalizes itself.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return rc_ == SQLITE_OK && stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_ERROR;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string errorOf(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

std::filesystem::path withSuffix(const std::filesystem::path& p, std::string_view suffix) {
    std::filesystem::path out = p;
    out += std::string(suffix);
    return out;
}

} // namespace

SqlitePrefs::SqlitePrefs(std::filesystem::path file) : file_(std::move(file)) {}

SqlitePrefs::~SqlitePrefs() {
    close();
}

std::unique_ptr<SqlitePrefs> SqlitePrefs::Open(const std::filesystem::path& file) {
    std::unique_ptr<SqlitePrefs> prefs(new SqlitePrefs(file));
    if (prefs->openAndLoad()) return prefs;
    prefs->close();
    prefs->moveAside();
    if (prefs->openAndLoad()) return prefs;
    prefs->close();
    Log::line("PREFS: CANNOT CREATE " + file.string() + "; PREFERENCES WILL NOT OUTLIVE THIS RUN");
    return prefs;
}

bool SqlitePrefs::openAndLoad() {
    int rc =
        sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        Log::line("PREFS: CANNOT OPEN " + file_.string() + ": " + errorOf(db_));
        return false;
    }
    // Another copy of the game holding the file briefly should not look like damage.
    sqlite3_busy_timeout(db_, 2000);
    // WAL rather than a rollback journal: a save is one append to the log with no
    // fsync on commit (synchronous=NORMAL), so saving after every change never
    // stalls a frame on slow phone storage. Killing the app still leaves either the
    // old or the new state; only a power cut may lose the last few saves.
    if (!exec(db_, "PRAGMA journal_mode=WAL") || !exec(db_, "PRAGMA synchronous=NORMAL") ||
        !exec(db_, SCHEMA)) {
        Log::line("PREFS: CANNOT READ " + file_.string() + ": " + errorOf(db_));
        return false;
    }
    {
        // Damage inside the file only shows when its pages are read; check them all
        // now rather than failing on some later save.
        Statement check(db_, "PRAGMA quick_check");
        bool healthy =
            check.ok() && sqlite3_step(check.get()) == SQLITE_ROW &&
            std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0))) ==
                "ok";
        if (!healthy) {
            Log::line("PREFS: DAMAGED STORE " + file_.string() + ": " + errorOf(db_));
            return false;
        }
    }
    std::map<std::string, Value, std::less<>> loaded;
    Statement select(db_, "SELECT key, value FROM prefs");
    if (!select.ok()) {
        Log::line("PREFS: CANNOT READ " + file_.string() + ": " + errorOf(db_));
        return false;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(s, 1);
            if (v < std::numeric_limits<int32_t>::min() ||
                v > std::numeric_limits<int32_t>::max()) {
                Log::line("PREFS: SKIPPING OUT-OF-RANGE INT UNDER " + key);
                continue;
            }
            loaded.emplace(std::move(key), static_cast<int32_t>(v));
            break;
        }
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            loaded.emplace(std::move(key),
                           std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 1))));
            break;
        }
        default: Log::line("PREFS: SKIPPING VALUE OF UNKNOWN KIND UNDER " + key); break;
        }
    }
    if (rc != SQLITE_DONE) {
        Log::line("PREFS: CANNOT READ " + file_.string() + ": " + errorOf(db_));
        return false;
    }
    adopt(std::move(loaded));
    sqlite3_commit_hook(db_, &SqlitePrefs::onCommit, this);
    return true;
}

void SqlitePrefs::close() {
    if (!db_) return;
    sqlite3_commit_hook(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefs::moveAside() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) return;
    std::filesystem::path target = withSuffix(file_, ".broken-" + timestamp());
    for (int n = 2; std::filesystem::exists(target, ec); ++n) {
        target = withSuffix(file_, ".broken-" + timestamp() + "-" + std::to_string(n));
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::line("PREFS: CANNOT MOVE " + file_.string() + " ASIDE: " + ec.message());
        return;
    }
    // The log and index files belong to the broken store: a log left beside a new
    // file of the same name would be replayed into it.
    for (const char* side : {"-wal", "-shm"}) {
        std::filesystem::path from = withSuffix(file_, side);
        if (std::filesystem::exists(from, ec)) {
            std::filesystem::rename(from, withSuffix(target, side), ec);
        }
    }
    movedAside_ = target;
    Log::line("PREFS: MOVED BROKEN STORE ASIDE TO " + target.string() +
              "; STARTING WITH AN EMPTY STORE");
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
    Statement put(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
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

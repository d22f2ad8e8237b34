// The SQLite backend: one file in WAL mode, so readers never wait for the writer, and a
// commit is on disk (in the write-ahead log) before the answer leaves: a server killed at
// any moment loses nothing it has answered. The process's connections to one file share a
// write lock, so writers queue here instead of sleeping in SQLite's busy handler; the busy
// time-out still covers another process holding the file.
#include "server/Database.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace marrowby {

namespace {

// Runs SQL on one SQLite connection per object. A write transaction takes the mutex shared by path
// and then SQLite's own write lock, and commit() or rollback() gives them back in the opposite
// order. Inside it, query() takes a compiled statement from the connection's cache, binds the
// values and copies every row out, so no result points into SQLite's memory. When a step of
// query() fails, check() decides whether the transaction may be retried or the error is final.
constexpr int BUSY_TIMEOUT_MS = 5000;

// The map holds weak pointers, so a mutex lives as long as some connection uses it and the next
// open after that makes a new one. The key is the path text as given: four workers opening the
// same text get one mutex.
std::shared_ptr<std::mutex> writeLockFor(const std::string& path) {
    static std::mutex guard;
    static std::map<std::string, std::weak_ptr<std::mutex>> locks;
    std::lock_guard<std::mutex> hold(guard);
    auto& slot = locks[path];
    auto lock = slot.lock();
    if (!lock) {
        lock = std::make_shared<std::mutex>();
        slot = lock;
    }
    return lock;
}

// For one thread at a time: SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection,
// and the statement cache and held_ have no guard either.
class SqliteDatabase final : public Database {
public:
    explicit SqliteDatabase(const std::string& path) : writeLock_(writeLockFor(path)) {
        const int rc = sqlite3_open_v2(
            path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
            nullptr);
        if (rc != SQLITE_OK) {
            std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            // SQLite usually hands back a handle even when opening fails, and it must be closed
            // after its message is read. The destructor does not run for a constructor that
            // throws. Closing a null handle does nothing.
            sqlite3_close(db_);
            db_ = nullptr;
            throw DatabaseError("cannot open " + path + ": " + why);
        }
        sqlite3_busy_timeout(db_, BUSY_TIMEOUT_MS);
        try {
            script("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;");
            // A file that is not a database shows itself on the first read.
            query("SELECT count(*) FROM sqlite_master", {});
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }

    ~SqliteDatabase() override {
        // Statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
        sqlite3_close(db_);
    }

    Rows query(std::string_view sql, const std::vector<Value>& params) override {
        sqlite3_stmt* stmt = prepared(sql);
        // A cached statement must be reset before it can be bound again, and clearing keeps a
        // value of the previous run from standing in for a parameter not given this time.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        for (size_t i = 0; i < params.size(); ++i) {
            // SQLite treats $1 as a name, not a position, so it is looked up: params[0] goes to $1
            // wherever and however often the statement uses it.
            const std::string name = "$" + std::to_string(i + 1);
            const int at = sqlite3_bind_parameter_index(stmt, name.c_str());
            if (at == 0) continue; // a parameter the statement does not use
            int rc = SQLITE_OK;
            if (const auto* n = std::get_if<int64_t>(&params[i])) {
                rc = sqlite3_bind_int64(stmt, at, *n);
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()),
                                       SQLITE_TRANSIENT);
            } else {
                rc = sqlite3_bind_null(stmt, at);
            }
            check(rc, "bind");
        }
        Rows rows;
        for (;;) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                // Reset before throwing, so the failed statement is not left active on the
                // connection; the connection keeps the error message for check(), which throws for
                // every code that gets here.
                sqlite3_reset(stmt);
                check(rc, sql);
            }
            Row row;
            const int columns = sqlite3_column_count(stmt);
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_NULL: row.emplace_back(std::monostate{}); break;
                case SQLITE_INTEGER:
                    row.emplace_back(int64_t{sqlite3_column_int64(stmt, c)});
                    break;
                // Anything but null and integer comes back as text, so a real 2.5 arrives as
                // "2.5". The text call comes before the byte count because it may convert the
                // value and change its length.
                default: {
                    const auto* p = sqlite3_column_text(stmt, c);
                    const int n = sqlite3_column_bytes(stmt, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(p), n));
                }
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(stmt);
        return rows;
    }

    void script(std::string_view sql) override {
        char* err = nullptr;
        // sqlite3_exec needs a terminating zero, which a string_view does not promise.
        const std::string text(sql);
        const int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            std::string why = err ? err : sqlite3_errstr(rc);
            sqlite3_free(err);
            throw DatabaseError("sqlite: " + why);
        }
    }

    // SQLite has no row locks to ask for; BEGIN IMMEDIATE already keeps other writers out for the
    // whole transaction.
    std::string_view forUpdate() const override { return ""; }
    std::string_view backend() const override { return "sqlite"; }

protected:
    void begin(bool write) override {
        if (write) {
            held_ = std::unique_lock<std::mutex>(*writeLock_);
            try {
                // IMMEDIATE takes the file's write lock now, so a transaction that reads first
                // cannot fail later when it turns to writing.
                script("BEGIN IMMEDIATE");
            } catch (...) {
                // No transaction was opened, so the mutex is let go here; keeping it would block
                // the other writers of this path.
                held_ = {};
                throw;
            }
        } else {
            script("BEGIN");
        }
    }
    void commit() override {
        script("COMMIT"); // on failure transaction() rolls back, which lets the lock go
        held_ = {};
    }
    // The result is ignored because SQLite may have rolled back by itself after an error. For a
    // read transaction held_ is empty and clearing it does nothing.
    void rollback() noexcept override {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        held_ = {};
    }

private:
    // Compiles each distinct SQL text once and keeps it until the connection closes. Pass changing
    // values as parameters: spliced into the text, each would add another entry.
    sqlite3_stmt* prepared(std::string_view sql) {
        const std::string key(sql);
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        sqlite3_stmt* stmt = nullptr;
        check(sqlite3_prepare_v2(db_, key.c_str(), static_cast<int>(key.size()), &stmt, nullptr),
              sql);
        statements_.emplace(key, stmt);
        return stmt;
    }

    void check(int rc, std::string_view what) {
        if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return;
        const std::string message =
            "sqlite: " + std::string(sqlite3_errmsg(db_)) + " (" + std::string(what) + ")";
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) throw RetryTransaction(message);
        throw DatabaseError(message);
    }

    sqlite3* db_ = nullptr;
    std::shared_ptr<std::mutex> writeLock_;
    // Declared after writeLock_ so that it is destroyed first and unlocks while the mutex still
    // exists.
    std::unique_lock<std::mutex> held_;
    std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

} // namespace

// Failure to open comes out as DatabaseError, not as a null pointer.
std::unique_ptr<Database> openSqlite(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

} // namespace marrowby

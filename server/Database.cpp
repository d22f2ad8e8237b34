/*
 * Chooses a backend from the prefix of a database address and runs units of work as transactions
 * over the backend's own begin, commit and rollback.
 */
#include "server/Database.h"

#include "platform/core/Log.h"

namespace marrowby {

std::unique_ptr<Database> openSqlite(const std::string& path);
std::unique_ptr<Database> openPostgres(const std::string& url);

// Looks at the prefix only, so "sqlite:" with no path passes here and is refused by open().
bool Database::knownUrl(const std::string& url) {
    return url.starts_with("sqlite:") || url.starts_with("postgresql://") ||
           url.starts_with("postgres://");
}

std::unique_ptr<Database> Database::open(const std::string& url) {
    if (url.starts_with("sqlite:")) {
        const std::string path = url.substr(7);
        if (path.empty()) throw DatabaseError("sqlite: needs a file name (sqlite:PATH)");
        return openSqlite(path);
    }
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
        return openPostgres(url);
    }
    throw DatabaseError("unknown database address '" + url + "' (sqlite:PATH or postgresql://...)");
}

// The work may run up to five times, so it must leave nothing behind outside the database that a
// second run would spoil. begin() stands outside the try: when it throws, nothing is rolled back
// or retried.
void Database::transaction(bool write, const std::function<void()>& work) {
    constexpr int ATTEMPTS = 5;
    for (int attempt = 1;; ++attempt) {
        begin(write);
        try {
            work();
            commit();
            return;
        } catch (const RetryTransaction& e) {
            rollback();
            // The fifth lost race goes to the caller, already rolled back.
            if (attempt == ATTEMPTS) throw;
            Log::line(std::string("DATABASE RETRY: ") + e.what());
        } catch (...) {
            rollback();
            throw;
        }
    }
}

int64_t Database::integer(const Value& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return *i;
    throw DatabaseError("a number was expected in a result");
}

std::string Database::text(const Value& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    // NULL reads as an empty text, whereas integer() throws on it.
    if (isNull(v)) return "";
    throw DatabaseError("a text was expected in a result");
}

} // namespace marrowby

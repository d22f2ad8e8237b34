// One connection to the server's database, behind which SQLite and PostgreSQL look the same.
// Statements are written once with numbered parameters ($1, $2, ...) and every value travels
// as a bound parameter, never in the statement's text. A connection belongs to one thread.
//
// Each request runs in one transaction (Database::transaction). Write transactions take the
// database's write lock at their start, so two of them never interleave: on SQLite that is
// BEGIN IMMEDIATE behind a lock shared by the process's connections, on PostgreSQL the rows
// are locked with FOR UPDATE (forUpdate()) and a transaction that loses a serialisation race
// is run again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marrowby {

// A failure of the database itself (cannot open, lost connection, a constraint broken).
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A transaction that lost a race with another one and is safe to run again from its start.
class RetryTransaction : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

class Database {
public:
    // NULL, a whole number or a text.
    using Value = std::variant<std::monostate, int64_t, std::string>;
    using Row = std::vector<Value>;
    using Rows = std::vector<Row>;

    // Opens "sqlite:PATH" or "postgresql://..." (also "postgres://").
    static std::unique_ptr<Database> open(const std::string& url);
    // Whether url names a backend this program has (it may still fail to open).
    static bool knownUrl(const std::string& url);

    virtual ~Database() = default;

    // Runs sql with params bound to $1, $2, ... and gives back every row.
    virtual Rows query(std::string_view sql, const std::vector<Value>& params = {}) = 0;
    // The same, for statements whose rows nobody reads.
    void execute(std::string_view sql, const std::vector<Value>& params = {}) {
        query(sql, params);
    }
    // Statements run as they are, several at once (the schema's migrations); no parameters.
    virtual void script(std::string_view sql) = 0;

    // " FOR UPDATE" where the backend locks rows that way, "" where a write transaction locks
    // the whole database already.
    virtual std::string_view forUpdate() const = 0;
    // "sqlite" or "postgresql".
    virtual std::string_view backend() const = 0;

    // Runs work in one transaction: committed when it returns, rolled back when it throws
    // (and thrown on). write says whether it may change anything. Lost races are run again
    // a few times before the failure is thrown.
    void transaction(bool write, const std::function<void()>& work);

    // Text in a result that should be a number or text: helpers that insist.
    static int64_t integer(const Value& v);
    static std::string text(const Value& v);
    static bool isNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

protected:
    virtual void begin(bool write) = 0;
    virtual void commit() = 0;
    virtual void rollback() noexcept = 0;
};

} // namespace marrowby

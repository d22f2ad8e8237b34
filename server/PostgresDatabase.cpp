// The PostgreSQL backend, for several servers sharing one database. Statements are prepared
// once per connection and run with their parameters sent apart from the text. Values go as
// text both ways; integer columns come back as numbers. Transactions run at READ COMMITTED
// with the rows they change locked (FOR UPDATE); a lost race (serialisation failure,
// deadlock) is reported as RetryTransaction so the request is run again, and a connection
// that dropped is opened again before the next transaction.
#include "server/Database.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace marrowby {

namespace {

// Type oids of the integer types (pg_type.h).
constexpr Oid INT8OID = 20, INT2OID = 21, INT4OID = 23;

class PostgresDatabase final : public Database {
public:
    explicit PostgresDatabase(std::string url) : url_(std::move(url)) { connect(); }
    ~PostgresDatabase() override {
        if (conn_) PQfinish(conn_);
    }

    Rows query(std::string_view sql, const std::vector<Value>& params) override {
        const std::string& name = prepared(sql, static_cast<int>(params.size()));
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size(), nullptr);
        for (size_t i = 0; i < params.size(); ++i) {
            if (const auto* n = std::get_if<int64_t>(&params[i])) {
                texts[i] = std::to_string(*n);
                values[i] = texts[i].c_str();
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                values[i] = s->c_str();
            }
        }
        PGresult* res = PQexecPrepared(conn_, name.c_str(), static_cast<int>(params.size()),
                                       values.data(), nullptr, nullptr, 0);
        Holder hold{res};
        checkResult(res, sql);
        Rows rows;
        const int n = PQntuples(res), columns = PQnfields(res);
        rows.reserve(n);
        for (int r = 0; r < n; ++r) {
            Row row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c) {
                if (PQgetisnull(res, r, c)) {
                    row.emplace_back(std::monostate{});
                    continue;
                }
                const char* v = PQgetvalue(res, r, c);
                const int len = PQgetlength(res, r, c);
                const Oid type = PQftype(res, c);
                if (type == INT8OID || type == INT4OID || type == INT2OID) {
                    int64_t number = 0;
                    std::from_chars(v, v + len, number);
                    row.emplace_back(number);
                } else {
                    row.emplace_back(std::string(v, len));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void script(std::string_view sql) override {
        const std::string text(sql);
        PGresult* res = PQexec(conn_, text.c_str());
        Holder hold{res};
        checkResult(res, sql);
    }

    std::string_view forUpdate() const override { return " FOR UPDATE"; }
    std::string_view backend() const override { return "postgresql"; }

protected:
    void begin(bool write) override {
        if (PQstatus(conn_) != CONNECTION_OK) connect();
        script(write ? "BEGIN" : "BEGIN READ ONLY");
    }
    void commit() override { script("COMMIT"); }
    void rollback() noexcept override {
        if (PQstatus(conn_) != CONNECTION_OK) return;
        PQclear(PQexec(conn_, "ROLLBACK"));
    }

private:
    struct Holder {
        PGresult* res;
        ~Holder() { PQclear(res); }
    };

    void connect() {
        if (conn_) PQfinish(conn_);
        statements_.clear();
        conn_ = PQconnectdb(url_.c_str());
        if (PQstatus(conn_) != CONNECTION_OK) {
            std::string why = PQerrorMessage(conn_);
            while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
            throw DatabaseError("cannot connect to PostgreSQL: " + why);
        }
        // Quiet the server's notices ("relation already exists, skipping") in our log.
        PQsetNoticeProcessor(
            conn_, [](void*, const char*) {}, nullptr);
        script("SET client_encoding TO 'UTF8'");
    }

    const std::string& prepared(std::string_view sql, int params) {
        const std::string key(sql);
        if (auto it = statements_.find(key); it != statements_.end()) return it->second;
        const std::string name = "s" + std::to_string(statements_.size());
        PGresult* res = PQprepare(conn_, name.c_str(), key.c_str(), params, nullptr);
        Holder hold{res};
        checkResult(res, sql);
        return statements_.emplace(key, name).first->second;
    }

    void checkResult(PGresult* res, std::string_view what) {
        const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
        std::string why = res ? PQresultErrorMessage(res) : PQerrorMessage(conn_);
        while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
        const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
        const std::string code = state ? state : "";
        const std::string message = "postgresql: " + why + " (" + std::string(what) + ")";
        // 40001 serialisation failure, 40P01 deadlock: run the transaction again.
        if (code == "40001" || code == "40P01") throw RetryTransaction(message);
        throw DatabaseError(message);
    }

    std::string url_;
    PGconn* conn_ = nullptr;
    std::unordered_map<std::string, std::string> statements_;
};

} // namespace

std::unique_ptr<Database> openPostgres(const std::string& url) {
    return std::make_unique<PostgresDatabase>(url);
}

} // namespace marrowby

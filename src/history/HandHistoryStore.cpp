/*
 * Keeps played hands in an SQLite database, one row per hand: plain columns for lists and sums,
 * plus the whole hand as a byte record. Opening goes through openFile and prepareSchema, which set
 * damaged_ when the file should be replaced; Open then moves it aside and starts afresh, or falls
 * back to a database in memory. add encodes a hand and insert writes it and trims the oldest in
 * one transaction. latest and tableFigures read just the columns, while latestHands and hand
 * decode the record. lock_ guards the single connection in add, the queries and copyTo; the
 * opening functions take no lock, as the store is not yet handed out.
 */
#include "history/HandHistoryStore.h"

#include "foundation/Message.h"
#include "platform/core/Log.h"
#include "platform/core/SqliteStatement.h"
#include "platform/core/StoreFiles.h"

#include <sqlite3.h>

#include <system_error>

namespace marrowby {

namespace {

// Marks a file as ours, so a store of another program under our name is told from a damaged one
// and never written into.
constexpr int APPLICATION_ID = 0x4d484853;
// The record's own layout inside its column; a record of a later layout is skipped, not misread.
constexpr int RECORD_FORMAT = 1;

// Each step takes the schema from the version before it to its own: step k makes version k + 1.
constexpr const char* MIGRATIONS[] = {
    // 1: the hands, with the columns the list of hands shows and the whole record.
    "CREATE TABLE hands (id INTEGER PRIMARY KEY AUTOINCREMENT, started INTEGER NOT NULL, "
    "table_name TEXT NOT NULL, small_blind INTEGER NOT NULL, big_blind INTEGER NOT NULL, "
    "hero_cards INTEGER NOT NULL, pot INTEGER NOT NULL, hero_net INTEGER NOT NULL, "
    "showdown INTEGER NOT NULL, record BLOB NOT NULL)",
    // 2: the run each hand was played in, for the figures of one session.
    "ALTER TABLE hands ADD COLUMN session INTEGER NOT NULL DEFAULT 0;"
    "CREATE INDEX hands_session ON hands(session)",
};
// prepareSchema indexes MIGRATIONS by version up to SCHEMA_VERSION, so a step added without
// raising the version, or the reverse, must stop the build.
static_assert(std::size(MIGRATIONS) == HandHistoryStore::SCHEMA_VERSION);

// For statements whose result code is all that matters; sql may hold several statements separated
// by semicolons.
int execRc(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Extended result codes keep the primary code in their low byte, so masking catches the variants
// too: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
bool damagedRc(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// Reads the first column of the first row. 0 can be a real value or the answer on failure, and rc
// tells them apart; a query that yields no row counts as success with 0.
int pragmaInt(sqlite3* db, const char* sql, int& rc) {
    SqliteStatement s(db, sql);
    rc = s.rc();
    if (!s.ok()) return 0;
    const int step = sqlite3_step(s.get());
    if (step != SQLITE_ROW) {
        rc = step == SQLITE_DONE ? SQLITE_OK : step;
        return 0;
    }
    return sqlite3_column_int(s.get(), 0);
}

using StoreFiles::present;
using StoreFiles::SIDE_FILES;
using StoreFiles::timestamp;
using StoreFiles::withSuffix;

// Puts both cards into one integer column, the first in the high byte: {12, 51} becomes 12 * 256 +
// 51 = 3123. Only the low eight bits of a card survive, so -1 would come back as 255.
int packCards(const std::array<int, 2>& cards) {
    return (cards[0] & 0xff) << 8 | (cards[1] & 0xff);
}
// Inverse of packCards: 3123 >> 8 gives 12 and 3123 & 0xff gives 51.
std::array<int, 2> unpackCards(int packed) {
    return {(packed >> 8) & 0xff, packed & 0xff};
}

// ---- the record's bytes ----

void writeCards(Message& m, const std::array<int, 2>& cards) {
    m.writeByte(cards[0]);
    m.writeByte(cards[1]);
}
// The first card is read into a variable before the second, which keeps the reads in the order
// writeCards wrote them.
std::array<int, 2> readCards(Message& m) {
    const int a = m.readByte();
    return {a, m.readByte()};
}

// The order and width of these writes are the stored format, and decode must read them back in
// exactly the same sequence. Lists are preceded by their length: one byte for seats, board, pots
// and winners, two for actions. A change here needs a new RECORD_FORMAT, or older rows would be
// misread. The row id is not part of the bytes.
std::vector<uint8_t> encode(const HandRecord& h) {
    Message m;
    m.writeByte(RECORD_FORMAT);
    m.write8Bytes(h.startedMillis);
    m.write8Bytes(h.session);
    m.writeString(h.table);
    m.write4Bytes(h.smallBlind);
    m.write4Bytes(h.bigBlind);
    m.writeByte(h.dealer);
    writeCards(m, h.heroCards);
    m.writeByte(static_cast<int>(h.seats.size()));
    for (const HandSeat& s : h.seats) {
        m.writeByte(s.seat);
        m.writeString(s.name);
        m.write4Bytes(s.stack);
        m.write4Bytes(s.finalStack);
        writeCards(m, s.cards);
        m.writeBoolean(s.shown);
        m.writeString(s.handName);
    }
    m.write2Bytes(static_cast<int>(h.actions.size()));
    for (const HandAction& a : h.actions) {
        m.writeByte(a.street);
        m.writeByte(a.seat);
        m.writeByte(static_cast<int>(a.kind));
        m.write4Bytes(a.amount);
        m.write4Bytes(a.toAmount);
        m.writeBoolean(a.allIn);
    }
    m.writeByte(static_cast<int>(h.board.size()));
    for (int c : h.board) m.writeByte(c);
    m.writeBoolean(h.showdown);
    m.writeByte(static_cast<int>(h.pots.size()));
    for (const HandPot& p : h.pots) {
        m.write4Bytes(p.amount);
        m.writeBoolean(p.returned);
        m.writeString(p.handName);
        m.writeByte(static_cast<int>(p.winners.size()));
        // Winners and shares are stored as pairs, and a missing share is written as 0: winners {2,
        // 5} with shares {300} become 2, 300, 5, 0. After decoding both lists therefore have the
        // same length.
        for (size_t k = 0; k < p.winners.size(); ++k) {
            m.writeByte(p.winners[k]);
            m.write4Bytes(k < p.shares.size() ? p.shares[k] : 0);
        }
    }
    m.write4Bytes(h.heroNet);
    return m.returnBytes();
}

// Throws MessageError on bytes that are not a whole record of the known layout.
HandRecord decode(std::vector<uint8_t> bytes) {
    Message m(std::move(bytes));
    // The layout number comes first so that a record of another layout is refused before any of
    // its fields are interpreted.
    if (m.readByte() != RECORD_FORMAT) throw MessageError("unknown record layout");
    HandRecord h;
    h.startedMillis = m.read8Bytes();
    h.session = m.read8Bytes();
    h.table = m.readString();
    h.smallBlind = m.read4Bytes();
    h.bigBlind = m.read4Bytes();
    h.dealer = m.readByte();
    h.heroCards = readCards(m);
    const int seats = m.readByte();
    for (int i = 0; i < seats; ++i) {
        HandSeat s;
        s.seat = m.readByte();
        s.name = m.readString();
        s.stack = m.read4Bytes();
        s.finalStack = m.read4Bytes();
        s.cards = readCards(m);
        s.shown = m.readBoolean();
        s.handName = m.readString();
        h.seats.push_back(std::move(s));
    }
    const int actions = m.read2Bytes();
    for (int i = 0; i < actions; ++i) {
        HandAction a;
        a.street = m.readByte();
        a.seat = m.readByte();
        const int kind = m.readByte();
        // The cast below would accept a number that names no action, so it is checked first. Raise
        // serves as the highest kind; one added after it needs this bound moved.
        if (kind > static_cast<int>(HandActionKind::Raise)) throw MessageError("unknown action");
        a.kind = static_cast<HandActionKind>(kind);
        a.amount = m.read4Bytes();
        a.toAmount = m.read4Bytes();
        a.allIn = m.readBoolean();
        h.actions.push_back(a);
    }
    const int board = m.readByte();
    if (board > 5) throw MessageError("board of more than five cards");
    for (int i = 0; i < board; ++i) h.board.push_back(m.readByte());
    h.showdown = m.readBoolean();
    const int pots = m.readByte();
    for (int i = 0; i < pots; ++i) {
        HandPot p;
        p.amount = m.read4Bytes();
        p.returned = m.readBoolean();
        p.handName = m.readString();
        const int winners = m.readByte();
        for (int k = 0; k < winners; ++k) {
            p.winners.push_back(m.readByte());
            p.shares.push_back(m.read4Bytes());
        }
        h.pots.push_back(std::move(p));
    }
    h.heroNet = m.read4Bytes();
    return h;
}

// Turns the current row into a hand. The blob pointer belongs to SQLite and is valid only until
// the statement moves on, so the bytes are copied before decoding. The id is taken from its column
// because the record does not hold it.
std::optional<HandRecord> recordAt(sqlite3_stmt* s, int idColumn, int recordColumn) {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(s, recordColumn));
    const int size = sqlite3_column_bytes(s, recordColumn);
    const int64_t id = sqlite3_column_int64(s, idColumn);
    // An unreadable record costs that one hand: it is logged and skipped, and the caller's loop
    // goes on with the next row.
    try {
        HandRecord h = decode(std::vector<uint8_t>(data, data + size));
        h.id = id;
        return h;
    } catch (const MessageError& e) {
        Log::line("HISTORY: SKIPPING UNREADABLE HAND " + std::to_string(id) + ": " + e.what());
        return std::nullopt;
    }
}

} // namespace

// At least one hand is kept. With a limit of 0 the trim in insert would select the newest row and
// delete it together with all older ones, including the hand just added.
HandHistoryStore::HandHistoryStore(std::filesystem::path file, int maxHands)
    : file_(std::move(file)), maxHands_(std::max(1, maxHands)) {}

HandHistoryStore::~HandHistoryStore() {
    close();
}

// May be called repeatedly: a null db_ is what the other methods take as having no store. damaged_
// is left alone, because Open closes first and reads it afterwards.
void HandHistoryStore::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    durable_ = false;
}

// Does not return null when a file cannot be used: the result is the file's store, a fresh one in
// its place, or one in memory that lasts for this run.
std::unique_ptr<HandHistoryStore> HandHistoryStore::Open(const std::filesystem::path& file,
                                                         int maxHands) {
    std::unique_ptr<HandHistoryStore> store(new HandHistoryStore(file, maxHands));
    std::string error;
    if (store->openFile(false, error)) return store;
    // A failed openFile can leave a connection in db_; it has to be released before the file is
    // renamed or db_ is set again.
    store->close();
    // Whatever is under our name and cannot be used as our store is kept aside, never written
    // over, and a fresh store takes its place.
    // A file that is only out of reach for now (held by another program, a folder that cannot
    // be written) is left as it is for a later run.
    if (store->damaged_ && store->moveAside(error) && store->openFile(false, error)) return store;
    store->close();
    Log::line("HISTORY: CANNOT KEEP HANDS IN " + file.string() + " (" + error +
              "); HANDS OF THIS RUN ARE NOT KEPT");
    store->openInMemory();
    return store;
}

std::unique_ptr<HandHistoryStore> HandHistoryStore::InMemory(int maxHands) {
    std::unique_ptr<HandHistoryStore> store(new HandHistoryStore({}, maxHands));
    store->openInMemory();
    return store;
}

// Reports problems instead of repairing them: a missing file is refused before SQLite is asked,
// and a damaged file or an older schema gives null and a message, with nothing moved aside or
// upgraded. On failure the store's destructor closes the connection.
std::unique_ptr<HandHistoryStore>
HandHistoryStore::OpenForReading(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "no hand history at " + file.string();
        return nullptr;
    }
    std::unique_ptr<HandHistoryStore> store(new HandHistoryStore(file, MAX_HANDS));
    if (!store->openFile(true, error)) {
        error = file.string() + " is not a readable hand history (" + error + ")";
        return nullptr;
    }
    return store;
}

// Opens file_ into db_ and brings its schema up to date. On false, damaged_ tells whether moving
// the file aside would help, and db_ may still be open, so the caller has to close it or drop the
// store.
bool HandHistoryStore::openFile(bool readOnly, std::string& error) {
    std::error_code ec;
    // Cleared on entry, since the same store opens a second time after a damaged file was moved
    // aside.
    damaged_ = false;
    // A folder, for example, under our name can never become a store, so it counts as damaged and
    // Open moves it out of the way. An absent file passes this test.
    if (present(file_) && !std::filesystem::is_regular_file(file_, ec)) {
        error = "not a file";
        damaged_ = true;
        return false;
    }
    // With CREATE a missing file starts as an empty database, which prepareSchema then fills from
    // version 0.
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int rc = sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a connection even when opening fails, to carry the message;
        // it is null when there was no memory for one.
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        damaged_ = damagedRc(rc);
        return false;
    }
    // Waits up to a second for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 1000);
    sqlite3_extended_result_codes(db_, 1);
    if (!prepareSchema(error)) {
        // SQLite's own verdict on the file, where the schema check did not give one.
        damaged_ = damaged_ || damagedRc(sqlite3_extended_errcode(db_));
        return false;
    }
    // Setting the journal mode may write to the file, so a reader stops here. durable_ stays false
    // for it, which also keeps add from moving the file aside.
    if (readOnly) return true;
    // The log keeps every committed hand through a kill of the process; a commit costs no
    // flush to the disk, which only a power cut could take back.
    if (execRc(db_, "PRAGMA journal_mode=WAL") != SQLITE_OK ||
        execRc(db_, "PRAGMA synchronous=NORMAL") != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // Set once everything has succeeded; add uses it to know that there is a file on disk to
    // replace.
    durable_ = true;
    return true;
}

// Checks in a fixed order: the pages are sound, the file is ours, its version is known. Only then
// is anything written, so a foreign or later file is left unchanged.
bool HandHistoryStore::prepareSchema(std::string& error) {
    int rc = SQLITE_OK;
    // A check of every page costs little at this size and finds damage before a hand is read.
    {
        SqliteStatement check(db_, "PRAGMA quick_check");
        if (!check.ok()) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        const int step = sqlite3_step(check.get());
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        // A sound file answers with the single row "ok"; otherwise the rows describe the damage. A
        // row with other text marks the file damaged here, whereas a step that fails outright
        // leaves that decision to the error code openFile looks at.
        if (step != SQLITE_ROW || !text || std::string_view(text) != "ok") {
            error = step == SQLITE_ROW && text ? std::string("damaged: ") + text
                                               : std::string(sqlite3_errmsg(db_));
            damaged_ = damaged_ || step == SQLITE_ROW;
            return false;
        }
    }
    const int appId = pragmaInt(db_, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    const int version = pragmaInt(db_, "PRAGMA user_version", rc);
    const int objects = pragmaInt(db_, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    // A new, empty file has no application id, no objects and version 0, and passes to be filled.
    // Without our id, a single table or a non-zero version is enough to treat the file as another
    // program's.
    if (appId != APPLICATION_ID && (objects > 0 || version != 0)) {
        error = "not a hand history";
        damaged_ = true;
        return false;
    }
    // Marked as damaged although it may be sound, so that Open keeps the later store under another
    // name instead of writing to it.
    if (version > SCHEMA_VERSION) {
        error = "written by a later version (schema " + std::to_string(version) + ")";
        damaged_ = true;
        return false;
    }
    if (version == SCHEMA_VERSION) return true;
    // An upgrade needs to write. damaged_ is not set, so Open leaves such a file in place and
    // keeps this run's hands in memory.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        error = "schema " + std::to_string(version) + " needs an upgrade";
        return false;
    }
    // The upgrade is one transaction: a kill halfway leaves the older schema, upgraded again on
    // the next start.
    std::string sql = "BEGIN IMMEDIATE;";
    // MIGRATIONS[v] leads from version v to v + 1: a new file at 0 runs both steps, a file at 1
    // runs just the second.
    for (int v = version; v < SCHEMA_VERSION; ++v) {
        sql += MIGRATIONS[v];
        sql += ';';
    }
    // The id and version are written inside the same transaction as the tables, so the stored
    // number cannot disagree with the schema it describes.
    sql += "PRAGMA application_id=" + std::to_string(APPLICATION_ID) + ";";
    sql += "PRAGMA user_version=" + std::to_string(SCHEMA_VERSION) + ";COMMIT";
    char* message = nullptr;
    rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The text is copied before sqlite3_free releases it and before the rollback can replace
        // the connection's own message. Freeing a null message does nothing.
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        execRc(db_, "ROLLBACK");
        return false;
    }
    // Version 0 is a store being created, not an upgrade, so it is not logged.
    if (version > 0)
        Log::line("HISTORY: UPGRADED " + file_.string() + " FROM SCHEMA " +
                  std::to_string(version) + " TO " + std::to_string(SCHEMA_VERSION));
    return true;
}

// Runs the same migrations on an empty database, so the queries need no special case for memory.
// durable_ stays false because there is no file for add to set aside.
void HandHistoryStore::openInMemory() {
    std::string error;
    if (sqlite3_open(":memory:", &db_) == SQLITE_OK) prepareSchema(error);
    durable_ = false;
}

// error comes in as the reason, for the log line, and is overwritten if the rename fails. The
// connection is closed first so that it does not hold the file while it is renamed.
bool HandHistoryStore::moveAside(std::string& error) {
    close();
    const std::filesystem::path target = StoreFiles::asideName(file_);
    // The side files go along under the new name: they belong to the old database, and a fresh one
    // must not find them beside it.
    StoreFiles::moveSideFiles(file_, target);
    std::error_code ec;
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        error = "cannot move it aside: " + ec.message();
        return false;
    }
    movedAside_ = target;
    Log::line("HISTORY: " + file_.string() + " IS DAMAGED OR NOT OURS (" + error +
              "); MOVED ASIDE TO " + target.string() + " AND STARTED A FRESH HISTORY");
    return true;
}

// Returns the new row's id, or 0 when the hand was not kept. The hand is encoded once, outside the
// loop, since both attempts store the same bytes.
int64_t HandHistoryStore::add(const HandRecord& hand) {
    std::lock_guard guard(lock_);
    const std::vector<uint8_t> bytes = encode(hand);
    // The second attempt is for a replaced store: if the first insert reports corruption, the file
    // is moved aside, a fresh one is opened and the same hand goes into that. A second failure is
    // logged and gives 0.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!db_) return 0;
        const int rc = insert(hand, bytes);
        if (rc == SQLITE_OK) return sqlite3_last_insert_rowid(db_);
        // Taken from the code, because the rollback in insert may already have replaced the
        // connection's message.
        std::string error = sqlite3_errstr(rc);
        // Other failures, such as a busy database or a full disk, say nothing against the file, so
        // they lose this hand but leave the store in place.
        if (attempt == 0 && damagedRc(rc) && durable_) {
            // Damaged under a running game: set aside like a damaged file found on opening.
            if (moveAside(error) && openFile(false, error)) continue;
            // openFile may have failed with a connection still open; it is released before db_
            // receives the one in memory.
            close();
            openInMemory();
            continue;
        }
        Log::line("HISTORY: CANNOT KEEP A HAND: " + error);
        return 0;
    }
    return 0;
}

// Adds the hand and trims the oldest in one transaction, returning SQLITE_OK or the code of the
// step that failed. The caller must hold lock_. IMMEDIATE takes the write lock at once, so a
// conflict shows before any work is done.
int HandHistoryStore::insert(const HandRecord& h, const std::vector<uint8_t>& bytes) {
    int rc = execRc(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    {
        SqliteStatement s(db_, "INSERT INTO hands (started, session, table_name, small_blind, "
                               "big_blind, hero_cards, pot, hero_net, showdown, record) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        rc = s.rc();
        if (s.ok()) {
            sqlite3_bind_int64(s.get(), 1, h.startedMillis);
            sqlite3_bind_int64(s.get(), 2, h.session);
            sqlite3_bind_text(s.get(), 3, h.table.data(), static_cast<int>(h.table.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(s.get(), 4, h.smallBlind);
            sqlite3_bind_int(s.get(), 5, h.bigBlind);
            sqlite3_bind_int(s.get(), 6, packCards(h.heroCards));
            sqlite3_bind_int(s.get(), 7, h.totalPaid());
            sqlite3_bind_int(s.get(), 8, h.heroNet);
            sqlite3_bind_int(s.get(), 9, h.showdown ? 1 : 0);
            // SQLITE_STATIC makes SQLite use the bytes without copying them; they belong to add
            // and outlive this statement.
            sqlite3_bind_blob(s.get(), 10, bytes.data(), static_cast<int>(bytes.size()),
                              SQLITE_STATIC);
            rc = sqlite3_step(s.get());
            // SQLITE_DONE is how a statement without rows succeeds; mapping it to SQLITE_OK lets
            // one test decide whether to go on.
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) {
        // The subquery finds the newest hand beyond the limit. With a limit of 3 and ids 1 to 5,
        // skipping 5, 4 and 3 gives 2, so 1 and 2 are deleted. With three hands or fewer it yields
        // NULL, the comparison is not true for any row, and nothing is deleted.
        SqliteStatement trim(db_, "DELETE FROM hands WHERE id <= (SELECT id FROM hands ORDER BY id "
                                  "DESC LIMIT 1 OFFSET ?)");
        rc = trim.rc();
        if (trim.ok()) {
            sqlite3_bind_int(trim.get(), 1, maxHands_);
            rc = sqlite3_step(trim.get());
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
    }
    if (rc == SQLITE_OK) rc = execRc(db_, "COMMIT");
    // Also reached when COMMIT itself fails, so no transaction stays open for the next hand. The
    // rollback's own result is dropped to keep the first error.
    if (rc != SQLITE_OK) execRc(db_, "ROLLBACK");
    return rc;
}

// Newest first, from the columns alone: a hand whose record cannot be decoded still appears here.
// In SQLite a negative LIMIT means no limit, so any negative n lists all hands, and 0 lists none.
std::vector<HandSummary> HandHistoryStore::latest(int n) const {
    std::lock_guard guard(lock_);
    std::vector<HandSummary> out;
    if (!db_) return out;
    SqliteStatement s(db_,
                      "SELECT id, started, session, table_name, small_blind, big_blind, "
                      "hero_cards, pot, hero_net, showdown FROM hands ORDER BY id DESC LIMIT ?");
    if (!s.ok()) return out;
    sqlite3_bind_int(s.get(), 1, n < 0 ? -1 : n);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        HandSummary h;
        h.id = sqlite3_column_int64(s.get(), 0);
        h.startedMillis = sqlite3_column_int64(s.get(), 1);
        h.session = sqlite3_column_int64(s.get(), 2);
        const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 3));
        // The column's text is valid only until the next step, so it is copied; a null, which
        // std::string must not be given, becomes "".
        h.table = table ? table : "";
        h.smallBlind = sqlite3_column_int(s.get(), 4);
        h.bigBlind = sqlite3_column_int(s.get(), 5);
        h.heroCards = unpackCards(sqlite3_column_int(s.get(), 6));
        h.pot = sqlite3_column_int(s.get(), 7);
        h.heroNet = sqlite3_column_int(s.get(), 8);
        h.showdown = sqlite3_column_int(s.get(), 9) != 0;
        out.push_back(std::move(h));
    }
    return out;
}

// n limits the rows read, not the hands returned: if one of the latest 10 records is unreadable,
// the result has 9 and no older hand fills the gap.
std::vector<HandRecord> HandHistoryStore::latestHands(int n) const {
    std::lock_guard guard(lock_);
    std::vector<HandRecord> out;
    if (!db_) return out;
    SqliteStatement s(db_, "SELECT id, record FROM hands ORDER BY id DESC LIMIT ?");
    if (!s.ok()) return out;
    sqlite3_bind_int(s.get(), 1, n < 0 ? -1 : n);
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        if (auto h = recordAt(s.get(), 0, 1)) out.push_back(std::move(*h));
    return out;
}

// None covers both an id that is not in the table, perhaps trimmed since, and a record that cannot
// be decoded.
std::optional<HandRecord> HandHistoryStore::hand(int64_t id) const {
    std::lock_guard guard(lock_);
    if (!db_) return std::nullopt;
    SqliteStatement s(db_, "SELECT id, record FROM hands WHERE id = ?");
    if (!s.ok()) return std::nullopt;
    sqlite3_bind_int64(s.get(), 1, id);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    return recordAt(s.get(), 0, 1);
}

// One entry per table name, in the order of each table's oldest kept hand; session 0 selects all
// sessions. Hands of +200, -50 and +25 at one table give hands 3 and net 175. If a name was played
// at different blinds, the smallest of each blind is reported.
std::vector<TableFigures> HandHistoryStore::tableFigures(int64_t session) const {
    std::lock_guard guard(lock_);
    std::vector<TableFigures> out;
    if (!db_) return out;
    SqliteStatement s(db_, "SELECT table_name, min(small_blind), min(big_blind), count(*), "
                           "sum(hero_net) FROM hands WHERE ?1 = 0 OR session = ?1 "
                           "GROUP BY table_name ORDER BY min(id)");
    if (!s.ok()) return out;
    sqlite3_bind_int64(s.get(), 1, session);
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        TableFigures f;
        const auto* table = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        f.table = table ? table : "";
        f.smallBlind = sqlite3_column_int(s.get(), 1);
        f.bigBlind = sqlite3_column_int(s.get(), 2);
        f.hands = sqlite3_column_int(s.get(), 3);
        f.net = sqlite3_column_int64(s.get(), 4);
        out.push_back(std::move(f));
    }
    return out;
}

// A failed query also gives 0, since rc is not passed on.
int HandHistoryStore::count() const {
    std::lock_guard guard(lock_);
    if (!db_) return 0;
    int rc = SQLITE_OK;
    return pragmaInt(db_, "SELECT count(*) FROM hands", rc);
}

} // namespace marrowby

namespace marrowby {

// Copies through SQLite's backup interface rather than the file system, so hands still in the
// write-ahead log are included and a store in memory can be copied too. Whatever was at the target
// is replaced, and lock_ is held until the copy ends.
bool HandHistoryStore::copyTo(const std::filesystem::path& file) const {
    std::lock_guard guard(lock_);
    if (!db_) return false;
    std::error_code ec;
    // Side files of an earlier copy go first: an old log beside the new database does not belong
    // to it.
    for (const char* side : SIDE_FILES) std::filesystem::remove(withSuffix(file, side), ec);
    std::filesystem::remove(file, ec);
    sqlite3* to = nullptr;
    bool ok = sqlite3_open(file.c_str(), &to) == SQLITE_OK;
    // A snapshot, not a second home for the hands: the copy is not flushed to the disk.
    if (ok) ok = execRc(to, "PRAGMA synchronous=OFF") == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(to, "main", db_, "main");
        // -1 copies all pages in one step, and only SQLITE_DONE means a complete copy; a busy or
        // failed step gives false.
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        if (b) sqlite3_backup_finish(b);
    }
    // Comes after the backup is finished, because sqlite3_close refuses a connection with a backup
    // still open. It also releases the handle of a failed open, and accepts null.
    sqlite3_close(to);
    return ok;
}

} // namespace marrowby

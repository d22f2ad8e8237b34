// The kept hands: what is added reads back whole, the store keeps to its bound, an older schema
// is upgraded with its hands, and a damaged or foreign file is set aside with one log line while
// a fresh store takes its place. The writer thread keeps every hand handed to it.
#include "history/HandHistoryStore.h"

#include "SampleHands.h"
#include "history/HandHistoryWriter.h"
#include "platform/support/Scratch.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>

using namespace marrowby;
using namespace marrowby::test;

namespace {

// A side-pot hand with just its table, net result and session replaced. The actions and pots stay
// those of the sample, so heroNet need not agree with them; use it where a test looks at these
// three fields.
HandRecord handAt(const std::string& table, int heroNet, int64_t session) {
    HandRecord h = sidePotHand();
    h.table = table;
    h.heroNet = heroNet;
    h.session = session;
    return h;
}

// Changes a database file directly through SQLite, behind the store's back, so callers close their
// store first. sqlite3_open creates a missing file, which the case of another program's database
// relies on. A failed ASSERT leaves this helper but not the test that called it.
void sql(const std::filesystem::path& file, const char* statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    // The message text is allocated by SQLite and must go back through sqlite3_free, which accepts
    // null when there was no error.
    sqlite3_free(error);
    sqlite3_close(db);
}

TEST(HandHistoryStore, AHandReadsBackWholeAndTheListIsNewestFirst) {
    TempFolder dir;
    const auto path = dir / HandHistoryStore::FILE_NAME;
    int64_t first = 0, second = 0;
    {
        // The block ends the store's life before the file is opened again, so the checks below
        // read what reached the disk.
        auto store = HandHistoryStore::Open(path);
        ASSERT_TRUE(store->durable());
        first = store->add(sidePotHand());
        second = store->add(foldedToTheBigBlind());
        ASSERT_GT(first, 0);
        ASSERT_GT(second, first);
    }
    auto store = HandHistoryStore::Open(path);
    // The sample has no id of its own from a store, so the one add returned is filled in before
    // whole records are compared.
    HandRecord expected = sidePotHand();
    expected.id = first;
    EXPECT_EQ(store->hand(first), expected);
    // An id that was not handed out yet gives an empty result, not an error.
    EXPECT_EQ(store->hand(second + 1), std::nullopt);

    const std::vector<HandSummary> list = store->latest(10);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, second);
    EXPECT_EQ(list[1].id, first);
    EXPECT_EQ(list[1].table, "Table 3");
    // The pot is the main pot of 900 plus the side pot of 1400. The hero put in 1000 and won the
    // 1400, hence a net of 400.
    EXPECT_EQ(list[1].pot, 2300);
    EXPECT_EQ(list[1].heroNet, 400);
    EXPECT_EQ(list[1].heroCards, expected.heroCards);
    EXPECT_TRUE(list[1].showdown);
    // In the other sample the hero folds the small blind and loses its 10.
    EXPECT_EQ(list[0].heroNet, -10);
    ASSERT_EQ(store->latestHands(1).size(), 1u);
    EXPECT_EQ(store->latestHands(1)[0].id, second);
}

TEST(HandHistoryStore, KeepsTheNewestHandsUpToItsBoundAndNeverReusesAnId) {
    TempFolder dir;
    const auto path = dir / HandHistoryStore::FILE_NAME;
    std::vector<int64_t> ids;
    {
        // With a bound of 5, each add after the fifth pushes out the oldest hand; count is 5 after
        // eight adds.
        auto store = HandHistoryStore::Open(path, 5);
        for (int i = 0; i < 8; ++i) ids.push_back(store->add(handAt("Table 1", i, 1)));
        EXPECT_EQ(store->count(), 5);
    }
    auto store = HandHistoryStore::Open(path, 5);
    // A limit of -1 asks for all kept hands. Newest first, kept[0] is ids[7] and kept[4] is
    // ids[3], so ids[2] is the latest one dropped.
    const std::vector<HandSummary> kept = store->latest(-1);
    ASSERT_EQ(kept.size(), 5u);
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].id, ids[7 - i]);
    EXPECT_EQ(store->hand(ids[2]), std::nullopt) << "the oldest are dropped";
    // Ids go on rising after a reopen, so an id held elsewhere cannot come to mean a different
    // hand.
    EXPECT_GT(store->add(handAt("Table 1", 0, 1)), ids.back());
    EXPECT_EQ(store->count(), 5);
}

TEST(HandHistoryStore, TableFiguresAddUpEachTableOfASession) {
    auto store = HandHistoryStore::InMemory();
    store->add(handAt("Table 2", 40, 1));
    store->add(handAt("Table 3", -100, 2));
    store->add(handAt("Table 2", -15, 2));
    store->add(handAt("Table 3", 60, 2));
    // Session 2 leaves out the first hand: Table 3 has -100 + 60 = -40 and Table 2 just its -15.
    // The expected order follows the first hand counted for each table, so Table 3 leads here.
    const std::vector<TableFigures> session = store->tableFigures(2);
    ASSERT_EQ(session.size(), 2u);
    EXPECT_EQ(session[0].table, "Table 3");
    EXPECT_EQ(session[0].hands, 2);
    EXPECT_EQ(session[0].net, -40);
    EXPECT_EQ(session[1].table, "Table 2");
    EXPECT_EQ(session[1].hands, 1);
    EXPECT_EQ(session[1].net, -15);
    // Without a session the figures span both: Table 2 now comes first and nets 40 - 15 = 25. Its
    // big blind of 20 is the one in the sample hand.
    const std::vector<TableFigures> all = store->tableFigures();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].table, "Table 2");
    EXPECT_EQ(all[0].net, 25);
    EXPECT_EQ(all[0].bigBlind, 20);
}

TEST(HandHistoryStore, AStoreOfTheFirstSchemaIsUpgradedWithItsHands) {
    TempFolder dir;
    const auto path = dir / HandHistoryStore::FILE_NAME;
    int64_t id = 0;
    {
        // Starts from a store of the current schema, which is then turned back into the first one
        // by hand.
        auto store = HandHistoryStore::Open(path);
        id = store->add(sidePotHand());
    }
    // The first schema had no session column.
    sql(path, "DROP INDEX hands_session; ALTER TABLE hands DROP COLUMN session; "
              "PRAGMA user_version=1;");
    // The capture has to exist before Open, since the upgrade is logged while the store opens.
    LogCapture log;
    auto store = HandHistoryStore::Open(path);
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_TRUE(log.contains("FROM SCHEMA 1 TO 2"));
    HandRecord expected = sidePotHand();
    expected.id = id;
    EXPECT_EQ(store->hand(id), expected);
    ASSERT_EQ(store->latest(1).size(), 1u);
    EXPECT_EQ(store->latest(1)[0].session, 0) << "hands from before have no session";
    // The upgrade must not restart the ids: a new hand still gets a higher one than the hand
    // carried over.
    EXPECT_GT(store->add(foldedToTheBigBlind()), id);
}

TEST(HandHistoryStore, ADamagedOrForeignFileIsSetAsideAndAFreshStoreStarted) {
    using Setup = std::function<void(const std::filesystem::path&)>;
    const struct {
        const char* name;
        Setup setup;
        // Decides whether the bytes are compared before and after; a folder has none to read.
        bool aFile; // what is set aside is a file, with the bytes it had
    } cases[] = {
        {"bytes that are no database",
         [](const auto& p) { std::ofstream(p) << std::string(5000, 'x'); }, true},
        {"a store cut short",
         [](const auto& p) {
             {
                 auto store = HandHistoryStore::Open(p);
                 // The store is closed at the end of the inner block, so the size is taken from a
                 // finished file. Cutting it in half removes pages that the database still refers
                 // to.
                 for (int i = 0; i < 60; ++i) store->add(sidePotHand());
             }
             std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
         },
         true},
        {"another program's database",
         [](const auto& p) {
             // A sound SQLite database, but without the store's own tables, so being readable is
             // not enough to be accepted.
             sql(p, "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES (1)");
         },
         true},
        {"a store of a later version",
         [](const auto& p) {
             { HandHistoryStore::Open(p); }
             // 99 is above the schema 2 this store writes. Such a file is neither downgraded nor
             // overwritten but set aside like a damaged one.
             sql(p, "PRAGMA user_version=99");
         },
         true},
        {"a folder under the store's name",
         [](const auto& p) { std::filesystem::create_directories(p / "inside"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto path = dir / HandHistoryStore::FILE_NAME;
        c.setup(path);
        // Read before Open, because afterwards this path holds the fresh store.
        const std::string before = c.aFile ? TempFolder::read(path) : "";
        LogCapture log;
        auto store = HandHistoryStore::Open(path);
        EXPECT_TRUE(store->durable());
        EXPECT_EQ(store->count(), 0);
        ASSERT_FALSE(store->movedAside().empty());
        // rfind with position 0 tests for a prefix; what follows "broken-" is left open.
        EXPECT_EQ(store->movedAside().filename().string().rfind("history.sqlite.broken-", 0), 0u);
        EXPECT_EQ(log.count("MOVED ASIDE"), 1);
        if (c.aFile) {
            EXPECT_EQ(TempFolder::read(store->movedAside()), before) << "kept as it was";
        }
        const int64_t id = store->add(sidePotHand());
        EXPECT_GT(id, 0);
        // Closes the store so that the second Open has to find the new hand in the file, and must
        // not set that file aside in turn.
        store.reset();
        auto again = HandHistoryStore::Open(path);
        EXPECT_TRUE(again->movedAside().empty()) << "the fresh store is sound";
        EXPECT_EQ(again->count(), 1);
    }
}

TEST(HandHistoryStore, AStoreOutOfReachKeepsTheRunsHandsInMemoryAndMovesNothing) {
    TempFolder dir;
    // A plain file takes the place of the parent folder, so no database can be created below it.
    dir.write("not-a-folder", "a file where the store's folder should be");
    LogCapture log;
    auto store = HandHistoryStore::Open(dir / "not-a-folder" / HandHistoryStore::FILE_NAME);
    EXPECT_FALSE(store->durable());
    EXPECT_TRUE(store->movedAside().empty());
    EXPECT_EQ(log.count("MOVED ASIDE"), 0);
    EXPECT_EQ(log.count("HANDS OF THIS RUN ARE NOT KEPT"), 1);
    EXPECT_EQ(TempFolder::read(dir / "not-a-folder"), "a file where the store's folder should be");
    // The store still works for this run: a hand gets an id and can be read back from memory.
    const int64_t id = store->add(sidePotHand());
    EXPECT_GT(id, 0);
    EXPECT_TRUE(store->hand(id).has_value());
}

TEST(HandHistoryStore, AnUnreadableHandIsSkippedAndTheOthersStillRead) {
    TempFolder dir;
    const auto path = dir / HandHistoryStore::FILE_NAME;
    int64_t good = 0, bad = 0;
    {
        auto store = HandHistoryStore::Open(path);
        good = store->add(sidePotHand());
        bad = store->add(foldedToTheBigBlind());
    }
    // Overwrites the stored record with four bytes while the row and its id stay, so the hand is
    // found but cannot be decoded.
    sql(path, ("UPDATE hands SET record = x'01020304' WHERE id = " + std::to_string(bad)).c_str());
    LogCapture log;
    auto store = HandHistoryStore::Open(path);
    EXPECT_EQ(store->hand(bad), std::nullopt);
    EXPECT_TRUE(store->hand(good).has_value());
    // Reading all hands leaves out the bad one instead of failing as a whole, and the log gives
    // its id.
    const std::vector<HandRecord> hands = store->latestHands(-1);
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0].id, good);
    EXPECT_TRUE(log.contains("SKIPPING UNREADABLE HAND " + std::to_string(bad)));
}

TEST(HandHistoryStore, ReadingForTheExportChangesNothingAndNamesWhatIsWrong) {
    TempFolder dir;
    std::string error;
    EXPECT_EQ(HandHistoryStore::OpenForReading(dir / "missing.sqlite", error), nullptr);
    EXPECT_NE(error.find("no hand history at"), std::string::npos) << error;

    dir.write("garbage.sqlite", std::string(5000, 'x'));
    // Emptied so that the text left by the missing file cannot pass for the message about the
    // garbage one.
    error.clear();
    EXPECT_EQ(HandHistoryStore::OpenForReading(dir / "garbage.sqlite", error), nullptr);
    EXPECT_NE(error.find("is not a readable hand history"), std::string::npos) << error;
    // Unlike Open, reading for the export must leave an unreadable file where it is, with its
    // bytes unchanged.
    EXPECT_EQ(TempFolder::read(dir / "garbage.sqlite"), std::string(5000, 'x')) << "left alone";
}

TEST(HandHistoryWriter, EveryHandHandedOverIsKeptByFlushAndByTheEnd) {
    TempFolder dir;
    const auto path = dir / HandHistoryStore::FILE_NAME;
    {
        // The writer takes over the store, which is why the test reaches it through
        // writer.store().
        HandHistoryWriter writer(HandHistoryStore::Open(path));
        writer.submit(sidePotHand());
        // submit alone does not promise that the hand is stored yet; flush waits for it, so the
        // count can be checked.
        writer.flush();
        EXPECT_EQ(writer.store().count(), 1);
        // These five are not flushed. Ending the block destroys the writer, which has to store
        // them before it goes, so the reopened file holds 1 + 5 = 6.
        for (int i = 0; i < 5; ++i) writer.submit(foldedToTheBigBlind());
    }
    EXPECT_EQ(HandHistoryStore::Open(path)->count(), 6);
}

} // namespace

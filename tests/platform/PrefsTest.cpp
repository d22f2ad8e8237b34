/*
 * Checks the key-value preference stores in two layers. A typed suite runs the same cases on the
 * memory store and the SQLite store through the Prefs interface, so a difference between them
 * fails under the name of one store. The tests after it work on SQLite files directly: they close,
 * copy or damage them and look at what a new Open() makes of the result. Changes are visible to
 * reads at once but reach the disk with Save(), and much of the second layer turns on that
 * difference.
 */
#include "platform/core/MemoryPrefs.h"
#include "platform/core/SqlitePrefs.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

// Both stores must behave alike through the interface; each maker gives a store
// that lives in its own scratch folder.
struct MakeMemory {
    // The folder is not needed here; the parameter is there so that the fixture can call both
    // makers alike.
    std::unique_ptr<Prefs> make(const TempFolder&) { return std::make_unique<MemoryPrefs>(); }
};
struct MakeSqlite {
    std::unique_ptr<Prefs> make(const TempFolder& dir) {
        return SqlitePrefs::Open(dir / SqlitePrefs::FILE_NAME);
    }
};

template <typename Maker> class PrefsBehaviour : public testing::Test {
protected:
    // Declared before prefs because make() needs the folder, and members are destroyed in reverse,
    // so the store is closed before its folder goes.
    TempFolder dir;
    std::unique_ptr<Prefs> prefs = Maker().make(dir);
};

using Stores = testing::Types<MakeMemory, MakeSqlite>;
TYPED_TEST_SUITE(PrefsBehaviour, Stores);

TYPED_TEST(PrefsBehaviour, AbsentKeysGiveTheDefaults) {
    // Inside a typed test the fixture is a dependent base class, so its members are found only
    // through this->.
    Prefs& p = *this->prefs;
    EXPECT_FALSE(p.HasKey("bankroll"));
    // A default other than 0 tells an absent key from a stored zero.
    EXPECT_EQ(p.GetInt("bankroll", -1), -1);
    EXPECT_EQ(p.GetInt("bankroll"), 0);
    EXPECT_EQ(p.GetString("deviceID", "none"), "none");
    EXPECT_EQ(p.GetString("deviceID"), "");
}

TYPED_TEST(PrefsBehaviour, ValuesReadBackWithTheirKindAndTheOtherKindReadsAsDefault) {
    Prefs& p = *this->prefs;
    p.SetInt("bankroll", 1000);
    p.SetString("LEAGUE", "Gold");
    EXPECT_TRUE(p.HasKey("bankroll"));
    EXPECT_EQ(p.GetInt("bankroll", -1), 1000);
    // A key of the other kind is not converted: 1000 does not read as the text \"1000\" but gives
    // the caller's default.
    EXPECT_EQ(p.GetString("bankroll", "x"), "x");
    EXPECT_EQ(p.GetString("LEAGUE"), "Gold");
    EXPECT_EQ(p.GetInt("LEAGUE", 7), 7);

    // A later set of the other kind replaces the value.
    p.SetString("bankroll", "a lot");
    EXPECT_EQ(p.GetInt("bankroll", -1), -1);
    EXPECT_EQ(p.GetString("bankroll"), "a lot");
}

TYPED_TEST(PrefsBehaviour, DeleteRemovesAKeyAndIgnoresAnAbsentOne) {
    Prefs& p = *this->prefs;
    p.SetInt("X", 1);
    // Saving first makes the deletion act on a stored value. The second save then has to carry the
    // deletion out without bringing the key back.
    p.Save();
    p.DeleteKey("X");
    p.DeleteKey("never there");
    EXPECT_FALSE(p.HasKey("X"));
    p.Save();
    EXPECT_FALSE(p.HasKey("X"));
    EXPECT_EQ(p.GetInt("X", -1), -1);
}

TYPED_TEST(PrefsBehaviour, OddKeysAndValuesAreStoredVerbatim) {
    struct Case {
        std::string key;
        std::string text;
        int32_t number;
    };
    // The strings with a zero byte carry an explicit length, as the plain constructor would stop
    // at that byte and turn the ten characters of the last key into \"nul\".
    const std::vector<Case> cases = {
        {"AI_3", "", std::numeric_limits<int32_t>::min()},
        {"Ünïcödé ключ 🂡", "é and ♠", std::numeric_limits<int32_t>::max()},
        {"'; DROP TABLE prefs; --", "\"quoted\" 'value'", -1},
        {"", "empty key", 0},
        {std::string("nul\0inside", 10), std::string("a\0b", 3), 42},
    };
    Prefs& p = *this->prefs;
    for (const Case& c : cases) {
        // The suffixes keep the two kinds under separate keys, because setting one kind replaces
        // the other.
        p.SetString(c.key + "/s", c.text);
        p.SetInt(c.key + "/i", c.number);
    }
    p.Save();
    for (const Case& c : cases) {
        // The defaults \"?\" and 1 occur in none of the cases, so a lost key cannot pass for a
        // stored value.
        EXPECT_EQ(p.GetString(c.key + "/s", "?"), c.text) << c.key;
        EXPECT_EQ(p.GetInt(c.key + "/i", 1), c.number) << c.key;
    }
}

// ----------------------------------------------------------------------------
// The SQLite store on disk

class SqlitePrefsTest : public testing::Test {
protected:
    TempFolder dir;
    std::filesystem::path file = dir / SqlitePrefs::FILE_NAME;
};

// The inner scope ends the first store before the second opens the same file, and ending it must
// not save what is pending.
TEST_F(SqlitePrefsTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    {
        auto p = SqlitePrefs::Open(file);
        ASSERT_TRUE(p->durable());
        p->SetInt("bankroll", 4200);
        p->SetString("deviceID", "abcd-1234");
        p->SetInt("gone", 1);
        p->Save();
        // This key is already on disk from the first save, so the second one has to remove it
        // there and not merely skip it.
        p->DeleteKey("gone");
        p->SetInt("chips_on_table", 300);
        p->Save();
        p->SetInt("unsaved", 9); // the app dies before the next save
    }
    auto p = SqlitePrefs::Open(file);
    EXPECT_EQ(p->GetInt("bankroll"), 4200);
    EXPECT_EQ(p->GetString("deviceID"), "abcd-1234");
    EXPECT_EQ(p->GetInt("chips_on_table"), 300);
    EXPECT_FALSE(p->HasKey("gone"));
    EXPECT_FALSE(p->HasKey("unsaved"));
    EXPECT_TRUE(p->movedAside().empty());
}

TEST_F(SqlitePrefsTest, EverySaveIsOneTransactionAndAnEmptySaveIsNone) {
    auto p = SqlitePrefs::Open(file);
    // Taken after Open(), so that commits made while opening do not count.
    const int before = p->commitCount();
    // 200 sets and one delete pile up as pending changes and must cost a single commit together.
    for (int i = 0; i < 200; ++i) p->SetInt("AI_" + std::to_string(i), i);
    p->DeleteKey("AI_7");
    p->Save();
    EXPECT_EQ(p->commitCount(), before + 1);
    EXPECT_TRUE(p->pendingKeys().empty());
    // With no pending keys left there is nothing to write, so the count stays at before + 1.
    p->Save();
    EXPECT_EQ(p->commitCount(), before + 1);
    p->SetString("LEAGUE", "Silver");
    p->Save();
    EXPECT_EQ(p->commitCount(), before + 2);
}

TEST_F(SqlitePrefsTest, FilesCaughtAtAnyMomentAfterASaveHoldExactlyTheSavedState) {
    // Copying the files while the store is still open is what a kill leaves behind:
    // the last save lives in the write-ahead log, nothing has been checkpointed.
    TempFolder copy;
    // This store has to stay open past the copying: when the last connection closes, SQLite
    // normally moves the log into the main file and removes it.
    auto p = SqlitePrefs::Open(file);
    p->SetInt("bankroll", 1);
    p->Save();
    p->SetInt("bankroll", 2);
    p->SetInt("chips_on_table", 50);
    p->Save();
    p->SetInt("bankroll", 3); // changed, not saved
    // The main file and its write-ahead log make up the state. The shared-memory file can be left
    // out, since SQLite rebuilds it from the log.
    for (const char* side : {"", "-wal"}) {
        std::filesystem::path from = file;
        from += side;
        if (std::filesystem::exists(from)) {
            std::filesystem::path to = copy / SqlitePrefs::FILE_NAME;
            to += side;
            std::filesystem::copy_file(from, to);
        }
    }
    auto q = SqlitePrefs::Open(copy / SqlitePrefs::FILE_NAME);
    // A 1 would mean that the last save was missing from the copied files, a 3 that an unsaved
    // change had reached them.
    EXPECT_EQ(q->GetInt("bankroll"), 2);
    EXPECT_EQ(q->GetInt("chips_on_table"), 50);
    EXPECT_TRUE(q->movedAside().empty());
}

TEST_F(SqlitePrefsTest, ABrokenStoreIsMovedAsideKeptAndReplacedByAnEmptyOne) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage",
         [](const std::filesystem::path& f) {
             // The temporary stream is closed at the end of the statement, so the bytes are in the
             // file before anyone opens it.
             std::ofstream(f, std::ios::binary) << std::string(5000, 'G') << "not a database";
         }},
        {"truncated",
         [](const std::filesystem::path& f) {
             {
                 // The scope closes the store before its file is cut. The 2000 values make the
                 // file several pages long, so half of it really lacks content.
                 auto p = SqlitePrefs::Open(f);
                 for (int i = 0; i < 2000; ++i) p->SetString("k" + std::to_string(i), "value");
                 p->Save();
             }
             std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder d;
        std::filesystem::path f = d / SqlitePrefs::FILE_NAME;
        c.damage(f);
        // Read before Open() replaces the file, to compare with the copy moved aside.
        const std::string damaged = TempFolder::read(f);
        // The capture has to exist before Open(), which is where the message is logged.
        LogCapture log;
        auto p = SqlitePrefs::Open(f);
        ASSERT_TRUE(p->durable());
        EXPECT_TRUE(p->values().empty());
        // An assertion that stops the test, because the next lines use this path.
        ASSERT_FALSE(p->movedAside().empty());
        EXPECT_TRUE(std::filesystem::exists(p->movedAside()));
        EXPECT_EQ(TempFolder::read(p->movedAside()), damaged);
        EXPECT_TRUE(log.contains("MOVED BROKEN STORE ASIDE"));
        // The replacement is a working store.
        p->SetInt("bankroll", 1000);
        p->Save();
        // Closes the store so that the value below comes from the file and not from memory.
        p.reset();
        EXPECT_EQ(SqlitePrefs::Open(f)->GetInt("bankroll"), 1000);
    }
}

TEST_F(SqlitePrefsTest, AnEmptyFileIsANewStoreNotABrokenOne) {
    // Opening the stream creates the file with zero bytes, which SQLite itself takes for a new
    // database.
    std::ofstream(file, std::ios::binary).flush();
    auto p = SqlitePrefs::Open(file);
    EXPECT_TRUE(p->durable());
    EXPECT_TRUE(p->movedAside().empty());
    p->SetInt("bankroll", 5);
    p->Save();
    p.reset();
    EXPECT_EQ(SqlitePrefs::Open(file)->GetInt("bankroll"), 5);
}

TEST_F(SqlitePrefsTest, AStoreThatCannotBeCreatedRunsInMemoryAndSaysSo) {
    // A plain file where the store's folder should be: nothing can be created there.
    dir.write("blocker", "x");
    LogCapture log;
    auto p = SqlitePrefs::Open(dir / "blocker" / SqlitePrefs::FILE_NAME);
    EXPECT_FALSE(p->durable());
    EXPECT_TRUE(log.contains("WILL NOT OUTLIVE THIS RUN"));
    // Without a file the store still has to do its job for the run: values read back and the save
    // is counted.
    p->SetInt("bankroll", 10);
    p->Save();
    EXPECT_EQ(p->GetInt("bankroll"), 10);
    EXPECT_EQ(p->saveCount(), 1);
    // The file in the way must come through the failed attempt unchanged.
    EXPECT_EQ(TempFolder::read(dir / "blocker"), "x");
}

} // namespace

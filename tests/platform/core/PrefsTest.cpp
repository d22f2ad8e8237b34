#include "platform/core/MemoryPrefs.h"
#include "platform/core/SqlitePrefs.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

// Both stores must behave alike through the interface; each maker gives a store
// that lives in its own scratch folder.
struct MakeMemory {
    std::unique_ptr<Prefs> make(const TempFolder&) { return std::make_unique<MemoryPrefs>(); }
};
struct MakeSqlite {
    std::unique_ptr<Prefs> make(const TempFolder& dir) {
        return SqlitePrefs::Open(dir / SqlitePrefs::FILE_NAME);
    }
};

template <typename Maker> class PrefsBehaviour : public testing::Test {
protected:
    TempFolder dir;
    std::unique_ptr<Prefs> prefs = Maker().make(dir);
};

using Stores = testing::Types<MakeMemory, MakeSqlite>;
TYPED_TEST_SUITE(PrefsBehaviour, Stores);

TYPED_TEST(PrefsBehaviour, AbsentKeysGiveTheDefaults) {
    Prefs& p = *this->prefs;
    EXPECT_FALSE(p.HasKey("bankroll"));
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
    const std::vector<Case> cases = {
        {"AI_3", "", std::numeric_limits<int32_t>::min()},
        {"Ünïcödé ключ 🂡", "é and ♠", std::numeric_limits<int32_t>::max()},
        {"'; DROP TABLE prefs; --", "\"quoted\" 'value'", -1},
        {"", "empty key", 0},
        {std::string("nul\0inside", 10), std::string("a\0b", 3), 42},
    };
    Prefs& p = *this->prefs;
    for (const Case& c : cases) {
        p.SetString(c.key + "/s", c.text);
        p.SetInt(c.key + "/i", c.number);
    }
    p.Save();
    for (const Case& c : cases) {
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

TEST_F(SqlitePrefsTest, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    {
        auto p = SqlitePrefs::Open(file);
        ASSERT_TRUE(p->durable());
        p->SetInt("bankroll", 4200);
        p->SetString("deviceID", "abcd-1234");
        p->SetInt("gone", 1);
        p->Save();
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
    const int before = p->commitCount();
    for (int i = 0; i < 200; ++i) p->SetInt("AI_" + std::to_string(i), i);
    p->DeleteKey("AI_7");
    p->Save();
    EXPECT_EQ(p->commitCount(), before + 1);
    EXPECT_TRUE(p->pendingKeys().empty());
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
    auto p = SqlitePrefs::Open(file);
    p->SetInt("bankroll", 1);
    p->Save();
    p->SetInt("bankroll", 2);
    p->SetInt("chips_on_table", 50);
    p->Save();
    p->SetInt("bankroll", 3); // changed, not saved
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
             std::ofstream(f, std::ios::binary) << std::string(5000, 'G') << "not a database";
         }},
        {"truncated",
         [](const std::filesystem::path& f) {
             {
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
        const std::string damaged = TempFolder::read(f);
        LogCapture log;
        auto p = SqlitePrefs::Open(f);
        ASSERT_TRUE(p->durable());
        EXPECT_TRUE(p->values().empty());
        ASSERT_FALSE(p->movedAside().empty());
        EXPECT_TRUE(std::filesystem::exists(p->movedAside()));
        EXPECT_EQ(TempFolder::read(p->movedAside()), damaged);
        EXPECT_TRUE(log.contains("MOVED BROKEN STORE ASIDE"));
        // The replacement is a working store.
        p->SetInt("bankroll", 1000);
        p->Save();
        p.reset();
        EXPECT_EQ(SqlitePrefs::Open(f)->GetInt("bankroll"), 1000);
    }
}

TEST_F(SqlitePrefsTest, AnEmptyFileIsANewStoreNotABrokenOne) {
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
    p->SetInt("bankroll", 10);
    p->Save();
    EXPECT_EQ(p->GetInt("bankroll"), 10);
    EXPECT_EQ(p->saveCount(), 1);
    EXPECT_EQ(TempFolder::read(dir / "blocker"), "x");
}

// ----------------------------------------------------------------------------
// A store that is locked, damaged or has a stranger beside it keeps the user's values

// Another program's connection to a store file that holds it exclusively until closed: no
// other connection can read or write it meanwhile.
class LockHolder {
public:
    explicit LockHolder(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        for (const char* sql : {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE",
                                "INSERT OR REPLACE INTO prefs VALUES ('other', 1)", "COMMIT"})
            EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    ~LockHolder() { release(); }
    void release() {
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    sqlite3* db_ = nullptr;
};

std::vector<std::string> brokenFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename().string().find(".broken-") != std::string::npos)
            names.push_back(e.path().filename().string());
    return names;
}

void saveBankroll(const std::filesystem::path& file, int chips) {
    auto p = SqlitePrefs::Open(file);
    ASSERT_TRUE(p->durable());
    p->SetInt("bankroll", chips);
    p->Save();
}

TEST_F(SqlitePrefsTest, ALockedStoreIsWaitedForAndOpensOnceTheLockIsGone) {
    saveBankroll(file, 5000);
    LockHolder holder(file);
    std::vector<int> retries;
    SqlitePrefs::OpenOptions options;
    options.attempts = 4;
    options.busyTimeoutMs = 0; // the test's own hook stands for the wait
    options.beforeRetry = [&](int attempt) {
        retries.push_back(attempt);
        if (attempt == 2) holder.release();
    };
    LogCapture log;
    auto p = SqlitePrefs::Open(file, options);
    EXPECT_EQ(retries, (std::vector<int>{1, 2}));
    ASSERT_TRUE(p->durable());
    EXPECT_EQ(p->GetInt("bankroll"), 5000);
    EXPECT_TRUE(p->movedAside().empty());
    EXPECT_TRUE(p->problem().empty());
    EXPECT_TRUE(brokenFilesIn(dir.path()).empty());
    EXPECT_TRUE(log.contains("STORE LOCKED; TRYING AGAIN"));
}

TEST_F(SqlitePrefsTest, AStoreThatStaysLockedRunsWithoutSavingAndIsLeftAsItWas) {
    saveBankroll(file, 5000);
    {
        LockHolder holder(file);
        int retries = 0;
        SqlitePrefs::OpenOptions options;
        options.attempts = 3;
        options.busyTimeoutMs = 0;
        options.beforeRetry = [&](int) { ++retries; };
        LogCapture log;
        auto p = SqlitePrefs::Open(file, options);
        EXPECT_EQ(retries, 2);
        EXPECT_FALSE(p->durable());
        EXPECT_TRUE(log.contains("STAYS LOCKED BY ANOTHER PROGRAM"));
        EXPECT_NE(
            p->problem().find("in use by another program, so nothing you do now will be saved"),
            std::string::npos)
            << p->problem();
        EXPECT_TRUE(p->movedAside().empty());
        // The run plays on; what it does is not written over the held store.
        p->SetInt("bankroll", 1000);
        p->Save();
        EXPECT_EQ(p->GetInt("bankroll"), 1000);
    }
    EXPECT_TRUE(brokenFilesIn(dir.path()).empty());
    auto after = SqlitePrefs::Open(file);
    EXPECT_EQ(after->GetInt("bankroll"), 5000);
    EXPECT_EQ(after->GetInt("other"), 1);
}

// A store of nine pages or so: the bankroll and the table chips among eight hundred
// statistics. Keys sort as a... < bankroll < chips_on_table < z..., so the bankroll lies in a
// leaf between the "a" and the "z" leaves.
std::map<std::string, MemoryPrefs::Value, std::less<>> storeValues() {
    std::map<std::string, MemoryPrefs::Value, std::less<>> v;
    v["bankroll"] = 5000;
    v["chips_on_table"] = 300;
    char key[16];
    for (int i = 0; i < 200; ++i) {
        std::snprintf(key, sizeof key, "a%04d", i);
        v[key] = std::string(80, 'v') + std::to_string(i);
    }
    for (int i = 0; i < 600; ++i) {
        std::snprintf(key, sizeof key, "z%04d", i);
        v[key] = i * 1000;
    }
    return v;
}

constexpr size_t PAGE = 4096;
constexpr uint8_t LEAF = 0x0a; // an index-tree leaf page: a WITHOUT ROWID table's rows

std::string pageOf(const std::string& bytes, size_t n) {
    return bytes.substr((n - 1) * PAGE, PAGE);
}

TEST_F(SqlitePrefsTest, ADamagedStoreIsReadRowByRowIntoAFreshOneAndKeptAside) {
    const auto all = storeValues();
    {
        auto p = SqlitePrefs::Open(file);
        for (const auto& [k, v] : all) {
            if (const int32_t* i = std::get_if<int32_t>(&v))
                p->SetInt(k, *i);
            else
                p->SetString(k, std::get<std::string>(v));
        }
        p->Save();
    } // closing folds the log into the file: every row is in its pages now
    const std::string pristine = TempFolder::read(file);
    ASSERT_GE(pristine.size(), 8 * PAGE);
    ASSERT_EQ(pristine.size() % PAGE, 0u);

    // The leaves, found by their type byte, and which of them hold the bankroll, only "a" or
    // only "z" keys.
    std::vector<size_t> leaves, aLeaves, zLeaves;
    for (size_t n = 2; n <= pristine.size() / PAGE; ++n) {
        const std::string page = pageOf(pristine, n);
        if (static_cast<uint8_t>(page[0]) != LEAF) continue;
        if (page.find("bankroll") != std::string::npos) continue;
        leaves.push_back(n);
        const bool a = page.find("a0") != std::string::npos;
        const bool z = page.find("z0") != std::string::npos;
        if (a && !z) aLeaves.push_back(n);
        if (z && !a) zLeaves.push_back(n);
    }
    ASSERT_GE(leaves.size(), 3u);
    ASSERT_FALSE(aLeaves.empty());
    ASSERT_FALSE(zLeaves.empty());

    const std::string zeroed(PAGE, '\0');
    std::string garbled;
    while (garbled.size() < PAGE) garbled += "garbage!";
    struct Case {
        const char* what;
        std::vector<size_t> pages;
        std::string fill;
        // The pages stop a scan from each end before it reaches the bankroll: only a lookup by
        // key finds it, and the rows between the two pages are lost.
        bool bankrollOnlyByKey;
    } cases[] = {
        {"one leaf zeroed", {leaves[leaves.size() / 2]}, zeroed, false},
        {"one leaf garbled", {leaves[leaves.size() / 2]}, garbled, false},
        {"a leaf on each side of the bankroll", {aLeaves.front(), zLeaves.back()}, zeroed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder d;
        const auto f = d / SqlitePrefs::FILE_NAME;
        std::string damaged = pristine;
        std::string lostText;
        for (size_t n : c.pages) {
            lostText += pageOf(pristine, n);
            damaged.replace((n - 1) * PAGE, PAGE, c.fill);
        }
        d.write(SqlitePrefs::FILE_NAME, damaged);

        SqlitePrefs::OpenOptions options;
        options.vitalKeys = {"bankroll", "chips_on_table"};
        LogCapture log;
        auto p = SqlitePrefs::Open(f, options);
        ASSERT_TRUE(p->durable());
        EXPECT_EQ(p->GetInt("bankroll"), 5000);
        EXPECT_EQ(p->GetInt("chips_on_table"), 300);
        // Every value read back is the one that was stored, and something was lost indeed.
        for (const auto& [k, v] : p->values()) EXPECT_EQ(v, all.at(k)) << k;
        EXPECT_LT(p->values().size(), all.size());
        EXPECT_EQ(p->recoveredCount(), static_cast<int>(p->values().size()));
        if (!c.bankrollOnlyByKey) {
            // Only the rows on the damaged page are gone.
            for (const auto& [k, v] : all) {
                if (lostText.find(k) == std::string::npos) {
                    EXPECT_TRUE(p->HasKey(k)) << k;
                }
            }
        }
        EXPECT_NE(p->problem().find("Your saved game was damaged."), std::string::npos)
            << p->problem();
        ASSERT_FALSE(p->movedAside().empty());
        EXPECT_EQ(TempFolder::read(p->movedAside()), damaged);
        EXPECT_TRUE(log.contains("RECOVERED"));

        // The fresh store is a real one, complete on the disk, with nothing half-done beside it.
        const auto kept = p->values();
        p->SetInt("bankroll", 4000);
        p->Save();
        p.reset();
        auto again = SqlitePrefs::Open(f);
        EXPECT_TRUE(again->movedAside().empty());
        EXPECT_EQ(again->GetInt("bankroll"), 4000);
        EXPECT_EQ(again->values().size(), kept.size());
        EXPECT_FALSE(std::filesystem::exists(d / "prefs.sqlite.recovered"));
        EXPECT_FALSE(std::filesystem::exists(d / "prefs.sqlite.recovering"));
    }
}

TEST_F(SqlitePrefsTest, ARepairKilledBeforeTheSwapIsFinishedOnTheNextStart) {
    // What a kill leaves between writing the fresh store and putting it in place: the damaged
    // store under the real name, the complete fresh one beside it, and perhaps a fresh store
    // that was cut short.
    saveBankroll(dir / "fresh.sqlite", 7000);
    std::filesystem::rename(dir / "fresh.sqlite", dir / "prefs.sqlite.recovered");
    const std::string damaged = std::string(8192, 'G');
    dir.write("prefs.sqlite", damaged);
    dir.write("prefs.sqlite.recovering", "half a store");

    auto p = SqlitePrefs::Open(file);
    ASSERT_TRUE(p->durable());
    EXPECT_EQ(p->GetInt("bankroll"), 7000);
    ASSERT_FALSE(p->movedAside().empty());
    EXPECT_EQ(TempFolder::read(p->movedAside()), damaged);
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite.recovered"));
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite.recovering"));
}

TEST_F(SqlitePrefsTest, AFolderNamedLikeASideFileIsMovedAsideAndTheStoreOpensWhole) {
    for (const char* side : {"-wal", "-journal"}) {
        SCOPED_TRACE(side);
        TempFolder d;
        const auto f = d / SqlitePrefs::FILE_NAME;
        saveBankroll(f, 5000);
        const std::string sideName = std::string(SqlitePrefs::FILE_NAME) + side;
        d.write(sideName + "/inside", "kept");

        LogCapture log;
        auto p = SqlitePrefs::Open(f);
        ASSERT_TRUE(p->durable());
        EXPECT_EQ(p->GetInt("bankroll"), 5000);
        EXPECT_TRUE(p->movedAside().empty()) << "the store itself is sound";
        EXPECT_TRUE(log.contains("IS NOT A FILE; MOVED ASIDE"));
        const std::vector<std::string> broken = brokenFilesIn(d.path());
        ASSERT_EQ(broken.size(), 1u);
        EXPECT_EQ(broken[0].rfind(sideName + ".broken-", 0), 0u) << broken[0];
        EXPECT_EQ(TempFolder::read(d / broken[0] / "inside"), "kept");
        p->SetInt("bankroll", 4500);
        p->Save();
        p.reset();
        EXPECT_EQ(SqlitePrefs::Open(f)->GetInt("bankroll"), 4500);
    }
}

} // namespace

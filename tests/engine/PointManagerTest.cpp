// The 24-hour point history: the file's exact bytes, which entries the day keeps (also across
// the seconds clock's wrap), and damaged or unwritable files that must not stop an update.
#include "engine/PointManager.h"

#include "foundation/FileUtil0.h"
#include "foundation/Util.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace marrowby;

namespace {

using Bytes = std::vector<uint8_t>;
using Entry = PointManager::Entry;

// Sends the most significant byte first. The value is unsigned, so a negative number passed
// through a cast comes out as its two's complement bytes: -2 becomes FF FF FF FE.
void be32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// Builds the file by hand, without Encode, so that a mistake in the engine's own layout cannot
// cancel itself out. The size is 4 + 8 * n bytes: two entries take 20, and an empty history still
// has its four count bytes.
Bytes fileBytes(const std::vector<Entry>& entries) {
    Bytes b;
    be32(b, static_cast<uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        be32(b, static_cast<uint32_t>(e.x));
        be32(b, static_cast<uint32_t>(e.y));
    }
    return b;
}

class PointManagerTest : public testing::Test {
protected:
    // Sets the clock so that the seconds clock reads exactly reading.
    void setSecondsClock(int32_t reading) {
        constexpr int64_t kWrap = int64_t{1} << 32;
        const int64_t today = Clock::ToMillis(2024, 1, 15) / 1000;
        // Seconds since 0001-01-01 that cut to 32 bits give reading + the clock's offset.
        const int64_t residue =
            (static_cast<int64_t>(static_cast<uint32_t>(reading)) + Util::SECONDS_CLOCK_OFFSET) %
            kWrap;
        // Rounding down to a whole multiple of 2^32 keeps the date near the present while leaving
        // the low 32 bits to residue alone. The clock takes milliseconds, hence the factor of
        // 1000.
        h.clock().set((today / kWrap * kWrap + residue) * 1000);
        ASSERT_EQ(Util::NowInSeconds(), reading);
    }
    void writeHistory(const Bytes& bytes) {
        FileUtil0::WriteFileBytes(PointManager::PointsPath(), bytes);
    }
    // An unreadable file comes back as no bytes at all. That equals no expected history, since
    // even one without entries holds a count.
    Bytes stored() {
        return FileUtil0::ReadFileBytes(PointManager::PointsPath()).value_or(Bytes{});
    }

    // The test framework builds a new fixture for each test, so every test has its own harness for
    // the clock, the data folder and the log.
    Harness h;
};

} // namespace

TEST_F(PointManagerTest, TheHistoryLivesInTheDataFolder) {
    EXPECT_EQ(PointManager::PointsPath(), (h.dataFolder() / "points").string());
}

TEST_F(PointManagerTest, FileHoldsCountThenTimeAndPointsBigEndianOldestFirst) {
    // Readings on both sides of zero, so the two's complement bytes show.
    setSecondsClock(-2);
    // The first argument is the total before the update and is what gets stored with the time; the
    // second only serves the returned gain. With no history, the entry just made is also the
    // oldest, so the gain is 150 - 0.
    EXPECT_EQ(PointManager::PointsUpdated(0, 150), 150);
    EXPECT_EQ(stored(), (Bytes{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0, 0, 0, 0}));

    // From -2 this lands on 0x0102, a reading with two different non-zero bytes, so a wrong byte
    // order would show.
    h.clock().advanceSeconds(0x0102 + 2);
    // The gain still counts from the first entry's 0, not from the 150 passed in, so the whole new
    // total comes back.
    EXPECT_EQ(PointManager::PointsUpdated(150, 0x01020304), 0x01020304);
    EXPECT_EQ(stored(), (Bytes{0,    0,    0,    2,                               //
                               0xFF, 0xFF, 0xFF, 0xFE, 0x00, 0x00, 0x00, 0x00,    //
                               0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x96})); // 150
    EXPECT_EQ(PointManager::ReadHistory(), (std::vector<Entry>{{-2, 0}, {0x0102, 150}}));
    EXPECT_TRUE(h.logged("FILE PATH: " + h.dataFolder().string()));
}

TEST_F(PointManagerTest, EncodeAndDecodeAgreeWithTheFileLayout) {
    const std::vector<Entry> entries = {{INT_MIN, -1}, {0, INT_MAX}, {123456, 7}};
    EXPECT_EQ(PointManager::Encode(entries), fileBytes(entries));
    EXPECT_EQ(PointManager::Decode(fileBytes(entries)), entries);
    EXPECT_EQ(PointManager::Decode(fileBytes({})), std::vector<Entry>{});
}

TEST_F(PointManagerTest, TheDayKeepsEntriesUpTo86399SecondsOldAlsoAcrossTheClocksWrap) {
    struct Case {
        const char* name;
        int32_t age; // seconds before now
        bool kept;
    } cases[] = {
        {"just written", 0, true},
        {"an hour old", 3600, true},
        {"one second short of a day", 86399, true},
        {"exactly a day", 86400, false},
        {"25 hours", 90000, false},
        {"an hour ahead: the local clock went back", -3600, true},
        {"more than a day ahead: the clock was set far back", -86400, false},
    };
    // An ordinary reading, and one just past the wrap where the old entries carry readings
    // near the top of the range.
    for (int32_t now : {int32_t{1000000}, int32_t{INT_MIN + 50}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(now));
            setSecondsClock(now);
            // Subtracts in unsigned arithmetic because signed overflow is undefined. With now at
            // INT_MIN + 50 and an age of 3600, the result wraps to INT_MAX - 3549, a large
            // positive reading that is still only an hour old.
            const int32_t then =
                static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(c.age));
            writeHistory(fileBytes({{then, 40}}));

            const int gain = PointManager::PointsUpdated(100, 130);

            // A kept entry is the oldest, so the gain is 90. A dropped one leaves only the new
            // entry of 100, and the gain is 30.
            EXPECT_EQ(gain, c.kept ? 130 - 40 : 130 - 100);
            std::vector<Entry> expected;
            if (c.kept) expected.push_back({then, 40});
            // The new entry goes last even when the kept one carries a later time: the file keeps
            // the order of writing and is not sorted by reading.
            expected.push_back({now, 100});
            EXPECT_EQ(stored(), fileBytes(expected));
        }
    }
}

TEST_F(PointManagerTest, TheGainIsMeasuredFromTheOldestEntryOfTheDay) {
    setSecondsClock(5000000);
    const int32_t now = 5000000;
    writeHistory(fileBytes({{now - 90000, 10}, {now - 80000, 20}, {now - 100, 70}}));
    // The entry of 10 is past the day and drops out, so 20 becomes the base and the gain is 80.
    // The entry of 70 is kept but plays no part in it.
    EXPECT_EQ(PointManager::PointsUpdated(90, 100), 100 - 20);
    EXPECT_EQ(PointManager::ReadHistory(),
              (std::vector<Entry>{{now - 80000, 20}, {now - 100, 70}, {now, 90}}));
}

TEST_F(PointManagerTest, AMissingHistoryIsEmpty) {
    EXPECT_EQ(PointManager::ReadHistory(), std::vector<Entry>{});
    EXPECT_EQ(PointManager::PointsUpdated(500, 650), 150);
    EXPECT_EQ(PointManager::ReadHistory().size(), 1u);
}

TEST_F(PointManagerTest, ADamagedHistoryFallsBackToItsBackupOrStartsAfresh) {
    setSecondsClock(2000000);
    const int32_t now = 2000000;
    const Bytes good = fileBytes({{now - 7200, 10}, {now - 3600, 30}});
    // Each case breaks the rule that the length is exactly 4 + 8 * count. A count of 2 needs 20
    // bytes where the cut file has 16; a count of 1 needs 12 where the last case has 13.
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"empty", {}},
        {"too short for the count", {0, 0, 1}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
        {"count far beyond the file", {0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1, 0, 0, 0, 2}},
        {"cut inside an entry", {0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}},
        {"a stray byte after the entries", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 9}},
    };
    for (bool withBackup : {true, false}) {
        for (const auto& [name, bytes] : damaged) {
            SCOPED_TRACE(std::string(name) + (withBackup ? " with backup" : " without backup"));
            // Both files must go before each case. A backup left by the case before would
            // otherwise rescue the damaged file in the rounds that expect a fresh start.
            FileUtil0::Delete(PointManager::PointsPath());
            FileUtil0::Delete(PointManager::PointsPath() + ".bak");
            // Writing twice leaves the good history as the backup of the damaged file.
            if (withBackup) writeHistory(good);
            writeHistory(bytes);
            // Drops earlier lines, so the message checked below can only come from this update.
            h.clearLog();

            const int gain = PointManager::PointsUpdated(50, 80);

            EXPECT_TRUE(h.logged("DAMAGED POINTS FILE"));
            if (withBackup) {
                // The backup's oldest entry, 10, is the base again, and the update below it writes
                // the restored entries back with the new one added.
                EXPECT_EQ(gain, 80 - 10);
                EXPECT_EQ(stored(), fileBytes({{now - 7200, 10}, {now - 3600, 30}, {now, 50}}));
            } else {
                EXPECT_EQ(gain, 80 - 50);
                EXPECT_EQ(stored(), fileBytes({{now, 50}}));
            }
        }
    }
}

TEST_F(PointManagerTest, AHistoryThatCannotBeWrittenIsLoggedAndTheGainStillComes) {
    // A folder where the file should be: neither read nor replaced.
    std::filesystem::create_directories(h.dataFolder() / "points");
    // The unreadable history counts as empty, so the gain is simply 25 - 10, and the failed write
    // does not change it.
    EXPECT_EQ(PointManager::PointsUpdated(10, 25), 15);
    EXPECT_TRUE(h.logged("CANNOT WRITE POINTS FILE"));
    EXPECT_TRUE(std::filesystem::is_directory(h.dataFolder() / "points"));
}

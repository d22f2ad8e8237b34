/*
 * Saves and reloads string lists by key and compares the files on disk byte for byte. A list file
 * is a four-byte count followed by strings in the form Message writes, each with a three-byte
 * length. The Harness member gives each test its data folder and the log that the damage test
 * searches.
 */
#include "foundation/PersistentList.h"

#include "foundation/FileUtil0.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

using namespace marrowby;

namespace {

using Bytes = std::vector<uint8_t>;

class PersistentListTest : public testing::Test {
protected:
    Bytes fileOf(const std::string& key) {
        // A file that can't be read gives one 0xEE, which matches no expected content, so it can't
        // pass for an empty file.
        return FileUtil0::ReadFileBytes(PersistentList::ListPath(key)).value_or(Bytes{0xEE});
    }
    Harness h;
};

TEST_F(PersistentListTest, TheListLivesInTheDataFolderUnderItsKey) {
    EXPECT_EQ(PersistentList::ListPath("recent_emoji"),
              (h.dataFolder() / "list_recent_emoji").string());
}

TEST_F(PersistentListTest, SavedListsHaveTheirCountThenTheirStrings) {
    struct Case {
        std::vector<std::string> list;
        Bytes file;
    };
    const std::vector<Case> cases = {
        {{}, {0, 0, 0, 0}},
        {{"é"}, {0, 0, 0, 1, 0, 0, 2, 0xC3, 0xA9}},
        {{"a", "", "bc"}, {0, 0, 0, 3, 0, 0, 1, 'a', 0, 0, 0, 0, 0, 2, 'b', 'c'}},
    };
    // The cases share a key, so each save also has to replace the longer or shorter list before
    // it.
    for (const Case& c : cases) {
        PersistentList::SaveList("x", c.list);
        EXPECT_EQ(fileOf("x"), c.file);
        EXPECT_EQ(PersistentList::ReturnList("x"), c.list);
    }
}

TEST_F(PersistentListTest, AListNeverSavedIsEmptyAndListsKeepApartByKey) {
    EXPECT_EQ(PersistentList::ReturnList("never"), std::vector<std::string>{});
    PersistentList::SaveList("a", {"😀", "♠"});
    PersistentList::SaveList("b", {"x"});
    EXPECT_EQ(PersistentList::ReturnList("a"), (std::vector<std::string>{"😀", "♠"}));
    EXPECT_EQ(PersistentList::ReturnList("b"), std::vector<std::string>{"x"});
    // Saving again keeps the previous list as the backup.
    PersistentList::SaveList("a", {});
    EXPECT_TRUE(FileUtil0::Exists(PersistentList::ListPath("a") + ".bak"));
}

// Damage never yields part of a list: the second case holds one good string of the two promised,
// and the result is still empty.
TEST_F(PersistentListTest, ADamagedFileIsLoggedAndReadsAsEmpty) {
    const std::vector<std::pair<const char*, Bytes>> damaged = {
        {"too short for the count", {0, 0}},
        {"more strings promised than stored", {0, 0, 0, 2, 0, 0, 1, 'a'}},
        {"string longer than the file", {0, 0, 0, 1, 0, 0, 9, 'a'}},
        {"negative count", {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& [what, bytes] : damaged) {
        FileUtil0::WriteFileBytes(PersistentList::ListPath("x"), bytes);
        // Cleared so the line found below belongs to this case and not to an earlier one.
        h.clearLog();
        EXPECT_EQ(PersistentList::ReturnList("x"), std::vector<std::string>{}) << what;
        EXPECT_TRUE(h.logged("DAMAGED LIST FILE")) << what;
    }
}

} // namespace

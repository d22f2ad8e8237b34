/*
 * Checks how the game picks its data folder and gets it ready on disk. DataFolder::Choose turns
 * launch options into a path, or into nothing when no source gives one, and is tested on paths
 * that are never created. DataFolder::Prepare takes the same kind of options but leaves a real
 * directory behind, so its tests work inside temporary folders. When the wanted folder cannot be
 * made, Prepare returns a substitute and reports this in the log and in an optional notice.
 */
#include "platform/core/DataFolder.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

TEST(DataFolder, TheFlagThenTheVariableThenXdgThenHomeDecide) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        std::vector<std::string> args;
        // An empty optional means no source named a folder. The flag and MARROWBY_DATA_DIR are
        // taken as they stand, while the XDG and HOME paths get the game's own subfolder appended.
        std::optional<std::filesystem::path> expected;
    };
    const std::vector<Case> cases = {
        {"flag beats all",
         {{"MARROWBY_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         {"--data-dir", "/flag"},
         "/flag"},
        {"flag with equals sign", {{"HOME", "/home/u"}}, {"--data-dir=/eq"}, "/eq"},
        {"last flag wins", {}, {"--data-dir", "/a", "--data-dir=/b"}, "/b"},
        {"variable beats xdg",
         {{"MARROWBY_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         {},
         "/env"},
        {"xdg beats home",
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}},
         {},
         "/xdg/marrowby-holdem"},
        {"home last", {{"HOME", "/home/u"}}, {}, "/home/u/.local/share/marrowby-holdem"},
        {"empty variables count as unset",
         {{"MARROWBY_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}},
         {},
         "/home/u/.local/share/marrowby-holdem"},
        {"relative xdg is ignored",
         {{"XDG_DATA_HOME", "rel/dir"}, {"HOME", "/home/u"}},
         {},
         "/home/u/.local/share/marrowby-holdem"},
        {"flag without a value is ignored",
         {{"MARROWBY_DATA_DIR", "/env"}},
         {"--data-dir"},
         "/env"},
        {"nothing known", {}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DataFolder::Choose(LaunchOptions::WithEnv(c.env, c.args)), c.expected) << c.name;
    }
}

TEST(DataFolder, PrepareCreatesTheMissingFolderWithItsParents) {
    TempFolder home;
    auto options = LaunchOptions::WithEnv({{"HOME", home.path().string()}});
    std::filesystem::path folder = DataFolder::Prepare(options);
    EXPECT_EQ(folder, home / ".local/share/marrowby-holdem");
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Preparing again finds it in place.
    EXPECT_EQ(DataFolder::Prepare(options), folder);
}

TEST(DataFolder, AFolderThatCannotBeCreatedFallsBackToAPrivateFolderOfTheRunsOwn) {
    TempFolder scratch;
    // A plain file cannot have children, so creating file/sub below it has to fail.
    scratch.write("file", "in the way");
    // What another user could have made first under the shared name of earlier versions.
    std::filesystem::create_directories(scratch / "tmp/marrowby-holdem");
    LogCapture log;
    auto options = LaunchOptions::WithEnv({{"TMPDIR", (scratch / "tmp").string()}},
                                          {"--data-dir", (scratch / "file/sub").string()});
    std::string notice;
    const std::filesystem::path folder = DataFolder::Prepare(options, &notice);
    EXPECT_EQ(folder.parent_path(), scratch / "tmp");
    // The trailing hyphen matters: the folder made above is called plain marrowby-holdem and would
    // not match, so reusing it fails here.
    EXPECT_EQ(folder.filename().string().rfind("marrowby-holdem-", 0), 0u) << folder;
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // Exact equality, so a single permission bit for group or others fails the test.
    EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    EXPECT_TRUE(log.contains("CANNOT CREATE"));
    EXPECT_NE(notice.find("will not be kept"), std::string::npos) << notice;

    // Every such run gets a folder of its own.
    const std::filesystem::path second = DataFolder::Prepare(options);
    EXPECT_NE(second, folder);
    EXPECT_TRUE(std::filesystem::is_directory(second));
}

} // namespace

/*
 * Checks the file helpers against real files in a temporary folder: replacing a file while keeping
 * its previous content, reading, listing, deleting and copying folders. Tests build paths through
 * the fixture, call the helpers, then look at the disk either through the helpers again or
 * directly through std::filesystem. Where logging matters, a LogCapture is opened just before the
 * calls under test and its lines are compared whole. A missing file or folder is expected as
 * nullopt from reads and listings, while other failures are expected as exceptions.
 */
#include "foundation/FileUtil0.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

std::vector<uint8_t> bytesOf(std::string_view s) {
    return {s.begin(), s.end()};
}

// GoogleTest builds a new fixture object for each test, so each one has its own TempFolder member
// and no test relies on files left by another.
class FileUtil0Test : public testing::Test {
protected:
    // Gives the full path as a string, the same text that the expected log lines and error
    // messages contain.
    std::string at(std::string_view name) const { return (dir / name).string(); }
    TempFolder dir;
};

// With no earlier content there is nothing to back up, so the listing must show neither a .bak nor
// a .tmp file. The log is compared before the read and the listing, so it covers the write alone.
TEST_F(FileUtil0Test, TheFirstWriteLeavesOnlyTheFile) {
    LogCapture log;
    FileUtil0::WriteFileBytes(at("points"), bytesOf("first"));
    EXPECT_EQ(log.lines(), std::vector<std::string>{"WRITING FILE: " + at("points")});
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("points")), bytesOf("first"));
    EXPECT_EQ(FileUtil0::FilesInPath(dir.path().string()), std::vector<std::string>{"points"});
}

// Only one older version is kept. After "first", "second" and an empty write, the backup holds
// "second" and "first" is gone.
TEST_F(FileUtil0Test, EachLaterWriteKeepsThePreviousContentAsTheBackup) {
    FileUtil0::WriteFileBytes(at("points"), bytesOf("first"));
    FileUtil0::WriteFileBytes(at("points"), bytesOf("second"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("points")), bytesOf("second"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("points.bak")), bytesOf("first"));
    EXPECT_FALSE(FileUtil0::Exists(at("points.tmp")));

    // Empty content is still a write: the file must exist and read back as an empty vector, not as
    // nullopt.
    FileUtil0::WriteFileBytes(at("points"), {});
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("points")), std::vector<uint8_t>{});
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("points.bak")), bytesOf("second"));
    EXPECT_EQ(FileUtil0::FilesInPath(dir.path().string()),
              (std::vector<std::string>{"points", "points.bak"}));
}

TEST_F(FileUtil0Test, AWriteReplacesALeftoverTemporaryFile) {
    // What a crash between writing the temporary file and swapping it in leaves.
    dir.write("league_stats", "old");
    // The leftover is longer than "new" on purpose: if it were written over without being cut
    // short, its tail would survive in the final file.
    dir.write("league_stats.tmp", "half-written and much longer than the new content");
    FileUtil0::WriteFileBytes(at("league_stats"), bytesOf("new"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("league_stats")), bytesOf("new"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("league_stats.bak")), bytesOf("old"));
    EXPECT_FALSE(FileUtil0::Exists(at("league_stats.tmp")));
}

TEST_F(FileUtil0Test, MissingFilesReadAsNoneAndOtherFailuresAreThrown) {
    EXPECT_FALSE(FileUtil0::Exists(at("nothing")));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("nothing")), std::nullopt);
    std::filesystem::create_directories(dir / "folder");
    // Exists() answers for files only, so a folder gives false. Reading that folder still throws,
    // because nullopt is kept for a path where nothing is found.
    EXPECT_FALSE(FileUtil0::Exists(at("folder")));
    EXPECT_THROW(FileUtil0::ReadFileBytes(at("folder")), std::filesystem::filesystem_error);
    // A write into a folder that does not exist fails and leaves nothing behind.
    EXPECT_THROW(FileUtil0::WriteFileBytes(at("no/such/file"), bytesOf("x")),
                 std::filesystem::filesystem_error);
    // Not even the first missing parent may have been created by the failed write.
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

// Callers can tell a folder that is not there (nullopt) from one with nothing in it (an empty
// vector).
TEST_F(FileUtil0Test, FolderListingsAreNoneForAMissingFolderAndEmptyForAnEmptyOne) {
    EXPECT_EQ(FileUtil0::FilesInPath(at("missing")), std::nullopt);
    EXPECT_EQ(FileUtil0::DirectoriesInPath(at("missing")), std::nullopt);
    std::filesystem::create_directories(dir / "empty");
    EXPECT_EQ(FileUtil0::FilesInPath(at("empty")), std::vector<std::string>{});
    EXPECT_EQ(FileUtil0::DirectoriesInPath(at("empty")), std::vector<std::string>{});

    // b.txt is written before a.txt, yet the listing is expected in name order. Names come back
    // without their path, and deep.txt must not appear because only the folder's own entries are
    // listed.
    dir.write("full/b.txt", "b");
    dir.write("full/a.txt", "a");
    dir.write("full/sub/deep.txt", "d");
    std::filesystem::create_directories(dir / "full/other");
    EXPECT_EQ(FileUtil0::FilesInPath(at("full")), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_EQ(FileUtil0::DirectoriesInPath(at("full")), (std::vector<std::string>{"other", "sub"}));
    // A file is not a folder to list.
    EXPECT_EQ(FileUtil0::FilesInPath(at("full/a.txt")), std::nullopt);
}

TEST_F(FileUtil0Test, DeletingAndCreatingFoldersLogWhatTheyDo) {
    dir.write("tree/x/y.txt", "y");
    dir.write("file", "f");
    // Opened after the test files are set up, so that the comparison below holds only lines from
    // the calls under test.
    LogCapture log;
    FileUtil0::EnsureDirectory(at("made/with/parents"));
    FileUtil0::EnsureDirectory(at("made/with/parents")); // already there: silent
    FileUtil0::Delete(at("file"));
    // The second delete still logs its line, unlike the second EnsureDirectory, which is why
    // "DELETING FILE" is expected twice below.
    FileUtil0::Delete(at("file")); // already gone: no error
    FileUtil0::DeleteDirectory(at("tree"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "made/with/parents"));
    EXPECT_FALSE(std::filesystem::exists(dir / "file"));
    EXPECT_FALSE(std::filesystem::exists(dir / "tree"));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "CREATING DIRECTORY: " + at("made/with/parents"),
                               "DELETING FILE: " + at("file"),
                               "DELETING FILE: " + at("file"),
                               "DELETING DIRECTORY: " + at("tree"),
                           }));
}

TEST_F(FileUtil0Test, CopyDirectoryCopiesFilesAndOnlyWhenAskedTheFoldersBelow) {
    dir.write("src/a", "A");
    dir.write("src/sub/b", "B");
    dir.write("src/sub/deeper/c", "C");

    // Without recursion the subfolder is left out altogether, not created empty: the folder
    // listing of the copy has to be an empty vector.
    FileUtil0::CopyDirectory(at("src"), at("flat"), false);
    EXPECT_EQ(FileUtil0::FilesInPath(at("flat")), std::vector<std::string>{"a"});
    EXPECT_EQ(FileUtil0::DirectoriesInPath(at("flat")), std::vector<std::string>{});

    // Two levels of folders show that the recursive flag is carried further down than the first
    // subfolder.
    FileUtil0::CopyDirectory(at("src"), at("deep"), true);
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("deep/a")), bytesOf("A"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("deep/sub/b")), bytesOf("B"));
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("deep/sub/deeper/c")), bytesOf("C"));
}

TEST_F(FileUtil0Test, CopyDirectoryRefusesAMissingSourceAndNeverOverwrites) {
    try {
        FileUtil0::CopyDirectory(at("absent"), at("dest"), true);
        FAIL() << "no error";
    } catch (const FileError& e) {
        // The message has to carry the source path exactly as the caller passed it.
        EXPECT_EQ(std::string(e.what()),
                  "Source directory does not exist or could not be found: " + at("absent"));
    }
    dir.write("src/a", "new");
    dir.write("dest/a", "keep me");
    // The destination folder may exist already; it is the file of the same name that makes the
    // copy throw, and its old content has to survive.
    EXPECT_THROW(FileUtil0::CopyDirectory(at("src"), at("dest"), false),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(FileUtil0::ReadFileBytes(at("dest/a")), bytesOf("keep me"));
}

} // namespace

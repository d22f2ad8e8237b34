// marrowby-cli history export: the kept hands written out oldest first, to a file or the
// standard output; a missing or damaged history is one error line and status 1, a bad command
// line one line and status 2.
#include "cli/HistoryExport.h"

#include "history/HandHistoryStore.h"
#include "history/HandHistoryText.h"
#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

using namespace marrowby;
using test::TempFolder;

namespace {

struct CliRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Calls historyCommand directly, so args start at "export" and not at "history".
CliRun run(std::vector<std::string_view> args) {
    CliRun r;
    CliIo io{[&](std::string_view t) { r.out += t; }, [&](std::string_view t) { r.err += t; }};
    r.status = historyCommand(args, io);
    return r;
}

// A data folder holding three hands, each at its own table.
struct KeptHands {
    // Fills a real store on disk, so the tests go through the same file reading as the command.
    KeptHands() {
        auto store = HandHistoryStore::Open(file);
        for (int i = 1; i <= 3; ++i) {
            HandRecord h;
            // A different table name per hand makes each one recognisable in the text, so a wrong
            // choice or order shows up.
            h.table = "Table " + std::to_string(i);
            h.smallBlind = 10;
            h.bigBlind = 20;
            h.seats = {{0, "You", 1000, 1010, {}, false, ""}, {1, "Ada", 1000, 990, {}, false, ""}};
            h.actions = {{0, 0, HandActionKind::SmallBlind, 10, 10, false},
                         {0, 1, HandActionKind::BigBlind, 20, 20, false},
                         {0, 0, HandActionKind::Raise, 50, 60, false},
                         {0, 1, HandActionKind::Fold, 0, 20, false}};
            h.pots = {{80, {0}, {80}, false, ""}};
            h.heroNet = 20;
            // The id given by the store is copied into the record before it is kept, so the
            // expected hands carry the same ids as those read back.
            h.id = store->add(h);
            hands.push_back(h);
        }
    }
    // Must stay above file: members are initialised in the order they are declared, and file is
    // built from dir. The constructor body then opens the store at that path.
    TempFolder dir;
    const std::string file = (dir / HandHistoryStore::FILE_NAME).string();
    std::vector<HandRecord> hands; // oldest first
};

TEST(HistoryExport, WritesTheNewestHandsOldestFirst) {
    KeptHands kept;
    // The arguments are string views, so the folder text needs a named string that lives as long
    // as the cases.
    const std::string folder = kept.dir.path().string();
    const struct {
        const char* name;
        std::vector<std::string_view> args;
        std::vector<HandRecord> hands;
    } cases[] = {
        {"every hand, from the data folder", {"export", "--data", folder}, kept.hands},
        {"the last two, from the file",
         {"export", "--file", kept.file, "--last", "2"},
         {kept.hands[1], kept.hands[2]}},
        {"the last one as text",
         {"export", "--data", folder, "--format", "text", "--last", "1"},
         {kept.hands[2]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The expected text comes from the same writer the command uses. This checks which hands
        // are chosen and in what order, not the layout of the text: "--last 2" of three must give
        // the second and then the third.
        EXPECT_EQ(r.out, HandHistoryText::write(c.hands));
    }
}

TEST(HistoryExport, OutWritesTheFileAndNothingElse) {
    KeptHands kept;
    const std::string out = (kept.dir / "hands.txt").string();
    // With --out the hands go to the file alone, so the output stream must stay empty.
    const CliRun r = run({"export", "--file", kept.file, "--out", out});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(TempFolder::read(out), HandHistoryText::write(kept.hands));
}

TEST(HistoryExport, AHistoryThatCannotBeReadIsOneLineAndStatusOne) {
    TempFolder dir;
    // 4096 bytes of 'x' lack the header of an SQLite database, so the file exists but cannot be
    // read as one.
    dir.write("damaged.sqlite", std::string(4096, 'x'));
    // This folder is never created, so the history file looked for inside it cannot exist either.
    const std::string missing = (dir / "missing").string();
    const std::string damaged = (dir / "damaged.sqlite").string();
    // The parent folder does not exist, so opening the temporary file beside the target fails.
    const std::string unwritable = (dir / "no-folder" / "out.txt").string();
    // A good history is needed for the last case, so that it gets past reading and fails only on
    // writing.
    KeptHands kept;
    const struct {
        const char* name;
        std::vector<std::string_view> args;
        const char* says;
    } cases[] = {
        {"no history in the folder", {"export", "--data", missing}, "no hand history at"},
        {"a damaged file", {"export", "--file", damaged}, "is not a readable hand history"},
        {"an output that cannot be written",
         {"export", "--file", kept.file, "--out", unwritable},
         "cannot write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(c.args);
        // Status 1 sets these failures apart from bad arguments, which give 2: the command line
        // itself is well formed in each case.
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // Reading must not repair, replace or empty a file it cannot use.
    EXPECT_EQ(TempFolder::read(damaged), std::string(4096, 'x')) << "the damaged file is left";
}

} // namespace

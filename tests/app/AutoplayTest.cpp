// The command-line autoplay: it prints its summary lines, refuses bad arguments, repeats
// itself for a seed, re-buys through the lobby when the bankroll runs short, and plays on a
// store of its own.
#include "app/Autoplay.h"

#include "engine/PlayerStats.h"
#include "platform/headless/Harness.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// Calls AutoplayCommand in-process and judges it by its exit status and printed text. runCommand
// gathers one call's status and two text streams into a CommandRun, and lines splits a stream
// where the number of lines matters. Each call starts from empty strings, so the output of two
// runs can be compared whole.
struct CommandRun {
    int status = 0;
    std::string out, err;
};

CommandRun runCommand(std::vector<std::string_view> args) {
    CommandRun r;
    CliIo io{[&](std::string_view s) { r.out += s; }, [&](std::string_view s) { r.err += s; }};
    r.status = AutoplayCommand(args, io, MARROWBY_ASSETS_DIR);
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // getline adds no empty entry for a final newline, and empty text gives an empty vector, so
    // the size is the number of printed lines.
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(Autoplay, TheCommandPrintsASummaryEveryHundredHandsAndAFinalLine) {
    const CommandRun r =
        runCommand({"--headless", "--autoplay", "--hands", "250", "--seed", "4", "--table", "1"});
    EXPECT_EQ(r.status, 0) << r.err << r.out;
    const std::vector<std::string> l = lines(r.out);
    // 250 hands pass a hundred mark twice, at 100 and 200, and the last 50 count only in the
    // closing line, which makes three. The ASSERT guards the indexing below.
    ASSERT_EQ(l.size(), 3u) << r.out;
    // Searching back from position 0 can match only at the start, so 0 means the line has this
    // prefix.
    EXPECT_EQ(l[0].rfind("hands 100: bankroll ", 0), 0u) << l[0];
    EXPECT_EQ(l[1].rfind("hands 200: bankroll ", 0), 0u) << l[1];
    EXPECT_EQ(l[2].rfind("autoplay: 250 hands at table 1 in ", 0), 0u) << l[2];
    EXPECT_NE(l[2].find("chips conserved every hand: yes"), std::string::npos) << l[2];
}

TEST(Autoplay, TheSameSeedPlaysTheSameRun) {
    const CommandRun a = runCommand({"--headless", "--autoplay", "--hands", "60", "--seed", "9"});
    const CommandRun b = runCommand({"--headless", "--autoplay", "--hands", "60", "--seed", "9"});
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(Autoplay, AShortBankrollIsToppedUpToTheBuyInAndCounted) {
    // A new user's 1000 chips do not cover table 4's buy-in of 10000.
    const CommandRun r = runCommand({"--headless", "--autoplay", "--hands", "3", "--table", "4"});
    EXPECT_EQ(r.status, 0) << r.out;
    // 10000 - 1000 = 9000, so only the shortfall is added, not a whole buy-in.
    EXPECT_NE(r.out.find("(9000 added for re-buys)"), std::string::npos) << r.out;
}

TEST(Autoplay, TheRunKeepsToAStoreOfItsOwn) {
    Harness h;
    // Had the run counted its 20 hands in this store, the 7 would have become 27.
    h.prefs().SetInt(PlayerStats::HANDS_PLAYED, 7);
    h.prefs().SetInt("bankroll", 123);
    const CommandRun r = runCommand({"--headless", "--autoplay", "--hands", "20"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(h.prefs().GetInt(PlayerStats::HANDS_PLAYED), 7);
    EXPECT_EQ(h.prefs().GetInt("bankroll"), 123);
}

TEST(Autoplay, BadArgumentsGetOneLineAndExitTwo) {
    // In order: no hand count, a count without its value, a word for a number, zero hands, a table
    // past 4, and an unknown option.
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--headless", "--autoplay"},
             {"--headless", "--autoplay", "--hands"},
             {"--headless", "--autoplay", "--hands", "ten"},
             {"--headless", "--autoplay", "--hands", "0"},
             {"--headless", "--autoplay", "--hands", "5", "--table", "5"},
             {"--headless", "--autoplay", "--hands", "5", "--speed", "2"},
         }) {
        const CommandRun r = runCommand(args);
        EXPECT_EQ(r.status, 2) << r.out;
        EXPECT_TRUE(r.err.starts_with("marrowby --headless: ")) << r.err;
        EXPECT_EQ(lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

} // namespace

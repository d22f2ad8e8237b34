// marrowby-cli's commands: what they print, and the one-line errors with exit status 2.
#include "cli/CliCommands.h"
#include "engine/HandRanking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marrowby;

namespace {

// What one command left behind: its exit status and the text of each stream, kept apart so a test
// can check that one stayed empty.
struct CliRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs a command line through the real dispatcher, with args[0] as the subcommand name. The
// callbacks append, so a command may write in several pieces.
CliRun run(std::vector<std::string_view> args) {
    CliRun r;
    CliIo io{[&](std::string_view t) { r.out += t; }, [&](std::string_view t) { r.err += t; }};
    r.status = runCli(engineSubcommands(), args, io);
    return r;
}

} // namespace

// The expected values show how a rank is packed. The pair of kings is PAIR + (13 << 12) + (14 <<
// 8) + (9 << 4) + 7, that is PAIR + 56983: the pair first, then the kickers ace, nine and seven,
// with the 4 and 2 left out. In the straight flush the ace plays low, so its high card is 5 and
// the king is ignored. Lower-case ranks and upper-case suits are accepted as well.
TEST(CliCommands, RankPrintsValueAndName) {
    struct Case {
        std::vector<std::string_view> cards;
        int value;
        const char* name;
    } cases[] = {
        {{"As", "Kd", "Qh", "Jc", "Ts"},
         HandRanking::STRAIGHT + (14 << 16),
         "a Straight, Ace high"},
        {{"Ah", "2h", "3h", "4h", "5h", "Kc"},
         HandRanking::STRAIGHT_FLUSH + (5 << 16),
         "a Straight Flush, Five high"},
        {{"kd", "KC", "9s", "4h", "2c", "Ah", "7d"},
         HandRanking::PAIR + (13 << 12) + (14 << 8) + (9 << 4) + 7,
         "A Pair of Kings"},
    };
    for (const auto& c : cases) {
        std::vector<std::string_view> args{"rank"};
        args.insert(args.end(), c.cards.begin(), c.cards.end());
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, std::to_string(c.value) + " " + c.name + "\n");
        EXPECT_EQ(r.err, "");
    }
}

TEST(CliCommands, ComparePrintsBothNamesAndTheKicker) {
    // Two hands on the same five board cards. Both pair the kings, so the queen against the jack
    // decides it. Cards may appear on both sides of "--"; a repeat is refused only within one
    // hand.
    const CliRun r = run({"compare", "Ks", "Qh", "Kd", "7c", "4s", "2h", "9d", "--", "Kc", "Jh",
                          "Kd", "7c", "4s", "2h", "9d"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "first:  A Pair of Kings\nsecond: A Pair of Kings\nkicker: Queen Kicker\n"
                     "first wins\n");

    // Hands of different kinds are settled without a kicker, so that line says none.
    const CliRun flush =
        run({"compare", "2c", "3c", "4c", "9c", "Jc", "--", "As", "Kd", "Qh", "Jc", "Ts"});
    EXPECT_EQ(flush.out, "first:  a Flush, Jack high\nsecond: a Straight, Ace high\nkicker: none\n"
                         "first wins\n");

    // The same five ranks in other suits: suits never break a tie.
    const CliRun tie =
        run({"compare", "As", "Kd", "Qh", "Jc", "9s", "--", "Ac", "Kh", "Qd", "Js", "9h"});
    EXPECT_EQ(tie.out,
              "first:  the High Card, Ace\nsecond: the High Card, Ace\nkicker: none\ntie\n");
}

// Covers malformed and repeated cards, card counts just outside 5 to 7, a missing separator, and
// options that are unknown, repeated, out of range or lacking a value. Both "--hands 0" and
// "--hands=0" must be refused alike.
TEST(CliCommands, BadArgumentsGetOneLineNamingThemAndStatusTwo) {
    struct Case {
        std::vector<std::string_view> args;
        const char* named; // must appear in the error line
    } cases[] = {
        {{"rank", "As", "Kd", "Qh", "Jc", "Xz"}, "'Xz'"},
        {{"rank", "As", "Kd", "Qh", "Jc", "1s"}, "'1s'"},
        {{"rank", "As", "Kd", "Qh", "Jc", "Tsx"}, "'Tsx'"},
        {{"rank", "As", "Kd", "Qh", "Jc", "As"}, "'As' is repeated"},
        {{"rank", "As", "Kd", "Qh", "Jc"}, "got 4"},
        {{"rank", "As", "Kd", "Qh", "Jc", "Ts", "9s", "8s", "7s"}, "got 8"},
        {{"compare", "As", "Kd", "Qh", "Jc", "Ts"}, "'--'"},
        {{"compare", "As", "Kd", "Qh", "Jc", "Ts", "--", "2c"}, "got 1"},
        {{"play", "--hands", "many"}, "'many'"},
        {{"play", "--hands", "0"}, "'0'"},
        {{"play", "--seed"}, "--seed"},
        {{"play", "--fast"}, "'--fast'"},
        {{"play", "--hands=0"}, "'0'"},
        {{"play", "--hands", "5", "--hands", "6"}, "--hands given twice"},
        {{"play", "--verbose=1"}, "--verbose takes no value"},
        {{"play", "stray"}, "'stray'"},
        {{"rank", "As", "Kd", "--hands", "Qh", "Jc", "Ts"}, "'--hands'"},
        {{"deal"}, "'deal'"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        // Shows the error text with any failure below, which tells the table's cases apart.
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, CLI_BAD_ARGUMENTS);
        // A refused command must not have printed part of a result first.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.named), std::string::npos);
        // Named by the command that refused it, or by the program for a command it lacks.
        EXPECT_TRUE(r.err.starts_with("marrowby-cli " + std::string(c.args[0]) + ": ") ||
                    r.err.starts_with("marrowby-cli: unknown command"))
            << r.err;
        // Counts line ends, so a second message or a missing final newline would fail.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line";
    }
}

TEST(CliCommands, HelpListsTheCommandsAndEachCommandsOwn) {
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // The spaces around the name tie the match to an indented list entry, not to the word inside
    // some sentence.
    for (const char* name : {"rank", "compare", "play"})
        EXPECT_NE(r.out.find(std::string("  ") + name + " "), std::string::npos) << name;
    // No command at all is an error, whereas asking for help succeeds.
    EXPECT_EQ(run({}).status, CLI_BAD_ARGUMENTS);
    // --help anywhere in a command's arguments, even after a mistake, is its usage.
    for (const std::vector<std::string_view>& args :
         std::vector<std::vector<std::string_view>>{{"play", "--help"},
                                                    {"play", "--hands", "3", "-h"},
                                                    {"rank", "As", "--help"},
                                                    {"compare", "--bogus", "--help"}}) {
        // Help wins over the other arguments: "rank As --help" has too few cards and "--bogus" is
        // unknown, yet both give status 0 and an empty error stream.
        const CliRun h = run(args);
        SCOPED_TRACE(std::string(args[0]));
        EXPECT_EQ(h.status, 0);
        EXPECT_TRUE(h.out.starts_with("usage: marrowby-cli " + std::string(args[0]) + " "));
        EXPECT_EQ(h.err, "");
    }
}

TEST(CliCommands, PlaySummarisesTheHands) {
    // Uses "--seed=9" here and "--seed 9" in the last check, so the equal output shows both that
    // the seed fixes the hands and that the two spellings mean the same.
    const CliRun r = run({"play", "--hands", "300", "--seed=9"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("hands played: 300\n"), std::string::npos);
    EXPECT_NE(r.out.find("chips per seat: You "), std::string::npos);
    // The command does its own count of the chips; the test relies on that verdict and does not
    // add up the seats.
    EXPECT_NE(r.out.find("chips conserved: yes\n"), std::string::npos);
    EXPECT_EQ(run({"play", "--hands", "300", "--seed", "9"}).out, r.out) << "seeded, so repeatable";
}

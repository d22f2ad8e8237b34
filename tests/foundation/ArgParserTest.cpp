// The shared command-line reader: both spellings of a value, flags, positionals and help, and
// the one line each kind of mistake gets.
#include "foundation/ArgParser.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace marrowby {
namespace {

// A command with one of each kind of option.
struct Sample {
    // The default sits inside the accepted range of 1 to 1000 and differs from every number the
    // tests pass, so an untouched field can be told from a parsed one.
    int hands = 100;
    // Optional, so that a seed that was not given stays distinct from a given 0.
    std::optional<int64_t> seed;
    std::string log;
    bool verbose = false;
    std::string size;
    std::vector<std::string> rest;
    // Options are bound to the fields above in the constructor and written when the parser runs.
    // The --size callback also captures this, so a Sample has to stay where it was built: the
    // callback of a copy would still write to the original's size.
    ArgParser parser{"sample", "usage: sample [--hands N] [--seed S] [--log FILE] [--verbose]"};

    explicit Sample(bool withPositionals = false) {
        parser.number("--hands", hands, 1, 1000)
            .number("--seed", seed)
            .text("--log", log, "a file name")
            .flag("--verbose", verbose)
            .option("--size", "WxH",
                    [this](std::string_view v) {
                        // Returning false makes the parser reject the value: "45" has no 'x', so
                        // size stays unset and the error reads "--size needs WxH, not '45'".
                        if (v.find('x') == std::string_view::npos) return false;
                        size = std::string(v);
                        return true;
                    })
            .passOver("--data-dir", "a folder");
        // Without this call a bare word such as "stray" is an error instead of being collected in
        // rest.
        if (withPositionals) parser.positionals(rest);
    }
    ArgParser::Result parse(const std::vector<std::string>& args) { return parser.parse(args); }
};

TEST(ArgParser, ReadsValuesInEitherSpellingAndFlags) {
    Sample s;
    // Both spellings are mixed on purpose. "-3" has to be taken as the value of --seed even though
    // it starts with a dash.
    ASSERT_EQ(s.parse({"--hands=7", "--seed", "-3", "--log", "a.txt", "--verbose", "--size=4x5",
                       "--data-dir=/x"}),
              ArgParser::Result::Run)
        << s.parser.error();
    EXPECT_EQ(s.hands, 7);
    EXPECT_EQ(s.seed, -3);
    EXPECT_EQ(s.log, "a.txt");
    EXPECT_TRUE(s.verbose);
    EXPECT_EQ(s.size, "4x5");
    // A passed-over option has its value consumed but stored nowhere; given() is the only trace of
    // it.
    EXPECT_TRUE(s.parser.given("--data-dir"));
    EXPECT_FALSE(Sample().parser.given("--hands"));

    // Nothing given leaves every default as it was.
    Sample none;
    ASSERT_EQ(none.parse({}), ArgParser::Result::Run);
    EXPECT_EQ(none.hands, 100);
    EXPECT_FALSE(none.seed);
    EXPECT_FALSE(none.verbose);

    // A lone '-' is a value, not an option, and a number may carry a '+'.
    Sample odd;
    ASSERT_EQ(odd.parse({"--log", "-", "--hands", "+5"}), ArgParser::Result::Run)
        << odd.parser.error();
    EXPECT_EQ(odd.log, "-");
    EXPECT_EQ(odd.hands, 5);
}

TEST(ArgParser, EachMistakeIsNamedInOneLine) {
    const struct {
        std::vector<std::string> args;
        // Only a part of the expected message, matched with find(), so a case may name just the
        // piece that matters, such as "not '5x'".
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--"}, "unexpected argument '--'"},
        {{"--hands"}, "--hands needs a whole number from 1 to 1000"},
        {{"--hands", "--verbose"}, "--hands needs a whole number from 1 to 1000"},
        {{"--hands", "0"}, "--hands needs a whole number from 1 to 1000, not '0'"},
        {{"--hands=1001"}, "--hands needs a whole number from 1 to 1000, not '1001'"},
        {{"--hands", "5x"}, "not '5x'"},
        {{"--hands="}, "--hands needs a whole number from 1 to 1000, not ''"},
        {{"--seed", "99999999999999999999"}, "--seed needs a whole number, not"},
        {{"--log="}, "--log needs a file name"},
        {{"--log"}, "--log needs a file name"},
        {{"--size", "45"}, "--size needs WxH, not '45'"},
        {{"--verbose=yes"}, "--verbose takes no value"},
        {{"--hands", "3", "--hands=4"}, "--hands given twice"},
        {{"--data-dir"}, "--data-dir needs a folder"},
        // The first mistake is the one reported.
        {{"--bogus", "--hands", "0"}, "unknown option '--bogus'"},
    };
    // Each case gets a new Sample, so an option given in one case cannot count as a repeat in the
    // next. The joined arguments label a failure.
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Sample s;
        EXPECT_EQ(s.parse(c.args), ArgParser::Result::Bad);
        EXPECT_NE(s.parser.error().find(c.error), std::string::npos) << s.parser.error();
        const std::string printed = s.parser.errorLine();
        EXPECT_EQ(printed, "sample: " + s.parser.error() + " (try sample --help)\n");
        // The first newline must also be the last character, which rules out a message that spills
        // over a second line.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "one line";
    }
}

// Help beats a mistake that stands before it, as with --bogus, and -h after --log asks for help
// instead of becoming the file name.
TEST(ArgParser, HelpWinsWhereverItStands) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--help"},
                                               {"-h"},
                                               {"--hands", "3", "--help"},
                                               {"--bogus", "--help"},
                                               {"--log", "-h"}}) {
        Sample s;
        EXPECT_EQ(s.parse(args), ArgParser::Result::Help) << args.front();
    }
    // As a value it is a value.
    Sample v;
    // Joined with '=', the same text can only be the value, so the run goes ahead.
    EXPECT_EQ(v.parse({"--log=--help"}), ArgParser::Result::Run);
    EXPECT_EQ(v.log, "--help");
}

// Positionals may stand between options: "3" goes to --hands while "As" and "Kd" are collected.
// The "--" is kept in the list as an entry of its own, so the caller can see where it stood.
TEST(ArgParser, PositionalsKeepTheirOrderAndTheSeparator) {
    Sample s(true);
    ASSERT_EQ(s.parse({"As", "--hands", "3", "Kd", "--", "Qh"}), ArgParser::Result::Run);
    EXPECT_EQ(s.rest, (std::vector<std::string>{"As", "Kd", "--", "Qh"}));
    EXPECT_EQ(s.hands, 3);
}

// read() parses and reports in one go. It gives 0 after help, BAD_ARGUMENTS after a mistake and
// nullopt when the program should carry on.
TEST(ArgParser, ReadWritesTheUsageOrTheErrorAndGivesTheStatus) {
    std::string out, err;
    // The sinks append, so text written twice or to the wrong stream would show up in the
    // comparisons below.
    auto o = [&](std::string_view t) { out += t; };
    auto e = [&](std::string_view t) { err += t; };
    const std::vector<std::string> help{"--help"}, bad{"--hands", "x"}, good{"--hands", "2"};

    Sample a;
    EXPECT_EQ(a.parser.read(help, o, e), 0);
    EXPECT_EQ(out, a.parser.usage());
    EXPECT_EQ(err, "");

    // Only out needs clearing here, since the help run was just checked to leave err empty.
    out.clear();
    Sample b;
    EXPECT_EQ(b.parser.read(bad, o, e), ArgParser::BAD_ARGUMENTS);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "sample: --hands needs a whole number from 1 to 1000, not 'x' (try sample "
                   "--help)\n");

    err.clear();
    Sample c;
    EXPECT_EQ(c.parser.read(good, o, e), std::nullopt);
    // Joining the two checks in one step that a good command line prints nothing at all.
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(c.hands, 2);
}

} // namespace
} // namespace marrowby

/*
 * Checks how deployment settings come about: built-in defaults, a parser that lays "key = value"
 * lines over them, the choice of the file's path and the loading of that file. Parse takes text
 * directly, while Load goes through the file system and so needs a TempFolder. The parser and
 * loader tests mostly compare against a fresh Settings::Defaults() instead of literal values, so a
 * default can change without breaking them. Rejected input shows up in two places, the captured
 * log and the unchanged fields, and the tests look at both.
 */
#include "platform/core/Settings.h"

#include "platform/support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <set>

using namespace marrowby;
using marrowby::test::LogCapture;
using marrowby::test::TempFolder;

namespace {

TEST(Settings, DefaultsFillEveryDeploymentValue) {
    Settings s = Settings::Defaults();
    for (const auto& server : s.servers) EXPECT_FALSE(server.empty());
    EXPECT_GT(s.daedalusKey, 0);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test that both
    // http and https pass.
    EXPECT_EQ(s.configHost.rfind("http", 0), 0u);
    EXPECT_NE(s.supportEmail.find('@'), std::string::npos);
    EXPECT_FALSE(s.siblingAppTable.empty());
    EXPECT_FALSE(s.siblingAppProfile.empty());
    EXPECT_FALSE(s.siblingAppBanner.empty());
    // Five builds, two of which share one pair of ad ids.
    ASSERT_EQ(s.adIds.size(), 5u);
    // The set collapses equal pairs: five builds with one shared pair leave 5 - 1 = 4. A further
    // pair shared by mistake would give 3.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const auto& [package, ids] : s.adIds) pairs.emplace(ids.appId, ids.adUnitId);
    EXPECT_EQ(pairs.size(), 4u);
    // The bonus sequence needs three different buttons.
    EXPECT_EQ(
        (std::set<std::string>{s.bonusArmName, s.bonusFirstRewardName, s.bonusSecondRewardName})
            .size(),
        3u);
}

TEST(Settings, LinesOverrideOnlyTheirOwnKeys) {
    Settings s = Settings::Parse("# deployment for the staging servers\n"
                                 "server.0 = 10.0.0.1\n"
                                 "  server.4=10.0.0.5  \r\n"
                                 "\n"
                                 "daedalus_key = 1234567890123\n"
                                 "config_host = https://config.example.org\n"
                                 "support_email = help@example.org\n"
                                 "store.banner = org.example.omaha\n"
                                 "ads.org.example.poker = app~1 unit/2\n"
                                 "bonus.arm = Dealer\n"
                                 "bonus.second = Queen\n"
                                 "port.game = 30005\n"
                                 "net.read_timeout_ms = 250\n"
                                 "net.max_reply_bytes = 0\n");
    Settings d = Settings::Defaults();
    // serversNamed separates servers given in the text from the built-in ones: it is false for the
    // defaults and true once a server line has been accepted.
    EXPECT_FALSE(d.serversNamed);
    EXPECT_TRUE(s.serversNamed);
    EXPECT_EQ(s.gamePort, 30005);
    EXPECT_EQ(s.surveyPort, d.surveyPort);
    EXPECT_EQ(s.readTimeoutMs, 250);
    EXPECT_EQ(s.connectTimeoutMs, d.connectTimeoutMs);
    // Zero is a valid value here, unlike for a port; only a negative size is refused, as the table
    // in the next test shows.
    EXPECT_EQ(s.maxReplyBytes, 0);
    EXPECT_EQ(s.servers[0], "10.0.0.1");
    EXPECT_EQ(s.servers[1], d.servers[1]);
    EXPECT_EQ(s.servers[4], "10.0.0.5");
    // This number does not fit in 32 bits, so the key has to stay 64 bits wide from parsing to
    // storage.
    EXPECT_EQ(s.daedalusKey, 1234567890123);
    EXPECT_EQ(s.configHost, "https://config.example.org");
    EXPECT_EQ(s.supportEmail, "help@example.org");
    EXPECT_EQ(s.siblingAppBanner, "org.example.omaha");
    EXPECT_EQ(s.siblingAppTable, d.siblingAppTable);
    // Everything after "ads." is the package name, dots included, and the value splits at the
    // blank into app id and ad unit id. A package without defaults is added; the built-in entries
    // stay.
    EXPECT_EQ(s.adIdsFor("org.example.poker"), (AdIds{"app~1", "unit/2"}));
    EXPECT_EQ(s.adIdsFor("org.marrowby.holdem"), d.adIdsFor("org.marrowby.holdem"));
    // An unknown package gives empty ids, not an error.
    EXPECT_EQ(s.adIdsFor("not.a.build"), AdIds{});
    EXPECT_EQ(s.bonusArmName, "Dealer");
    EXPECT_EQ(s.bonusFirstRewardName, d.bonusFirstRewardName);
    EXPECT_EQ(s.bonusSecondRewardName, "Queen");
}

TEST(Settings, BadLinesAreLoggedWithTheirLineNumberAndChangeNothing) {
    struct Case {
        const char* line;
        const char* logged;
    };
    // Each line is parsed alone, hence the ":1:" in every expected message. "12abc" must not be
    // taken as 12, the twenty-digit key overflows 64 bits, and 70000 is above the highest port,
    // 65535. Server indexes run from 0 to 4, so server.5 is an unknown key, while server.2 without
    // a value is a known key with a bad value.
    const std::vector<Case> cases = {
        {"just some words", "x.conf:1: MALFORMED LINE"},
        {"= value without key", "x.conf:1: MALFORMED LINE"},
        {"colour = green", "x.conf:1: UNKNOWN KEY colour IGNORED"},
        {"daedalus_key = -5", "x.conf:1: BAD VALUE FOR daedalus_key"},
        {"daedalus_key = 12abc", "x.conf:1: BAD VALUE FOR daedalus_key"},
        {"daedalus_key = 99999999999999999999", "x.conf:1: BAD VALUE FOR daedalus_key"},
        {"server.2 =", "x.conf:1: BAD VALUE FOR server.2"},
        {"server.5 = 1.2.3.4", "x.conf:1: UNKNOWN KEY server.5"},
        {"ads.org.marrowby.holdem = only-one-id",
         "x.conf:1: BAD VALUE FOR ads.org.marrowby.holdem"},
        {"ads. = a b", "x.conf:1: BAD VALUE FOR ads."},
        {"port.game = 0", "x.conf:1: BAD VALUE FOR port.game"},
        {"port.survey = 70000", "x.conf:1: BAD VALUE FOR port.survey"},
        {"net.read_timeout_ms = soon", "x.conf:1: BAD VALUE FOR net.read_timeout_ms"},
        {"net.max_reply_bytes = -1", "x.conf:1: BAD VALUE FOR net.max_reply_bytes"},
    };
    const Settings d = Settings::Defaults();
    for (const Case& c : cases) {
        // A new capture per case keeps earlier messages out, so the count of one below shows that
        // a bad line is reported once and not twice.
        LogCapture log;
        Settings s = Settings::Parse(c.line, "x.conf");
        EXPECT_TRUE(log.contains(c.logged)) << c.line;
        EXPECT_EQ(log.lines().size(), 1u) << c.line;
        EXPECT_EQ(s.daedalusKey, d.daedalusKey) << c.line;
        EXPECT_EQ(s.servers, d.servers) << c.line;
        EXPECT_EQ(s.adIds, d.adIds) << c.line;
        EXPECT_EQ(s.gamePort, d.gamePort) << c.line;
        EXPECT_EQ(s.surveyPort, d.surveyPort) << c.line;
        EXPECT_EQ(s.readTimeoutMs, d.readTimeoutMs) << c.line;
        EXPECT_EQ(s.maxReplyBytes, d.maxReplyBytes) << c.line;
        // Refused server lines must not raise the flag either; otherwise the defaults would pass
        // for servers chosen by the deployment.
        EXPECT_FALSE(s.serversNamed) << c.line;
    }
}

TEST(Settings, TheLineNumberCountsBlankAndCommentLines) {
    LogCapture log;
    Settings s = Settings::Parse("# one\n\nserver.1 = 10.1.1.1\nbroken\nserver.2 = 10.2.2.2", "f");
    EXPECT_TRUE(log.contains("f:4: MALFORMED LINE"));
    EXPECT_EQ(s.servers[1], "10.1.1.1");
    EXPECT_EQ(s.servers[2], "10.2.2.2");
}

TEST(Settings, TheFileIsFoundByFlagVariableOrDataFolderAndMayBeMissing) {
    TempFolder dir;
    // The folder is still empty, so Locate only works out a path and does not require the file to
    // exist. The order of precedence is flag, then variable, then data folder.
    EXPECT_EQ(Settings::Locate(LaunchOptions::WithEnv({}), dir.path()), dir / "settings.conf");
    EXPECT_EQ(Settings::Locate(LaunchOptions::WithEnv({{"MARROWBY_SETTINGS", "/etc/m.conf"}}),
                               dir.path()),
              "/etc/m.conf");
    EXPECT_EQ(Settings::Locate(LaunchOptions::WithEnv({{"MARROWBY_SETTINGS", "/etc/m.conf"}},
                                                      {"--settings", "/opt/s.conf"}),
                               dir.path()),
              "/opt/s.conf");

    // A missing file is a normal state: it gives the defaults without a log line, unlike the
    // unreadable files in the next test.
    LogCapture log;
    Settings missing = Settings::Load(dir / "settings.conf");
    EXPECT_EQ(missing.servers, Settings::Defaults().servers);
    EXPECT_TRUE(log.lines().empty());

    dir.write("settings.conf", "support_email = ops@example.net\n");
    EXPECT_EQ(Settings::Load(dir / "settings.conf").supportEmail, "ops@example.net");
}

TEST(Settings, OnlyASmallRegularFileIsReadAndAnythingElseGivesTheDefaults) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "folder");
    // Stop here if the FIFO cannot be made, since its row would otherwise run against a missing
    // file, which logs nothing.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // One byte past the cap, made of lines that would each be read if the file were.
    std::string big;
    while (big.size() <= Settings::MAX_FILE_BYTES) big += "support_email = big@example.net\n";
    dir.write("big.conf", big);
    struct Case {
        const char* what;
        std::filesystem::path file;
        // The text logged in brackets. The cap is spelled out as 262144 in the last row, so a
        // change to MAX_FILE_BYTES needs a change there too.
        const char* reason;
    } cases[] = {
        {"a folder", dir / "folder", "not a regular file"},
        // Would be read until memory ran out.
        {"an endless device", "/dev/zero", "not a regular file"},
        // Would wait for a writer that never comes.
        {"a FIFO", dir / "fifo", "not a regular file"},
        {"a file past the cap", dir / "big.conf", "larger than 262144 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        Settings s = Settings::Load(c.file);
        EXPECT_EQ(s.supportEmail, Settings::Defaults().supportEmail);
        EXPECT_TRUE(log.contains("CANNOT READ " + c.file.string() + " (" + c.reason + ")"));
    }

    // At the cap exactly, the file is still read.
    std::string atCap = "support_email = ops@example.net\n";
    // The padding starts after the newline, so it forms one long comment line and the address
    // above it stays intact.
    atCap.resize(Settings::MAX_FILE_BYTES, '#');
    dir.write("full.conf", atCap);
    EXPECT_EQ(Settings::Load(dir / "full.conf").supportEmail, "ops@example.net");
}

} // namespace

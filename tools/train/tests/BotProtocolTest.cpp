// The bring-your-own-bot protocol of `marrowby-cli strength --bot-cmd`: splitting the command,
// reading answers against the table, the example bot and a checking bot over a few hundred
// hands, and bots that misbehave ending their match with a message and no child left behind.
#include "engine/Game.h"
#include "engine/HandRanking.h"
#include "engine/HandRunner.h"
#include "engine/Statistics.h"
#include "platform/core/Resources.h"
#include "platform/core/Statics.h"
#include "train/BotProcess.h"
#include "train/ExternalBot.h"
#include "train/TrainCommands.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <vector>

using namespace marrowby;

namespace {

struct CliRun {
    int status = 0;
    std::string out, err;
};

CliRun strength(std::vector<std::string_view> args) {
    CliRun r;
    CliIo io{[&](std::string_view t) { r.out += t; }, [&](std::string_view t) { r.err += t; }};
    args.push_back("--assets");
    args.push_back(MARROWBY_ASSETS_DIR);
    r.status = strengthCommand(args, io);
    return r;
}

// True when this process has no child at all, running or unreaped.
bool noChildren() {
    return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class BotProtocol : public ::testing::Test {
protected:
    void SetUp() override {
        Statics::resetAll();
        Statistics::Init(FolderResources(MARROWBY_ASSETS_DIR));
        HandRanking::init();
    }
    void TearDown() override { Statics::resetAll(); }
};

} // namespace

TEST(BotCommand, SplitsIntoWordsWithoutAShell) {
    struct Case {
        std::string_view command;
        std::vector<std::string> words;
    } cases[] = {
        {"python3 bot.py", {"python3", "bot.py"}},
        {"  ./bot   --level  2 ", {"./bot", "--level", "2"}},
        {"bot 'two words' \"say \\\"hi\\\"\"", {"bot", "two words", "say \"hi\""}},
        {"bot a\\ b '' x", {"bot", "a b", "", "x"}},
        // What a shell would expand stays as written.
        {"bot $HOME *.py |", {"bot", "$HOME", "*.py", "|"}},
        {"sh -c 'echo a; echo b'", {"sh", "-c", "echo a; echo b"}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto words = splitCommand(c.command, &error);
        ASSERT_TRUE(words) << c.command << ": " << error;
        EXPECT_EQ(*words, c.words) << c.command;
    }
    for (std::string_view broken : {"", "   ", "bot 'open", "bot \"open", "bot \\"}) {
        std::string error;
        EXPECT_FALSE(splitCommand(broken, &error)) << broken;
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(BotProtocol, AnswersAreReadAgainstTheTable) {
    HeadlessView view;
    Game game(view);
    Game::smallBlind = Game::smallBlind0 = 10;
    Game::bigBlind = Game::bigBlind0 = 20;
    game.stacks.fill(1000);
    // Seat 2 has 20 in and faces a raise to 60 (the last raise 40).
    game.callLevel = 60;
    game.lastRaiseAmount = 40;
    game.investmentInStage[2] = 20;
    game.currentPot = 110;
    ASSERT_EQ(raiseRange(game, 2), (std::pair{110, 1020}));

    struct Case {
        std::string_view line;
        std::optional<BotAction> action;
    } cases[] = {
        {R"({"action":"fold"})", BotAction::fold()},
        {R"({"action":"call"})", BotAction::checkCall()},
        {R"( {"action" : "check", "note": {"why": [1, 2.5e3, "x"]}} )", BotAction::checkCall()},
        {R"({"action":"raise","to":110})", BotAction::raiseBy(50)},
        {R"({"action":"raise","to":1020})", BotAction::raiseBy(960)},
        {R"({"action":"raise","to":100})", std::nullopt},  // below the smallest raise
        {R"({"action":"raise","to":1030})", std::nullopt}, // beyond all-in
        {R"({"action":"raise","to":150.5})", std::nullopt},
        {R"({"action":"raise"})", std::nullopt},
        {R"({"action":"raise","to":"150"})", std::nullopt},
        {R"({"action":"allin"})", std::nullopt},
        {R"({"action":"fold","action":"call"})", std::nullopt},
        {R"({"action":"fold"} {"action":"call"})", std::nullopt},
        {R"({"action":"fold")", std::nullopt},
        {R"(["fold"])", std::nullopt},
        {"fold", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto action = parseBotAnswer(c.line, game, 2, &error);
        EXPECT_EQ(action, c.action) << c.line;
        if (!c.action) {
            EXPECT_FALSE(error.empty()) << c.line;
        }
    }

    // A stack that does not cover the call cannot raise; one short of a full raise may only
    // go all-in.
    game.stacks[2] = 40;
    EXPECT_FALSE(raiseRange(game, 2));
    std::string error;
    EXPECT_FALSE(parseBotAnswer(R"({"action":"raise","to":60})", game, 2, &error));
    game.stacks[2] = 70;
    EXPECT_EQ(raiseRange(game, 2), (std::pair{90, 90}));
}

TEST_F(BotProtocol, TheExampleBotAndTheCheckingBotPlayWholeMatches) {
    // The checking bot exits with a message and status 9 at the first message that disagrees
    // with the table or with what it asked for, which would end the match.
    const std::string example = "python3 " MARROWBY_SOURCE_DIR "/docs/examples/simple_bot.py";
    const std::string checker =
        "python3 " MARROWBY_SOURCE_DIR "/tools/train/tests/protocol_checker.py";
    for (const std::string& command : {example, checker}) {
        for (bool gameTable : {false, true}) {
            std::vector<std::string_view> args{"--hands", "300",       "--seed",
                                               "3",       "--bot-cmd", command};
            if (gameTable) args.push_back("--game-table");
            const CliRun r = strength(args);
            SCOPED_TRACE(command + (gameTable ? " at the game's table" : ""));
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(r.out.starts_with("bot: ")) << r.out;
            EXPECT_NE(r.out.find("(300 hands)"), std::string::npos) << r.out;
            EXPECT_EQ(r.out.find("in the hero seat") != std::string::npos, gameTable) << r.out;
            EXPECT_EQ(r.err.find("note: after the match"), std::string::npos) << r.err;
            EXPECT_TRUE(noChildren());
        }
    }
}

TEST_F(BotProtocol, ABotThatMisbehavesEndsItsMatchWithAMessage) {
    struct Case {
        const char* name;
        std::string command;
        std::string expected;
    } cases[] = {
        {"garbage", "sh -c 'while read line; do echo hello; done'",
         "is refused (not a JSON object): hello"},
        {"an illegal raise",
         "python3 -c 'import sys\nfor l in sys.stdin: print(\"{\\\"action\\\": \\\"raise\\\", "
         "\\\"to\\\": 1}\", flush=True)'",
         "is refused (raise to 1 is outside"},
        // Answers five decisions, then stops answering but keeps running.
        {"too late",
         "python3 -c 'import sys, time\nn = 0\nfor l in sys.stdin:\n    if \"\\\"act\\\"\" in "
         "l:\n        n += 1\n        if n > 5: time.sleep(60)\n        print(\"{\\\"action\\\": "
         "\\\"call\\\"}\", flush=True)'",
         "no answer within 1000 ms"},
        // Answers forty decisions, then exits in the middle of a hand.
        {"exits mid-hand",
         "python3 -c 'import sys\nn = 0\nfor l in sys.stdin:\n    if \"\\\"act\\\"\" in l:\n"
         "        n += 1\n        if n > 40: sys.exit(4)\n        print(\"{\\\"action\\\": "
         "\\\"call\\\"}\", flush=True)'",
         "gave no answer in hand"},
        // Never reads nor answers; with no time allowed for starting, the first decision
        // waits only the time-out.
        {"never reads", "sleep 60", "no answer within 200 ms"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A second per answer leaves a busy machine room; the program that never answers has
        // a shorter time and none for starting.
        const bool sleeper = c.command.starts_with("sleep");
        std::vector<std::string_view> args{"--hands", "300", "--bot-cmd", c.command};
        args.insert(args.end(), {"--bot-timeout", sleeper ? "200" : "1000"});
        if (sleeper) args.insert(args.end(), {"--bot-startup", "0"});
        const CliRun r = strength(args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.err.starts_with("marrowby-cli strength: match ended after ")) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(noChildren());
    }
    const CliRun exited = strength({"--bot-timeout", "1000", "--bot-cmd",
                                    "python3 -c 'import sys\nn = 0\nfor l in sys.stdin:\n    if "
                                    "\"\\\"act\\\"\" in l:\n        n += 1\n        if n > 40: "
                                    "sys.exit(4)\n        print(\"{\\\"action\\\": "
                                    "\\\"call\\\"}\", flush=True)'"});
    EXPECT_NE(exited.err.find("it exited with status 4"), std::string::npos) << exited.err;
}

TEST_F(BotProtocol, BadBotOptionsAreRefusedBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string_view> args;
        int status;
        std::string expected;
    } cases[] = {
        {{"--bot-cmd", "bot 'open"}, 2, "--bot-cmd: a ' quote is not closed"},
        {{"--bot-cmd", "bot", "--baseline", "tag"}, 2, "leave out --baseline"},
        {{"--bot-timeout", "100"}, 2, "--bot-timeout needs --bot-cmd"},
        {{"--bot-startup", "100"}, 2, "--bot-startup needs --bot-cmd"},
        {{"--bot-cmd", "bot", "--bot-timeout", "0"}, 2, "--bot-timeout"},
        {{"--baseline", "tag,nobody"}, 2, "--baseline"},
        {{"--bot-cmd", "/nonexistent/bot"}, 1, "cannot start '/nonexistent/bot'"},
    };
    for (const auto& c : cases) {
        const CliRun r = strength(c.args);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_TRUE(noChildren());
    }
}

// marrowby-server: the game and survey service as a program of its own. Runs until SIGTERM or
// SIGINT, then stops cleanly: no new connections, the requests in hand answered, the database
// closed.
#include "foundation/ArgParser.h"
#include "foundation/ServiceProtocol.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "server/Database.h"
#include "server/GameServer.h"

#include <csignal>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

using namespace marrowby;

namespace {

// Turns the command line into a ServerConfig, starts one GameServer from it and leaves the main
// thread waiting for a signal while the server works. The order matters: options are checked
// before anything starts, and the log sink and signal mask are in place before the server can
// create threads. The exit code is the parser's own for a command line that ends the run, 1 when
// the server cannot start and 0 after a stop by signal. The defaults in this text are typed by
// hand, so change them together with the real ones.
constexpr const char* USAGE =
    R"(usage: marrowby-server [options]

Serves the game service and the survey service of Marrowby Hold'em, and the survey page.
Runs until SIGTERM or SIGINT. On start it prints one line with the ports it listens on.

  --db URL              where the data lives (default sqlite:marrowby-server.sqlite):
                          sqlite:PATH              one file, for one server
                          postgresql://...         a PostgreSQL database (a libpq address),
                                                   shared by as many servers as you run
  --bind ADDRESS        IPv4 address to listen on (default 127.0.0.1; 0.0.0.0 for all)
  --game-port N         the game service's port (default 20005; 0 = any free one)
  --survey-port N       the survey service's port (default 20004; 0 = any free one)
  --league-seconds N    how long a league runs (default 604800, seven days)
  --survey-page-port N  port of the survey page's HTTP listener (default 20080; 0 = free)
  --survey-url URL      address the devices are sent to for the survey page, when it is
                        reached some other way than http://BIND:PORT (a proxy, a name,
                        and always with --bind 0.0.0.0)
  --no-surveys          serve no survey page; devices are told no survey is available
  --survey-reward N     chips a completed survey earns (default 5000)
  --key N               the points report's key, shared with the game (default: the
                        game's default key)
  --workers N           threads answering requests, each with its own database
                        connection (default 4)
  --max-connections N   open connections at once (default 2048)
  --deadline-ms N       time a client has to send its whole request (default 5000)
  --points-per-minute N points reports taken per client address per minute (default 120;
                        0 = no limit)
  --computer-players    fill every league a person joins with computer members, their
                        names marked (bot), whose hands the server plays with the game's
                        own opponents; their points grow as a person's would
  --computer-hand-seconds N
                        a computer member's hand every N seconds on average (default 40)
  --assets DIR          where the computer members find the opponents' networks and the
                        odds tables (default: the assets folder beside this program)
  --help                this text
)";

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ServerConfig config;
    bool noSurveys = false;
    // The option accepts nothing below 0, so -1 can only mean that no key was given; it is passed
    // on to the config as it is.
    int64_t key = -1;
    ArgParser parser("marrowby-server", USAGE);
    // Values are written straight into config, apart from the two locals that are carried over
    // below. The numbers after a field are its bounds: a port may be 0 to 65535, where 0 asks for
    // any free one, and a league may last up to ten years of 365 days, 315360000 seconds.
    parser.text("--db", config.database, "a database address (sqlite:PATH or postgresql://...)")
        .text("--bind", config.bindAddress, "an IPv4 address")
        .number("--game-port", config.gamePort, 0, 65535)
        .number("--survey-port", config.surveyPort, 0, 65535)
        .number("--league-seconds", config.leagueSeconds, int64_t{1}, int64_t{10} * 365 * 86400)
        .number("--survey-page-port", config.surveyPagePort, 0, 65535)
        .text("--survey-url", config.surveyUrl, "an address (http://...)")
        .flag("--no-surveys", noSurveys)
        .number("--survey-reward", config.surveyReward, 0, 1000000000)
        .number("--key", key, int64_t{0})
        .number("--workers", config.workers, 1, 256)
        .number("--max-connections", config.maxConnections, 1, 1000000)
        .number("--deadline-ms", config.requestDeadlineMs, 1, 600000)
        .number("--points-per-minute", config.pointsReportsPerMinute, 0, 1000000000)
        .flag("--computer-players", config.computerPlayers)
        .number("--computer-hand-seconds", config.computerHandSeconds, 1, 86400)
        .text("--assets", config.assetsFolder, "a folder");
    const auto out = [](std::string_view s) { std::cout << s << std::flush; };
    const auto err = [](std::string_view s) { std::cerr << s << std::flush; };
    // A value here is the exit code to end with; an empty result means carry on.
    if (const auto stop = parser.read(args, out, err)) return *stop;
    // Checked here so that a mistyped address is reported as a bad argument, with that exit code,
    // and not as a server that failed to start.
    if (!Database::knownUrl(config.database)) {
        err(parser.errorLine("--db takes sqlite:PATH or postgresql://..., not '" + config.database +
                             "'"));
        return ArgParser::BAD_ARGUMENTS;
    }
    // The option is negative and the setting positive, hence the flip.
    config.surveysEnabled = !noSurveys;
    if (config.assetsFolder.empty()) {
        // Only the program's own name is passed on (a count of 1), so the server's options are not
        // taken for launch options of the shared code that finds the folder.
        config.assetsFolder =
            FolderResources::Locate(LaunchOptions::FromProcess(1, argv), "assets").string();
    }
    config.daedalusKey = key;

    // A server's log is read later, next to other machines' logs: every line carries its time.
    Log::setSink([](std::string_view line) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        // Worker threads may log at the same moment, so the reentrant form fills a local struct
        // where gmtime would share one buffer. The stamp is in UTC, such as 1970-01-01T00:00:00Z:
        // 20 characters, well inside the 32.
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        // The line is a string_view without a promised end mark, so its length is given. Writing
        // stamp, text and newline in one call keeps lines of different threads from mixing.
        std::fprintf(stderr, "%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
    });

    // The signals are taken by sigwait below, not by a handler: block them before any
    // thread starts so that every thread inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    // A blocked signal stays pending, so one that arrives while the server is still starting is
    // not lost: sigwait returns it at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection the client has closed would otherwise kill the whole process; now
    // the write just fails with an error.
    std::signal(SIGPIPE, SIG_IGN);

    std::string error;
    // A null result means the start failed, and error then holds the reason to print.
    auto server = GameServer::start(config, error);
    if (!server) {
        std::cerr << "marrowby-server: " << error << "\n";
        return 1;
    }
    // Asks the server for the ports, not config, because an option of 0 leaves the choice to the
    // system. It is printed only once the start has succeeded and flushed at once, so a script can
    // read it and connect. It goes to standard output, apart from the log on standard error. A
    // survey page port of 0 here prints as "off".
    std::cout << "marrowby-server: game port " << server->gamePort() << ", survey port "
              << server->surveyPort() << ", survey page "
              << (server->surveyPagePort() ? server->surveyUrl() : std::string("off")) << "\n"
              << std::flush;

    int received = 0;
    // The main thread sleeps here for the server's whole life. The set holds just two signals, so
    // whatever is not SIGTERM below is SIGINT.
    sigwait(&signals, &received);
    Log::line(std::string("STOPPING ON ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    server->stop();
    // Destroyed before the last log line, so that STOPPED is written only when the server object
    // is gone.
    server.reset();
    Log::line("STOPPED");
    return 0;
}

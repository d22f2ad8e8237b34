// Other programs for the tests: run one to its end, or keep a marrowby-server running and read
// the ports it prints; a free port number; all waits bounded.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace marrowby::test {

// Runs args (args[0] found on PATH), its output to logFile; the exit status (-1: not run).
int runProcess(const std::vector<std::string>& args, const std::string& logFile);

// Starts args and leaves it running on its own, with no standard input or output (so that
// nobody waiting for this process's output waits for it too).
void spawnDetached(const std::vector<std::string>& args);

// A port that nothing listens on right now.
int freePort();

// A marrowby-server process with its command line; started by start(), which waits for the
// line with its ports.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) : args_(std::move(args)) {}
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // False with problem() set when it did not come up.
    bool start();
    const std::string& problem() const { return problem_; }
    int gamePort() const { return gamePort_; }
    int surveyPort() const { return surveyPort_; }

    // Sends the signal and waits for the end (bounded); the exit status, 128 + signal when it
    // was killed, -1 when it did not end in time.
    int signalAndWait(int signal);
    // What the process wrote on stderr so far.
    std::string errors() const;

private:
    std::vector<std::string> args_;
    pid_t pid_ = -1;
    int out_ = -1;
    std::string errFile_;
    std::string problem_;
    int gamePort_ = 0, surveyPort_ = 0;
};

} // namespace marrowby::test

/*
 * Assembles the running server: listening sockets, one Services object with its own database
 * connection per worker, and optionally computer players with a thread that ticks them. open()
 * builds these in order of dependence and hands the sockets and handlers to the ConnectionLoop
 * near the end. A request then travels from the loop to a worker's handler, which picks the
 * service by the listener's number and returns the finished bytes. stop() ends the loop first and
 * the ticking thread second.
 */
#include "server/GameServer.h"

#include "foundation/ServiceProtocol.h"
#include "platform/core/Log.h"
#include "server/ComputerPlayers.h"
#include "server/ConnectionLoop.h"
#include "server/Schema.h"
#include "server/Services.h"

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace marrowby {

namespace {

// Given to each listener and carried back in Request::service, where the handler switches on it.
enum Service { GAME = 0, SURVEY = 1, PAGE = 2 };

// Prefixes a transport status byte and the body's length, highest byte first: a body of 300 bytes
// gets the length bytes 0, 0, 1, 44.
std::vector<uint8_t> frame(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    out.reserve(body.size() + protocol::RESPONSE_HEADER_BYTES);
    out.push_back(protocol::TRANSPORT_OK);
    const auto n = static_cast<uint32_t>(body.size());
    out.push_back(static_cast<uint8_t>(n >> 24));
    out.push_back(static_cast<uint8_t>(n >> 16));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Also copes with being half built: stop() skips a loop or thread that was never started, so the
// destructor can follow a failed open().
class RunningServer final : public GameServer {
public:
    ~RunningServer() override { stop(); }

    void stop() override {
        if (loop_) loop_->stop();
        {
            // The flag changes under the lock so that the ticker cannot test it, miss the
            // notification and then sleep for another whole period.
            const std::lock_guard lock(tickerLock_);
            stopping_ = true;
        }
        tickerWake_.notify_all();
        // A tick in progress is waited for. A second call finds the thread no longer joinable.
        if (ticker_.joinable()) ticker_.join();
    }
    bool hasComputerPlayers() const override { return computers_ != nullptr; }
    int playComputerHands() override { return computers_ ? computers_->tick() : 0; }
    int gamePort() const override { return gamePort_; }
    int surveyPort() const override { return surveyPort_; }
    int surveyPagePort() const override { return pagePort_; }
    std::string surveyUrl() const override { return surveyUrl_; }

    bool open(const ServerConfig& config, std::string& error) {
        if (!Database::knownUrl(config.database)) {
            error = "unknown database address '" + config.database +
                    "' (sqlite:PATH or postgresql://...)";
            return false;
        }
        std::vector<ConnectionLoop::Listener> listeners;
        // Until the ConnectionLoop takes the sockets over, each failure exit has to close them
        // here.
        auto cleanup = [&] {
            for (const auto& l : listeners) ::close(l.fd);
        };
        auto listen = [&](int port, int service, ConnectionLoop::Wire wire) {
            const int fd = ConnectionLoop::listenOn(config.bindAddress, port, error);
            if (fd < 0) return false;
            listeners.push_back({fd, service, wire});
            return true;
        };
        // The order matters, as the sockets are looked up by position below: 0 is the game, 1 the
        // survey and 2 the page, which exists only with surveys on. The first failure skips the
        // rest and leaves its reason in error.
        if (!listen(config.gamePort, GAME, ConnectionLoop::Wire::Frame) ||
            !listen(config.surveyPort, SURVEY, ConnectionLoop::Wire::Frame) ||
            (config.surveysEnabled &&
             !listen(config.surveyPagePort, PAGE, ConnectionLoop::Wire::Http))) {
            cleanup();
            return false;
        }
        // Asked of the socket, because a configured port of 0 lets the system choose one.
        gamePort_ = ConnectionLoop::boundPort(listeners[0].fd);
        surveyPort_ = ConnectionLoop::boundPort(listeners[1].fd);
        if (config.surveysEnabled) {
            pagePort_ = ConnectionLoop::boundPort(listeners[2].fd);
            // A configured address wins; otherwise one is built from the port actually bound, so
            // this has to follow the listening.
            surveyUrl_ = config.surveyUrl.empty()
                             ? "http://" + config.bindAddress + ":" + std::to_string(pagePort_)
                             : config.surveyUrl;
            while (surveyUrl_.ends_with('/')) surveyUrl_.pop_back();
            if (config.surveyUrl.empty() && config.bindAddress == "0.0.0.0") {
                Log::line("SURVEY ADDRESSES NAME 0.0.0.0, WHICH NO DEVICE CAN REACH: GIVE THE "
                          "PAGE'S PUBLIC ADDRESS WITH --survey-url");
            }
        }

        Services::Settings settings;
        settings.leagueSeconds = config.leagueSeconds;
        settings.daedalusKey =
            config.daedalusKey < 0 ? protocol::DEFAULT_DAEDALUS_KEY : config.daedalusKey;
        settings.surveysEnabled = config.surveysEnabled;
        settings.surveyUrl = surveyUrl_;
        settings.surveyReward = config.surveyReward;
        settings.maxPointsPerHour = config.maxPointsPerHour;
        settings.clock = config.clock;
        // One limiter is shared by all workers, so a client's reports count together whichever
        // worker answers them.
        limiter_ = std::make_unique<RateLimiter>(config.pointsReportsPerMinute);

        std::vector<ConnectionLoop::Handler> handlers;
        try {
            if (config.computerPlayers) {
                ComputerPlayers::Settings cs;
                cs.handSeconds = config.computerHandSeconds;
                cs.clock = config.clock;
                std::string why;
                computers_ = ComputerPlayers::create(config.assetsFolder,
                                                     Database::open(config.database), cs, why);
                // Missing opponents only switch this feature off, whereas a DatabaseError in this
                // block makes the whole start fail.
                if (!computers_) {
                    Log::line("COMPUTER PLAYERS OFF: THE OPPONENTS CANNOT BE READ FROM '" +
                              config.assetsFolder + "' (" + why + ")");
                }
                settings.computerPlayers = computers_.get();
            }
            // At least one worker runs even if the config says 0 or less. The first connection
            // migrates the schema before any Services object is built.
            for (int i = 0; i < std::max(1, config.workers); ++i) {
                auto db = Database::open(config.database);
                if (i == 0) Schema::migrate(*db);
                services_.push_back(std::make_unique<Services>(std::move(db), settings, *limiter_));
            }
        } catch (const DatabaseError& e) {
            error = e.what();
            cleanup();
            return false;
        }
        // Handler i uses only services_[i], and worker i calls only handler i, which keeps each
        // database connection on one thread. The captured plain pointer stays valid because
        // services_ owns the object.
        for (auto& s : services_) {
            Services* services = s.get();
            handlers.push_back([services](const ConnectionLoop::Request& r) {
                switch (r.service) {
                case GAME: return frame(services->game(r.bytes, r.peer));
                case SURVEY: return frame(services->survey(r.bytes, r.peer));
                default:
                    return services->page(r.method, r.target,
                                          std::string(r.bytes.begin(), r.bytes.end()), r.peer);
                }
            });
        }
        ConnectionLoop::Limits limits;
        limits.maxRequestBytes = static_cast<uint32_t>(config.maxRequestBytes);
        limits.requestDeadlineMs = config.requestDeadlineMs;
        limits.maxConnections = config.maxConnections;
        auto refusal = [](int service, ConnectionLoop::Wire wire) {
            if (wire == ConnectionLoop::Wire::Http) {
                const std::string r = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n"
                                      "Connection: close\r\n\r\n";
                return std::vector<uint8_t>(r.begin(), r.end());
            }
            // A well-formed answer with a body of one status byte: 1 + 4 + 1 = 6 bytes.
            return frame({static_cast<uint8_t>(protocol::STATUS_ERROR)});
        };
        // From here the loop owns the sockets, so cleanup() must not be called any more.
        loop_ = std::make_unique<ConnectionLoop>(std::move(listeners), std::move(handlers), refusal,
                                                 limits);
        // With a period of 0 no thread is started and hands are played only through
        // playComputerHands().
        if (computers_ && config.computerTickMs > 0) {
            const auto period = std::chrono::milliseconds(config.computerTickMs);
            ticker_ = std::thread([this, period] {
                std::unique_lock lock(tickerLock_);
                // Waits one period at a time: a timeout gives false and leads to a tick, a set
                // stopping_ gives true and ends the thread. The first tick therefore comes one
                // period after the start.
                while (!tickerWake_.wait_for(lock, period, [this] { return stopping_; })) {
                    // Released during the tick so that stop() can set its flag without waiting for
                    // the hands to be played.
                    lock.unlock();
                    try {
                        computers_->tick();
                    } catch (const std::exception& e) {
                        // The people's leagues go on without them rather than the server stopping.
                        Log::line(std::string("COMPUTER PLAYERS: TICK FAILED: ") + e.what());
                    }
                    lock.lock();
                }
            });
        }
        Log::line("MARROWBY SERVER ON " + config.bindAddress + ": GAME PORT " +
                  std::to_string(gamePort_) + ", SURVEY PORT " + std::to_string(surveyPort_) +
                  (pagePort_ ? ", SURVEY PAGE " + surveyUrl_ : ", SURVEYS OFF") + ", DATABASE " +
                  std::string(services_.front()->database().backend()) +
                  (computers_ ? ", COMPUTER MEMBERS ON" : ""));
        return true;
    }

private:
    // Members are destroyed in reverse order, so the limiter outlives the services that hold a
    // reference to it.
    std::unique_ptr<RateLimiter> limiter_;
    // Declared before the services, which are told of the members it plays for.
    std::unique_ptr<ComputerPlayers> computers_;
    std::thread ticker_;
    std::mutex tickerLock_;
    std::condition_variable tickerWake_;
    // Guarded by tickerLock_.
    bool stopping_ = false;
    std::vector<std::unique_ptr<Services>> services_;
    // Declared after the services so that it is destroyed before them, since its handlers point
    // into them.
    std::unique_ptr<ConnectionLoop> loop_;
    int gamePort_ = 0, surveyPort_ = 0, pagePort_ = 0;
    std::string surveyUrl_;
};

} // namespace

// On failure the half-built server is destroyed here and the caller gets null, with the reason in
// error.
std::unique_ptr<GameServer> GameServer::start(const ServerConfig& config, std::string& error) {
    auto server = std::make_unique<RunningServer>();
    if (!server->open(config, error)) return nullptr;
    return server;
}

} // namespace marrowby

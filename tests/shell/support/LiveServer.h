// The game as the user starts it, on the headless engine with the real sockets, talking to a
// real game and survey server started in this process on free loopback ports, its database in
// the harness's temporary folder. Waiting for an answer runs frames (with a yield between
// them) until the request workers are done, bounded by a frame count, never by sleeping.
#pragma once

#include "app/LayerHooks.h"
#include "app/Scenes.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/headless/Harness.h"
#include "platform/net/PosixNetwork.h"
#include "server/GameServer.h"
#include "shell/SceneStack.h"
#include "table/Player.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

namespace marrowby::testing {

// A loopback port where nothing listens (taken and let go again): a request there fails at
// once, refused.
inline int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("no loopback port to close");
    }
    ::close(fd);
    return ntohs(a.sin_port);
}

struct LiveServer {
    static constexpr int MAX_FRAMES = 3'000'000;

    // Declared first so it goes last: the engine joins its workers before the network goes,
    // and the server stops after both.
    PosixNetwork network;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<Harness> h;

    // adjust changes the server's config before it starts (a survey reward, surveys off).
    explicit LiveServer(const std::function<void(ServerConfig&)>& adjust = {}) {
        Harness::Options o;
        o.network = &network;
        o.assets = MARROWBY_ASSETS_DIR;
        h = std::make_unique<Harness>(o);
        ServerConfig c;
        c.gamePort = c.surveyPort = c.surveyPagePort = 0;
        c.database = "sqlite:" + (h->dataFolder() / "server.sqlite").string();
        c.workers = 2;
        c.pointsReportsPerMinute = 0;
        c.daedalusKey = h->settings().daedalusKey;
        if (adjust) adjust(c);
        std::string error;
        server = GameServer::start(c, error);
        if (!server) throw std::runtime_error("the server did not start: " + error);
        Settings& s = h->settings();
        s.servers = {"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"};
        s.gamePort = server->gamePort();
        s.surveyPort = server->surveyPort();
    }

    ~LiveServer() {
        h.reset();
        if (server) server->stop();
    }

    // The game started as for the user (lobby at the bottom), then scene opened over it.
    void open(const std::string& scene) {
        h->prefs().SetInt(Player::RAISE_HELP_PREF, 1);
        InstallLayerHooks();
        RegisterScenes(h->engine().scenes());
        StartGame();
        h->runFrames(1);
        SceneStack::PushScene(scene);
        h->runFrames(2);
    }

    // The first element of this name, active or not, depth first through the roots.
    Element* find(std::string_view name) const {
        std::function<Element*(Element*)> walk = [&](Element* e) -> Element* {
            if (e->name() == name) return e;
            for (Element* c : e->children())
                if (Element* f = walk(c)) return f;
            return nullptr;
        };
        for (Element* r : h->engine().roots())
            if (Element* f = walk(r)) return f;
        return nullptr;
    }

    // Runs frames until pred() holds; false when it never did.
    bool pump(const std::function<bool()>& pred) {
        for (int frames = 0; frames < MAX_FRAMES; ++frames) {
            if (pred()) return true;
            h->runFrames(1);
            std::this_thread::yield();
        }
        return false;
    }

    // Runs frames until every request worker has ended and its outcome is delivered.
    bool settle() {
        const bool done = pump([&] { return network.runningWorkers() == 0; });
        h->runFrames(1);
        return done;
    }
};

} // namespace marrowby::testing

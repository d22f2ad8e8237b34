// A headless game on the real network backend, its five game servers scripted on loopback.
// Waiting for a worker is done the game's way: frames run (with a yield between them) until
// the awaited thing has happened, bounded by a number of frames, never by sleeping.
#pragma once

#include "online/support/ScriptedServer.h"
#include "platform/headless/Harness.h"
#include "platform/net/PosixNetwork.h"

#include <functional>
#include <memory>
#include <thread>

namespace marrowby::test {

struct OnlineFixture {
    // Far more frames than any wait below needs at any speed; reaching it means a lost reply.
    static constexpr int MAX_FRAMES = 3'000'000;

    // Declared first so it goes last: the engine joins its workers before it does.
    PosixNetwork network;
    ServerFarm farm;
    std::unique_ptr<Harness> h;

    explicit OnlineFixture(int readTimeoutMs = 5000) {
        Harness::Options o;
        o.network = &network;
        h = std::make_unique<Harness>(o);
        Settings& s = h->settings();
        s.servers = farm.addresses();
        s.gamePort = farm.port();
        s.connectTimeoutMs = 5000;
        s.readTimeoutMs = readTimeoutMs;
    }

    // Runs frames until pred() holds; the number of frames it took, or -1 when it never did.
    int pump(const std::function<bool()>& pred) {
        for (int frames = 0; frames < MAX_FRAMES; ++frames) {
            if (pred()) return frames;
            h->runFrames(1);
            std::this_thread::yield();
        }
        return -1;
    }

    // Runs frames until every worker has ended, then one more so their outcome is delivered.
    int settle() {
        const int n = pump([&] { return network.runningWorkers() == 0; });
        h->runFrames(1);
        return n;
    }
};

} // namespace marrowby::test

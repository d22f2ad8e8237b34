// One request to a server, from its start to the delivery of its outcome. The request rides on
// a carrier element of its own, created in the current scene and named after the server; a
// worker thread sends it and publishes the outcome in the request's record; the carrier's
// per-frame step picks the outcome up and delivers it to the callbacks, on the main thread
// only, then destroys itself.
//
// The record is shared by the carrier and the worker: a carrier destroyed early (its scene was
// left) leaves a late outcome unread and nothing dangling, and no callback of that request
// ever runs. The worker touches only its record, its connection and NetworkTools; it never
// touches an element, a component or the engine. Every attempt is bounded by the connect and
// read time-outs of the settings, and the engine stops and joins the workers when it ends.
//
// Message requests: a 4-byte big-endian length and the request message; the reply is the
// status byte 0x63, a 4-byte big-endian length M and M bytes of body. Up to 3 attempts, each
// on the server NetworkTools chooses; a failed attempt marks its server bad.
#pragma once

#include "foundation/Message.h"
#include "platform/core/Component.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace marrowby {

class Network;

// The decoded response body.
using MessageCallback = std::function<void(Message& result)>;
// The request failed for good.
using ErrorCallback = std::function<void()>;
// The raw text of an HTTP response, status line and headers included.
using PostCallback = std::function<void(const std::string& result)>;

class NetworkRequest : public Component {
public:
    static constexpr int MAX_ATTEMPTS = 3;
    static constexpr int POST_PORT = 80;
    // A POST reads its answer in chunks of this size, at most this many of them.
    static constexpr int POST_CHUNK_BYTES = 8192;
    static constexpr int POST_MAX_READS = 1024;

    // What the worker works on and publishes. Until `done` the worker alone writes it; once
    // `done` reads true the outcome fields are complete and the main thread may read them.
    struct Record {
        std::string server;
        std::string url;
        std::string args;
        int port = 0;
        Message messageArgs;
        std::optional<std::string> postResponse;
        std::optional<Message> messageResponse;
        bool connectionFailed = false;
        std::atomic<bool> done{false};

        // Copied from the settings when the request starts.
        std::chrono::milliseconds connectTimeout{10000};
        std::chrono::milliseconds readTimeout{10000};
        int maxReplyBytes = 16 * 1024 * 1024;
    };

    // Starts a message request to a service port (the game's or the survey's) and returns at
    // once. Without a network on this platform the request fails on the next frame.
    static void SendMessage(MessageCallback messageCallback, ErrorCallback errorCallback,
                            Message args, int port);
    // Starts an HTTP/1.1 POST of args to url on server and returns at once. server is a host,
    // optionally followed by ":port" (port 80 when none). Tried once, on no server list.
    static void Post(PostCallback postCallback, ErrorCallback errorCallback, std::string server,
                     std::string url, std::string args);

    // The bytes a POST sends, as Post0 writes them: the body gets "\r\n" unless it already
    // ends with a line feed.
    static std::string PostText(std::string_view server, std::string_view url, std::string args);

    // The workers: the send loop of a message request and the exchange of a POST.
    static void SendMessage0(Record& record, Network& network, const std::stop_token& stop);
    static void Post0(Record& record, Network& network, const std::stop_token& stop);

    MessageCallback messageCallback;
    PostCallback postCallback;
    ErrorCallback errorCallback;
    std::shared_ptr<Record> record;

protected:
    void update() override;

private:
    // Creates the carrier and starts the worker.
    static void Start(const std::shared_ptr<Record>& record, MessageCallback messageCallback,
                      PostCallback postCallback, ErrorCallback errorCallback, bool post);

    bool delivered_ = false;
    // The frame the request was sent on. Its answer waits for a later frame even when the
    // worker is done at once, so what a screen shows between asking and the answer does not
    // depend on how fast the machine's threads happen to run.
    int64_t sentOnFrame_ = -1;
};

} // namespace marrowby

/*
 * Sends message requests and HTTP POSTs on worker threads and delivers each outcome on the main
 * thread. SendMessage() and Post() fill a record, and Start() attaches it to a new carrier element
 * and launches the worker. The worker writes the outcome into the record and sets its done flag
 * last; update() polls that flag, runs at most one callback and destroys the carrier. Message
 * requests are retried on a newly chosen server, while a POST gets a single try.
 */
#include "online/NetworkRequest.h"

#include "foundation/ServiceProtocol.h"
#include "foundation/Utf.h"
#include "online/NetworkTools.h"
#include "platform/core/Element.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Network.h"
#include "platform/core/Settings.h"

#include <algorithm>
#include <array>
#include <exception>
#include <vector>

namespace marrowby {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A body is read in pieces of this size, so memory grows with what really arrives and not
// with the length a server announces.
constexpr size_t BODY_CHUNK_BYTES = 64 * 1024;

// The release store pairs with the acquire load in update(): a thread that sees done as true also
// sees every outcome field written before it. Nothing may be written to the record after this
// call.
void publish(NetworkRequest::Record& r) {
    r.done.store(true, std::memory_order_release);
}

// Most significant byte first, whatever the machine's own order: 300 is 0x0000012C and gives 0, 0,
// 1, 44.
std::array<uint8_t, 4> bigEndian(uint32_t n) {
    return {static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
            static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)};
}

// One exchange with one server: the request frame out, the response frame in.
Message exchange(NetworkRequest::Record& r, Network& network, const std::stop_token& stop) {
    std::unique_ptr<Connection> c = network.connect(r.server, NetworkTools::portFor(r.port),
                                                    r.connectTimeout, r.readTimeout, stop);
    const std::vector<uint8_t> bytes = r.messageArgs.returnBytes();
    // The length counts the message bytes only, not its own four.
    const auto length = bigEndian(static_cast<uint32_t>(bytes.size()));
    c->writeAll(length);
    c->writeAll(bytes);

    // The whole reply must arrive within the read time-out of its first byte being waited for.
    const auto deadline = SteadyClock::now() + r.readTimeout;
    std::array<uint8_t, protocol::RESPONSE_HEADER_BYTES> head{};
    c->readExactly(head);
    // Failures in here are thrown, and SendMessage0() turns each into a marked server and perhaps
    // another attempt.
    if (head[0] != protocol::TRANSPORT_OK) throw NetworkError("INVALID STATUS RECEIVED");
    const auto m = static_cast<int32_t>(uint32_t{head[1]} << 24 | uint32_t{head[2]} << 16 |
                                        uint32_t{head[3]} << 8 | uint32_t{head[4]});
    // The four bytes are read as a signed number, so a first length byte of 0x80 or more comes out
    // negative: four bytes of 0xFF give -1.
    if (m < 0) throw NetworkError("INVALID BODY LENGTH " + std::to_string(m));
    // Checked before any body memory is taken.
    if (m > r.maxReplyBytes)
        throw NetworkError("BODY TOO LONG: " + std::to_string(m) + " BYTES (AT MOST " +
                           std::to_string(r.maxReplyBytes) + ")");
    std::vector<uint8_t> body;
    const auto total = static_cast<size_t>(m);
    // A body of 150000 bytes is read as 65536, 65536 and 18928, with the deadline checked before
    // each piece. A length of 0 skips the loop and gives an empty body.
    while (body.size() < total) {
        if (SteadyClock::now() >= deadline) throw NetworkError("timed out reading the body");
        const size_t at = body.size();
        body.resize(at + std::min(BODY_CHUNK_BYTES, total - at));
        c->readExactly(std::span<uint8_t>(body).subspan(at));
    }
    c->close();
    return Message(std::move(body));
}

} // namespace

// ==== starting ===================================================================

void NetworkRequest::SendMessage(MessageCallback messageCallback, ErrorCallback errorCallback,
                                 Message args, int port) {
    Log::line("NetworkRequest.SendMessage");
    Engine& engine = Engine::current();
    // Only when not yet configured: running Configure() again would clear the bad marks and the
    // sticky choice that earlier requests built up.
    if (!NetworkTools::configured()) NetworkTools::Configure(engine.settings());
    auto r = std::make_shared<Record>();
    r->server = NetworkTools::returnRandomServer();
    r->messageArgs = std::move(args);
    r->port = port;
    Start(r, std::move(messageCallback), nullptr, std::move(errorCallback), false);
}

void NetworkRequest::Post(PostCallback postCallback, ErrorCallback errorCallback,
                          std::string server, std::string url, std::string args) {
    auto r = std::make_shared<Record>();
    r->server = std::move(server);
    r->url = std::move(url);
    r->args = std::move(args);
    r->port = POST_PORT;
    Start(r, nullptr, std::move(postCallback), std::move(errorCallback), true);
}

// Everything that touches the engine or an element happens here on the calling thread; the worker
// gets only the record, the network and a stop token.
void NetworkRequest::Start(const std::shared_ptr<Record>& r, MessageCallback messageCallback,
                           PostCallback postCallback, ErrorCallback errorCallback, bool post) {
    Engine& engine = Engine::current();
    const Settings& s = engine.settings();
    r->connectTimeout = std::chrono::milliseconds(s.connectTimeoutMs);
    r->readTimeout = std::chrono::milliseconds(s.readTimeoutMs);
    r->maxReplyBytes = s.maxReplyBytes;

    // The server name is read before the worker starts, because a message worker may replace
    // r->server between attempts.
    Element* carrier = Element::create(r->server);
    auto* request = carrier->addComponent<NetworkRequest>();
    request->messageCallback = std::move(messageCallback);
    request->postCallback = std::move(postCallback);
    request->errorCallback = std::move(errorCallback);
    request->record = r;
    request->sentOnFrame_ = engine.frameCount();

    Network* network = engine.network();
    // The lambda holds its own shared_ptr, so the record lives until the worker is finished even
    // if the carrier is destroyed first.
    const bool started =
        network && network->startWorker([r, network, post](const std::stop_token& stop) {
            if (post)
                Post0(*r, *network, stop);
            else
                SendMessage0(*r, *network, stop);
        });
    if (!started) {
        Log::line(std::string(post ? "POST EXCEPTION: " : "SEND MESSAGE EXCEPTION: ") +
                  "no network on this platform");
        // No worker shares the record in this case, so this thread writes the outcome itself and
        // update() reports it like any other failure.
        r->connectionFailed = true;
        publish(*r);
    }
}

// ==== the workers ================================================================

void NetworkRequest::SendMessage0(Record& r, Network& network, const std::stop_token& stop) {
    // Every way out of this loop publishes: success returns from inside it, while a stop request
    // or the last failed attempt breaks to the failure below it. Without that, the carrier would
    // wait forever.
    for (int attempt = 1;; ++attempt) {
        Log::line("NETWORK REQUEST: #" + r.server + "#");
        try {
            Message response = exchange(r, network, stop);
            r.messageResponse = std::move(response);
            publish(r);
            return;
        } catch (const std::exception& e) {
            // Shutting down is no fault of the server's: end without marking it.
            if (stop.stop_requested()) break;
            Log::line(std::string("SEND MESSAGE EXCEPTION: ") + e.what());
            // Must come before the new choice below, since marking is what ends the sticky choice;
            // otherwise the same server would be returned again.
            NetworkTools::markServerAsBad(r.server);
        }
        // Also after the last attempt, so the next request starts from a fresh choice.
        r.server = NetworkTools::returnRandomServer();
        // With three attempts, failures 1 and 2 go round again on the new server and failure 3
        // ends the loop.
        if (attempt >= MAX_ATTEMPTS) break;
    }
    r.connectionFailed = true;
    publish(r);
}

std::string NetworkRequest::PostText(std::string_view server, std::string_view url,
                                     std::string args) {
    // The empty check comes first because back() on an empty string is undefined. Empty args are
    // sent as a bare "\r\n".
    if (args.empty() || args.back() != '\n') args += "\r\n";
    std::string text;
    text += "POST " + std::string(url) + " HTTP/1.1\r\n";
    text += "Host: " + std::string(server) + "\r\n";
    text += "Connection: close\r\n";
    text += "Content-Type: application/json; charset=utf-8\r\n";
    // Counted after the line ending was added: "{}" becomes four bytes and is announced as 4.
    text += "Content-Length: " + std::to_string(args.size()) + "\r\n";
    text += "\r\n";
    text += args;
    return text;
}

// Any exception, from a bad port to a failed read, ends in connectionFailed; there is no second
// try and no server is marked.
void NetworkRequest::Post0(Record& r, Network& network, const std::stop_token& stop) {
    try {
        // "host:port" names a port of its own; the Host line keeps the whole of it.
        std::string host = r.server;
        int port = r.port;
        // Only a single colon splits off a port: "host:8080" gives host "host" and port 8080. Text
        // with several colons, such as a bare IPv6 address, is kept whole and uses r.port.
        if (const size_t colon = host.rfind(':');
            colon != std::string::npos && host.find(':') == colon) {
            const std::string digits = host.substr(colon + 1);
            // Five digits at most keep stoi within int, so it cannot throw for range.
            if (digits.empty() || digits.size() > 5 ||
                !std::all_of(digits.begin(), digits.end(),
                             [](char ch) { return ch >= '0' && ch <= '9'; }))
                throw NetworkError("bad port in " + r.server);
            port = std::stoi(digits);
            host.resize(colon);
        }
        std::unique_ptr<Connection> c =
            network.connect(host, port, r.connectTimeout, r.readTimeout, stop);
        const std::string text = PostText(r.server, r.url, r.args);
        Log::line(text);
        c->writeAll(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        std::string raw;
        std::vector<uint8_t> chunk(POST_CHUNK_BYTES);
        // At most 1024 reads of up to 8192 bytes, so no more than 8 MiB is kept; what was read by
        // then becomes the response.
        for (int reads = 0; reads < POST_MAX_READS; ++reads) {
            const size_t n = c->readSome(chunk);
            if (n == 0) break;
            raw.append(reinterpret_cast<const char*>(chunk.data()), n);
        }
        c->close();
        // Decoded as a whole, so a character split between two reads stays whole.
        r.postResponse = isValidUtf8(raw) ? std::move(raw) : toUtf8(toUtf16(raw));
    } catch (const std::exception& e) {
        // A stop request only silences the log; the record is still marked failed and published.
        if (!stop.stop_requested()) Log::line(std::string("POST EXCEPTION: ") + e.what());
        r.connectionFailed = true;
    }
    publish(r);
}

// ==== delivery (main thread) =======================================================

void NetworkRequest::update() {
    // Runs every frame and returns at once until the outcome is there. delivered_ is set before
    // any callback, so a callback that leads back here cannot deliver twice.
    if (delivered_ || !record || !record->done.load(std::memory_order_acquire)) return;
    if (Engine::current().frameCount() == sentOnFrame_) return;
    delivered_ = true;
    // Held here so the record outlives the callbacks even if they destroy this carrier.
    const std::shared_ptr<Record> r = record;
    Element* carrier = element();
    if (r->connectionFailed) {
        Log::line("CONNECTION FAILED");
        if (errorCallback) errorCallback();
    } else if (r->messageResponse && !r->postResponse) {
        // An answer for an inactive carrier is dropped without a callback, whereas the error
        // callback above runs regardless.
        if (carrier->activeInHierarchy() && messageCallback) messageCallback(*r->messageResponse);
    } else if (r->postResponse) {
        if (carrier->activeInHierarchy() && postCallback) postCallback(*r->postResponse);
    }
    carrier->destroy();
}

} // namespace marrowby

/*
 * Speaks the server's wire protocol over a new TCP connection for each request. The static
 * builders write an opcode and its fields into a Message; send() puts the length in front, and
 * sendRaw() connects, writes, collects the answer and closes. Reply keeps the raw bytes and takes
 * the frame apart only when asked, so broken answers can be examined too. Standings::read decodes
 * the block inside a league answer, and httpRequest reuses sendRaw() for plain HTTP text.
 */
#include "WireClient.h"

#include "foundation/Daedalus.h"
#include "foundation/ServiceProtocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace marrowby::test {

namespace {

constexpr int WAIT_MS = 20000;

std::vector<uint8_t> framed(const Message& m) {
    const auto bytes = m.returnBytes();
    std::vector<uint8_t> out;
    const auto n = static_cast<uint32_t>(bytes.size());
    // The length goes out with its highest byte first and does not count itself: 300 bytes are
    // announced as 0, 0, 1, 44.
    out = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error; otherwise SIGPIPE could end the whole test process.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

Message op(int opcode) {
    Message m;
    m.write2Bytes(opcode);
    return m;
}

} // namespace

// An answer is one transport status byte, four length bytes and the body. A length of 3 needs
// exactly 8 bytes in total; a shorter or longer answer has no body here.
std::optional<std::vector<uint8_t>> Reply::body() const {
    if (bytes.size() < 5 || bytes[0] != protocol::TRANSPORT_OK) return std::nullopt;
    const uint32_t m = uint32_t{bytes[1]} << 24 | uint32_t{bytes[2]} << 16 |
                       uint32_t{bytes[3]} << 8 | uint32_t{bytes[4]};
    if (bytes.size() != 5 + size_t{m}) return std::nullopt;
    return std::vector<uint8_t>(bytes.begin() + 5, bytes.end());
}

int Reply::status() const {
    // An empty body counts like a missing one. A real status is a byte from 0 to 255, so -1 cannot
    // be mistaken for one.
    const auto b = body();
    return b && !b->empty() ? (*b)[0] : -1;
}

Message Reply::message() const {
    // Without a valid frame the result is an empty Message, and the status byte is skipped only
    // when there is one.
    Message m(body().value_or(std::vector<uint8_t>{}));
    if (!m.buffer.empty()) m.readByte();
    return m;
}

// The caller owns the descriptor and must close it; readAll leaves it open.
int WireClient::open() const {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, host_.c_str(), &addr.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

Reply WireClient::readAll(int fd, int waitMs) {
    Reply r;
    r.connected = true;
    // The limit covers the whole answer, not each read, so a server that sends a byte now and then
    // cannot stretch it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    uint8_t buf[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) break;
        pollfd p{fd, POLLIN, 0};
        // Running out of time leaves closedByServer false and keeps what has arrived, which tells
        // a silent server from one that hung up.
        if (::poll(&p, 1, static_cast<int>(left)) <= 0) break;
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // Zero is an orderly close and a negative result an error such as a reset; both count as
        // closed by the server.
        if (n <= 0) {
            r.closedByServer = true;
            break;
        }
        r.bytes.insert(r.bytes.end(), buf, buf + n);
    }
    return r;
}

Reply WireClient::sendRaw(const std::vector<uint8_t>& bytes, bool closeAfterWriting) const {
    const int fd = open();
    // A default Reply has connected false, which sets a refused connection apart from one that was
    // made but brought no bytes.
    if (fd < 0) return {};
    Reply r;
    if (writeAll(fd, bytes)) {
        // Only the sending half is closed: the server sees the end of the input, while its answer
        // can still be read.
        if (closeAfterWriting) ::shutdown(fd, SHUT_WR);
        r = readAll(fd, WAIT_MS);
    } else {
        // The connection was made but the server stopped taking bytes; nothing is read, so the
        // reply stays empty.
        r.connected = true;
    }
    ::close(fd);
    return r;
}

Reply WireClient::send(const Message& request) const {
    return sendRaw(framed(request));
}

// In this and the other builders the order of the writes is the wire order. Swapping two strings
// would still compile and send a different request.
Message WireClient::createUser(const std::string& device, const std::string& name) {
    Message m = op(protocol::CREATE_USER);
    m.writeString(device);
    m.writeString(name);
    return m;
}
Message WireClient::leagueStats(const std::string& name) {
    Message m = op(protocol::LEAGUE_STATS);
    m.writeString(name);
    return m;
}
Message WireClient::createNewLeague(const std::string& name, const std::string& league) {
    Message m = op(protocol::CREATE_NEW_LEAGUE);
    m.writeString(name);
    m.writeString(league);
    return m;
}
// The report is a message of its own, encrypted as a whole with key and then nested as one byte
// block. Only the opcode in front of it stays readable.
Message WireClient::points(const std::string& name, int points, int lastDay, int64_t key) {
    Message report;
    report.writeString(name);
    report.write4Bytes(points);
    report.write4Bytes(lastDay);
    auto bytes = report.returnBytes();
    Daedalus::encrypt(bytes, key);
    Message m = op(protocol::UPDATE_USER_POINTS);
    m.writeBytes(bytes);
    return m;
}
Message WireClient::deviceSeen(const std::string& device, const std::string& name,
                               const std::string& token) {
    Message m = op(protocol::DEVICE_SEEN);
    m.writeString(device);
    m.writeString(name);
    m.writeString(token);
    return m;
}
Message WireClient::submitAnswer(const std::string& answer) {
    Message m = op(protocol::SUBMIT_ANSWER);
    m.writeString(answer);
    return m;
}
Message WireClient::generateNames() {
    return op(protocol::GENERATE_NAMES);
}
Message WireClient::surveyUrl(const std::string& app, const std::string& device) {
    Message m = op(protocol::REQUEST_SURVEY_URL);
    m.writeString(app);
    m.writeString(device);
    return m;
}
Message WireClient::owedChips(const std::string& app, const std::string& device) {
    Message m = op(protocol::CHECK_FOR_OWED_CHIPS);
    m.writeString(app);
    m.writeString(device);
    return m;
}

// The answer must stand just after its status byte, as Reply::message() leaves it. The block is
// lifted out into its own Message, so the reads below cannot run on into whatever follows it in
// the answer.
Standings Standings::read(Message& answer) {
    Message record(answer.readBytes());
    Standings s;
    s.league = record.readString();
    s.secondsRemaining = record.read4Bytes();
    s.baseline = record.read4Bytes();
    // The count comes before the members, each an 8-byte id, a name and 4-byte points; a count of
    // 0 leaves the list empty.
    const int n = record.read4Bytes();
    for (int i = 0; i < n; ++i) {
        Member m;
        m.id = record.read8Bytes();
        m.name = record.readString();
        m.points = record.read4Bytes();
        s.members.push_back(m);
    }
    s.frozen = record.readByte() == 1;
    // Leftover bytes mean that the server's layout and this reader disagree, for instance over an
    // added field, so the test fails here instead of passing on misread values.
    if (record.index != record.maxIndex) throw std::runtime_error("bytes after the record");
    return s;
}

int Standings::pointsOf(const std::string& name) const {
    for (const auto& m : members) {
        if (m.name == name) return m.points;
    }
    // Throwing keeps a missing member from looking like one with 0 points.
    throw std::runtime_error("no member " + name);
}

std::string httpRequest(int port, const std::string& method, const std::string& target,
                        const std::string& body) {
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (method == "POST") {
        text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n";
    }
    // "Connection: close" asks the server to hang up after its answer. readAll stops at that
    // close; on a connection kept open it would wait out the full 20 seconds.
    text += "Connection: close\r\n\r\n" + body;
    const WireClient client(port);
    const Reply r = client.sendRaw(std::vector<uint8_t>(text.begin(), text.end()));
    // The text includes the status line and headers, and is empty when the connection failed.
    return std::string(r.bytes.begin(), r.bytes.end());
}

} // namespace marrowby::test

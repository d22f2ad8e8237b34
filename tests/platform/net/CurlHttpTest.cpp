// The libcurl client against a server of our own on 127.0.0.1: documents, error statuses, a
// server that never answers, a refused port, redirects within and beyond the limit, addresses
// that are never fetched, oversized documents, and a client torn down mid-request. Results are
// polled as the game's main thread does; every wait has a wall-clock bound.
#include "platform/net/CurlHttp.h"
#include "platform/core/Http.h"
#include "platform/support/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace marrowby;
using namespace marrowby::test;
using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

namespace {
// Polls until the request is done or limit passes; true when it finished.
bool waitFor(const HttpRequest& r, std::chrono::milliseconds limit = 5000ms) {
    const auto end = SteadyClock::now() + limit;
    while (!r.done() && SteadyClock::now() < end) std::this_thread::sleep_for(2ms);
    // Asks once more after the loop, so a request that finishes during the last sleep still counts
    // as done.
    return r.done();
}

// The cast drops fractions: 99.9 ms counts as 99.
int64_t msBetween(SteadyClock::time_point a, SteadyClock::time_point b) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count();
}
} // namespace

TEST(CurlHttp, FetchesADocumentAndTellsTheServerWhatItAsksFor) {
    LocalHttpServer server;
    // A route holds the status, the body, the redirect target and whether the server withholds its
    // answer.
    server.route("/poker/123.html", {200, "admob#https://example.org/t#promo", "", false});
    CurlHttp http;
    auto r = http.Get(server.url("/poker/123.html"), 3000ms);
    // An ASSERT, because the result is only worth reading once the request is done.
    ASSERT_TRUE(waitFor(*r));
    const HttpResult res = r->result();
    EXPECT_TRUE(res.ok) << res.error;
    EXPECT_EQ(res.status, 200);
    EXPECT_EQ(res.body, "admob#https://example.org/t#promo");
    EXPECT_EQ(res.error, "");
    // Comparing the whole list also shows that one Get makes exactly one request.
    ASSERT_EQ(server.paths(), std::vector<std::string>{"/poker/123.html"});
    EXPECT_NE(server.heads()[0].find("GET /poker/123.html HTTP/1.1"), std::string::npos);
    EXPECT_NE(server.heads()[0].find("User-Agent: marrowby-holdem"), std::string::npos);
}

TEST(CurlHttp, AnErrorStatusIsAFailureWithoutItsBody) {
    LocalHttpServer server;
    // The body has text in it so that the empty result below proves it was dropped. "/missing" has
    // no route, and the server answers it with 404.
    server.route("/broken", {500, "stack trace", "", false});
    CurlHttp http;
    struct Case {
        const char* path;
        int status;
    };
    for (const Case c : {Case{"/missing", 404}, Case{"/broken", 500}}) {
        auto r = http.Get(server.url(c.path), 3000ms);
        ASSERT_TRUE(waitFor(*r)) << c.path;
        const HttpResult res = r->result();
        EXPECT_FALSE(res.ok) << c.path;
        EXPECT_EQ(res.status, c.status) << c.path;
        EXPECT_EQ(res.body, "") << c.path;
        EXPECT_NE(res.error.find(std::to_string(c.status)), std::string::npos) << res.error;
    }
}

TEST(CurlHttp, AServerThatNeverAnswersEndsInATimeOut) {
    LocalHttpServer server;
    server.route("/slow", {200, "", "", true});
    CurlHttp http;
    const auto begun = SteadyClock::now();
    auto r = http.Get(server.url("/slow"), 300ms);
    // Asking never blocks the caller.
    EXPECT_LT(msBetween(begun, SteadyClock::now()), 100);
    EXPECT_FALSE(r->done());
    ASSERT_TRUE(waitFor(*r, 5000ms));
    const auto took = msBetween(begun, SteadyClock::now());
    const HttpResult res = r->result();
    EXPECT_FALSE(res.ok);
    // Status 0 stands for no HTTP answer at all, as opposed to an error status from the server.
    EXPECT_EQ(res.status, 0);
    EXPECT_NE(res.error.find("timed out"), std::string::npos) << res.error;
    // The lower bound sits a little under the 300 ms asked for, to allow for timer tolerance. The
    // upper one shows that the request's own limit ended it, not the 5 s wait.
    EXPECT_GE(took, 250);
    EXPECT_LT(took, 3000);
}

TEST(CurlHttp, ARefusedPortFailsAtOnce) {
    CurlHttp http;
    const auto begun = SteadyClock::now();
    auto r = http.Get("http://127.0.0.1:" + std::to_string(LocalHttpServer::unusedPort()) + "/x",
                      3000ms);
    ASSERT_TRUE(waitFor(*r));
    // Less than the 3000 ms time-out, so the failure must come from the refused connection and not
    // from running out of time.
    EXPECT_LT(msBetween(begun, SteadyClock::now()), 2000);
    const HttpResult res = r->result();
    EXPECT_FALSE(res.ok);
    EXPECT_EQ(res.status, 0);
    EXPECT_FALSE(res.error.empty());
}

TEST(CurlHttp, FollowsRedirectsUpToItsLimitAndOnlyToWebAddresses) {
    LocalHttpServer server;
    server.route("/old", {301, "", server.url("/new"), false});
    server.route("/new", {200, "moved here", "", false});
    server.route("/loop", {302, "", server.url("/loop"), false});
    // The first address is a proper web address and only the target is not, so the scheme rule has
    // to hold for each hop of a redirect as well.
    server.route("/to-file", {302, "", "file:///etc/hostname", false});
    CurlHttp::Options options;
    options.maxRedirects = 3;
    CurlHttp http(options);

    auto moved = http.Get(server.url("/old"), 3000ms);
    ASSERT_TRUE(waitFor(*moved));
    EXPECT_TRUE(moved->result().ok) << moved->result().error;
    EXPECT_EQ(moved->result().body, "moved here");

    auto loop = http.Get(server.url("/loop"), 3000ms);
    ASSERT_TRUE(waitFor(*loop));
    EXPECT_FALSE(loop->result().ok);

    auto toFile = http.Get(server.url("/to-file"), 3000ms);
    ASSERT_TRUE(waitFor(*toFile));
    EXPECT_FALSE(toFile->result().ok);
    EXPECT_EQ(toFile->result().body, "");

    // Taken after all three requests have ended, so the counts are final. The loop asks 1 + 3 = 4
    // times and then fails on the limit.
    const auto paths = server.paths();
    // /old and /new, then the first request and three redirects of the loop, then /to-file.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/loop"), 4);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/new"), 1);
}

TEST(CurlHttp, AddressesThatAreNotWebAddressesAreNeverFetched) {
    struct Case {
        const char* url;
        bool fetchable;
    };
    const Case cases[] = {
        {"http://127.0.0.1/poker/1.html", true},
        {"HTTPS://example.org/", true},
        {"https://example.org", true},
        {"file:///etc/passwd", false},
        {"ftp://example.org/x", false},
        {"gopher://example.org/", false},
        {"http://", false},
        {"http:///path", false},
        {"http://exa mple.org/", false},
        {"http://example.org/\r\nHost: evil", false},
        {"", false},
        {"example.org/poker/1.html", false},
    };
    CurlHttp http;
    for (const Case& c : cases) {
        EXPECT_EQ(Http::isFetchableAddress(c.url), c.fetchable) << c.url;
        // Good addresses are only classified, so the test sends nothing to example.org or to
        // whatever listens on the local port 80.
        if (c.fetchable) continue;
        auto r = http.Get(c.url, 1000ms);
        // Checked without waitFor: a refused address must come back already finished.
        EXPECT_TRUE(r->done()) << c.url << ": refused before any worker starts";
        EXPECT_FALSE(r->result().ok) << c.url;
        EXPECT_NE(r->result().error.find("refused"), std::string::npos) << c.url;
    }
    // Refused requests must not count as running, or the client would seem busy for good.
    EXPECT_EQ(http.running(), 0);
}

TEST(CurlHttp, ADocumentOverTheLimitIsAFailureNotATruncatedText) {
    LocalHttpServer server;
    server.route("/small", {200, std::string(1000, 'a'), "", false});
    // One byte over the limit, while "/small" matches it exactly: 1000 bytes are accepted and 1001
    // are not.
    server.route("/big", {200, std::string(1001, 'b'), "", false});
    CurlHttp::Options options;
    options.maxBodyBytes = 1000;
    CurlHttp http(options);
    // Both requests are started before either is awaited, so one client handles them side by side
    // and the failure of one must not touch the other.
    auto small = http.Get(server.url("/small"), 3000ms);
    auto big = http.Get(server.url("/big"), 3000ms);
    ASSERT_TRUE(waitFor(*small));
    ASSERT_TRUE(waitFor(*big));
    EXPECT_TRUE(small->result().ok) << small->result().error;
    EXPECT_EQ(small->result().body.size(), 1000u);
    EXPECT_FALSE(big->result().ok);
    EXPECT_EQ(big->result().body, "");
    EXPECT_NE(big->result().error.find("larger"), std::string::npos) << big->result().error;
}

TEST(CurlHttp, DestroyingTheClientCancelsWhatIsStillRunning) {
    LocalHttpServer server;
    server.route("/slow", {200, "", "", true});
    // Declared outside the block so that the request outlives its client and can still be read
    // afterwards.
    std::shared_ptr<HttpRequest> r;
    const auto begun = SteadyClock::now();
    {
        CurlHttp http;
        // The 30 s time-out is far beyond the 5 s bound checked below, so only the cancel can end
        // this request in time.
        r = http.Get(server.url("/slow"), 30000ms);
        // Wait until the server holds the connection, so the cancel hits a live transfer.
        const auto end = SteadyClock::now() + 3000ms;
        while (server.paths().empty() && SteadyClock::now() < end) std::this_thread::sleep_for(2ms);
        EXPECT_EQ(http.running(), 1);
    }
    EXPECT_LT(msBetween(begun, SteadyClock::now()), 5000) << "the 30 s time-out was not waited";
    // Checked without polling: by the time the destructor returns, the request must already be
    // finished, or a caller polling it would wait for ever.
    ASSERT_TRUE(r->done());
    EXPECT_FALSE(r->result().ok);
    EXPECT_EQ(r->result().error, "cancelled");
}

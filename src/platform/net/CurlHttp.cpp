/*
 * Runs HTTP transfers on worker threads and hands back requests that finish later. Get either
 * finishes a request itself, when the address is refused or no thread starts, or gives it to a
 * worker that calls fetch. There libcurl calls onData and onProgress, which share one Transfer,
 * and the outcome becomes a success or failure result. A worker finishes its request first and
 * sets its finished flag last. The list of workers is guarded by mutex_, and ended ones are joined
 * on a later Get or in the destructor.
 */
#include "platform/net/CurlHttp.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace marrowby {

namespace {

// libcurl's global set-up is not safe to race with anything, so it runs once, before the
// first worker exists.
void initCurlOnce() {
    // A function-local static is initialised once even when several threads arrive together, so
    // later clients skip the call.
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ok;
}

// The state both callbacks reach through their user pointer. It can live on fetch's stack because
// curl_easy_perform returns only when the transfer is over.
struct Transfer {
    std::string body;
    size_t limit = 0;
    bool tooLarge = false;
    const HttpRequest* request = nullptr;
};

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // With a limit of 100 and 90 bytes held, a chunk of 10 is kept, while one of 11 sets tooLarge
    // and is dropped whole.
    if (t->body.size() + n > t->limit) {
        t->tooLarge = true;
        return 0; // anything short of n ends the transfer
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Non-zero aborts the transfer; checked several times a second even while waiting.
    return static_cast<Transfer*>(user)->request->cancelled() ? 1 : 0;
}

// Loopback is never sent through a proxy: a local server is reached directly, whatever the
// environment's proxy says. The environment's own exceptions are kept.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.1,::1";
    // The first variable that is set and not empty wins, so NO_PROXY counts only when no_proxy
    // gives nothing.
    for (const char* var : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = std::getenv(var); v && *v) {
            list += ',';
            list += v;
            break;
        }
    }
    return list;
}

HttpResult fetch(const HttpRequest& request, long timeoutMs, const CurlHttp::Options& options) {
    CURL* curl = curl_easy_init();
    if (!curl) return HttpResult::Failure("could not start a transfer");

    Transfer t;
    t.limit = options.maxBodyBytes;
    t.request = &request;
    char errors[CURL_ERROR_SIZE] = {};
    const std::string noProxy = noProxyList();

    curl_easy_setopt(curl, CURLOPT_URL, request.url().c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS,
                     static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(options.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Signals cannot be used for time-outs on a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    // libcurl calls the progress function only with NOPROGRESS off; without this a cancel would go
    // unnoticed during the transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);

    const CURLcode code = curl_easy_perform(curl);
    // Stays 0 when no response arrived, and must be read before the cleanup frees the handle.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);

    const int httpStatus = static_cast<int>(status);
    if (code != CURLE_OK) {
        // Our own callbacks' aborts reach libcurl as general error codes, so their real causes are
        // tested before its error text is used.
        if (t.tooLarge)
            return HttpResult::Failure("document larger than " +
                                           std::to_string(options.maxBodyBytes) + " bytes",
                                       httpStatus);
        if (request.cancelled()) return HttpResult::Failure("cancelled", httpStatus);
        std::string why = errors[0] ? errors : curl_easy_strerror(code);
        if (code == CURLE_OPERATION_TIMEDOUT)
            why = "timed out after " + std::to_string(timeoutMs) + " ms: " + why;
        return HttpResult::Failure(why, httpStatus);
    }
    if (httpStatus < 200 || httpStatus > 299)
        return HttpResult::Failure("HTTP status " + std::to_string(httpStatus), httpStatus);
    return HttpResult::Success(std::move(t.body), httpStatus);
}

} // namespace

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : options_(std::move(options)) {
    initCurlOnce();
}

CurlHttp::~CurlHttp() {
    // The list is taken out under the lock and joined outside it. Cancelling the whole list before
    // the first join lets the workers wind down together rather than one after another.
    std::list<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) w.request->cancel();
    for (Worker& w : workers)
        if (w.thread.joinable()) w.thread.join();
}

std::shared_ptr<HttpRequest> CurlHttp::Get(std::string_view url,
                                           std::chrono::milliseconds timeout) {
    auto request = std::make_shared<HttpRequest>(std::string(url));
    if (!isFetchableAddress(url)) {
        request->finish(HttpResult::Failure("refused address: " + std::string(url)));
        return request;
    }
    // libcurl reads 0 as "no time-out"; a request must always end.
    const long timeoutMs = std::max<long>(1, static_cast<long>(timeout.count()));

    std::lock_guard lock(mutex_);
    reap();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    try {
        // The worker holds its own copy of the options and a share of the request, so it uses no
        // member of the client.
        std::thread thread([request, finished, timeoutMs, options = options_] {
            request->finish(fetch(*request, timeoutMs, options));
            finished->store(true);
        });
        workers_.push_back(Worker{std::move(thread), finished, request});
    } catch (const std::system_error& e) {
        request->finish(HttpResult::Failure(std::string("could not start a worker: ") + e.what()));
    }
    return request;
}

int CurlHttp::running() const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const Worker& w : workers_)
        if (!w.finished->load()) ++n;
    return n;
}

void CurlHttp::reap() {
    for (auto it = workers_.begin(); it != workers_.end();) {
        // The flag is the worker's last step, so this join is brief. It must precede the erase, as
        // destroying a joinable std::thread terminates the program.
        if (it->finished->load()) {
            it->thread.join();
            it = workers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace marrowby

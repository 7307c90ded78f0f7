/*
 * Runs HTTP requests on one worker thread that owns every libcurl transfer. start() and cancel()
 * only put work into two lists under the mutex and wake the worker; workerLoop() takes the lists,
 * starts and drops transfers, lets libcurl move data, and reports each completed one through its
 * callback. A Transfer holds all that libcurl points into while a request runs, so it must stay in
 * place until its handle is out of the multi handle. shutdown() stops the worker before it frees
 * the multi handle.
 */
#include "engine/io/CurlHttpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "engine/base/Log.h"

namespace engine {

namespace {
const char* kTag = "http";

using Clock = std::chrono::steady_clock;

// The cast matters: isspace() is undefined for negative char values, which bytes above 127 can be.
// " text/html\r\n" becomes "text/html", and a blank string becomes empty.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

// One request as the worker sees it. Only the worker touches it once it is queued.
struct CurlHttpTransport::Transfer {
    uint64_t id = 0;
    HttpRequest request;
    Finished finished;
    // A copy of the transport's setting at the time of start(), so the worker never reads noProxy_
    // itself.
    std::string noProxy;
    Clock::time_point started;
    CURL* easy = nullptr;
    // libcurl keeps only the pointer to this list, so it is freed after the easy handle.
    curl_slist* headerList = nullptr;
    HttpResponse response;
    // Tells finish() that onBody() stopped the transfer; libcurl itself reports just a write error
    // then.
    bool overCap = false;
    char errorBuffer[CURL_ERROR_SIZE] = {0};

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    // libcurl calls this for each piece of the body, and any return value other than the piece's
    // size aborts the transfer. A body of exactly kMaxBodyBytes passes; one byte more does not.
    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        if (t->response.body.size() + n > HttpClient::kMaxBodyBytes) {
            t->overCap = true;
            return 0;  // aborts the transfer
        }
        t->response.body.append(data, n);
        return n;
    }

    // Gets one header line per call. The blank line that ends the headers has no colon and is
    // skipped, and repeated headers stay separate entries in the order received.
    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        std::string line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t->response.headers.clear();  // a new reply begins (after a redirect or 100 Continue)
        } else {
            size_t colon = line.find(':');
            if (colon != std::string::npos) {
                t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
            }
        }
        return n;
    }

    // Runs on the worker. The body, the error buffer and `this` are handed over as bare pointers,
    // so the Transfer must neither move nor change its request afterwards; the unique_ptr in
    // workerLoop() keeps its address fixed.
    bool setUp() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        // Timeouts by signal are not usable in a program with several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        // To libcurl a timeout of 0 means no limit, so 0 and negative values become 1 ms.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1, request.timeoutMs)));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1, request.timeoutMs)));
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, HttpClient::kMaxRedirects);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        // Refuses a reply whose announced length is too large before its body arrives; onBody()
        // catches those that announce none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(HttpClient::kMaxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Berrywick/1.0");
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        if (!noProxy.empty()) curl_easy_setopt(easy, CURLOPT_NOPROXY, noProxy.c_str());

        switch (request.method) {
            case HttpMethod::Get: break;
            case HttpMethod::Head: curl_easy_setopt(easy, CURLOPT_NOBODY, 1L); break;
            case HttpMethod::Post:
            case HttpMethod::Put:
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
                // The explicit size lets a body contain zero bytes; without it libcurl would
                // measure the body with strlen().
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
                // Sent as a POST with only the method word replaced, so the body takes the same
                // path.
                if (request.method == HttpMethod::Put) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
                break;
            case HttpMethod::Delete: curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        headerList = curl_slist_append(headerList, "Expect:");
        for (const auto& h : request.headers) {
            // curl_slist_append() copies the text, so the temporary string may go.
            headerList = curl_slist_append(headerList, (h.first + ": " + h.second).c_str());
        }
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    // Success here means that the transfer completed: a 404 reply has succeeded == true and status
    // 404. The status stays 0 when no reply came. The response is moved out, so this can be called
    // only once.
    HttpResponse finish(CURLcode code) {
        response.requestId = id;
        response.tag = request.tag;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        response.status = status;
        response.seconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "reply body larger than " + std::to_string(HttpClient::kMaxBodyBytes) + " bytes";
        } else if (code != CURLE_OK) {
            response.error = curl_easy_strerror(code);
            if (errorBuffer[0]) response.error += std::string(": ") + errorBuffer;
        }
        response.succeeded = response.error.empty();
        return std::move(response);
    }
};

CurlHttpTransport::CurlHttpTransport() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) {
        ENGINE_LOGE(kTag, "cannot start libcurl; requests will fail");
        return;
    }
    // Started last, when the multi handle it works on exists.
    worker_ = std::thread([this] { workerLoop(); });
}

CurlHttpTransport::~CurlHttpTransport() { shutdown(); }

// The order matters: set the flag, wake the worker, join it, and only then free the handle it was
// using. A second call finds nothing left to do. It must not run on the worker, and so not inside
// a Finished callback, as a thread cannot join itself.
void CurlHttpTransport::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
}

void CurlHttpTransport::start(uint64_t id, const HttpRequest& request, Finished finished) {
    if (!multi_) {
        // Here the callback runs on the caller's thread, before start() returns; for queued
        // requests it runs on the worker.
        HttpResponse failed;
        failed.error = stopping_ ? "the HTTP client is shut down" : "the HTTP client is not running";
        finished(std::move(failed));
        return;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = request;
    transfer->finished = std::move(finished);
    transfer->noProxy = noProxy_;
    // Time spent waiting in the queue counts towards the reported seconds.
    transfer->started = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpTransport::cancel(uint64_t id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Only a note for the worker. An id that is unknown or already finished is ignored there,
        // and a request that completes first still gets its callback.
        cancelled_.push_back(id);
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttpTransport::workerLoop() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> running;
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> fresh;
        std::vector<uint64_t> cancelled;
        bool stopping;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapping keeps the lock short. Callbacks run without it, so they may call start() or
            // cancel() without a deadlock.
            fresh.swap(incoming_);
            cancelled.swap(cancelled_);
            stopping = stopping_;
        }
        if (stopping) break;
        for (auto& t : fresh) {
            // Queued and cancelled within the same pass: it is never started, and its callback is
            // not called.
            if (std::find(cancelled.begin(), cancelled.end(), t->id) != cancelled.end()) continue;
            if (!t->setUp() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
                HttpResponse failed;
                failed.error = "cannot start the transfer";
                t->finished(std::move(failed));
                continue;
            }
            uint64_t id = t->id;
            running.emplace(id, std::move(t));
        }
        for (uint64_t id : cancelled) {
            auto it = running.find(id);
            if (it == running.end()) continue;
            // The handle leaves the multi handle before erase() destroys the Transfer, whose
            // destructor frees it.
            curl_multi_remove_handle(multi, it->second->easy);
            running.erase(it);
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            // Read before the handle is removed, because msg is no longer valid after that.
            CURLcode code = msg->data.result;
            curl_multi_remove_handle(multi, msg->easy_handle);
            if (!t) continue;
            t->finished(t->finish(code));
            running.erase(t->id);
        }
        // Sleeps until a socket is ready, a libcurl timer is due, curl_multi_wakeup() is called or
        // a second has passed.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: abort whatever still runs.
    for (auto& kv : running) curl_multi_remove_handle(multi, kv.second->easy);
    if (!running.empty()) ENGINE_LOGI(kTag, "aborted %zu running requests at shutdown", running.size());
}

}  // namespace engine

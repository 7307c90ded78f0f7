#pragma once
// The asynchronous HTTP client. Requests go out through a transport (HttpTransport.h: libcurl
// on a worker thread by default, a recording double in tests); each completion is handed back
// on the main thread, during a frame: the client hooks itself into the
// director's current scheduler when a request is sent (processCompletions() drains it by hand).
// A scheduler installed later picks the hook up with the next request sent.
//
// Safety rules: only http and https URLs are fetched (anything else completes with an error and
// is never sent); TLS certificates and host names are verified; at most kMaxRedirects redirects
// are followed; a reply body over kMaxBodyBytes is cut off and completes with an error. A
// request sent with an owner token delivers nowhere once the owner is gone; cancel() drops a
// request and aborts its transfer. Every request completes exactly once or not at all (cancelled,
// owner gone, client destroyed). Nothing throws.
//
// A process-wide singleton made on first use. Everything but the worker runs on the main thread:
// send(), cancel() and processCompletions() must be called there. destroyInstance() aborts the
// running transfers, shuts the transport down (joining its worker) and drops undelivered
// completions; do not call it from
// inside a completion.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpTransport;
class Scheduler;

enum class HttpMethod { Get, Post, Put, Delete, Head };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    HttpHeaders headers;  // sent as given ("Content-Type", "application/x-www-form-urlencoded")
    std::string body;     // sent with Post and Put
    int timeoutMs = 10000;  // the whole exchange, connecting included
    std::string tag;        // the caller's label, handed back in the response
};

struct HttpResponse {
    uint64_t requestId = 0;
    std::string tag;
    // True when a reply came back in full (whatever its status); false on any error.
    bool succeeded = false;
    long status = 0;  // the HTTP status, 0 when no reply came
    HttpHeaders headers;  // of the final reply (after redirects)
    std::string body;     // what arrived, also on failure (up to the cap)
    std::string error;    // empty when succeeded
    double seconds = 0;   // from sending to completion
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// A liveness token for objects that send requests: hold one as a member and pass token() to
// send(); when the object (and so the token) is destroyed, its pending completions are dropped.
class HttpOwner {
public:
    HttpOwner() : alive_(std::make_shared<char>(0)) {}
    std::weak_ptr<void> token() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

class HttpClient {
public:
    static constexpr size_t kMaxBodyBytes = 1024 * 1024;
    static constexpr long kMaxRedirects = 5;

    static HttpClient* getInstance();
    static void destroyInstance();

    // Queues the request; `callback` runs later on the main thread with the result. When `owner`
    // is given (alive at the time of sending), the callback runs only if the owner still lives.
    // Returns the request's id (never 0).
    uint64_t send(HttpRequest request, HttpCallback callback, std::weak_ptr<void> owner = {});
    // Drops the request: its callback never runs and its transfer is aborted. Unknown or finished
    // ids are ignored.
    void cancel(uint64_t id);
    // Requests sent whose callbacks have not run (nor been dropped) yet.
    size_t pendingCount() const { return callbacks_.size(); }

    // Runs the callbacks of the requests finished so far. Main thread only; the scheduler hook
    // calls it once a frame.
    void processCompletions();

    // Hosts reached without a proxy ("*" for all); the environment's proxy settings apply to others.
    void setNoProxy(const std::string& hosts);

    // Replaces the transport (owned from now on); the old one is shut down and its requests
    // never complete. Null goes back to the default (libcurl) at the next send.
    void setTransport(std::unique_ptr<HttpTransport> transport);
    // The transport in use, made on first use (owned by the client).
    HttpTransport* transport();

private:
    struct Pending {
        HttpCallback callback;
        std::weak_ptr<void> owner;
        bool hasOwner = false;
    };

    HttpClient();
    ~HttpClient();
    void attachToScheduler();
    void postCompletion(HttpResponse response);
    void forget(uint64_t id);

    // --- main thread only ---
    std::unordered_map<uint64_t, Pending> callbacks_;
    RefPtr<Scheduler> scheduler_;  // where the per-frame hook is installed
    uint64_t nextId_ = 1;
    std::vector<uint64_t> started_;  // handed to the transport, not finished yet
    std::string noProxy_;
    std::unique_ptr<HttpTransport> transport_;

    // --- shared with the transport's thread, under mutex_ ---
    std::mutex mutex_;
    std::vector<HttpResponse> completed_;
};

}  // namespace engine

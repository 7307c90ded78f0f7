#pragma once
// The web build's HTTP transport: the browser's fetch (node's own under node). Asynchronous by
// nature, so there is no worker thread: each reply arrives from the event loop between frames
// and goes to the client's queue like a worker's would.
//
// The client's rules hold where the browser lets them: a whole-exchange timeout (the request
// is aborted), a reply body cap (reading stops past HttpClient::kMaxBodyBytes and the request
// completes with an error), TLS verified (always, by the browser). Redirects are followed by
// the browser itself, which allows up to 20 and cannot be told fewer: the cap of
// HttpClient::kMaxRedirects does not hold here. A redirect to another scheme fails in fetch.
// A cross-origin server must answer CORS, or the request fails with an error.
// Main thread only.
#include <cstdint>
#include <unordered_map>

#include "engine/io/HttpTransport.h"

namespace engine {

class FetchHttpTransport : public HttpTransport {
public:
    FetchHttpTransport();
    ~FetchHttpTransport() override;

    void start(uint64_t id, const HttpRequest& request, Finished finished) override;
    void cancel(uint64_t id) override;
    void shutdown() override;

    // Requests started whose replies have not come yet.
    size_t runningCount() const { return running_.size(); }

    // Called from JavaScript when a request ends (see the .cpp).
    static void finishedFromScript(uint32_t transport, uint32_t id, int status, const char* error, const char* headers,
                                   const char* body, int bodyLength, double seconds);

private:
    uint32_t serial_;  // tells this transport's requests from those of one that went before
    std::unordered_map<uint64_t, Finished> running_;
    bool shutDown_ = false;
};

}  // namespace engine

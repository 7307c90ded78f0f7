#pragma once
// How an HTTP request really goes out, behind the HttpClient: libcurl on a worker thread on the
// desktop (CurlHttpTransport), the browser's fetch on the web, a recording double in tests
// (RecordingHttpTransport). The client checks URLs, keeps the callbacks and delivers on the main
// thread; a transport only moves bytes.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/io/HttpClient.h"

namespace engine {

class HttpTransport {
public:
    // Called once per started request with its result, from any thread (the client queues it for
    // the main thread). Not called for a request cancelled, nor after shutdown() returned.
    using Finished = std::function<void(HttpResponse response)>;

    virtual ~HttpTransport() = default;
    // Starts the request (an http or https URL, already checked). Main thread.
    virtual void start(uint64_t id, const HttpRequest& request, Finished finished) = 0;
    // Aborts a started request; unknown ids are ignored. Main thread.
    virtual void cancel(uint64_t id) = 0;
    // Aborts everything still running and waits until no Finished call can come any more (a
    // worker thread is joined here). Main thread; the client calls it once, before it goes.
    virtual void shutdown() = 0;
    // Hosts reached without a proxy ("*" for all); transports without proxies ignore it.
    virtual void setNoProxy(const std::string& hosts) {}
};

}  // namespace engine

#pragma once
// The desktop HTTP transport: libcurl's multi interface on one worker thread, many transfers at
// once. TLS certificates and host names are verified, only http and https are followed (at most
// HttpClient::kMaxRedirects redirects), a reply body over HttpClient::kMaxBodyBytes aborts the
// transfer with an error. When libcurl cannot start, every request finishes with an error.
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/HttpTransport.h"

namespace engine {

class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;  // shuts down when that was not done yet

    void start(uint64_t id, const HttpRequest& request, Finished finished) override;
    void cancel(uint64_t id) override;
    void shutdown() override;
    void setNoProxy(const std::string& hosts) override { noProxy_ = hosts; }

private:
    struct Transfer;
    void workerLoop();

    std::string noProxy_;
    // --- shared with the worker, under mutex_ ---
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;
    std::vector<uint64_t> cancelled_;
    bool stopping_ = false;

    void* multi_ = nullptr;  // the worker's CURLM (curl_multi_wakeup is safe from any thread)
    std::thread worker_;
};

}  // namespace engine

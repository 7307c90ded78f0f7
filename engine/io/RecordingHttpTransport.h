#pragma once
// The HTTP transport of tests: records every request and answers when the test says so, or at
// once with a canned reply. Answers reach the callbacks through the client, on its next
// processCompletions(), as real ones do. Main thread only.
#include <optional>
#include <vector>

#include "engine/io/HttpTransport.h"

namespace engine {

class RecordingHttpTransport : public HttpTransport {
public:
    struct Sent {
        uint64_t id = 0;
        HttpRequest request;
        Finished finished;  // empty once answered or cancelled
    };

    // When set, every request is answered with this at once.
    std::optional<HttpResponse> autoReply;

    void start(uint64_t id, const HttpRequest& request, Finished finished) override;
    void cancel(uint64_t id) override;
    void shutdown() override;

    // Every request started so far, oldest first.
    const std::vector<Sent>& sent() const { return sent_; }
    // Answers request `index` of sent(); false when it was answered or cancelled already.
    bool answer(size_t index, HttpResponse response);
    int cancelledCount() const { return cancelled_; }
    bool isShutDown() const { return shutDown_; }

private:
    std::vector<Sent> sent_;
    int cancelled_ = 0;
    bool shutDown_ = false;
};

}  // namespace engine

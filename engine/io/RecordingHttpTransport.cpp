/*
 * Keeps each started request with its callback in a list; an answer, a cancel or a shutdown
 * empties the callback, so a request is finished at most once.
 */
#include "engine/io/RecordingHttpTransport.h"

namespace engine {

void RecordingHttpTransport::start(uint64_t id, const HttpRequest& request, Finished finished) {
    sent_.push_back(Sent{id, request, std::move(finished)});
    if (autoReply) answer(sent_.size() - 1, *autoReply);
}

void RecordingHttpTransport::cancel(uint64_t id) {
    for (Sent& s : sent_) {
        if (s.id == id && s.finished) {
            s.finished = nullptr;
            ++cancelled_;
        }
    }
}

void RecordingHttpTransport::shutdown() {
    for (Sent& s : sent_) s.finished = nullptr;
    shutDown_ = true;
}

bool RecordingHttpTransport::answer(size_t index, HttpResponse response) {
    if (index >= sent_.size() || !sent_[index].finished) return false;
    // Taken out before it runs: the callback may start another request, and that push_back can
    // move the list.
    Finished f = std::move(sent_[index].finished);
    sent_[index].finished = nullptr;
    f(std::move(response));
    return true;
}

}  // namespace engine

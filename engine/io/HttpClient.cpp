/*
 * Splits each request in two: the callback stays here under its id while a transport does the
 * transfer, and the id joins them again. send() stores the callback, hooks the scheduler and
 * starts the transfer; the answer lands in completed_, from any thread, and processCompletions()
 * delivers it on the main thread. An id no longer in callbacks_ marks an answer to throw away,
 * which is how cancelling and swapping transports work.
 */
#include "engine/io/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/HttpTransport.h"
#include "engine/platform/PlatformServices.h"

namespace engine {

namespace {
const char* kTag = "http";
HttpClient* g_http = nullptr;

bool isAllowedUrl(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_http) g_http = new HttpClient();
    return g_http;
}

void HttpClient::destroyInstance() {
    delete g_http;
    g_http = nullptr;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // The transport stops first, so no answer arrives while the rest goes.
    if (transport_) transport_->shutdown();
    transport_.reset();
    if (!callbacks_.empty()) ENGINE_LOGI(kTag, "shut down with %zu requests undelivered", callbacks_.size());
    // The hook captures this, so it must not outlive the client.
    if (scheduler_) scheduler_->unscheduleUpdate(this);
}

HttpTransport* HttpClient::transport() {
    if (!transport_) {
        transport_ = createPlatformHttpTransport();
        transport_->setNoProxy(noProxy_);
    }
    return transport_.get();
}

// Ids stay in started_ until processCompletions() sees them, so an answer already queued loses its
// callback here too. A refused request was never in started_ and still delivers its error.
void HttpClient::setTransport(std::unique_ptr<HttpTransport> transport) {
    if (transport_) transport_->shutdown();
    // Requests of the old transport will never finish now.
    for (uint64_t id : started_) callbacks_.erase(id);
    started_.clear();
    transport_ = std::move(transport);
    if (transport_) transport_->setNoProxy(noProxy_);
}

void HttpClient::setNoProxy(const std::string& hosts) {
    noProxy_ = hosts;
    if (transport_) transport_->setNoProxy(hosts);
}

void HttpClient::attachToScheduler() {
    Scheduler* current = Director::getInstance()->getScheduler();
    if (current == scheduler_.get()) return;
    if (scheduler_) scheduler_->unscheduleUpdate(this);
    scheduler_ = current;
    scheduler_->scheduleUpdate(this, Scheduler::kPrioritySystem, false, [this](float) { processCompletions(); });
}

uint64_t HttpClient::send(HttpRequest request, HttpCallback callback, std::weak_ptr<void> owner) {
    uint64_t id = nextId_++;
    Pending pending;
    pending.callback = std::move(callback);
    // Must be read before the move below. An absent owner and a dead one both look expired at
    // delivery, and this flag tells them apart.
    pending.hasOwner = !owner.expired();
    pending.owner = std::move(owner);
    callbacks_.emplace(id, std::move(pending));
    attachToScheduler();

    std::string tag = request.tag;
    if (!isAllowedUrl(request.url)) {
        HttpResponse refused;
        refused.requestId = id;
        refused.tag = tag;
        refused.error = "only http and https URLs are fetched: " + request.url;
        ENGINE_LOGW(kTag, "refused %s", request.url.c_str());
        // Queued like a real answer, so the callback never runs inside send().
        postCompletion(std::move(refused));
        return id;
    }
    started_.push_back(id);
    // May run on the transport's thread, so it touches only its own copies and the locked queue.
    transport()->start(id, request, [this, id, tag](HttpResponse response) {
        response.requestId = id;
        response.tag = tag;
        postCompletion(std::move(response));
    });
    return id;
}

void HttpClient::cancel(uint64_t id) {
    // The callback (and whatever it holds) goes now, on this thread; the transfer stops soon.
    if (callbacks_.erase(id) == 0) return;
    forget(id);
    if (transport_) transport_->cancel(id);
}

void HttpClient::forget(uint64_t id) {
    auto it = std::find(started_.begin(), started_.end(), id);
    if (it != started_.end()) started_.erase(it);
}

void HttpClient::postCompletion(HttpResponse response) {
    std::lock_guard<std::mutex> lock(mutex_);
    completed_.push_back(std::move(response));
}

void HttpClient::processCompletions() {
    std::vector<HttpResponse> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping keeps the lock short and leaves it free while callbacks run: one that sends a
        // refused URL locks mutex_ again through postCompletion(). Answers arriving meanwhile wait
        // for the next call.
        done.swap(completed_);
    }
    for (HttpResponse& response : done) {
        forget(response.requestId);
        auto it = callbacks_.find(response.requestId);
        if (it == callbacks_.end()) continue;  // cancelled
        Pending pending = std::move(it->second);
        // Erased before the call, because a callback may send() or cancel() and so change
        // callbacks_.
        callbacks_.erase(it);
        if (pending.hasOwner && pending.owner.expired()) {
            ENGINE_LOGD(kTag, "request %llu finished after its owner went; dropped",
                        static_cast<unsigned long long>(response.requestId));
            continue;
        }
        if (!response.succeeded) {
            ENGINE_LOGI(kTag, "request %llu (%s) failed: %s", static_cast<unsigned long long>(response.requestId),
                        response.tag.c_str(), response.error.c_str());
        }
        if (pending.callback) pending.callback(response);
    }
}

}  // namespace engine

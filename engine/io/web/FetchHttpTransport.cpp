/*
 * Runs HTTP requests through the browser's fetch and hands each reply to the callback given to
 * start(). start() files the callback under its id and passes the request to a script, which reads
 * the reply, applies the timeout and the body cap, and calls back into C++ through an exported
 * function. That call carries the transport's serial, which the registry turns back into an
 * object, so a reply for a destroyed transport finds nothing. Both sides keep a table of running
 * requests; cancel() and shutdown() clear both without running the callback.
 */
#include "engine/io/web/FetchHttpTransport.h"

#include <emscripten.h>

#include <map>

#include "engine/base/Log.h"
#include "engine/io/HttpClient.h"

namespace engine {

namespace {
const char* kTag = "http";

// Serial to live transport. The script holds only the number, not a pointer, so a late call cannot
// reach a deleted object.
std::map<uint32_t, FetchHttpTransport*>& registry() {
    static std::map<uint32_t, FetchHttpTransport*> r;
    return r;
}
uint32_t gNextSerial = 1;

const char* methodName(HttpMethod m) {
    switch (m) {
        case HttpMethod::Get: return "GET";
        case HttpMethod::Post: return "POST";
        case HttpMethod::Put: return "PUT";
        case HttpMethod::Delete: return "DELETE";
        case HttpMethod::Head: return "HEAD";
    }
    return "GET";
}

// Starts fetch(url). `headers` is "name\nvalue\n" pairs. When the request ends (reply read,
// error, timeout, over the cap) the script calls engine_web_http_finished once; after
// web_http_abort it never does.
EM_JS(void, web_http_start, (uint32_t transport, uint32_t id, const char* url, const char* method,
                             const char* headers, const char* body, int bodyLength, int timeoutMs, int maxBody), {
    if (!Module.engineHttp) Module.engineHttp = {running: {}};
    var H = Module.engineHttp;
    var key = transport + ':' + id;
    var started = Date.now();
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var entry = {controller: controller, done: false, timer: 0};
    H.running[key] = entry;
    var lines = UTF8ToString(headers).split('\n');
    var hdrs = [];
    for (var i = 0; i + 1 < lines.length; i += 2) hdrs.push([lines[i], lines[i + 1]]);
    var m = UTF8ToString(method);
    var init = {method: m, headers: hdrs, redirect: 'follow', cache: 'no-store'};
    if (controller) init.signal = controller.signal;
    if (m === 'POST' || m === 'PUT') init.body = HEAPU8.slice(body, body + bodyLength);
    var finish = function(status, error, headerText, bytes) {
        // The timer, the reader and the catch may each try to end the same request; the first one
        // wins and the others return here.
        if (entry.done) return;
        entry.done = true;
        if (entry.timer) clearTimeout(entry.timer);
        delete H.running[key];
        var n = bytes ? bytes.length : 0;
        // One byte more than the body, so that an empty body still gets a real block. All three
        // blocks are freed right after the call, so the C++ side has to copy what it keeps.
        var p = _malloc(n + 1);
        if (n) HEAPU8.set(bytes, p);
        var e = allocateUTF8(error || ""), h = allocateUTF8(headerText || "");
        _engine_web_http_finished(transport, id, status, e, h, p, n, (Date.now() - started) / 1000);
        _free(e);
        _free(h);
        _free(p);
    };
    entry.finish = finish;
    entry.timer = setTimeout(function() {
        // The abort rejects the pending fetch or read in a later microtask, so finish runs first
        // and the timeout text is the one reported.
        if (controller) controller.abort();
        finish(0, 'timed out after ' + timeoutMs + ' ms', "", null);
    }, Math.max(1, timeoutMs));
    var url = UTF8ToString(url);
    var go;
    try {
        go = fetch(url, init);
    } catch (e) {
        // Deferred, so that even a fetch that throws at once reports only after start() has
        // returned.
        setTimeout(function() { finish(0, String(e), "", null); }, 0);
        return;
    }
    go.then(function(response) {
        var headerText = "";
        response.headers.forEach(function(value, name) { headerText += name + '\n' + value + '\n'; });
        var chunks = [], total = 0;
        var keep = function(bytes) {
            // With maxBody 10 and total 8, a chunk of 5 bytes has room for 2: those are kept,
            // total becomes 10 and false ends the reading. A chunk of exactly 2 still passes.
            var room = maxBody - total;
            if (bytes.length > room) {
                if (room > 0) chunks.push(bytes.subarray(0, room));
                total = maxBody;
                return false;
            }
            chunks.push(bytes);
            total += bytes.length;
            return true;
        };
        var joined = function() {
            var out = new Uint8Array(total), at = 0;
            chunks.forEach(function(c) { out.set(c, at); at += c.length; });
            return out;
        };
        var overCap = function() {
            if (controller) controller.abort();
            // Status 0 marks the failure, yet the headers and the first maxBody bytes are still
            // handed over.
            finish(0, 'reply body over ' + maxBody + ' bytes', headerText, joined());
        };
        if (!response.body || !response.body.getReader) {
            // Without a stream reader the whole body is loaded before the cap is checked.
            return response.arrayBuffer().then(function(buf) {
                if (!keep(new Uint8Array(buf))) return overCap();
                finish(response.status, "", headerText, joined());
            });
        }
        var reader = response.body.getReader();
        var pump = function() {
            return reader.read().then(function(part) {
                // The timeout or an abort may have ended the request while this read was pending.
                if (entry.done) return;
                if (part.done) return finish(response.status, "", headerText, joined());
                if (!keep(part.value)) return overCap();
                return pump();
            });
        };
        return pump();
    }).catch(function(e) {
        finish(0, (e && e.message) ? e.message : String(e), "", null);
    });
});

// Marks the entry done before aborting, so the rejection that follows finds finish closed and no
// call reaches C++. A request that is not running is ignored.
EM_JS(void, web_http_abort, (uint32_t transport, uint32_t id), {
    var H = Module.engineHttp;
    if (!H) return;
    var key = transport + ':' + id;
    var entry = H.running[key];
    if (!entry) return;
    entry.done = true;
    if (entry.timer) clearTimeout(entry.timer);
    if (entry.controller) entry.controller.abort();
    delete H.running[key];
});
}  // namespace

// C linkage and KEEPALIVE keep this symbol exported under the plain name the script calls.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_web_http_finished(uint32_t transport, uint32_t id, int status,
                                                              const char* error, const char* headers,
                                                              const char* body, int bodyLength, double seconds) {
    FetchHttpTransport::finishedFromScript(transport, id, status, error, headers, body, bodyLength, seconds);
}

FetchHttpTransport::FetchHttpTransport() : serial_(gNextSerial++) { registry()[serial_] = this; }

FetchHttpTransport::~FetchHttpTransport() {
    shutdown();
    registry().erase(serial_);
}

void FetchHttpTransport::start(uint64_t id, const HttpRequest& request, Finished finished) {
    // After shutdown() a request is dropped and its callback is not called.
    if (shutDown_) return;
    std::string headers;
    for (const auto& h : request.headers) headers += h.first + "\n" + h.second + "\n";
    running_[id] = std::move(finished);
    // The strings need to last only for this call: the script copies url, headers and body before
    // it returns.
    web_http_start(serial_, static_cast<uint32_t>(id), request.url.c_str(), methodName(request.method),
                   headers.c_str(), request.body.data(), static_cast<int>(request.body.size()), request.timeoutMs,
                   static_cast<int>(HttpClient::kMaxBodyBytes));
}

void FetchHttpTransport::cancel(uint64_t id) {
    // Erasing drops the callback; an id that already finished or was never started needs no script
    // call.
    if (running_.erase(id) == 0) return;
    web_http_abort(serial_, static_cast<uint32_t>(id));
}

void FetchHttpTransport::shutdown() {
    for (auto& kv : running_) web_http_abort(serial_, static_cast<uint32_t>(kv.first));
    running_.clear();
    shutDown_ = true;
}

void FetchHttpTransport::finishedFromScript(uint32_t transport, uint32_t id, int status, const char* error,
                                            const char* headers, const char* body, int bodyLength, double seconds) {
    auto owner = registry().find(transport);
    if (owner == registry().end()) return;
    FetchHttpTransport* self = owner->second;
    auto it = self->running_.find(id);
    if (it == self->running_.end()) return;
    // Moved out and erased before it is called, because the callback may start or cancel requests
    // and so change running_.
    Finished finished = std::move(it->second);
    self->running_.erase(it);
    HttpResponse r;
    r.status = status;
    r.error = error ? error : "";
    // Any status above 0 is a success here, 404 and 500 included; the flag tells only whether a
    // complete reply came.
    r.succeeded = r.error.empty() && status > 0;
    if (!r.succeeded && r.error.empty()) r.error = "no reply";
    r.body.assign(body, static_cast<size_t>(bodyLength));
    r.seconds = seconds;
    std::string text = headers ? headers : "";
    size_t at = 0;
    while (true) {
        // For "a\n1\nb\n2\n" the first round finds newlines at 1 and 3, stores the pair a and 1,
        // and goes on at 4. A name without a closed value line ends the loop.
        size_t a = text.find('\n', at);
        if (a == std::string::npos) break;
        size_t b = text.find('\n', a + 1);
        if (b == std::string::npos) break;
        r.headers.emplace_back(text.substr(at, a - at), text.substr(a + 1, b - a - 1));
        at = b + 1;
    }
    if (!r.succeeded) ENGINE_LOGD(kTag, "fetch %u failed: %s", id, r.error.c_str());
    if (finished) finished(std::move(r));
}

}  // namespace engine

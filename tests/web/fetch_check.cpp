// The fetch transport for real, under node and in a browser (the same program as a page),
// against tests/web/http_fixture_server.py on a loopback port: replies, posted bodies, headers,
// redirects, the body cap, the timeout, a cancelled request, a closed port and a refused scheme,
// each through the engine's HTTP client. The replies arrive from the event loop, so this is a
// program with its own loop rather than a GoogleTest suite (whose tests cannot wait for the
// event loop). Prints one line per case and "N passed, M failed"; exit status 1 when any failed.
//
//   node fetch_check.js http://127.0.0.1:PORT CLOSED_PORT
//   fetch-check.html?arg=http://127.0.0.1:PORT&arg=CLOSED_PORT
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/HttpClient.h"

using namespace engine;

namespace {

struct Case {
    std::string name;
    HttpRequest request;
    std::function<std::string(const HttpResponse&)> judge;  // empty text: as expected
    bool cancel = false;
    bool done = false;
};

std::vector<Case> gCases;
int gFinished = 0;
double gStarted = 0;
int gPassed = 0, gFailed = 0;

std::string header(const HttpResponse& r, const std::string& name) {
    for (const auto& h : r.headers)
        if (h.first == name) return h.second;
    return "(none)";
}

void report(Case& c, const std::string& problem) {
    if (c.done) return;
    c.done = true;
    ++gFinished;
    if (problem.empty()) {
        ++gPassed;
        std::printf("ok   %s\n", c.name.c_str());
    } else {
        ++gFailed;
        std::printf("FAIL %s: %s\n", c.name.c_str(), problem.c_str());
    }
}

void tick() {
    HttpClient::getInstance()->processCompletions();
    const double elapsed = (emscripten_get_now() - gStarted) / 1000.0;
    // A cancelled request passes when its callback has not come by the time the others are in.
    bool othersDone = true;
    for (const Case& c : gCases)
        if (!c.cancel && !c.done) othersDone = false;
    if (othersDone && elapsed > 2.5) {
        for (Case& c : gCases)
            if (c.cancel) report(c, "");
    }
    if (gFinished == static_cast<int>(gCases.size()) || elapsed > 20) {
        for (Case& c : gCases) report(c, "no answer within 20 s");
        std::printf("%d passed, %d failed\n", gPassed, gFailed);
        HttpClient::destroyInstance();
        emscripten_force_exit(gFailed ? 1 : 0);
    }
}

}  // namespace

void add(Case c) { gCases.push_back(std::move(c)); }

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fetch_check BASE_URL CLOSED_PORT\n");
        return 2;
    }
    // The last two: the page's shell puts its own switches first.
    const std::string base = argv[argc - 2];
    const std::string closed = std::string("http://127.0.0.1:") + argv[argc - 1] + "/";
    auto get = [](const std::string& url, int timeoutMs = 5000) {
        HttpRequest r;
        r.url = url;
        r.timeoutMs = timeoutMs;
        return r;
    };
    HttpRequest post = get(base + "/echo");
    post.method = HttpMethod::Post;
    post.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    post.body = std::string("a=1&b=\xe4\xbd\xa0", 9);

    add({"a reply comes back whole with its status and headers", get(base + "/ok"),
                      [](const HttpResponse& r) -> std::string {
                          if (!r.succeeded || r.status != 200) return "status " + std::to_string(r.status) + " " + r.error;
                          if (r.body != "ok\n") return "body " + r.body;
                          if (header(r, "x-fixture") != "yes") return "header x-fixture " + header(r, "x-fixture");
                          return "";
                      }});
    add({"a posted body and its type reach the server byte for byte", post,
                      [](const HttpResponse& r) -> std::string {
                          if (!r.succeeded) return r.error;
                          if (r.body != std::string("application/x-www-form-urlencoded\na=1&b=\xe4\xbd\xa0", 43))
                              return "echo " + r.body;
                          return "";
                      }});
    add({"an error status is a reply, not a failure", get(base + "/missing"),
                      [](const HttpResponse& r) -> std::string {
                          return r.succeeded && r.status == 404 ? "" : "status " + std::to_string(r.status);
                      }});
    add({"a redirect is followed to its end", get(base + "/redirect"),
                      [](const HttpResponse& r) -> std::string {
                          return r.succeeded && r.status == 200 && r.body == "ok\n" ? "" : "status " + std::to_string(r.status);
                      }});
    // Fetch follows redirects itself, up to the browser's own limit (20 in Chromium and in
    // node's fetch): the client's cap of kMaxRedirects cannot be held here, a chain beyond the
    // browser's limit still fails.
    add({"a chain of more redirects than the desktop's cap is followed by fetch",
         get(base + "/hops/" + std::to_string(HttpClient::kMaxRedirects + 1)),
         [](const HttpResponse& r) -> std::string {
             return r.succeeded && r.status == 200 && r.body == "ok\n" ? "" : "status " + std::to_string(r.status) + " " + r.error;
         }});
    add({"a chain beyond fetch's own limit of 20 redirects fails", get(base + "/hops/21"),
         [](const HttpResponse& r) -> std::string {
             return !r.succeeded && r.status == 0 && !r.error.empty() ? "" : "status " + std::to_string(r.status);
         }});
    add({"a body over the cap stops the request with an error and the capped bytes",
                      get(base + "/big"), [](const HttpResponse& r) -> std::string {
                          if (r.succeeded) return "succeeded with " + std::to_string(r.body.size()) + " bytes";
                          if (r.body.size() != HttpClient::kMaxBodyBytes) return "kept " + std::to_string(r.body.size());
                          if (r.error.find("over") == std::string::npos) return "error " + r.error;
                          return "";
                      }});
    add({"a silent server runs into the timeout", get(base + "/slow", 300),
                      [](const HttpResponse& r) -> std::string {
                          if (r.succeeded) return "succeeded";
                          if (r.error.find("timed out") == std::string::npos) return "error " + r.error;
                          if (r.seconds > 2) return "took " + std::to_string(r.seconds) + " s";
                          return "";
                      }});
    add({"a closed port fails with an error", get(closed),
                      [](const HttpResponse& r) -> std::string {
                          return !r.succeeded && !r.error.empty() && r.status == 0 ? "" : "succeeded";
                      }});
    add({"another scheme is refused and never sent", get("ftp://127.0.0.1/x"),
                      [](const HttpResponse& r) -> std::string {
                          return !r.succeeded && r.error.find("only http and https") != std::string::npos ? "" : r.error;
                      }});
    add({"a cancelled request never calls back", get(base + "/slow", 1500), nullptr, true});

    gStarted = emscripten_get_now();
    for (size_t i = 0; i < gCases.size(); ++i) {
        Case* c = &gCases[i];
        uint64_t id = HttpClient::getInstance()->send(c->request, [c](const HttpResponse& r) {
            if (c->cancel) {
                report(*c, "called back after cancel");
                return;
            }
            report(*c, c->judge(r));
        });
        if (c->cancel) HttpClient::getInstance()->cancel(id);
    }
    emscripten_set_main_loop(tick, 0, 1);
    return 0;
}

/*
 * Runs the HTTP client against a real server on loopback and checks what callers are told, and
 * when. A fixture test sends a request, then runs Director frames until the completion arrives,
 * since replies are handed over on the main thread during a frame. The fixture owns the server and
 * checks in each completion that it came on the right thread and only once. A table of outcomes
 * covers errors, size limits, redirects and refused schemes. The certificate test stands apart,
 * with its own server and no frames.
 */
#include "engine/io/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/Director.h"
#include "tests/engine/io/TempDir.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// A loopback server with the routes the cases need.
class LoopbackServer {
public:
    LoopbackServer() {
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Fruit", "berry");
            res.set_content("hello", "text/plain");
        });
        server_.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Takes up to 100 x 10 ms = 1 s, longer than the 200 and 300 ms timeouts some tests
            // set against it. stopping_ ends the wait early, so the destructor is not held up by
            // it.
            for (int i = 0; i < 100 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBodyBytes + 4096, 'b'), "application/octet-stream");
        });
        server_.Get("/chunked-big", [](const httplib::Request&, httplib::Response& res) {
            // No length up front: the cap must hold while the body streams in.
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // Ends the stream only past twice the cap, so a client that stops at the cap does
                // not see a normal end. At 64 KiB a piece, a cap of 1048576 bytes is full after 16
                // pieces and passed by the 17th.
                if (offset > HttpClient::kMaxBodyBytes * 2) {
                    sink.done();
                    return true;
                }
                std::string piece(64 * 1024, 'c');
                return sink.write(piece.data(), piece.size());
            });
        });
        server_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 64 bytes, sends 20, then drops the connection.
            res.set_content_provider(64, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The first call, at offset 0, sends the 20 bytes; the second returns false, which
                // makes the server give up with 44 bytes still owed.
                if (offset > 0) return false;
                std::string piece = "sec_between_ad=4\nrat";
                sink.write(piece.data(), piece.size());
                return true;
            });
        });
        server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::kMaxBodyBytes, 'e'), "application/octet-stream");
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        server_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // One request per connection: the server's fixed pool of threads never sits idle on a
        // kept-alive connection while other requests wait.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // The socket listens from bind on, so early connections just wait; but a stop() that
        // comes before the loop runs is lost and join() would hang, so wait for the loop.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    // The order matters: the flag frees a handler still in /slow, stop() ends the loop, and the
    // join must come before server_ and the flag are destroyed, as the thread uses both.
    ~LoopbackServer() {
        stopping_ = true;
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// A port on loopback that nothing listens on.
int closedPort() {
    // Port 0 in the zeroed address lets the system choose a free port at bind; getsockname tells
    // which, and closing the socket without ever listening leaves connections to that port
    // refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        mainThread_ = std::this_thread::get_id();
        // Keeps loopback requests off a proxy that the machine may have configured. It is set on
        // the client instance, so a test that destroys the client has to set it again on the next
        // one.
        HttpClient::getInstance()->setNoProxy("*");
    }
    // Runs before the fixture's members go, so the client ends while the server is still up. The
    // result variables of the test body are already gone, though callbacks may still refer to
    // them, so nothing may be delivered from here on.
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::destroyInstance();
    }
    // Sends and records the completion, checking the thread it arrives on.
    uint64_t send(HttpRequest request, std::optional<HttpResponse>& out, std::weak_ptr<void> owner = {}) {
        // 10000 is taken to mean that the test chose no timeout. Cutting it to 2000 lets a stuck
        // request fail inside the 3000 ms frame limit below, with its error there to read.
        if (request.timeoutMs == 10000) request.timeoutMs = 2000;
        // The callback holds out by reference, so the variable must outlive the request and must
        // not move in memory meanwhile.
        return HttpClient::getInstance()->send(
            std::move(request),
            [this, &out](const HttpResponse& r) {
                EXPECT_EQ(std::this_thread::get_id(), mainThread_) << "completions run on the main thread";
                EXPECT_FALSE(out.has_value()) << "a request completes once";
                out = r;
            },
            std::move(owner));
    }
    // Runs frames until `done` or the limit passes.
    bool runFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < until) {
            Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(2ms);
        }
        // Asked once more, so a completion in the last frame still counts when the limit has just
        // passed.
        return done();
    }
    void runFramesFor(std::chrono::milliseconds span) {
        runFramesUntil([] { return false; }, span);
    }
    std::thread::id mainThread_;
    LoopbackServer server_;
};

}  // namespace

TEST_F(HttpClientTest, OkReplyArrivesWithStatusHeadersAndBodyDuringAFrame) {
    std::optional<HttpResponse> r;
    HttpRequest req;
    req.url = server_.url("/ok");
    req.tag = "hello-tag";
    uint64_t id = send(req, r);
    // However long the transfer takes, nothing is delivered outside a frame.
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(r.has_value());
    ASSERT_TRUE(runFramesUntil([&] { return r.has_value(); }));
    EXPECT_TRUE(r->succeeded) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello");
    EXPECT_EQ(r->tag, "hello-tag");
    EXPECT_EQ(r->requestId, id);
    bool found = false;
    for (const auto& h : r->headers) found |= h.first == "X-Fruit" && h.second == "berry";
    EXPECT_TRUE(found);
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, PostSendsItsBodyAndHeaders) {
    std::optional<HttpResponse> r;
    HttpRequest req;
    req.url = server_.url("/echo");
    req.method = HttpMethod::Post;
    req.body = "app_id=1&zu_major=2";
    req.headers = {{"Content-Type", "application/x-www-form-urlencoded"}};
    send(req, r);
    ASSERT_TRUE(runFramesUntil([&] { return r.has_value(); }));
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "app_id=1&zu_major=2|application/x-www-form-urlencoded");
}

// Requests that complete, each with what the caller must be told.
struct OutcomeCase {
    const char* name;
    std::string path;  // on the loopback server; "refused" uses a closed port, "scheme:" a raw URL
    int timeoutMs;
    bool succeeded;
    long status;
    const char* errorHas;  // a piece of the error text ("" when none is expected)
    size_t bodySize;  // kAnySize: whatever had arrived when the transfer stopped
};
// The largest size_t, which no body can reach, marks a row whose exact size is not checked; the
// cap is still checked for it.
constexpr size_t kAnySize = static_cast<size_t>(-1);
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of OutcomeCase;
// failures then print the name instead of raw bytes.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class HttpClientOutcome : public HttpClientTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(HttpClientOutcome, CompletesWithTheRightResult) {
    const OutcomeCase& c = GetParam();
    HttpRequest req;
    if (c.path == "refused") {
        req.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    } else if (c.path.rfind("scheme:", 0) == 0) {
        req.url = c.path.substr(7);
    } else {
        req.url = server_.url(c.path);
    }
    req.timeoutMs = c.timeoutMs;
    std::optional<HttpResponse> r;
    send(req, r);
    ASSERT_TRUE(runFramesUntil([&] { return r.has_value(); }));
    EXPECT_EQ(r->succeeded, c.succeeded) << r->error;
    EXPECT_EQ(r->status, c.status);
    EXPECT_NE(r->error.find(c.errorHas), std::string::npos) << r->error;
    if (c.succeeded) {
        EXPECT_TRUE(r->error.empty());
    }
    if (c.bodySize != kAnySize) {
        EXPECT_EQ(r->body.size(), c.bodySize);
    }
    EXPECT_LE(r->body.size(), HttpClient::kMaxBodyBytes);
}

// succeeded tells whether the transfer completed, not whether the server was content: a 500 with
// its 6-byte body counts as success. A failed row keeps status 200 or 302 when a reply had begun,
// and 0 when none came. /slow takes 1 s against a timeout of 200 ms; /exact sits on the cap and
// passes, so the limit is inclusive.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientOutcome,
    ::testing::Values(OutcomeCase{"ServerError", "/fail", 2000, true, 500, "", 6},
                      OutcomeCase{"Timeout", "/slow", 200, false, 0, "Timeout", 0},
                      OutcomeCase{"ConnectionRefused", "refused", 2000, false, 0, "connect", 0},
                      OutcomeCase{"BodyOverTheCap", "/big", 2000, false, 200, "larger than 1048576", kAnySize},
                      OutcomeCase{"StreamedBodyOverTheCap", "/chunked-big", 2000, false, 200, "larger than 1048576",
                                  kAnySize},
                      OutcomeCase{"ReplyCutShort", "/cut", 2000, false, 200, "", kAnySize},
                      OutcomeCase{"BodyExactlyAtTheCap", "/exact", 2000, true, 200, "", HttpClient::kMaxBodyBytes},
                      OutcomeCase{"RedirectFollowed", "/redirect", 2000, true, 200, "", 5},
                      OutcomeCase{"EndlessRedirectsStop", "/loop", 2000, false, 302, "redirect", kAnySize},
                      OutcomeCase{"FileUrlRefused", "scheme:file:///etc/passwd", 2000, false, 0, "only http and https", 0},
                      OutcomeCase{"FtpUrlRefused", "scheme:ftp://127.0.0.1/x", 2000, false, 0, "only http and https", 0}),
    [](const ::testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, NothingIsDeliveredToAnOwnerThatHasGoneOrToACancelledRequest) {
    std::optional<HttpResponse> ownerGone, cancelled, kept;
    auto owner = std::make_unique<HttpOwner>();
    HttpRequest slow;
    slow.url = server_.url("/slow");
    // Shorter than the 1 s reply, so the request whose owner goes soon ends by itself, yet long
    // enough for /ok to arrive while both slow ones are still running.
    slow.timeoutMs = 300;
    send(slow, ownerGone, owner->token());
    uint64_t cancelId = send(slow, cancelled);
    HttpRequest ok;
    ok.url = server_.url("/ok");
    send(ok, kept, owner->token());  // its owner lives on until it is delivered
    ASSERT_TRUE(runFramesUntil([&] { return kept.has_value(); }));

    owner.reset();
    HttpClient::getInstance()->cancel(cancelId);
    HttpClient::getInstance()->cancel(cancelId);  // twice is harmless
    HttpClient::getInstance()->cancel(987654);    // unknown ids are ignored
    // The cancelled request has left the count at once; the one whose owner went stays in it until
    // its transfer ends.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return HttpClient::getInstance()->pendingCount() == 0; }));
    runFramesFor(100ms);
    EXPECT_FALSE(ownerGone.has_value());
    EXPECT_FALSE(cancelled.has_value());
    EXPECT_TRUE(kept->succeeded);
}

TEST_F(HttpClientTest, ShutdownWithRequestsRunningAbortsThemWithoutDelivering) {
    std::optional<HttpResponse> a, b;
    HttpRequest slow;
    slow.url = server_.url("/slow");
    send(slow, a);
    send(slow, b);
    std::this_thread::sleep_for(50ms);
    auto started = std::chrono::steady_clock::now();
    HttpClient::destroyInstance();
    // 500 ms lies below the 1 s that /slow takes, so a shutdown that waited for the replies would
    // fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms) << "shutdown aborts rather than waits";
    Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_FALSE(a.has_value());
    EXPECT_FALSE(b.has_value());
    // A fresh client works after the old one went.
    HttpClient::getInstance()->setNoProxy("*");
    std::optional<HttpResponse> c;
    HttpRequest ok;
    ok.url = server_.url("/ok");
    send(ok, c);
    ASSERT_TRUE(runFramesUntil([&] { return c.has_value(); }));
    EXPECT_EQ(c->status, 200);
}

TEST_F(HttpClientTest, ManyRequestsAtOnceAllCompleteOnce) {
    const int kCount = 20;
    // Sized once: send keeps a reference to each element, and a vector that grew would move them.
    std::vector<std::optional<HttpResponse>> results(kCount);
    for (int i = 0; i < kCount; ++i) {
        HttpRequest req;
        req.url = server_.url(i % 2 ? "/ok" : "/fail");
        req.tag = std::to_string(i);
        send(req, results[static_cast<size_t>(i)]);
    }
    ASSERT_TRUE(runFramesUntil([&] { return HttpClient::getInstance()->pendingCount() == 0; }));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_TRUE(results[static_cast<size_t>(i)].has_value());
        // The tag was set from the index, so tag and status together show that no reply landed in
        // another request's slot.
        EXPECT_EQ(results[static_cast<size_t>(i)]->tag, std::to_string(i));
        EXPECT_EQ(results[static_cast<size_t>(i)]->status, i % 2 ? 200 : 500);
    }
}

// An https server with a self-signed certificate must be refused: certificates are verified.
TEST(HttpClientTls, ASelfSignedServerIsRefused) {
    engine::testing::TempDir dir;
    std::string cert = dir.file("cert.pem"), key = dir.file("key.pem");
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 1 -keyout " + key +
                          " -out " + cert + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "the openssl tool is needed to make a certificate";
    httplib::SSLServer server(cert.c_str(), key.c_str());
    // An ASSERT that fails returns from the test, which works here because the thread has not
    // started; destroying a thread that is still joinable ends the program. The later checks
    // therefore wait until after the join.
    ASSERT_TRUE(server.is_valid());
    bool reached = false;
    server.Get("/ok", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("should not be read", "text/plain");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });

    std::optional<HttpResponse> r;
    HttpRequest req;
    req.url = "https://127.0.0.1:" + std::to_string(port) + "/ok";
    req.timeoutMs = 2000;
    HttpClient::getInstance()->setNoProxy("*");
    HttpClient::getInstance()->send(req, [&](const HttpResponse& resp) { r = resp; });
    auto until = std::chrono::steady_clock::now() + 3s;
    while (!r && std::chrono::steady_clock::now() < until) {
        // With no fixture and no Director frames, completions are taken straight from the client;
        // the 3 s limit leaves room for the 2 s timeout.
        HttpClient::getInstance()->processCompletions();
        std::this_thread::sleep_for(2ms);
    }
    server.stop();
    thread.join();
    HttpClient::destroyInstance();
    Director::destroyInstance();
    ASSERT_TRUE(r.has_value());
    EXPECT_FALSE(r->succeeded);
    // The reason matters: a timeout or a refused connection would also leave succeeded false.
    EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
    EXPECT_TRUE(r->body.empty());
    EXPECT_FALSE(reached);
}

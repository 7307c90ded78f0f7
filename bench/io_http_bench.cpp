// A full HTTP round trip through the client: queued on the main thread, fetched by the worker
// from a loopback server, and delivered back by processCompletions().
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Director.h"
#include "engine/io/HttpClient.h"

namespace {

// The smallest keep-alive HTTP server that answers every request with "ok".
class TinyServer {
public:
    // Binds to port 0 on loopback, so the system picks a free port, and getsockname() reads the
    // chosen one back for url(). Listening starts before the thread does, so a client may connect
    // as soon as the constructor returns.
    TinyServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(listenFd_, 16);
        thread_ = std::thread([this] { run(); });
    }
    // The shutdown wakes the accept() that run() blocks in. The accept thread is joined before
    // clients_ is walked, because run() is what appends to that vector. Each client thread ends
    // once its peer closes the connection, so clients must let go of their connections before this
    // runs.
    ~TinyServer() {
        stopping_ = true;
        ::shutdown(listenFd_, SHUT_RDWR);
        ::close(listenFd_);
        thread_.join();
        for (auto& t : clients_) t.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/report"; }

private:
    void run() {
        while (!stopping_) {
            int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) break;
            clients_.emplace_back([fd] { serve(fd); });
        }
    }
    // Serves one connection until the peer closes it or a read fails. The buffer lives across
    // reads, so a request split over two of them is answered when its blank line arrives, and two
    // requests in one read get two replies.
    static void serve(int fd) {
        std::string buffer;
        char chunk[4096];
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nContent-Type: text/plain\r\n\r\nok";
        for (;;) {
            ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            size_t end;
            while ((end = buffer.find("\r\n\r\n")) != std::string::npos) {
                // Requests here carry no body beyond what Content-Length says; GETs carry none.
                buffer.erase(0, end + 4);
                if (::write(fd, reply.data(), reply.size()) < 0) break;
            }
        }
        ::close(fd);
    }
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;
};

void BM_HttpRoundTrip(benchmark::State& state) {
    TinyServer server;
    engine::HttpClient* http = engine::HttpClient::getInstance();
    http->setNoProxy("*");
    engine::HttpRequest request;
    request.url = server.url();
    request.timeoutMs = 2000;
    for (auto _ : state) {
        bool done = false;
        long status = 0;
        // The callback captures locals of this pass by reference, so the pass must not end before
        // it has run. It is delivered from processCompletions() on this same thread, which is why
        // a plain bool is enough.
        http->send(request, [&](const engine::HttpResponse& r) {
            done = true;
            status = r.status;
        });
        while (!done) {
            http->processCompletions();
            // Yields instead of sleeping, so no sleep interval is added to the measured round
            // trip.
            if (!done) std::this_thread::yield();
        }
        if (status != 200) state.SkipWithError("request failed");
    }
    // Must come before the server goes out of scope: its destructor waits for connection threads
    // that end only when the client side closes.
    engine::HttpClient::destroyInstance();
    engine::Director::destroyInstance();
}

}  // namespace

BENCHMARK(BM_HttpRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_MAIN();

#!/usr/bin/python3
"""A loopback HTTP server for the fetch transport's check (fetch_check.cpp).

    http_fixture_server.py     prints "listening on http://127.0.0.1:PORT" and serves until killed
/ok "ok\\n" with an x-fixture header; /echo the posted Content-Type, a newline and the body;
/redirect 302 to /ok; /hops/N a chain of N redirects ending at /ok; /big 2 MiB; /slow nothing for
5 s; anything else 404. Every answer allows any origin.
"""
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def send(self, code, body, extra=()):
        self.send_response(code)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.send_header("Access-Control-Expose-Headers", "x-fixture")
        self.send_header("Content-Length", str(len(body)))
        for k, v in extra:
            self.send_header(k, v)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        if self.path == "/ok":
            self.send(200, b"ok\n", [("x-fixture", "yes")])
        elif self.path == "/redirect":
            self.send(302, b"", [("Location", "/ok")])
        elif self.path.startswith("/hops/") and self.path[6:].isdigit():
            n = int(self.path[6:])
            self.send(302, b"", [("Location", "/hops/%d" % (n - 1) if n > 1 else "/ok")])
        elif self.path == "/big":
            self.send(200, b"x" * (2 * 1024 * 1024))
        elif self.path == "/slow":
            time.sleep(5)
            try:
                self.send(200, b"late\n")
            except OSError:
                pass
        else:
            self.send(404, b"not found\n")

    def do_POST(self):
        n = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(n)
        self.send(200, (self.headers.get("Content-Type", "") + "\n").encode() + body)


class Server(ThreadingHTTPServer):
    daemon_threads = True


if __name__ == "__main__":
    s = Server(("127.0.0.1", 0), Handler)
    print("listening on http://127.0.0.1:%d" % s.server_address[1], flush=True)
    s.serve_forever()

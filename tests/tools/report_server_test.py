"""The reference report server must not let slow or idle clients pin it down."""
import os
import socket
import subprocess
import sys
import time
import unittest
import urllib.request

SERVER = os.environ.get("REPORT_SERVER") or os.path.join(
    os.path.dirname(__file__), "..", "..", "tools", "report-server")


class ReportServerLimits(unittest.TestCase):
    def setUp(self):
        self.proc = subprocess.Popen(
            [sys.executable, SERVER, "--port", "0", "--timeout", "0.5", "--max-connections", "2",
             "--set", "sec_between_ad=60"],
            stdout=subprocess.PIPE, text=True)
        line = self.proc.stdout.readline().strip()
        self.assertTrue(line.startswith("listening on http://"), line)
        host_port = line[len("listening on http://"):].rstrip("/")
        host, port = host_port.rsplit(":", 1)
        self.addr = (host, int(port))

    def tearDown(self):
        self.proc.terminate()
        self.proc.wait(5)
        self.proc.stdout.close()

    def half_sent(self):
        s = socket.create_connection(self.addr, timeout=5)
        s.sendall(b"POST /report HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\nabc")
        return s

    def post(self):
        req = urllib.request.Request(f"http://{self.addr[0]}:{self.addr[1]}/report", data=b"app_id=1")
        with urllib.request.urlopen(req, timeout=5) as r:
            return r.status, r.read()

    def test_half_sent_request_is_dropped_after_the_timeout(self):
        s = self.half_sent()
        start = time.monotonic()
        self.assertEqual(s.recv(1024), b"")  # closed by the server, nothing answered
        self.assertLess(time.monotonic() - start, 4)
        s.close()
        self.assertEqual(self.post(), (200, b"sec_between_ad=60\n"))

    def test_connections_beyond_the_bound_are_refused_and_the_server_recovers(self):
        held = [self.half_sent(), self.half_sent()]
        time.sleep(0.1)
        extra = socket.create_connection(self.addr, timeout=5)
        reply = extra.recv(1024)
        self.assertTrue(reply.startswith(b"HTTP/1.0 503"), reply)
        extra.close()
        for s in held:
            self.assertEqual(s.recv(1024), b"")
            s.close()
        time.sleep(0.1)
        self.assertEqual(self.post()[0], 200)

    def test_bad_limits_are_refused(self):
        for args in (["--timeout", "0"], ["--max-connections", "0"]):
            r = subprocess.run([sys.executable, SERVER, "--port", "0", *args], capture_output=True, text=True)
            self.assertEqual(r.returncode, 2, args)


if __name__ == "__main__":
    unittest.main()

#!/usr/bin/python3
"""Runs fetch_check.js under node against http_fixture_server.py (both on loopback ports).

    fetch_test.py NODE FETCH_CHECK_JS
"""
import os
import socket
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    node, program = sys.argv[1], sys.argv[2]
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(HERE, "http_fixture_server.py")],
                              stdout=subprocess.PIPE, text=True)
    try:
        base = server.stdout.readline().strip().split(" ")[-1]
        # A port nobody listens on: bound, then closed again.
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        closed = s.getsockname()[1]
        s.close()
        return subprocess.run([node, program, base, str(closed)], timeout=60).returncode
    finally:
        server.kill()
        server.wait()


if __name__ == "__main__":
    sys.exit(main())

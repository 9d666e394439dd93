"""An HTTP CONNECT proxy for the tests, listening on 127.0.0.1.

The configuration comes as one JSON object on standard input: {"log": "<file>"}. Each
CONNECT target is appended to the log file as one line "CONNECT host:port"; the tunnel
then copies bytes both ways until either side closes. Once listening, it prints
"PORT <n>" on standard output.
"""

import json
import os
import select
import socket
import socketserver
import sys


def main():
    config = json.loads(sys.stdin.read())

    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            client = self.request
            head = b""
            while b"\r\n\r\n" not in head:
                part = client.recv(4096)
                if not part:
                    return
                head += part
            line = head.split(b"\r\n", 1)[0].decode("latin-1")
            verb, target = line.split(" ")[:2]
            with open(config["log"], "a", encoding="utf-8") as log:
                log.write("%s %s\n" % (verb, target))
            if verb != "CONNECT":
                client.sendall(b"HTTP/1.1 405 Method Not Allowed\r\nContent-Length: 0\r\n\r\n")
                return
            host, port = target.rsplit(":", 1)
            try:
                upstream = socket.create_connection((host, int(port)), timeout=10)
            except OSError:
                client.sendall(b"HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n")
                return
            client.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            rest = head.split(b"\r\n\r\n", 1)[1]
            if rest:
                upstream.sendall(rest)
            ends = [client, upstream]
            try:
                while True:
                    ready, _, _ = select.select(ends, [], [], 60)
                    if not ready:
                        return
                    for s in ready:
                        data = s.recv(65536)
                        if not data:
                            return
                        (upstream if s is client else client).sendall(data)
            finally:
                upstream.close()

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    os.umask(0o077)
    main()

"""A small HTTP server for the tests (http.server), listening on 127.0.0.1.

The configuration comes as one JSON object on standard input:
  {"requests": "<file>", "status": <n>, "content_type": "..", "body": "..", "encoding": "..",
   "endless": false, "tls": false, "cert_dir": "<dir>", "raw": "<file>"}
Every POST and GET is answered with that status, content type and body (with "endless",
the body again and again without a length, until the client stops reading), and recorded in the
requests file as one JSON line {"path": .., "headers": {..}, "body": .., "raw": ..} (the
body as UTF-8 text, and its bytes in base64). The answer's body is sent in "encoding"
(UTF-8 when not given). With "tls" the server speaks HTTPS with a certificate for 127.0.0.1
made here with openssl (cert_dir/cert.pem, the file a client trusts). Without it, the first
bytes of every connection, as they came, are added to the "raw" file as one base64 line, and
a connection that opens with a TLS handshake is closed at once. Once listening,
the server prints "PORT <n>" on standard output.
"""

import base64
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys


def make_certificate(folder):
    cert = os.path.join(folder, "cert.pem")
    key = os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", key, "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    return context


def main():
    config = json.loads(sys.stdin.read())
    answer = config["body"].encode(config.get("encoding") or "utf-8")

    tls = bool(config.get("tls"))

    class Handler(http.server.BaseHTTPRequestHandler):
        timeout = 30

        def handle(self):
            if not tls and config.get("raw"):
                try:
                    first = self.request.recv(65536, socket.MSG_PEEK)
                except OSError:
                    first = b""
                with open(config["raw"], "a", encoding="ascii") as log:
                    log.write(base64.b64encode(first).decode("ascii") + "\n")
                if first[:1] == b"\x16":
                    return
            super().handle()

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0"))
            raw = self.rfile.read(length)
            body = raw.decode("utf-8", errors="replace")
            with open(config["requests"], "a", encoding="utf-8") as log:
                log.write(json.dumps({"path": self.path,
                                      "headers": {k.lower(): v for k, v in self.headers.items()},
                                      "body": body,
                                      "raw": base64.b64encode(raw).decode("ascii")}) + "\n")
            self.send_response(config["status"])
            self.send_header("Content-Type", config["content_type"])
            if config.get("endless"):
                self.send_header("Connection", "close")
                self.end_headers()
                try:
                    while True:
                        self.wfile.write(answer)
                except OSError:
                    pass
                return
            self.send_header("Content-Length", str(len(answer)))
            self.end_headers()
            self.wfile.write(answer)

        do_GET = do_POST

        def log_message(self, *args):
            pass

    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    if tls:
        server.socket = make_certificate(config["cert_dir"]).wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    finally:
        server.server_close()


if __name__ == "__main__":
    os.umask(0o077)
    main()

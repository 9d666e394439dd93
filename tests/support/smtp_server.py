"""A real SMTP server for the tests (Debian's aiosmtpd), listening on 127.0.0.1.

The configuration comes as one JSON object on standard input:
  {"messages": "<file>", "events": "<file>", "starttls": bool, "require_starttls": bool, "cert_dir": "<dir>",
   "user": "..", "password": "..", "refuse": ["address", ..]}
With "starttls" the server offers STARTTLS with a certificate for 127.0.0.1 made here with
openssl (cert_dir/cert.pem, the file a client trusts) and, unless "require_starttls" is
false, requires it before AUTH and MAIL. With a user the server requires AUTH; when
STARTTLS is not required AUTH is offered in plain text too.
Each message received is recorded in the messages file as one JSON line
{"from", "to", "headers", "body" (decoded), "tls", "attachments"} (each attachment as
{"content_type", "filename", "data" (base64)}, in the message's order); each AUTH attempt as {"auth", "tls"} in
the events file. Recipients in "refuse" are refused with 550. Once listening, the server
prints "PORT <n>" on standard output.
"""

import asyncio
import base64
import json
import logging
import os
import ssl
import subprocess
import sys
import warnings
from email import message_from_bytes, policy

from aiosmtpd.smtp import SMTP, AuthResult


def append(path, record):
    with open(path, "a", encoding="utf-8") as f:
        f.write(json.dumps(record) + "\n")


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
    # The plain-text server requires AUTH without TLS on purpose: no warnings about it.
    warnings.simplefilter("ignore")
    logging.disable(logging.WARNING)
    config = json.loads(sys.stdin.read())
    starttls = bool(config.get("starttls"))
    required = starttls and bool(config.get("require_starttls", True))
    user = config.get("user", "")
    refuse = set(config.get("refuse", []))
    context = make_certificate(config["cert_dir"]) if starttls else None

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address in refuse:
                return "550 5.1.1 mailbox unavailable"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            message = message_from_bytes(envelope.original_content, policy=policy.default)
            body = message.get_body(("html", "plain"))
            append(config["messages"], {
                "from": envelope.mail_from,
                "to": envelope.rcpt_tos,
                "headers": {k: str(v) for k, v in message.items()},
                "content_type": message.get_content_type(),
                "body": body.get_content() if body is not None else "",
                "charset": body.get_content_charset() if body is not None else "",
                "attachments": [{"content_type": part.get_content_type(),
                                 "filename": part.get_filename() or "",
                                 "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii")}
                                for part in message.iter_attachments()],
                "tls": session.ssl is not None,
            })
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = auth_data.login.decode("utf-8", "replace") if auth_data.login else ""
        password = auth_data.password.decode("utf-8", "replace") if auth_data.password else ""
        ok = login == user and password == config.get("password", "")
        append(config["events"], {"auth": login, "ok": ok, "tls": session.ssl is not None})
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return SMTP(Handler(), hostname="sink.test", tls_context=context, require_starttls=required,
                    authenticator=authenticator, auth_required=bool(user), auth_require_tls=required)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    finally:
        server.close()


if __name__ == "__main__":
    os.umask(0o077)
    main()

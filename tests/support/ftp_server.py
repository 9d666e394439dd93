"""A real FTP server for the tests (pyftpdlib), listening on 127.0.0.1.

The configuration comes as one JSON object on standard input:
  {"commands": "<file>",                          where every command received is written
   "accounts": [{"user": .., "password": .., "home": .., "perm": ..,
                 "overrides": [{"dir": .., "perm": ..}]}]}
Once listening, the server prints "PORT <n>" on standard output. Each command received is
written to the commands file as one line "<session> <COMMAND> <argument>", with the
argument of PASS masked, and each reply as "<session> < <reply line>".
"""

import json
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    config = json.loads(sys.stdin.read())
    log_path = config["commands"]

    authorizer = DummyAuthorizer()
    for account in config["accounts"]:
        authorizer.add_user(account["user"], account["password"], account["home"],
                            perm=account.get("perm", "elradfmwMT"))
        for override in account.get("overrides", []):
            authorizer.override_perm(account["user"], override["dir"], override["perm"],
                                     recursive=True)

    log = open(log_path, "a", buffering=1, encoding="utf-8")
    sessions = {"next": 0}

    class Handler(FTPHandler):
        def on_connect(self):
            sessions["next"] += 1
            self.session_number = sessions["next"]
            log.write("%d CONNECT\n" % self.session_number)

        def on_disconnect(self):
            log.write("%d DISCONNECT\n" % getattr(self, "session_number", 0))

        def pre_process_command(self, line, cmd, arg):
            shown = "****" if cmd == "PASS" else (arg or "")
            log.write(("%d %s %s" % (self.session_number, cmd, shown)).rstrip() + "\n")
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        def respond(self, resp, logfun=logging.debug):
            log.write("%d < %s\n" % (getattr(self, "session_number", 0), resp))
            return FTPHandler.respond(self, resp, logfun)

    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.auth_failed_timeout = 0  # a refused login answers at once
    logging.basicConfig(level=logging.ERROR)  # errors of the server reach the test output

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    try:
        server.serve_forever(handle_exit=True)
    finally:
        server.close_all()
        log.close()


if __name__ == "__main__":
    os.umask(0o077)
    main()

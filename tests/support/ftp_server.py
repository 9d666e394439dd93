"""A real FTP server for the tests (pyftpdlib), listening on 127.0.0.1.

The configuration comes as one JSON object on standard input:
  {"commands": "<file>",                          where every command received is written
   "accounts": [{"user": .., "password": .., "home": .., "perm": ..,
                 "overrides": [{"dir": .., "perm": ..}]}],
   "faults": [{"command": "STOR", "match": "pessoas", "action": .., "bytes": n,
               "exact": false, "times": 0}]}
A fault makes the server misbehave on the commands of that verb whose argument holds
`match` (every one when empty; is `match` when "exact"), the first `times` of them (every
one when 0):
  "silence"      never answers the command (nor any later one of the session);
  "no-226"       stores the file but never says that the transfer is complete;
  "cut"          closes the data connection once `bytes` bytes have arrived;
  "reset"        resets the data connection once `bytes` bytes have arrived, and says
                 nothing more of the transfer;
  "stop-reading" stops reading the data connection once `bytes` bytes have arrived;
  "endless"      (MLSD) sends a listing that never ends;
  "refuse"       answers 550 without doing anything;
  "refuse-over"  (RNTO) answers 550 when the target exists, as servers that do not rename
                 over a file do.
Once listening, the server prints "PORT <n>" on standard output. Each command received is
written to the commands file as one line "<session> <COMMAND> <argument>", with the
argument of PASS masked, and each reply as "<session> < <reply line>".
"""

import json
import logging
import os
import socket
import struct
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import BufferedIteratorProducer, DTPHandler, FTPHandler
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
    faults = config.get("faults", [])

    def fault_for(cmd, arg):
        for fault in faults:
            if fault["command"] != cmd:
                continue
            match = fault.get("match", "")
            if (arg or "") != match if fault.get("exact") else match not in (arg or ""):
                continue
            if fault.get("times", 0) > 0:
                if fault.get("used", 0) >= fault["times"]:
                    continue
                fault["used"] = fault.get("used", 0) + 1
            return fault
        return None

    class Dtp(DTPHandler):
        def handle_read(self):
            fault = getattr(self.cmd_channel, "data_fault", None)
            if fault is None:
                return DTPHandler.handle_read(self)
            if fault["action"] == "stop-reading" and self.tot_bytes_received >= fault.get("bytes", 0):
                self.ioloop.unregister(self._fileno)
                return None
            DTPHandler.handle_read(self)
            if fault["action"] == "reset" and self.tot_bytes_received >= fault.get("bytes", 0):
                self.cmd_channel.data_fault = None
                self.cmd_channel.swallow_426 = True
                self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                self.transfer_finished = False
                self.close()
                return None
            if fault["action"] == "cut" and self.tot_bytes_received >= fault.get("bytes", 0):
                self.cmd_channel.data_fault = None
                self._resp = ("426 Connection closed; transfer aborted.", logging.debug)
                self.transfer_finished = False
                self.close()
            return None

        handle_read_event = handle_read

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
            if getattr(self, "silent", False):
                return None
            fault = fault_for(cmd, arg)
            if fault is not None:
                action = fault["action"]
                if action == "silence":
                    self.silent = True
                    return None
                if action == "refuse":
                    self.respond("550 Refused by the test.")
                    return None
                if action == "refuse-over" and os.path.exists(self.fs.ftp2fs(arg)):
                    self.respond("550 The target exists.")
                    return None
                if action == "endless":
                    self.endless_listing = True
                if action == "no-226":
                    self.swallow_226 = True
                if action in ("cut", "stop-reading", "reset"):
                    self.data_fault = fault
            return FTPHandler.pre_process_command(self, line, cmd, arg)

        def ftp_MLSD(self, path):
            if not getattr(self, "endless_listing", False):
                return FTPHandler.ftp_MLSD(self, path)
            self.endless_listing = False

            def lines():
                n = 0
                while True:
                    n += 1
                    yield ("type=file;size=1;modify=20260101000000; foto%d.jpg\r\n" % n).encode()

            self.push_dtp_data(BufferedIteratorProducer(lines()), isproducer=True, cmd="MLSD")
            return path

        def respond(self, resp, logfun=logging.debug):
            if getattr(self, "swallow_426", False) and resp.startswith("426"):
                self.swallow_426 = False
                return None
            if getattr(self, "swallow_226", False) and resp.startswith("226"):
                self.swallow_226 = False
                self.silent = True
                return None
            log.write("%d < %s\n" % (getattr(self, "session_number", 0), resp))
            return FTPHandler.respond(self, resp, logfun)

    Handler.authorizer = authorizer
    Handler.dtp_handler = Dtp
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

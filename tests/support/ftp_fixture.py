#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the tests: one account over a folder, a
log of every command it gets (the password masked), and switches for a slow
data connection and a server without MLSD. Prints "port N" once it listens.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--throttle", type=int, default=0, help="bytes per second sent")
    parser.add_argument("--no-mlsd", action="store_true")
    args = parser.parse_args()

    log = open(args.log, "a", buffering=1)

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            log.write("PASS ***\n" if cmd == "PASS" else (cmd + (" " + arg if arg else "")) + "\n")
            return super().pre_process_command(line, cmd, arg)

        def on_disconnect(self):
            log.write("DISCONNECT\n")

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    Handler.authorizer = authorizer
    if args.throttle:
        dtp = type("SlowData", (ThrottledDTPHandler,), {"write_limit": args.throttle})
        Handler.dtp_handler = dtp
    if args.no_mlsd:
        Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k != "MLSD"}

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("port %d" % server.address[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())

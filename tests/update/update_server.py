#!/usr/bin/env python3
"""Local update servers for the update client's tests: FTP/FTPS (pyftpdlib) and HTTP/HTTPS
(http.server), or a server that accepts and never answers. Listens on 127.0.0.1 only, on a free
port, which it prints as "PORT <n>" once it is ready. Commands received are written to --log."""
import argparse
import base64
import email.utils
import os
import socket
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

p = argparse.ArgumentParser()
p.add_argument("--mode", choices=["ftps", "ftp", "https", "http", "silent"], required=True)
p.add_argument("--root", default=".")
p.add_argument("--user", default="guncel")
p.add_argument("--password", default="")
p.add_argument("--readonly-user", default="")
p.add_argument("--cert", default="")
p.add_argument("--key", default="")
p.add_argument("--log", default="")
p.add_argument("--no-mlsd", action="store_true")
p.add_argument("--drop-after", type=int, default=-1, help="cut a download after this many bytes")
p.add_argument("--size-delta", type=int, default=0, help="listed size = real size + delta")
p.add_argument("--endless", choices=["", "unannounced", "announced"], default="",
               help="HTTP: a download sends the file again and again until the client stops it, without a "
                    "length or announcing a huge one; HEAD still lists the real size. The bytes sent are "
                    "logged as SENT <n>")
args = p.parse_args()

log_lock = threading.Lock()


def log(line):
    if not args.log:
        return
    with log_lock, open(args.log, "a", encoding="utf-8") as f:
        f.write(line + "\n")


def announce(port):
    print("PORT %d" % port, flush=True)


def run_silent():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    s.listen(8)
    announce(s.getsockname()[1])
    held = []
    while True:
        c, _ = s.accept()
        held.append(c)  # accepted, never answered


def run_ftp(tls):
    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.filesystems import AbstractedFS
    from pyftpdlib.handlers import DTPHandler, FTPHandler, FileProducer
    from pyftpdlib.servers import FTPServer

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")
    if args.readonly_user:
        authorizer.add_user(args.readonly_user, args.password, args.root, perm="elr")

    class FS(AbstractedFS):
        def getsize(self, path):
            return super().getsize(path) + args.size_delta

    class CutProducer(FileProducer):
        """Sends the first --drop-after bytes of the file, then drops the whole session."""
        def __init__(self, file, type, handler):
            super().__init__(file, type)
            self.left = args.drop_after
            self.handler = handler

        def more(self):
            if self.left <= 0:
                self.handler.close()
                return b""
            data = super().more()[: self.left]
            self.left -= len(data)
            return data

    def commands(base):
        class Handler(base):
            abstracted_fs = FS
            if args.no_mlsd:
                proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in ("MLSD", "MLST")}

            def pre_process_command(self, line, cmd, arg):
                log(cmd)
                return super().pre_process_command(line, cmd, arg)

            def ftp_RETR(self, file):
                if args.drop_after < 0:
                    return super().ftp_RETR(file)
                try:
                    fd = self.run_as_current_user(self.fs.open, file, "rb")
                except OSError as err:
                    self.respond("550 %s." % err.strerror)
                    return
                producer = CutProducer(fd, self._current_type, self)
                self.push_dtp_data(producer, isproducer=True, file=fd, cmd="RETR")
        return Handler

    if tls:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DataHandler(TLS_DTPHandler):
            # pyftpdlib 1.5.7 closes a data channel that is neither receiving nor initialised when it
            # is polled for reading, which cuts the TLS handshake of the data connection short.
            def readable(self):
                if self._ssl_accepting or self._ssl_want_read:
                    return True
                return super().readable()

        handler = commands(TLS_FTPHandler)
        handler.certfile = args.cert
        handler.keyfile = args.key
        handler.tls_control_required = True
        handler.tls_data_required = True
        handler.dtp_handler = DataHandler
    else:
        handler = commands(FTPHandler)
        handler.dtp_handler = DTPHandler
    handler.authorizer = authorizer
    handler.auth_failed_timeout = 0.1
    handler.passive_ports = None
    handler.masquerade_address = None
    import logging
    logging.getLogger("pyftpdlib").setLevel(logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), handler)
    announce(server.socket.getsockname()[1])
    server.serve_forever(handle_exit=False)


def run_http(tls):
    root = os.path.abspath(args.root)

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *a):
            pass

        def authorised(self):
            if not args.password:
                return True
            want = base64.b64encode(("%s:%s" % (args.user, args.password)).encode()).decode()
            return self.headers.get("Authorization", "") == "Basic " + want

        def target(self):
            rel = self.path.split("?", 1)[0].lstrip("/")
            path = os.path.normpath(os.path.join(root, rel))
            if not path.startswith(root):
                return None
            return path

        def head_or_get(self, body):
            log(self.command + " " + self.path)
            if not self.authorised():
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="update"')
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            path = self.target()
            if path is None or not os.path.exists(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if os.path.isdir(path):
                self.send_response(200)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                data = f.read()
            if body and args.endless:
                self.send_endless(data)
                return
            self.send_response(200)
            self.send_header("Content-Length", str(len(data) + args.size_delta))
            self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True))
            self.end_headers()
            if not body:
                return
            if args.drop_after >= 0:
                self.wfile.write(data[: args.drop_after])
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)
                return
            self.wfile.write(data)
            if args.size_delta:
                self.wfile.flush()
                self.close_connection = True
                self.connection.shutdown(socket.SHUT_RDWR)

        def send_endless(self, data):
            self.send_response(200)
            if args.endless == "announced":
                self.send_header("Content-Length", str(1 << 40))
            else:
                self.send_header("Connection", "close")
            self.end_headers()
            self.close_connection = True
            sent = 0
            try:
                # Bounded only so that a client that never stops cannot fill the disk of the test run.
                while sent < (1 << 31):
                    self.wfile.write(data)
                    sent += len(data)
            except (OSError, ssl.SSLError):
                pass
            log("SENT %d" % sent)

        def do_HEAD(self):
            self.head_or_get(False)

        def do_GET(self):
            self.head_or_get(True)

    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.cert, args.key)
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    announce(server.server_address[1])
    server.serve_forever()


if args.mode == "silent":
    run_silent()
elif args.mode in ("ftps", "ftp"):
    run_ftp(args.mode == "ftps")
else:
    run_http(args.mode == "https")

#!/usr/bin/env python3
"""A server that misbehaves, on a loopback port picked at run time, for the game's tests.

  fake_server.py hostile STATUS BODY      every route answers STATUS with BODY
  fake_server.py proxy UPSTREAM [--drop PATH]... [--hold PATH MARKER]
      forwards every request to UPSTREAM; the first request to each PATH is forwarded and its
      answer dropped (--drop: it breaks off after its headers) or held back (--hold: MARKER
      is written once the upstream has answered, then nothing more is sent until the end)

It prints "listening on http://127.0.0.1:PORT" and serves until it is killed, or for two
minutes at most.
"""
import http.server
import os
import sys
import threading
import urllib.error
import urllib.request

LIFETIME_SECONDS = 120


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = None
    status = 200
    body = b"{}"
    upstream = ""
    drop = set()
    hold = None
    marker = None
    taken = set()
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def _answer(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _first(self, paths):
        with Handler.lock:
            if self.path not in paths or self.path in Handler.taken:
                return False
            Handler.taken.add(self.path)
            return True

    def _serve(self):
        length = int(self.headers.get("Content-Length") or 0)
        sent = self.rfile.read(length) if length else b""
        if Handler.mode == "hostile":
            self._answer(Handler.status, Handler.body)
            return
        request = urllib.request.Request(Handler.upstream + self.path, data=sent or None,
                                         method=self.command)
        for name in ("Authorization", "Content-Type", "Idempotency-Key", "Accept-Language"):
            if self.headers.get(name):
                request.add_header(name, self.headers.get(name))
        try:
            with urllib.request.urlopen(request, timeout=30) as r:
                status, answer = r.status, r.read()
        except urllib.error.HTTPError as e:
            status, answer = e.code, e.read()
        if self._first(Handler.drop):
            # The answer starts and breaks off: a client cannot take it for a stale connection
            # and send the request again by itself.
            self.send_response(status)
            self.send_header("Content-Length", str(len(answer) + 100))
            self.end_headers()
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(2)
            return
        if self._first({Handler.hold}):
            with open(Handler.marker, "w") as f:
                f.write("answered upstream\n")
            threading.Event().wait(LIFETIME_SECONDS)
            return
        self._answer(status, answer)

    do_GET = do_POST = do_PUT = do_DELETE = _serve


def main():
    args = sys.argv[1:]
    Handler.mode = args[0]
    if Handler.mode == "hostile":
        Handler.status = int(args[1])
        Handler.body = args[2].encode()
    else:
        Handler.upstream = args[1].rstrip("/")
        rest = args[2:]
        while rest:
            if rest[0] == "--drop":
                Handler.drop.add(rest[1])
                rest = rest[2:]
            elif rest[0] == "--hold":
                Handler.hold, Handler.marker, rest = rest[1], rest[2], rest[3:]
            else:
                sys.exit("unknown option " + rest[0])
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print("listening on http://127.0.0.1:%d" % server.server_address[1], flush=True)
    threading.Timer(LIFETIME_SECONDS, lambda: os._exit(0)).start()
    server.serve_forever()


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Serves the web build (bash scripts/web.sh serve): the folder's files with the content types a
browser needs (application/wasm for the program, the manifest's own type), the pre-compressed
.gz beside a file sent instead of it to a browser that accepts gzip, and no caching by the
browser (the service worker keeps the installed copy). Listens on 127.0.0.1 unless told
otherwise. Standard library only.

    python3 tools/web_serve.py --dir build/web [--port 8080] [--host 127.0.0.1]
"""

import argparse
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".json": "application/json",
}


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    server_version = "shardwick-web"

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write("%s %s\n" % (self.address_string(), fmt % args))

    def resolve(self):
        path = urllib.parse.urlsplit(self.path).path
        path = posixpath.normpath(urllib.parse.unquote(path))
        parts = [p for p in path.split("/") if p not in ("", ".", "..")]
        full = os.path.join(self.root, *parts)
        if os.path.isdir(full):
            full = os.path.join(full, "index.html")
        return full

    def send_file(self, head_only):
        full = self.resolve()
        if not os.path.isfile(full) or full.endswith(".gz"):
            self.send_error(404, "not found")
            return
        kind = TYPES.get(os.path.splitext(full)[1], "application/octet-stream")
        body_path, encoding = full, None
        accepts = self.headers.get("Accept-Encoding", "")
        if "gzip" in accepts and os.path.isfile(full + ".gz"):
            body_path, encoding = full + ".gz", "gzip"
        size = os.path.getsize(body_path)
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if head_only:
            return
        with open(body_path, "rb") as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)

    def do_GET(self):
        self.send_file(False)

    def do_HEAD(self):
        self.send_file(True)


def main():
    ap = argparse.ArgumentParser(description="serve the web build")
    ap.add_argument("--dir", default="build/web")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--verbose", action="store_true", help="log every request")
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"web.sh serve: no web build in {args.dir} (run bash scripts/web.sh first)")
    Handler.root = os.path.abspath(args.dir)
    server = http.server.ThreadingHTTPServer((args.host, args.port), Handler)
    server.verbose = args.verbose
    server.daemon_threads = True
    print(f"serving {args.dir} on http://{args.host}:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts the web build together in its output folder (scripts/web.sh runs it): the program
(shardwick.js, .wasm, .data) from the build folder, the page (tools/web/index.html with the
files' sizes filled in), the web app manifest, the icons, the service worker (its cache named
after the files' contents, so that a new build replaces the old one) and a .gz beside every
file for the server to send pre-compressed. Standard library only.

    python3 tools/web_page.py --build BUILD_DIR --out OUT_DIR
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = ["shardwick.js", "shardwick.wasm", "shardwick.data"]
ICONS = [192, 512]


def copy_if_changed(src, dst):
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return
    shutil.copyfile(src, dst)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def gzip_beside(path):
    with open(path, "rb") as f:
        data = f.read()
    # mtime 0: the same input gives the same bytes, so the cache name does not churn.
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, compresslevel=9, mtime=0))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", required=True)
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    for name in PROGRAM:
        src = os.path.join(args.build, name)
        if not os.path.isfile(src):
            sys.exit(f"web_page.py: {src} is missing (was the program built?)")
        copy_if_changed(src, os.path.join(args.out, name))

    for size in ICONS:
        icon = os.path.join(args.out, f"icon-{size}.png")
        if not os.path.isfile(icon):
            subprocess.run([sys.executable, os.path.join(HERE, "make_icon.py"), icon, str(size)],
                           check=True)

    sizes = {name: os.path.getsize(os.path.join(args.out, name)) for name in PROGRAM}
    with open(os.path.join(HERE, "web", "index.html"), encoding="utf-8") as f:
        page = f.read().replace("/*SIZES*/{}", json.dumps(sizes))
    write(os.path.join(args.out, "index.html"), page)

    manifest = {
        "name": "Shardwick",
        "short_name": "Shardwick",
        "description": "First-person bottle shooting: turn, zoom and break the bottles in time.",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": f"icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png",
                   "purpose": "any"} for s in ICONS],
    }
    write(os.path.join(args.out, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")

    files = ["./", "index.html", "manifest.webmanifest"] + PROGRAM + [f"icon-{s}.png" for s in ICONS]
    digest = hashlib.sha256()
    for name in files[1:]:
        with open(os.path.join(args.out, name), "rb") as f:
            digest.update(f.read())
    with open(os.path.join(HERE, "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace('"/*CACHE*/"', json.dumps("shardwick-" + digest.hexdigest()[:16]))
    worker = worker.replace("/*FILES*/[]", json.dumps(files))
    write(os.path.join(args.out, "sw.js"), worker)

    for name in ["index.html", "manifest.webmanifest", "sw.js"] + PROGRAM:
        gzip_beside(os.path.join(args.out, name))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Compresses a file as Debian keeps its documentation: gzip at the highest level, with no name
and no time stamp, so every build writes the same bytes. Standard library only.

    python3 tools/gzip_file.py IN OUT.gz
"""

import gzip
import sys


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: gzip_file.py IN OUT.gz")
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    with open(sys.argv[2], "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0, compresslevel=9) as z:
            z.write(data)


if __name__ == "__main__":
    main()

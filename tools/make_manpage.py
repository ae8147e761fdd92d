#!/usr/bin/env python3
"""Writes the game's manual page (section 6) from the program's own --help text, so the page
and the program never disagree. Output is gzip-compressed with no time stamp, the same bytes from
every build. Standard library only.

    python3 tools/make_manpage.py PROGRAM OUT.6.gz
"""

import gzip
import re
import subprocess
import sys

DESCRIPTION = """\
Shardwick is a first-person 3D shooting game. You stand at a fixed spot, turn the view by
dragging (the mouse is your finger), zoom through a rifle scope and break bottles against a time
limit and a bullet allowance, while civilians must not be hit and gunmen shoot back. Escape is
the back key."""

FILES = [
    ("$XDG_DATA_HOME/shardwick/prefs.json",
     "the player's progress and sound setting (~/.local/share/shardwick/prefs.json when "
     "XDG_DATA_HOME is not set), with its last good copy prefs.json.bak beside it; removing "
     "the package leaves them in place"),
    ("/usr/share/shardwick/assets/", "the game's scenes, sounds, pictures and default settings"),
]


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_manpage.py PROGRAM OUT.6.gz")
    help_text = subprocess.run([sys.argv[1], "--help"], check=True, capture_output=True, text=True).stdout
    lines = help_text.splitlines()
    out = ['.TH SHARDWICK 6 "" "Shardwick" "Games"', ".SH NAME", "shardwick \\- first-person bottle shooting game",
           ".SH SYNOPSIS", ".B shardwick", "[\\fIoptions\\fR]", ".SH DESCRIPTION", escape(DESCRIPTION.replace("\n", " ")),
           ".SH OPTIONS"]
    tail = []
    # "  --name ARG  text": the argument is written in capitals (N, FILE, WxH, S[,S...]).
    option = re.compile(r"^  (--[\w-]+(?: [A-Z][\w,.\[\]-]*)?)(?:\s+(.*))?$")
    for line in lines[1:]:
        m = option.match(line)
        if m and not tail:
            out += [".TP", "\\fB" + escape(m.group(1)) + "\\fR"]
            if m.group(2):
                out.append(escape(m.group(2).strip()))
        elif line.startswith("   ") and not tail:
            out.append(escape(line.strip()))
        else:
            tail.append(line.strip())
    if tail:
        out += [".SH NOTES", escape(" ".join(t for t in tail if t))]
    out.append(".SH FILES")
    for name, what in FILES:
        out += [".TP", "\\fI" + escape(name) + "\\fR", escape(what)]
    data = ("\n".join(out) + "\n").encode()
    with open(sys.argv[2], "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0) as z:
            z.write(data)


if __name__ == "__main__":
    main()

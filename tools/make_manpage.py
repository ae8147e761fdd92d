#!/usr/bin/env python3
"""Writes the game's manual page (section 6) from the program's own --help and --version text,
so the page and the program never disagree: the options, the notes and the exit statuses come
from --help. DATE (YYYY-MM-DD) is the release's, so the page does not change from build to build.
Output is gzip-compressed with no time stamp, the same bytes from every build. Standard library
only.

    python3 tools/make_manpage.py PROGRAM OUT.6.gz DATE
"""

import gzip
import re
import subprocess
import sys
import textwrap

DESCRIPTION = """\
Shardwick is a first-person 3D shooting game. You stand at a fixed spot, turn the view by
dragging (the mouse is your finger), zoom through a rifle scope and break bottles against a time
limit and a bullet allowance, while civilians must not be hit and gunmen shoot back. Escape is
the back key."""

ENVIRONMENT = [
    ("SHARDWICK_ASSETS", "the folder of the game's files, when --assets is not given; the "
     "program's exit status is 3 when it names no folder"),
    ("XDG_DATA_HOME", "where the preference file is kept (~/.local/share when not set)"),
    ("XDG_CACHE_HOME", "where the glyph cache is kept (~/.cache when not set)"),
    ("SDL_VIDEODRIVER", "the video driver; offscreen renders with no display (the frames can "
     "still be saved with --screenshot)"),
]

FILES = [
    ("$XDG_DATA_HOME/shardwick/prefs.json",
     "the player's progress and sound setting (~/.local/share/shardwick/prefs.json when "
     "XDG_DATA_HOME is not set), with its last good copy prefs.json.bak beside it; removing "
     "the package leaves them in place"),
    ("$XDG_CACHE_HOME/shardwick/glyphs-*.bin",
     "the shapes of the letters already drawn, one file per font (~/.cache/shardwick when "
     "XDG_CACHE_HOME is not set); deleting them is always safe"),
    ("/usr/share/shardwick/assets/", "the game's scenes, sounds, pictures and default settings"),
    ("/usr/share/fonts/truetype/dejavu/",
     "the DejaVu Sans fonts, regular and bold, which the installed game reads from there"),
]


def escape(text):
    """Text lines of at most 80 bytes, as the page's source is read; none starts a request."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    lines = textwrap.wrap(text, 78, break_long_words=False, break_on_hyphens=False)
    return "\n".join("\\&" + line if line.startswith((".", "'")) else line for line in lines)


def run(program, option):
    return subprocess.run([program, option], check=True, capture_output=True, text=True).stdout


def exit_statuses(text):
    """ "0 done, 1 the pilot ..., 2 ..." -> [("0", "done"), ("1", "the pilot ..."), ...]."""
    text = text.strip().rstrip(".")
    return re.findall(r"(\d+) (.*?)(?=, \d+ |$)", text)


def tagged(entries, font):
    out = []
    for name, what in entries:
        out += [".TP", "\\f" + font + escape(name) + "\\fR", escape(what)]
    return out


def main():
    if len(sys.argv) != 4 or not re.fullmatch(r"\d{4}-\d\d-\d\d", sys.argv[3]):
        sys.exit("usage: make_manpage.py PROGRAM OUT.6.gz YYYY-MM-DD")
    program, target, date = sys.argv[1:]
    version = run(program, "--version").split()[-1]
    lines = run(program, "--help").splitlines()
    out = ['.TH SHARDWICK 6 %s "Shardwick %s" "Games"' % (date, version), ".SH NAME",
           "shardwick \\- first-person bottle shooting game", ".SH SYNOPSIS", ".B shardwick",
           "[\\fIoptions\\fR]", ".SH DESCRIPTION", escape(DESCRIPTION.replace("\n", " ")),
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
    # The help's last sentence, "Exit status: ...", may run over several lines.
    text = " ".join(t for t in tail if t)
    notes, _, statuses = text.partition("Exit status:")
    if not statuses:
        sys.exit("make_manpage.py: the --help text has no \"Exit status:\" sentence")
    if notes.strip():
        out += [".SH NOTES", escape(notes.strip())]
    out.append(".SH EXIT STATUS")
    out += tagged(exit_statuses(statuses), "B")
    out.append(".SH ENVIRONMENT")
    out += tagged(ENVIRONMENT, "B")
    out.append(".SH FILES")
    out += tagged(FILES, "I")
    data = ("\n".join(out) + "\n").encode()
    with open(target, "wb") as f:
        with gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=0) as z:
            z.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The editor's key scripts (edit_scripts.txt) on one PC, each file's bytes
after the script held to the table's.

    edit_scripts.py --pc host --hanframe TOOL [--only NAME,...]
    edit_scripts.py --pc dos --hanframe TOOL --run-dir DOS_RUN [--only NAME,...]

host runs the editor headless through `hanframe run --program edit`; dos
runs HANEDIT.EXE in DOSBox through `hanframe dos`, from a folder with the
files it reads.  Each case works in a folder of its own, on a file named
NOTE.TXT (a DOS name, so every PC can have it).  A case that fails says what
the file holds and what the table wants, in one line, and the run ends with
status 1.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "edit_scripts.txt")
CODECS = {"CP949": "cp949", "EUC-KR": "euc_kr", "UTF-8": "utf-8", "JOHAB": "johab"}
ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}


class Failure(Exception):
    pass


def parse_bytes(spec):
    """CODE:TEXT as bytes: TEXT in the code, \\xNN a byte as it is."""
    code, _, text = spec.partition(":")
    if code not in CODECS:
        raise Failure("no code %r in %r" % (code, spec))
    out = bytearray()
    piece = ""
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in ESCAPES:
            piece += ESCAPES[text[i + 1]]
            i += 2
        elif c == "\\" and text[i + 1:i + 2] == "x":
            out += piece.encode(CODECS[code])
            piece = ""
            out.append(int(text[i + 2:i + 4], 16))
            i += 4
        else:
            piece += c
            i += 1
    out += piece.encode(CODECS[code])
    return bytes(out)


def read_table(path=TABLE):
    """The cases, in order: dicts of name, run, args, file, keys, saved."""
    cases = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = re.match(r"^\[(\w+)\]$", line)
            if m:
                cases.append({"name": m.group(1), "run": "", "args": "", "file": None, "keys": "", "saved": None})
                continue
            key, sep, value = line.partition(": ")
            if not sep or not cases or key not in ("run", "args", "file", "keys", "saved"):
                raise Failure("%s:%d: not a line of a case: %r" % (path, number, line))
            cases[-1][key] = value
    for case in cases:
        if case["saved"] is None or not case["keys"]:
            raise Failure("%s: case %s has no keys or no saved bytes" % (path, case["name"]))
    return cases


def run_host(args, case, folder):
    """The case through `hanframe run` in folder; the file's bytes."""
    command = [args.hanframe, "run", "--program", "edit"] + case["run"].split() + ["--keys", case["keys"]]
    command += ["--"] + case["args"].split() + ["NOTE.TXT"]
    r = subprocess.run(command, cwd=folder, capture_output=True, text=True, timeout=120)
    if r.returncode != 0 or r.stderr:
        raise Failure("hanframe run ended with status %d: %s" % (r.returncode, r.stderr.strip()))


# What the editor reads on DOS beside its executable.
DOS_FILES = ["HANEDIT.EXE", "HFONT.FNT", "EFONT.FNT", "HANJA.FNT", "SYMBOL.FNT", "HANJA.DIC"]


def run_dos(args, case, folder):
    """The case through `hanframe dos` in DOSBox, from folder."""
    for name in DOS_FILES:
        source = os.path.join(args.run_dir, name)
        if os.path.exists(source):
            shutil.copy(source, folder)
    command = [args.hanframe, "dos", os.path.join(folder, "HANEDIT.EXE"), "--dir", folder, "--timeout", "120"]
    command += case["run"].split() + ["--keys", case["keys"], "--"] + case["args"].split() + ["NOTE.TXT"]
    r = subprocess.run(command, capture_output=True, text=True, timeout=200)
    if r.returncode != 0 or r.stderr:
        raise Failure("hanframe dos ended with status %d: %s" % (r.returncode, r.stderr.strip()))


def check(case, folder, others=()):
    path = os.path.join(folder, "NOTE.TXT")
    want = parse_bytes(case["saved"])
    if not os.path.exists(path):
        raise Failure("no file was saved (the table wants %r)" % want)
    with open(path, "rb") as f:
        got = f.read()
    if got != want:
        raise Failure("the file holds %r, the table wants %r" % (got, want))
    left = sorted(set(os.listdir(folder)) - {"NOTE.TXT"} - set(others))
    if left:
        raise Failure("the save left %s beside the file" % ", ".join(left))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pc", choices=["host", "dos"], required=True)
    parser.add_argument("--hanframe", required=True)
    parser.add_argument("--run-dir", help="the DOS build's run folder")
    parser.add_argument("--only", help="the cases to run, by name, separated by commas")
    args = parser.parse_args()
    failed = 0
    only = args.only.split(",") if args.only else None
    cases = [c for c in read_table() if not only or c["name"] in only]
    if only and len(cases) != len(only):
        raise Failure("no case %s in the table" % ", ".join(sorted(set(only) - {c["name"] for c in cases})))
    for case in cases:
        folder = tempfile.mkdtemp(prefix="hf-edit-")
        try:
            if case["file"] is not None:
                with open(os.path.join(folder, "NOTE.TXT"), "wb") as f:
                    f.write(parse_bytes(case["file"]))
            if args.pc == "host":
                run_host(args, case, folder)
                check(case, folder)
            else:
                run_dos(args, case, folder)
                check(case, folder, DOS_FILES)
        except (Failure, subprocess.TimeoutExpired) as e:
            print("edit script %s on the %s: %s" % (case["name"], args.pc, e))
            failed += 1
        finally:
            shutil.rmtree(folder, ignore_errors=True)
    print("edit scripts on the %s: %d of %d as the table says" % (args.pc, len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

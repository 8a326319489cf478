#!/usr/bin/env python3
"""The editor's key scripts (edit_scripts.txt) on one PC, each file's bytes
after the script held to the table's.

    edit_scripts.py --pc host --hanframe TOOL [--only NAME,...]
    edit_scripts.py --pc dos --hanframe TOOL --run-dir DOS_RUN [--only NAME,...]
    edit_scripts.py --pc web --site WEB_SITE --key-names FILE [--only NAME,...]

host runs the editor headless through `hanframe run --program edit`; dos
runs HANEDIT.EXE in DOSBox through `hanframe dos`, from a folder with the
files it reads; web opens the web build's edit.html in headless Chromium,
the file put in the page's storage before and read from it after, and the
keys typed into the page as a person types them.  Each case works in a
folder of its own, on a file named NOTE.TXT (a DOS name, so every PC can
have it); on the web page that folder is the page's storage.  A case that fails says what
the file holds and what the table wants, in one line, and the run ends with
status 1.
"""
import argparse
import base64
import contextlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "edit_scripts.txt")
CODECS = {"CP949": "cp949", "EUC-KR": "euc_kr", "UTF-8": "utf-8", "JOHAB": "johab"}
ESCAPES = {"r": "\r", "n": "\n", "t": "\t", "\\": "\\"}


class Failure(Exception):
    pass


def parse_bytes(field):
    """CODE:TEXT as bytes: TEXT in the code, \\xNN a byte as it is."""
    code, _, text = field.partition(":")
    if code not in CODECS:
        raise Failure("no code %r in %r" % (code, field))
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


# The page keeps the files its program saves in localStorage, base64, under
# hanframe:PROGRAM:NAME.
WEB_KEPT = "hanframe:edit:"


def run_web(case, browser, site, storage, web_test):
    """The case on the web build's edit.html (site: the address it is
    served at; storage: a page of the same origin, whose localStorage the
    editor's page shares): NOTE.TXT put in the storage, the keys typed, and
    the files the page kept after it ended written into the case's folder
    by check_web."""
    storage.evaluate("localStorage.clear()")
    if case["file"] is not None:
        data = base64.b64encode(parse_bytes(case["file"])).decode("ascii")
        storage.evaluate("localStorage.setItem(%s, %s)" % (json.dumps(WEB_KEPT + "NOTE.TXT"), json.dumps(data)))
    query = "file=NOTE.TXT"
    run = case["run"].split()
    if run[:1] == ["--layout"] and len(run) == 2:
        query += "&layout=" + run[1]
    elif run:
        raise Failure("the page takes no runner option but --layout (%r)" % case["run"])
    if case["args"]:
        query += "&args=" + "+".join(case["args"].split())
    page = browser.page(site + "edit.html?" + query)
    try:
        page.wait("document.body.dataset.state == 'running'", 30, "start the editor")
        # The click that gives the screen the keyboard (after it let go of
        # it) is the page's, not a click of the editor's.
        web_test.take_focus(page, "the editor")
        page.type_script(case["keys"])
        page.wait("document.body.dataset.state == 'ended'", 60, "end after the keys")
        status = page.evaluate("document.body.dataset.status")
        said = page.evaluate("document.getElementById('message').innerText")
        if status != "0" or said:
            raise Failure("the page ended with status %s: %s" % (status, said.strip()))
    finally:
        page.close()
    return storage.evaluate("(function(){var o={};for(var i=0;i<localStorage.length;i++){var k=localStorage.key(i);"
                            "o[k]=localStorage.getItem(k);}return o;})()")


def write_kept(kept, folder):
    """The page's storage as files of the case's folder, so that check holds
    it to the table as it holds a folder."""
    for key, data in kept.items():
        if not key.startswith(WEB_KEPT):
            raise Failure("the page kept %r, not a file of the editor's" % key)
        with open(os.path.join(folder, key[len(WEB_KEPT):]), "wb") as f:
            f.write(base64.b64decode(data))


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
    parser.add_argument("--pc", choices=["host", "dos", "web"], required=True)
    parser.add_argument("--hanframe", help="the plain build's hanframe (host, dos)")
    parser.add_argument("--run-dir", help="the DOS build's run folder")
    parser.add_argument("--site", help="the web build's site folder (web)")
    parser.add_argument("--key-names", help="the plain build's key_names.txt (web)")
    parser.add_argument("--only", help="the cases to run, by name, separated by commas")
    args = parser.parse_args()
    if args.pc in ("host", "dos") and not args.hanframe:
        parser.error("--pc %s wants --hanframe" % args.pc)
    if args.pc == "dos" and not args.run_dir:
        parser.error("--pc dos wants --run-dir")
    if args.pc == "web" and not (args.site and os.path.isfile(os.path.join(args.site, "edit.html"))):
        parser.error("--pc web wants --site, a folder with edit.html")
    if args.pc == "web" and not (args.key_names and os.path.isfile(args.key_names)):
        parser.error("--pc web wants --key-names, the plain build's key_names.txt")
    failed = 0
    only = args.only.split(",") if args.only else None
    cases = [c for c in read_table() if not only or c["name"] in only]
    if only and len(cases) != len(only):
        raise Failure("no case %s in the table" % ", ".join(sorted(set(only) - {c["name"] for c in cases})))
    with contextlib.ExitStack() as stack:
        if args.pc == "web":
            sys.path.insert(0, os.path.join(HERE, "..", "web"))
            import cdp
            import web_test
            cdp.load_key_names(args.key_names)
            site = stack.enter_context(web_test.Site(args.site)).url
            browser = stack.enter_context(cdp.Browser())
            storage = browser.page(site)
            storage.wait("document.readyState == 'complete'", 30, "open the site")
            errors = (Failure, subprocess.TimeoutExpired, cdp.CdpError)
        else:
            errors = (Failure, subprocess.TimeoutExpired)
        for case in cases:
            folder = tempfile.mkdtemp(prefix="hf-edit-")
            try:
                if args.pc == "web":
                    write_kept(run_web(case, browser, site, storage, web_test), folder)
                    check(case, folder)
                    continue
                if case["file"] is not None:
                    with open(os.path.join(folder, "NOTE.TXT"), "wb") as f:
                        f.write(parse_bytes(case["file"]))
                if args.pc == "host":
                    run_host(args, case, folder)
                    check(case, folder)
                else:
                    run_dos(args, case, folder)
                    check(case, folder, DOS_FILES)
            except errors as e:
                print("edit script %s on the %s: %s" % (case["name"], args.pc, e))
                failed += 1
            finally:
                shutil.rmtree(folder, ignore_errors=True)
    print("edit scripts on the %s: %d of %d as the table says" % (args.pc, len(cases) - failed, len(cases)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Every key name of the runner's one table, and every character typed
without Shift, typed through `hanframe dos` into KEYS.EXE in DOSBox: the
program gets the set-1 bytes the table gives each key, the bytes the
emulated PC's typist sends for the same script (`hanframe-keys`).

    hanframe_dos_keys_test.py PLAIN_BUILD DOS_BUILD

The table is the plain build's key_names.txt (tests/web/key_names).
"""
import os
import subprocess
import sys


def fail(message):
    print("hanframe dos keys test: " + message)
    sys.exit(1)


def table(path):
    rows = []
    with open(path, encoding="ascii") as f:
        for line in f:
            if not line.startswith("#"):
                kind, token, make, extended, shift, _code = line.rstrip("\n").split("\t")
                rows.append((kind, token, int(make, 16), extended == "1", shift == "1"))
    return rows


def key_bytes(make, extended, shift):
    """What the keyboard controller hands a program for one key of a script:
    Shift around it when held, E0h before an extended key's make and break."""
    prefix = [0xE0] if extended else []
    out = [0x2A] if shift else []
    out += prefix + [make] + prefix + [make | 0x80]
    return out + ([0xAA] if shift else [])


def main():
    plain, dos = (os.path.abspath(p) for p in sys.argv[1:3])
    names = os.path.join(plain, "key_names.txt")
    if not os.path.isfile(names):
        fail("no %s: build the plain build with its tests first" % names)
    rows = table(names)
    script, want, keys = "", [], []
    for kind, token, make, extended, shift in rows:
        if kind == "name":
            script += "{" + token + "}"
        elif kind == "char" and not shift:
            script += "{{}" if token == "{" else token
        else:
            continue
        keys.append(token)
        want += key_bytes(make, extended, shift)
    # A key held with Shift, and the Escape that ends the program.
    script += "{Shift+F9}{Escape}"
    keys += ["Shift+F9", "Escape"]
    want += key_bytes(0x43, False, True) + key_bytes(0x01, False, False)
    escapes = str(want.count(0x81))  # Escape's break: the program ends at the last
    want_text = " ".join("%02X" % b for b in want)

    host = subprocess.run([os.path.join(plain, "run", "hanframe-keys"), "--keys", script, escapes],
                          capture_output=True, text=True, timeout=120)
    if host.returncode != 0 or host.stdout.strip() != want_text:
        fail("the emulated PC got %r (status %d, %r)\n  where the table gives %s" %
             (host.stdout.strip(), host.returncode, host.stderr.strip(), want_text))
    run = subprocess.run([os.path.join(plain, "tools", "hanframe"), "dos", os.path.join(dos, "run", "KEYS.EXE"),
                          "--keys", script, "--", escapes], capture_output=True, text=True, timeout=240)
    got = run.stdout.strip()
    if run.returncode != 0 or got != want_text:
        got_bytes = got.split()
        first = next((i for i, b in enumerate(want_text.split()) if i >= len(got_bytes) or got_bytes[i] != b),
                     len(got_bytes))
        fail("DOSBox's program got %s (status %d, %r)\n  where the table gives %s\n  (they part at byte %d)" %
             (got, run.returncode, run.stderr.strip(), want_text, first))
    print("hanframe dos keys test: %d keys (every name of the table, every character without Shift, "
          "a Shift+F9) reached the program in DOSBox as the table's set-1 bytes" % len(keys))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""The seams, held by the compiler: an include across one must not compile.

    seam_compile.py BUILD_DIR SOURCE_DIR FILE:HEADER...

For each case, FILE (a source file of the tree, from the source root) is
compiled as the build compiles it, with the command of
BUILD_DIR/compile_commands.json, checking syntax only:
  - as it stands, which must compile (so a failure below is the seam's);
  - with `#include "HEADER"` added, which must fail, and the compiler must
    say that it cannot find HEADER;
and the include rule must refuse the include too: HEADER is in none of the
include folders that FILE's target sees (BUILD_DIR/target-map.txt).

HEADER is a real header of the tree (another module's internal header, or
the public header of a library FILE's target links only to link it), so a
case fails only if the build lets the include through.  Exits 1 if any case
does not hold.
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_rule  # noqa: E402

NOT_FOUND = re.compile(r"No such file or directory|file not found")


def syntax_only(command, source, replacement):
    """The compile command with its output dropped and `source` replaced."""
    args = shlex.split(command) if isinstance(command, str) else list(command)
    out = []
    skip = False
    for a in args:
        if skip:
            skip = False
            continue
        if a in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if a in ("-MD", "-MMD", "-c"):
            continue
        out.append(replacement if a == source else a)
    return out + ["-fsyntax-only"]


def main():
    build_dir, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    cases = [c.split(":", 1) for c in sys.argv[3:]]
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    targets = include_rule.read_map(os.path.join(build_dir, "target-map.txt"))
    failed = 0
    compiled = {}
    with tempfile.TemporaryDirectory() as scratch:
        for number, (file, header) in enumerate(cases):
            path = os.path.join(source_dir, file)
            case = f'{file} with #include "{header}"'
            if not os.path.isfile(os.path.join(source_dir, header)):
                print(f"{case}: {header} is not a header of the tree, so the case shows nothing")
                failed += 1
                continue
            entry = next((e for e in entries if os.path.realpath(
                os.path.join(e["directory"], e["file"])) == path), None)
            owner = next((t for t in targets if any(
                os.path.realpath(s) == path for s in t.get("sources", []))), None)
            if entry is None or owner is None:
                print(f"{case}: the build does not compile {file}")
                failed += 1
                continue
            command = entry.get("arguments") or entry["command"]
            run = lambda src: subprocess.run(syntax_only(command, entry["file"], src), cwd=entry["directory"],
                                             capture_output=True, text=True)
            if file not in compiled:
                compiled[file] = run(entry["file"])
            if compiled[file].returncode != 0:
                print(f"{file} does not compile as the build compiles it:\n{compiled[file].stderr}")
                failed += 1
                continue
            wrapper = os.path.join(scratch, f"case{number}.cpp")
            with open(wrapper, "w", encoding="utf-8") as f:
                f.write(f'#include "{header}"\n#include "{path}"\n')
            done = run(wrapper)
            said = done.stdout + done.stderr
            if done.returncode == 0:
                print(f"{case}: compiled, though {owner['name']} may not see {header}")
                failed += 1
            elif not (header in said and NOT_FOUND.search(said)):
                print(f"{case}: failed, but not for want of {header}:\n{said}")
                failed += 1
            elif include_rule.found(header, owner.get("sees", [])):
                print(f"{case}: refused by the compiler but not by the include rule")
                failed += 1
            else:
                print(f"{case}: refused ({owner['name']} does not see {header})")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

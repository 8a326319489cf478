#!/usr/bin/env python3
"""The include rule: a file includes only the headers of its own target and
of the targets that target links.

For every target with files in the source tree (read from the map the
build writes), each `#include "..."` of each of its files must be found
where the compiler would find it with that target's include folders:
  - a source file sees the target's own include folders and those of
    everything it links (PUBLIC and PRIVATE);
  - a public header of the target sees only what the target offers to the
    files that link it, its own public headers and its PUBLIC links, since
    those files include it with their own include folders;
  - an internal header, which only the target's own files (and its tests)
    see, sees what the target's source files see;
  - a source file may also include a file beside it, which is then held
    to what that source file sees.
Headers on <...> are the system's and are not checked.

    include_rule.py MAP SOURCE_DIR
prints every include that breaks the rule and exits 1 if there is one.

    include_rule.py --self-test
checks the check on a small tree of its own: two targets, one of which
includes the other's header without linking it, and then the other's
internal header although it links it.
"""
import os
import re
import subprocess
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def read_map(path):
    targets = []
    current = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            items = [v for v in value.split("|") if v]
            if key == "target":
                current = {"name": value}
                targets.append(current)
            else:
                current[key] = items
    return targets


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m:
                yield number, m.group(1)


def found(name, folders):
    return any(os.path.exists(os.path.join(d, name)) for d in folders)


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(rel, text):
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            return path
        def link(path, folder):
            rel = os.path.relpath(path, root)
            os.makedirs(os.path.join(root, folder, os.path.dirname(rel)), exist_ok=True)
            os.symlink(path, os.path.join(root, folder, rel))
        # a: a public header, an internal one and a source that includes
        # both; b: a header and a source that include a's public header.
        a_h = write("a/a.h", "#pragma once\n")
        a_internal_h = write("a/a_internal.h", '#include "a/a.h"\n')
        a_cpp = write("a/a.cpp", '#include "a/a_internal.h"\n')
        b_h = write("b/b.h", '#include "a/a.h"\n')
        b_cpp = write("b/b.cpp", '#include "b/b.h"\n#include "local.h"\n')
        peek_cpp = write("b/peek.cpp", '#include "a/a_internal.h"\n')
        write("b/local.h", '#include "a/a.h"\n')
        link(a_h, "inc/a")
        link(a_internal_h, "inc-internal/a")
        link(b_h, "inc/b")
        def run(b_links_a, b_sources):
            seen = [root + "/inc/b"] + ([root + "/inc/a"] if b_links_a else [])
            path = write("map.txt", "target a\nsources " + a_cpp + "\nheaders " + a_h +
                         "\ninternal " + a_internal_h + "\nsees " + root + "/inc/a|" + root +
                         "/inc-internal/a\noffers " + root + "/inc/a\ntarget b\nsources " +
                         "|".join(b_sources) + "\nheaders " + b_h + "\ninternal \nsees " +
                         "|".join(seen) + "\noffers " + "|".join(seen) + "\n")
            done = subprocess.run([sys.executable, __file__, path, root], capture_output=True, text=True)
            faults = [f.split(",")[0] for f in done.stdout.splitlines() if re.match(r"\S+:\d+: ", f)]
            return done.returncode, sorted(faults), done.stdout
        cases = [
            # (what, b links a, b's sources, the status and faults wanted)
            ("a tree that keeps the rule", True, [b_cpp], 0, []),
            ("b includes a without linking it", False, [b_cpp], 1,
             ['b/b.h:1: b includes "a/a.h"', 'b/local.h:1: b includes "a/a.h"']),
            ("b includes a's internal header", True, [b_cpp, peek_cpp], 1,
             ['b/peek.cpp:1: b includes "a/a_internal.h"']),
        ]
        for what, b_links_a, b_sources, status, wanted in cases:
            got_status, faults, out = run(b_links_a, b_sources)
            if got_status != status or faults != wanted:
                print(f"self-test: {what}: status {got_status}, faults found:\n{out}")
                return 1
    print("include rule self-test: a tree that keeps the rule passes; an unlinked target's header "
          "and another target's internal header are refused")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    map_path, source_dir = sys.argv[1], os.path.realpath(sys.argv[2])
    faults = []
    checked = 0
    for t in read_map(map_path):
        in_tree = lambda p: os.path.realpath(p).startswith(source_dir + os.sep)
        files = [(p, t.get("sees", []), True) for p in t.get("sources", [])
                 if in_tree(p) and os.path.isfile(p)]
        files += [(p, t.get("offers", []), False) for p in t.get("headers", []) if in_tree(p)]
        # An internal header is included by the target's own files only:
        # it sees what they see.
        files += [(p, t.get("sees", []), True) for p in t.get("internal", []) if in_tree(p)]
        done = set()
        while files:
            path, folders, beside_ok = files.pop()
            if path in done:
                continue
            done.add(path)
            checked += 1
            for number, name in includes(path):
                if found(name, folders):
                    continue
                beside = os.path.join(os.path.dirname(path), name)
                if beside_ok and os.path.exists(beside):
                    # A header of the target's own folder, exported by no
                    # target: it sees what the file that includes it sees.
                    files.append((beside, folders, True))
                    continue
                rel = os.path.relpath(path, source_dir)
                faults.append(f"{rel}:{number}: {t['name']} includes \"{name}\", "
                              f"which no target it links offers")
    for f in faults:
        print(f)
    if checked == 0:
        print("include rule: the map names no files")
        return 1
    if faults:
        return 1
    print(f"include rule: {checked} files of the tree include only what their targets link")
    return 0


if __name__ == "__main__":
    sys.exit(main())

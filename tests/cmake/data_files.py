#!/usr/bin/env python3
"""The list of the files the programs read (cmake/data_files.cmake) names
every file a program opens by name, with that program among its readers:
a file the list leaves out is missing from the DOS run folder, the install
and the web page of the program, which fetches only what the list says it
reads.

A program is an entry of HF_PROGRAMS (app/NAME.cpp and its app/NAME_*
files) or of HF_EXAMPLES (examples/NAME.cpp) in cmake/programs.cmake; the
files it opens are the string literals of its sources that look like a DOS
file name of the run folder ("1.PCX", "HANJA.DIC").

    data_files.py SOURCE_DIR
prints each file a program names that the list does not give it and exits
1 if there is one.

    data_files.py --self-test
checks the check on a small tree of its own.
"""
import glob
import os
import re
import sys
import tempfile

ENTRY = re.compile(r'^\s*"(\S+)\s+(\S+)\s+(always|optional)\s+([^"]+)"', re.M)
PROGRAMS = re.compile(r'^set\((HF_PROGRAMS|HF_EXAMPLES)\s+([^)]*)\)', re.M)
DOS_NAME = re.compile(r'"([A-Z0-9_~!#$%&@^-]{1,8}\.[A-Z0-9]{1,3})"')


def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def data_list(source_dir):
    """{file: set of readers} of cmake/data_files.cmake."""
    text = read(os.path.join(source_dir, "cmake", "data_files.cmake"))
    body = text[text.index("set(HF_DATA_FILES"):]
    body = body[:body.index(")")]
    # A program that reads a file only when asked (PROGRAM:later) reads it.
    return {m.group(1): set(r.split(":")[0] for r in m.group(4).split()) for m in ENTRY.finditer(body)}


def programs(source_dir):
    """{program: its source files}."""
    text = read(os.path.join(source_dir, "cmake", "programs.cmake"))
    found = {}
    for m in PROGRAMS.finditer(text):
        folder = "app" if m.group(1) == "HF_PROGRAMS" else "examples"
        for entry in m.group(2).split():
            name = entry.split(":")[0]
            base = os.path.join(source_dir, folder, name)
            found[name] = sorted(set(glob.glob(base + ".cpp") + glob.glob(base + "_*.cpp") +
                                     glob.glob(base + "_*.h")))
    return found


def faults(source_dir):
    listed = data_list(source_dir)
    out = []
    for program, sources in sorted(programs(source_dir).items()):
        if not sources:
            out.append("%s: no sources found" % program)
        for path in sources:
            for name in sorted(set(DOS_NAME.findall(read(path)))):
                readers = listed.get(name)
                if readers is None:
                    out.append("%s opens %s, which cmake/data_files.cmake does not list" %
                               (os.path.relpath(path, source_dir), name))
                elif program not in readers and "all" not in readers:
                    out.append("%s opens %s, which cmake/data_files.cmake does not give %s" %
                               (os.path.relpath(path, source_dir), name, program))
    return out


def self_test():
    with tempfile.TemporaryDirectory() as root:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write(text)
        write("cmake/programs.cmake", "set(HF_PROGRAMS demo:DEMO)\nset(HF_EXAMPLES fade:FADE)\n")
        write("cmake/data_files.cmake", 'set(HF_DATA_FILES\n  "HFONT.FNT  hf_fonts  always  all"\n'
              '  "1.PCX  hf_pictures  always  demo")\n')
        write("app/demo.cpp", 'load("HFONT.FNT"); load("1.PCX");\n')
        write("examples/fade.cpp", 'load("HFONT.FNT");\n')
        if faults(root):
            print("self-test: a tree that keeps the rule was refused: %r" % faults(root))
            return 1
        write("app/demo_pictures.h", 'const char* p = "SHOW.BMP";\n')
        write("examples/fade.cpp", 'load("HFONT.FNT"); load("1.PCX");\n')
        got = faults(root)
        if len(got) != 2 or "SHOW.BMP" not in got[0] + got[1] or "give fade" not in got[0] + got[1]:
            print("self-test: the faults found are not the two there are: %r" % got)
            return 1
    print("data file list self-test: a file left out and a reader left out were found")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    out = faults(sys.argv[1])
    for line in out:
        print(line)
    if out:
        return 1
    print("data file list: every file the programs open is listed for them")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Doxygen input filter: reads hanframe's plain C comments as documentation.

The sources keep ordinary comments; this turns them into Doxygen's form on
the way in:
  headers  the opening "// name.h - ..." block becomes the file's \\file
           block; a comment that begins a line documents what follows it,
           one after code on its line documents that code (/**<); section
           headings ("/* font.cpp */", "/* ---- ports ---- */") are dropped;
           a comment over a run of constants, variables or fields (one a
           line, no blank line between) describes each of them, as one
           after "T a, b;" describes a and b; one that opens with
           "a, b, c:" describes the functions a, b and c after it.
  sources  only a function's opening block ("/* name:\\n *  text */" at
           the start of a line) is read, and documents the definition after
           it; the rest stays plain.
"""
import re
import sys

FUNCTION = re.compile(r"\b[A-Za-z_]\w*\(")
HEADING = re.compile(r"^\s*/\*\s*(-{2,}.*-{2,}|[\w.]+\.cpp)\s*\*/\s*$")
NAMED = re.compile(r"^/\*\s*(\w+):\s*$")


def is_data(line):
    """A declaration of a constant, variable or field on one line."""
    text = line.strip()
    if not text or text.startswith(("/*", "*", "//", "#", "{", "}", "struct", "enum", "template", "using")):
        return False
    if FUNCTION.search(text) and not text.startswith(("constexpr", "extern", "inline constexpr")):
        return False
    return text.endswith(";") or "/*" in text


MULTI = re.compile(r"^(\s*)([\w:<>]+(?:\s+[\w:<>]+)*)\s+(\w+(?:\s*=\s*[^,;]+)?(?:\s*,\s*\w+(?:\s*=\s*[^,;]+)?)+)\s*;"
                   r"\s*(/\*\*<.*\*/)\s*$")


def split_fields(line):
    """"T a, b; /**< doc */" becomes a member group of "T a;" and "T b;"
    that shares the comment."""
    m = MULTI.match(line)
    if not m:
        return line
    indent, type_, names, doc = m.groups()
    names = [n.strip() for n in names.split(",")]
    parts = [f"{type_} {names[0]}; {doc}"] + [f"{type_} {n};" for n in names[1:]]
    return indent + "/**@{*/ " + " ".join(parts) + " /**@}*/"


NAMES = re.compile(r"^(\s*)/\*\*\s*(\w+(?:\s*,\s*\w+)*):\s*$")


def named_run_end(out, j, last):
    """The line that ends the declaration or definition of function last,
    looking from line j on."""
    while j < len(out) and not re.search(r"\b" + last + r"\(", out[j]):
        j += 1
    depth = 0
    while j < len(out):
        depth += out[j].count("{") - out[j].count("}")
        if depth == 0 and out[j].rstrip().endswith((";", "}")):
            return j
        j += 1
    return len(out) - 1


def group_runs(lines):
    """A comment over two or more data declarations in a row describes them
    all, and one that opens with "a, b, c:" describes the functions a, b
    and c after it: each run becomes a member group, which shares the
    comment.  The opening "name:" itself is left out."""
    out = list(lines)
    i = 0
    while i < len(out):
        stripped = out[i].lstrip()
        if stripped.startswith("/**") and not stripped.startswith("/**<"):
            start = i
            named = NAMES.match(out[i])
            if named:
                out[i] = named.group(1) + "/**"
            while "*/" not in out[i]:
                i += 1
            if named and "," in named.group(2):
                end = named_run_end(out, i + 1, named.group(2).split(",")[-1].strip())
                out[start] = out[start].replace("/**", "/**@{*/ /**", 1)
                out[end] = out[end] + " /**@}*/"
                i = end + 1
                continue
            j = i + 1
            while j < len(out) and is_data(out[j]):
                j += 1
            if j - (i + 1) >= 2:
                out[start] = out[start].replace("/**", "/**@{*/ /**", 1)
                out[j - 1] = out[j - 1] + " /**@}*/"
            i = j
        else:
            i += 1
    return out


def filter_header(lines, path):
    out = []
    i = 0
    if lines and lines[0].startswith("//"):
        name = path.rsplit("/", 1)[-1]
        block = []
        while i < len(lines) and lines[i].startswith("//"):
            block.append(lines[i][2:].strip())
            i += 1
        first = block[0]
        if first.startswith(name):
            first = first[len(name):].lstrip(" -")
        out.append(f"/** \\file {name}")
        out.append(f" * \\brief {first}")
        out.extend(" * " + text for text in block[1:])
        out.append(" */")
    in_comment = False
    for line in lines[i:]:
        if in_comment:
            out.append(line)
            in_comment = "*/" not in line
            continue
        stripped = line.lstrip()
        if HEADING.match(line):
            out.append(re.sub(r"/\*.*\*/", "", line))
        elif stripped.startswith("/*") and not stripped.startswith("/**"):
            out.append(line.replace("/*", "/**", 1))
            in_comment = "*/" not in line
        elif "/*" in line and not line.strip().startswith("*"):
            code, comment = line.split("/*", 1)
            out.append(code + "/**<" + comment)
            in_comment = "*/" not in comment
        else:
            out.append(line)
    return group_runs([split_fields(line) for line in out])


def filter_source(lines):
    out = []
    for line in lines:
        m = NAMED.match(line)
        out.append("/**" if m else line)
    return out


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out = filter_header(lines, path) if path.endswith(".h") else filter_source(lines)
    sys.stdout.write("\n".join(out))


main()

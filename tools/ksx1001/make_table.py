#!/usr/bin/env python3
"""Writes hangul/ksx1001_table.h: which Hangul syllables KS X 1001 holds,
and the Unicode character of each of its symbols and hanja, asked of the C
library's iconv (glibc).

KS X 1001 keeps 2350 of the 11172 modern syllables, in their Unicode order;
CP949 puts the other 8822 in its extension area, also in Unicode order.  So
one bit a syllable says where each one goes, in both directions.  The bits
are kept as 399 words, one for each initial-medial pair, bit f standing for
the syllable with final index f (0 = no final).

The symbol rows 1-12 (989 characters in glibc, the 51 compatibility jamo of
row 4 among them) and the hanja rows 42-93 (4888) are kept as the Unicode
character of each cell, 0 for a cell the symbol rows leave empty; the way
from Unicode back is derived from them.  The script also checks what the
converters rely on: the hanja rows are full, every character is in the
Basic Multilingual Plane and stands in one cell only, glibc's Johab puts
each symbol and hanja where the Johab standard does, the rows 0x2D-0x2F,
0x49 and 0x7E are empty, and the syllable rows 0x30-0x48 hold exactly 2350
syllables.

Run it from the top of the tree:  python3 tools/ksx1001/make_table.py [OUT]
(OUT is hangul/ksx1001_table.h unless another file is named; a test makes
the table again into its own file and compares the two).
"""
import ctypes
import ctypes.util
import sys

libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
libc.iconv_open.restype = ctypes.c_void_p
libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
libc.iconv.restype = ctypes.c_size_t
libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                       ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t)]
libc.iconv_close.argtypes = [ctypes.c_void_p]


def convert(to, frm, data):
    """iconv of data as a whole; None when iconv refuses any of it."""
    cd = libc.iconv_open(to.encode(), frm.encode())
    if cd in (None, ctypes.c_void_p(-1).value):
        sys.exit("iconv cannot convert %s to %s" % (frm, to))
    inbuf = ctypes.create_string_buffer(data, len(data))
    out = ctypes.create_string_buffer(64)
    ip = ctypes.c_char_p(ctypes.addressof(inbuf))
    op = ctypes.c_char_p(ctypes.addressof(out))
    il = ctypes.c_size_t(len(data))
    ol = ctypes.c_size_t(64)
    r = libc.iconv(cd, ctypes.byref(ip), ctypes.byref(il), ctypes.byref(op), ctypes.byref(ol))
    libc.iconv_close(cd)
    if r == ctypes.c_size_t(-1).value or il.value != 0:
        return None
    return out.raw[:64 - ol.value]


def main(path):
    # Syllables: which ones EUC-KR has.
    words = []
    count = 0
    for pair in range(399):
        word = 0
        for f in range(28):
            s = 0xAC00 + pair * 28 + f
            if convert("EUC-KR", "UTF-8", chr(s).encode()) is not None:
                word |= 1 << f
                count += 1
        words.append(word)
    if count != 2350:
        sys.exit("EUC-KR holds %d syllables, not 2350" % count)

    # The rows without a table: syllables, hanja, empty rows.
    def row_cells(row):
        return [convert("UTF-8", "EUC-KR", bytes([row + 0x80, col + 0x80])) for col in range(0x21, 0x7F)]
    for row in range(0x30, 0x49):
        cells = row_cells(row)
        if any(c is None or not 0xAC00 <= ord(c.decode()) <= 0xD7A3 for c in cells):
            sys.exit("row 0x%02X is not all syllables" % row)
    for row in range(0x4A, 0x7E):
        if any(c is None for c in row_cells(row)):
            sys.exit("hanja row 0x%02X has a gap" % row)
    for row in (0x2D, 0x2E, 0x2F, 0x49, 0x7E):
        if any(c is not None for c in row_cells(row)):
            sys.exit("row 0x%02X is not empty" % row)

    # CP949 is EUC-KR with the extension area, save for cells of KS X 1001
    # that glibc's CP949 does not take (the circled ieung u added in 2002).
    lacks = []
    for row in range(0x21, 0x7F):
        for col in range(0x21, 0x7F):
            code = bytes([row + 0x80, col + 0x80])
            euc = convert("UTF-8", "EUC-KR", code)
            cp = convert("UTF-8", "CP949", code)
            if cp is not None and cp != euc:
                sys.exit("CP949 reads 0x%s as EUC-KR does not" % code.hex())
            if euc is not None and cp is None:
                if not 0x21 <= row <= 0x2C:
                    sys.exit("CP949 lacks 0x%s outside the symbol rows" % code.hex())
                lacks.append(code)

    # Symbol rows 1-12 and hanja rows 42-93: the character of each cell.
    def ucs_row(row):
        return [0 if c is None else ord(c.decode()) for c in row_cells(row)]
    symbols = [ucs_row(row) for row in range(0x21, 0x2D)]
    hanja = [ucs_row(row) for row in range(0x4A, 0x7E)]
    cells = [u for r in symbols + hanja for u in r if u]
    if len(cells) != 989 + 4888:
        sys.exit("KS X 1001 has %d symbols and hanja, not 989 + 4888" % len(cells))
    if len(set(cells)) != len(cells) or max(cells) > 0xFFFF:
        sys.exit("a symbol or hanja stands in two cells, or outside the BMP")

    # glibc's Johab: two rows a lead byte, D9-DE for the symbols and E0-F9
    # for the hanja; the odd row's trail bytes 31-7E, 91-A0, the even row's
    # A1-FE.  The compatibility jamo keep their combination codes.
    for base, lead0, rows in ((1, 0xD9, symbols), (42, 0xE0, hanja)):
        for r, row in enumerate(rows):
            for col, u in enumerate(row, 1):
                if not u or 0x3131 <= u <= 0x3163:
                    continue
                ks_row = base + r
                lead = lead0 + (ks_row - base) // 2
                if (ks_row - base) % 2 == 0:
                    trail = 0x30 + col if col <= 78 else 0x42 + col
                else:
                    trail = 0xA0 + col
                if convert("JOHAB", "UTF-8", chr(u).encode()) != bytes([lead, trail]):
                    sys.exit("glibc's Johab puts U+%04X elsewhere" % u)

    initials = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
    medials = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
    out = []
    out.append("// ksx1001_table.h - which syllables KS X 1001 holds, and the Unicode")
    out.append("// character of each of its symbols and hanja.")
    out.append("//")
    out.append("// Made by tools/ksx1001/make_table.py from the C library's iconv; do not")
    out.append("// edit by hand.")
    out.append("#pragma once")
    out.append("")
    out.append("#include <cstdint>")
    out.append("")
    out.append("/* One word for each initial-medial pair (initial index - 1) * 21 +")
    out.append(" * (medial index - 1), in Unicode order; bit f is set when KS X 1001 holds")
    out.append(" * the syllable of that pair with final index f (0 = no final).  %d bits" % count)
    out.append(" * set of 11172. */")
    out.append("inline constexpr std::uint32_t han_ksx1001_syllables[399] = {")
    for pair, word in enumerate(words):
        syl = chr(0xAC00 + pair * 28)
        out.append("    0x%07X, /* %3d %s %s%s: %2d held */" % (word, pair, syl, initials[pair // 21],
                                                       medials[pair % 21], bin(word).count("1")))
    out.append("};")
    out.append("")
    def ucs_rows(name, rows, first):
        out.append("inline constexpr std::uint16_t %s[%d] = {" % (name, 94 * len(rows)))
        for r, row in enumerate(rows):
            for start in range(0, 94, 8):
                part = row[start:start + 8]
                shown = "".join(chr(u) if u else "." for u in part)
                out.append("    %s /* 0x%02X%02X %s */" % (" ".join("0x%04X," % u for u in part), first + r + 0x80,
                                                         start + 0xA1, shown))
        out.append("};")
        out.append("")

    out.append("/* The character of each cell of the symbol rows 0x21-0x2C, 94 a row,")
    out.append(" * column 0x21 first; 0 for a cell KS X 1001 leaves empty.  %d characters," % sum(1 for r in symbols for u in r if u))
    out.append(" * the compatibility jamo of row 0x24 among them. */")
    ucs_rows("han_ksx1001_symbol_ucs", symbols, 0x21)
    out.append("/* The character of each hanja, rows 0x4A-0x7D, 94 a row: 4888, in")
    out.append(" * KS X 1001 order (by reading). */")
    ucs_rows("han_ksx1001_hanja_ucs", hanja, 0x4A)
    out.append("/* Cells of the symbol rows that EUC-KR has and CP949 does not. */")
    out.append("inline constexpr std::uint16_t han_cp949_lacks[%d] = {" % len(lacks))
    for code in lacks:
        out.append("    0x%s, /* %s */" % (code.hex().upper(), convert("UTF-8", "EUC-KR", code).decode()))
    out.append("};")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    if len(sys.argv) > 2:
        sys.exit("usage: make_table.py [OUT]")
    main(sys.argv[1] if len(sys.argv) == 2 else "hangul/ksx1001_table.h")

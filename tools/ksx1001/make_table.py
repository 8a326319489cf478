#!/usr/bin/env python3
"""Writes hangul/ksx1001_table.h: which Hangul syllables and which symbol
cells KS X 1001 holds, asked of the C library's iconv (glibc).

KS X 1001 keeps 2350 of the 11172 modern syllables, in their Unicode order;
CP949 puts the other 8822 in its extension area, also in Unicode order.  So
one bit a syllable says where each one goes, in both directions.  The bits
are kept as 399 words, one for each initial-medial pair, bit f standing for
the syllable with final index f (0 = no final).

The symbol rows 1-12 are not all filled; their cells are kept as 12 rows of
94 bits.  The script also checks what the converters rely on without a
table: the hanja rows 0x4A-0x7D are full, the rows 0x2D-0x2F, 0x49 and 0x7E
are empty, and the syllable rows 0x30-0x48 hold exactly 2350 syllables.

Run it from the top of the tree:  python3 tools/ksx1001/make_table.py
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


def main():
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

    # Symbol rows 1-12.
    symbols = []
    for row in range(0x21, 0x2D):
        bits = 0
        for col, c in enumerate(row_cells(row)):
            if c is not None:
                bits |= 1 << col
        symbols.append(bits)

    initials = "ㄱㄲㄴㄷㄸㄹㅁㅂㅃㅅㅆㅇㅈㅉㅊㅋㅌㅍㅎ"
    medials = "ㅏㅐㅑㅒㅓㅔㅕㅖㅗㅘㅙㅚㅛㅜㅝㅞㅟㅠㅡㅢㅣ"
    out = []
    out.append("// ksx1001_table.h - which syllables and symbol cells KS X 1001 holds.")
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
    out.append("/* The assigned cells of the symbol rows 0x21-0x2C: bit c of word c / 32 is")
    out.append(" * column 0x21 + c. */")
    out.append("inline constexpr std::uint32_t han_ksx1001_symbols[12][3] = {")
    for r, bits in enumerate(symbols):
        out.append("    {0x%08X, 0x%08X, 0x%08X}, /* row 0x%02X, %d cells */" %
                   (bits & 0xFFFFFFFF, (bits >> 32) & 0xFFFFFFFF, bits >> 64, 0x21 + r,
                    bin(bits).count("1")))
    out.append("};")
    out.append("")
    out.append("/* Cells of the symbol rows that EUC-KR has and CP949 does not. */")
    out.append("inline constexpr std::uint16_t han_cp949_lacks[%d] = {" % len(lacks))
    for code in lacks:
        out.append("    0x%s, /* %s */" % (code.hex().upper(), convert("UTF-8", "EUC-KR", code).decode()))
    out.append("};")
    with open("hangul/ksx1001_table.h", "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

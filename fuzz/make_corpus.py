#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

    fuzz/make_corpus.py HANFRAME

HANFRAME is a built `hanframe` tool: its `convert` command writes the
pictures with our own encoders.  Pillow and ImageMagick (/usr/bin/convert)
write the same small pictures in their own way.  Every picture is small, so
each corpus stays a few kilobytes.  The outputs are kept in the tree; run this
again only to change the seeds.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

ROOT = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(ROOT, "corpus")
MAGICK = "/usr/bin/convert"


def head(x0, y0, flags):
    """The five bytes that place a picture and choose the loader's flags."""
    return struct.pack("<hhB", x0, y0, flags)


def picture(w, h, colours, seed):
    """A small palette picture: runs, single pixels and values of C0h and up."""
    im = Image.new("P", (w, h))
    pal = []
    for i in range(256):
        pal += [(i * 4 + seed * 12) & 0xFC, ((i * 37 + seed) & 63) * 4, ((i >> 2) * 4 + seed * 8) & 0xFC]
    im.putpalette(pal)
    px = im.load()
    for y in range(h):
        for x in range(w):
            px[x, y] = (x // 3 + y * 7 + seed) % colours if (x + y) % 5 else 200 + (x + seed) % 56
    return im


def put(target, name, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: fuzz/make_corpus.py HANFRAME")
    hanframe = sys.argv[1]
    shutil.rmtree(CORPUS, ignore_errors=True)
    tmp = tempfile.mkdtemp(prefix="hanframe-corpus-")
    try:
        # (width, height, colours, seed): odd widths make PCX pad bytes and
        # BMP row padding; 256 colours put values into the run-header range.
        sizes = [(1, 1, 2, 0), (7, 5, 16, 1), (16, 3, 256, 2), (33, 9, 256, 3)]
        placements = [(0, 0, 0), (-3, -2, 1), (636, 477, 0), (5, 470, 3)]
        for k, (w, h, colours, seed) in enumerate(sizes):
            im = picture(w, h, colours, seed)
            png = os.path.join(tmp, f"p{k}.png")
            im.save(png)
            x0, y0, flags = placements[k]
            files = {}
            for ext in ("pcx", "rle", "bmp"):
                out = os.path.join(tmp, f"ours{k}.{ext}")
                subprocess.run([hanframe, "convert", png, out], check=True)
                files[("ours", ext)] = read(out)
            for ext in ("pcx", "bmp"):
                out = os.path.join(tmp, f"pillow{k}.{ext}")
                im.save(out)
                files[("pillow", ext)] = read(out)
            out = os.path.join(tmp, f"magick{k}.pcx")
            subprocess.run([MAGICK, png, "-type", "Palette", out], check=True)
            files[("magick", "pcx")] = read(out)
            out = os.path.join(tmp, f"magick{k}.bmp")
            subprocess.run([MAGICK, png, "-type", "Palette", "-compress", "None", "BMP3:" + out], check=True)
            files[("magick", "bmp")] = read(out)
            for (who, ext), data in files.items():
                target = {"pcx": "pcx", "rle": "matched", "bmp": "bmp"}[ext]
                put(target, f"{who}-{w}x{h}.{ext}", head(x0, y0, flags) + data)
            # The matching mode of the RLE loader, and a top-down BMP.
            put("matched", f"ours-{w}x{h}-matching.rle", head(x0, y0, flags | 2) + files[("ours", "rle")])
            bmp = bytearray(files[("pillow", "bmp")])
            (height,) = struct.unpack_from("<i", bmp, 22)
            (data_at,) = struct.unpack_from("<I", bmp, 10)
            stride = (w + 3) // 4 * 4
            rows = [bmp[data_at + r * stride:data_at + (r + 1) * stride] for r in range(height)]
            struct.pack_into("<i", bmp, 22, -height)
            bmp[data_at:data_at + stride * height] = b"".join(reversed(rows))
            put("bmp", f"pillow-{w}x{h}-topdown.bmp", head(x0, y0, flags) + bytes(bmp))
            # Cut short: the loaders change nothing and say so.
            if w * h > 1:
                for (who, ext), data in files.items():
                    if who == "ours":
                        target = {"pcx": "pcx", "rle": "matched", "bmp": "bmp"}[ext]
                        put(target, f"ours-{w}x{h}-cut.{ext}", head(x0, y0, flags) + data[:len(data) - 2])

            # The PNG input of convert: Pillow's at several depths, ImageMagick's
            # PNG8, and ours (written by convert from our PCX).
            fmt = bytes([k % 4])
            put("convert", f"pillow-{w}x{h}.png", fmt + read(png))
            small = im.quantize(4) if colours > 4 else im
            out = os.path.join(tmp, f"low{k}.png")
            small.save(out, bits=2 if colours > 2 else 1)
            put("convert", f"pillow-{w}x{h}-lowdepth.png", fmt + read(out))
            out = os.path.join(tmp, f"magick{k}.png")
            subprocess.run([MAGICK, png, "PNG8:" + out], check=True)
            put("convert", f"magick-{w}x{h}.png", fmt + read(out))
            out = os.path.join(tmp, f"ours{k}.png")
            subprocess.run([hanframe, "convert", os.path.join(tmp, f"ours{k}.pcx"), out], check=True)
            put("convert", f"ours-{w}x{h}.png", bytes([(k + 1) % 4]) + read(out))

        # pal_load: a whole palette, a longer file and a short one.
        pal = bytes((i * 7 + 3) & 0xFF for i in range(768))
        put("pal", "palette.pal", pal)
        put("pal", "longer.pal", pal + b"trailing")
        put("pal", "short.pal", pal[:700])

        # han_load_fonts: choices, the Hangul file's length, both files.
        hfont = bytes((i * 29 + (i >> 5)) & 0xFF for i in range(11520))
        efont = bytes((i * 11 + 5) & 0xFF for i in range(4096))
        put("fonts", "whole", b"\x00" + struct.pack("<H", len(hfont)) + hfont + efont)
        put("fonts", "short", b"\x00" + struct.pack("<H", 100) + hfont[:100] + efont[:40])
        put("fonts", "missing", b"\x03" + struct.pack("<H", 10) + hfont[:10])

        # han_load_ks_fonts: choices, the hanja file's length (24 bits),
        # both files; cut short, so that the seeds stay small.
        hanja = bytes((i * 31 + (i >> 6)) & 0xFF for i in range(2000))
        symbol = bytes((i * 17 + 9) & 0xFF for i in range(600))
        put("ksfonts", "short", b"\x00" + struct.pack("<I", len(hanja))[:3] + hanja + symbol)
        put("ksfonts", "missing", b"\x03" + struct.pack("<I", 10)[:3] + hanja[:10])
        put("ksfonts", "glyph-and-a-bit", b"\x14" + struct.pack("<I", 33)[:3] + hanja[:33] + symbol[:31])

        # HANJA.DIC: keys to look up, whether to type F9 into the editor,
        # the keys typed after it, then the file: a small dictionary of
        # two keys, and the same cut short.
        def dic(entries):
            index, area = b"", b""
            for key, cands in sorted(entries.items()):
                index += struct.pack("<HHI", key, len(cands), len(area))
                for code, meaning in cands:
                    area += struct.pack(">H", code) + bytes([len(meaning)]) + meaning
            return b"HDIC" + struct.pack("<HHII", 1, len(entries), len(area), 0) + index + area
        small = dic({0xD065: [(0xF6D2, bytes([0xB7, 0xA1, 0xAF, 0x61])), (0xF7D3, b"")],
                     0x8841: [(0xD931, b""), (0xD932, b"x")]})
        put("hanjadic", "small", bytes([0x12]) + struct.pack("<HH", 0xD065, 0x8841) + bytes(range(8)) + small)
        put("hanjadic", "cut", bytes([0x11]) + struct.pack("<H", 0xD065) + bytes(8) + small[:-3])

        # WORDS.DIC: words to look up (a length byte and the word's Johab
        # bytes each), then the file: a small dictionary of one block, the
        # same cut short, and one of two blocks.
        def words_dic(entries, per_block):
            keys = sorted((k.encode("johab"), v) for k, v in entries.items())
            index, blocks = b"", b""
            for start in range(0, len(keys), per_block):
                block = b""
                for key, cands in keys[start:start + per_block]:
                    block += bytes([len(key)]) + key + bytes([len(cands)])
                    for text, meaning in cands:
                        t, m = text.encode("johab"), meaning.encode("johab")
                        block += bytes([len(t)]) + t + bytes([len(m)]) + m
                first = keys[start][0]
                index += bytes([len(first)]) + first + bytes(48 - 1 - len(first))
                blocks += block + bytes(2048 - len(block))
            longest = max(len(k) for k, _ in keys) // 2
            header = b"HWRD" + struct.pack("<HHIIH", 1, longest, len(keys), len(index) // 48, 2048)
            return header + bytes(32 - len(header)) + index + blocks
        entries = {"대한": [("大寒", ""), ("大韓", "")], "대한민국": [("大韓民國", "대한민국")],
                   "민국": [("民國", "")], "구천": [("龜川洞", "지명")], "한국": [("韓國", "")]}
        lookups = b"".join(bytes([len(w.encode("johab"))]) + w.encode("johab")
                           for w in ("대한민국", "우리대한", "한국", "쀍민국"))
        small = words_dic(entries, 8)
        put("hanjawords", "small", bytes([4]) + lookups + small)
        put("hanjawords", "cut", bytes([4]) + lookups + small[:-100])
        put("hanjawords", "two-blocks", bytes([4]) + lookups + words_dic(entries, 3))

        # Whole pictures larger than the frame: drawn cut to it, too large.
        wide = struct.pack("<H", 641) + bytes(768) + struct.pack("<H", 2)
        put("matched", "too-wide.rle", head(0, 0, 0) + b"RLE".ljust(29, b"\0") + wide + bytes(range(100)) * 13)
        pcx = bytearray(128)
        pcx[0:4] = bytes([10, 5, 1, 8])
        struct.pack_into("<HHHH", pcx, 4, 0, 0, 0, 480)
        pcx[65] = 1
        struct.pack_into("<H", pcx, 66, 2)
        put("pcx", "too-tall.pcx", head(0, 0, 0) + bytes(pcx) + bytes([0xC2, 7]) * 481 + b"\x0c" + bytes(768))

        # Conversions: choices, output size, text.
        put("johab", "utf8", b"\x00\x40" + "한글 Hangul ㄱㅏ 닭 있어".encode())
        put("johab", "utf8-tight", b"\x00\x07" + "안녕하세요".encode())
        put("johab", "johab", b"\x01\x40" + bytes([0xD0, 0x65, 0x8B, 0x69, 0x20, 0x41, 0x88, 0x41, 0x84, 0x61]))
        put("johab", "cut", b"\x01\x40" + bytes([0x41, 0xD0]))
        put("johab", "ks-utf8", b"\x00\x40" + "大韓民國 ① ┌─┐ ·漢字· ㉾ 豈".encode())
        put("johab", "ks-johab", b"\x01\x40" + bytes([0xF7, 0xD3, 0xDC, 0xE7, 0xD9, 0x34, 0xDB, 0xA3, 0xDA, 0xA1,
                                                      0xE0, 0x7F]))
        # Syllables with a fill part and lone finals, both ways; a syllable
        # in conjoining jamo; both fillers, which make nothing.
        put("johab", "fill-part-johab", b"\x01\x40" + bytes([0x84, 0xE9, 0x88, 0x49, 0x84, 0x42, 0x84, 0x44, 0x41]))
        put("johab", "fill-part-utf8", b"\x00\x40" + "\u115F\u1165\u11AF \u1112\u1161\u11AB \u115F\u1160!".encode())

        # Text files: choices (code, strict, row width), the file.
        cp = "한글 파일, 똠방각하\t끝\r\n".encode("cp949")
        put("text", "cp949-bad-byte", bytes([0x71]) + cp + b"\xff" + cp + b"\xc7")
        put("text", "utf8-bom", bytes([0x70]) + b"\xef\xbb\xbf" + "가나다\udc80라\r마".encode("utf-8", "surrogateescape"))
        put("text", "utf8-strict", bytes([0x78]) + "한\u115F\u1165\u11AF\tก\udced".encode("utf-8", "surrogateescape"))
        put("text", "johab-narrow", bytes([0x03]) + bytes([0xD0, 0x65, 0x84, 0xE9, 0x0A, 0x84, 0x41, 0x41, 0xD0]))
        put("text", "euckr-guessed", bytes([0xF4]) + "ㄱㅏ 漢字 ①".encode("euc-kr") + b"\x8c\x63")

        # han_draw_string: x, y, colour, flags, text.
        text = bytes([0xD0, 0x65, 0x8B, 0x69]) + b" Hangul"
        for name, x, y, flags in (("inside", 8, 40, 0), ("outline", 100, 200, 1), ("ramp", -5, -3, 2),
                                  ("edges", 630, 470, 3)):
            put("draw", name, struct.pack("<hhBB", x, y, 15, flags) + text)
        # Symbols and hanja, and codes of their area that name no cell.
        ks = bytes([0xF7, 0xD3, 0xDB, 0xA3, 0xDB, 0xA1, 0xD9, 0x7F, 0xDF, 0x31, 0xE0, 0x31]) + b"!"
        put("draw", "symbols-hanja", struct.pack("<hhBB", 620, 100, 40, 3) + ks)

        # The composer: cursor, text, 0, keys (make codes; 80h for Shift,
        # FFh takes back, FEh commits).
        g, k, s, r, m, f, e, l = 0x22, 0x25, 0x1F, 0x13, 0x32, 0x21, 0x12, 0x26
        put("ime", "hangul", b"\x00\x00" + b"\x00" + bytes([g, k, s, r, m, f]))
        put("ime", "split", b"\x00\x00" + b"\x00" + bytes([e, k, f, r, k, 0xFF, 0xFF, 0xFE, 0xFF]))
        put("ime", "caller-text", b"\x02\x00" + bytes([0x41, 0x42, 0x94, 0x6A]) + b"\x00" + bytes([k, 0x80 | 0x10, l]))

        # Key scripts of `hanframe run`.
        put("script", "readme", b"{Backspace}{Backspace}{Shift+Space}gks rmf{Enter}{Enter}")
        put("script", "names", b"Hi!{Right}{Shift+t}{Esc}{F10}{KP6}{LeftShift}")

        # The console: window column, row (signed), columns, rows, frame,
        # split (two bytes), then writes separated by 0 and an action byte.
        han = bytes([0xD0, 0x65, 0x8B, 0x69])  # 한글
        hanja = bytes([0xF7, 0xD3, 0xE0, 0x31])
        put("console", "inside", bytes([4, 3, 20, 6, 1, 5, 0]) + han + b" Hangul\tx\n" + hanja + b"\b!")
        put("console", "scrolls", bytes([0, 0, 80, 30, 0, 40, 0]) + (b"line " + han + b"\n") * 40 + b"\x00\x21" + b"up")
        put("console", "edges", bytes([0xFA, 0x1C, 12, 9, 2, 3, 0]) + han * 6 + b"\x00\x70" + bytes([0x88, 0x0A, 0x84, 0x41, 0xD0]))
        put("console", "narrow", bytes([70, 2, 1, 4, 0, 1, 0]) + han + b"ab\r\b" + b"\x00\x02" + b"z")

        # The text area: choices (code, layout, CR LF, width), keys (make
        # code, modifiers), then the file.
        def keys(*ks):
            return bytes([len(ks)]) + b"".join(bytes([c, mods]) for c, mods in ks)
        g, k, s, r, m, f = 0x22, 0x25, 0x1F, 0x13, 0x32, 0x21
        sp, en, bs, de, le, ri, up, do, en_ = 0x39, 0x1C, 0x0E, 0x53, 0x4B, 0x4D, 0x48, 0x50, 0x4F
        put("text_area", "cp949-typing", bytes([0x11]) + keys((en_, 0), (sp, 1), (g, 0), (k, 0), (s, 0), (r, 0), (m, 0),
                                                         (f, 0), (sp, 1), (en, 0), (bs, 0), (do, 0), (de, 0))
            + "한글 편집기\r\n漢字 ┌─┐\r\n".encode("cp949"))
        put("text_area", "cp949-bad-bytes", bytes([0x21]) + keys((ri, 0), (ri, 1), (ri, 1), (0x2D, 2), (en_, 0),
                                                            (0x2F, 2), (0x2C, 2), (0x15, 2)) + b"ab\xff\xb0\r\n\x80")
        put("text_area", "utf8-bom-emoji", bytes([0x40]) + keys((do, 0), (le, 1), (de, 0), (0x2C, 2))
            + "\ufeff한글 😀\n끝".encode())
        put("text_area", "johab-390", bytes([0x07]) + keys((sp, 1), (0x16, 0), (0x21, 0), (0x11, 0), (0x2D, 0), (bs, 0),
                                                      (0x1E, 2), (0x2D, 2)) + "한글\r\n".encode("johab"))
        put("text_area", "euckr-wrap", bytes([0x02]) + keys((do, 0), (do, 0), (up, 0), (en_, 0), (0x49, 0), (0x51, 0),
                                                       (0x4F, 2)) + ("가" * 30 + "\n").encode("euc_kr"))
    finally:
        shutil.rmtree(tmp)


if __name__ == "__main__":
    main()

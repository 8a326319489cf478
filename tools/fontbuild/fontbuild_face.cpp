// fontbuild_face.cpp - reads the faces the sets are fitted to: GNU Unifont's
// .hex file, and bitmap faces in BDF, or in PCF through pcf2bdf.
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "files/files.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* fontbuild_hex_value:
 *  Value of a hex digit, -1 for anything else.
 */
int fontbuild_hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

/* fontbuild_run_pcf2bdf:
 *  The BDF text pcf2bdf makes of a PCF file (plain or gzipped) into
 *  *text; false, with a reason naming the file, when it makes none.
 */
bool fontbuild_run_pcf2bdf(const std::string& path, std::string* text, std::string* error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        *error = "cannot start pcf2bdf for " + path;
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        *error = "cannot start pcf2bdf for " + path;
        return false;
    }
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::freopen("/dev/null", "w", stderr);
        execlp("pcf2bdf", "pcf2bdf", path.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    text->clear();
    char buffer[65536];
    for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0)
            break;
        text->append(buffer, static_cast<std::size_t>(got));
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
        *error = "cannot run pcf2bdf (Debian package pcf2bdf) to read " + path;
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text->empty()) {
        *error = "pcf2bdf cannot read the PCF face " + path;
        return false;
    }
    return true;
}

/* fontbuild_ks_to_unicode:
 *  The code point of a KS X 1001 character (row and cell 0x21-0x7E, in
 *  the GL form 0x2121-0x7E7E), 0 where it has none.
 */
char32_t fontbuild_ks_to_unicode(iconv_t cd, unsigned code)
{
    char in[2] = {static_cast<char>((code >> 8) | 0x80), static_cast<char>((code & 0xFF) | 0x80)};
    unsigned char out[4] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    std::size_t inleft = 2, outleft = 4;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inleft, &outp, &outleft) == static_cast<std::size_t>(-1) || outleft != 0)
        return 0;
    return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | static_cast<char32_t>(out[3]) << 24);
}

/* A glyph of a BDF face as read: its box and rows, most significant bit
 * leftmost. */
struct FontbuildBdfGlyph {
    int index; /* syllable, from U+AC00 */
    int width, height, xoff, yoff;
    std::vector<std::vector<std::uint8_t>> rows;
};

/* fontbuild_unquote: a BDF property value without its quotes. */
std::string fontbuild_unquote(std::string v)
{
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
        v = v.substr(1, v.size() - 2);
    return v;
}

} // namespace

Bits256 fontbuild_bits_of_glyph(const std::uint8_t* glyph)
{
    Bits256 b = {};
    for (int p = 0; p < 256; p++) {
        const int r = p / 16, c = p % 16;
        if (glyph[2 * r + c / 8] & (0x80 >> (c % 8)))
            bits256_set(&b, p);
    }
    return b;
}

void fontbuild_glyph_of_bits(const Bits256& b, std::uint8_t* glyph)
{
    std::memset(glyph, 0, 32);
    for (int p = 0; p < 256; p++) {
        const int r = p / 16, c = p % 16;
        if (bits256_get(b, p))
            glyph[2 * r + c / 8] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
    }
}

bool fontbuild_read_unifont(const std::string& path, FontbuildUnifont* glyphs, std::string* error)
{
    std::ifstream in(path);
    if (!in) {
        *error = "cannot open Unifont file " + path;
        return false;
    }
    glyphs->clear();
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 6)
            continue;
        char32_t cp = 0;
        bool ok = true;
        for (std::size_t k = 0; k < colon; k++) {
            const int v = fontbuild_hex_value(line[k]);
            ok = ok && v >= 0;
            cp = cp * 16 + (v < 0 ? 0 : v);
        }
        std::string hex = line.substr(colon + 1);
        while (!hex.empty() && (hex.back() == '\r' || hex.back() == ' '))
            hex.pop_back();
        if (!ok || (hex.size() != 32 && hex.size() != 64) || cp > 0xFFFF)
            continue;
        std::vector<std::uint8_t> bytes(hex.size() / 2);
        for (std::size_t k = 0; k < bytes.size() && ok; k++) {
            const int hi = fontbuild_hex_value(hex[2 * k]), lo = fontbuild_hex_value(hex[2 * k + 1]);
            ok = hi >= 0 && lo >= 0;
            bytes[k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        if (ok)
            (*glyphs)[cp] = std::move(bytes);
    }
    if (in.bad()) {
        *error = "cannot read Unifont file " + path;
        return false;
    }
    return true;
}

namespace {

/* fontbuild_face_text:
 *  The face file as BDF text into *text: read as it is, or, for a PCF
 *  face (plain or gzipped), what pcf2bdf makes of it; *pcf says which.
 */
bool fontbuild_face_text(const std::string& path, std::string* text, bool* pcf, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    if (!files_read(path, &bytes, error))
        return false;
    text->assign(bytes.begin(), bytes.end());
    *pcf = text->compare(0, 4, "\x01" "fcp") == 0 || text->compare(0, 2, "\x1f\x8b") == 0;
    if (*pcf && !fontbuild_run_pcf2bdf(path, text, error))
        return false;
    if (text->compare(0, 9, "STARTFONT") != 0) {
        *error = "face file " + path + " is neither BDF nor PCF";
        return false;
    }
    return true;
}

/* A BDF file being read: its lines, where it is, and what is wrong with
 * it (empty while nothing is). */
struct FontbuildBdfReader {
    std::istringstream in;
    std::string path;
    bool pcf = false;
    int line_no = 0;
    std::string error;

    /* The next line, less a carriage return; false at the end. */
    bool next(std::string* line)
    {
        if (!std::getline(in, *line))
            return false;
        line_no++;
        if (!line->empty() && line->back() == '\r')
            line->pop_back();
        return true;
    }
    /* Says what is wrong at this line; false, for `return r->bad(...)`. */
    bool bad(const std::string& what)
    {
        error = "face file " + path + (pcf ? " (as BDF)" : "") + ", line " + std::to_string(line_no) + ": " + what;
        return false;
    }
};

/* fontbuild_bdf_bitmap:
 *  The rows of a glyph's BITMAP, each as wide as its BBX says; false, the
 *  reader saying why, for rows that are not.
 */
bool fontbuild_bdf_bitmap(FontbuildBdfReader* r, FontbuildBdfGlyph* glyph)
{
    const std::size_t bytes = static_cast<std::size_t>(glyph->width + 7) / 8;
    std::string line;
    for (int row = 0; row < glyph->height; row++) {
        if (!r->next(&line))
            return r->bad("the glyph's bitmap ends early");
        if (line.size() < 2 * bytes)
            return r->bad("a bitmap row is shorter than the glyph's width");
        std::vector<std::uint8_t> bits(bytes);
        for (std::size_t k = 0; k < bytes; k++) {
            const int hi = fontbuild_hex_value(line[2 * k]), lo = fontbuild_hex_value(line[2 * k + 1]);
            if (hi < 0 || lo < 0)
                return r->bad("a bitmap row is not hexadecimal");
            bits[k] = static_cast<std::uint8_t>(hi * 16 + lo);
        }
        glyph->rows.push_back(std::move(bits));
    }
    return true;
}

/* No converter opened yet. */
const iconv_t FONTBUILD_NO_ICONV = reinterpret_cast<iconv_t>(-1);

/* fontbuild_bdf_syllables:
 *  The Hangul syllables of a BDF face, encoded in ISO 10646 or KS X 1001,
 *  as the file draws them, into *glyphs; false, the reader saying why, for
 *  a file that is not a face of either.  *ks is the converter from KS X
 *  1001, opened when the face needs it (the caller closes it).
 */
bool fontbuild_bdf_syllables(FontbuildBdfReader* r, iconv_t* ks, std::vector<FontbuildBdfGlyph>* glyphs)
{
    std::string line, registry, encoding;
    bool in_char = false, keep = false, ks_face = false;
    FontbuildBdfGlyph glyph = {};
    while (r->next(&line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (!in_char) {
            if (key == "CHARSET_REGISTRY") {
                std::string v;
                std::getline(words >> std::ws, v);
                registry = fontbuild_unquote(v);
            } else if (key == "CHARSET_ENCODING") {
                std::string v;
                std::getline(words >> std::ws, v);
                encoding = fontbuild_unquote(v);
            } else if (key == "STARTCHAR") {
                if (registry.empty())
                    return r->bad("no CHARSET_REGISTRY before the first glyph");
                for (char& c : registry)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                ks_face = registry.rfind("KSC5601", 0) == 0 || registry.rfind("KSX1001", 0) == 0;
                if (!ks_face && registry != "ISO10646")
                    return r->bad("encoding " + registry + "-" + encoding +
                           " is neither ISO10646 nor KS X 1001 (KSC5601.1987)");
                if (ks_face && *ks == FONTBUILD_NO_ICONV) {
                    *ks = iconv_open("UTF-32LE", "EUC-KR");
                    if (*ks == FONTBUILD_NO_ICONV) {
                        r->error = "this system's iconv cannot convert EUC-KR";
                        return false;
                    }
                }
                in_char = true;
                keep = false;
                glyph = {};
                glyph.index = -1;
            }
            continue;
        }
        if (key == "ENCODING") {
            long code = -1;
            if (!(words >> code))
                return r->bad("ENCODING without a number");
            char32_t cp = 0;
            if (ks_face) {
                const unsigned c = static_cast<unsigned>(code) & 0x7F7F;
                if (code > 0 && code <= 0xFFFF && (c >> 8) >= 0x21 && (c >> 8) <= 0x7E && (c & 0xFF) >= 0x21 &&
                    (c & 0xFF) <= 0x7E)
                    cp = fontbuild_ks_to_unicode(*ks, c);
            } else if (code > 0) {
                cp = static_cast<char32_t>(code);
            }
            if (cp >= 0xAC00 && cp <= 0xD7A3) {
                glyph.index = static_cast<int>(cp - 0xAC00);
                keep = true;
            }
        } else if (key == "BBX") {
            if (!(words >> glyph.width >> glyph.height >> glyph.xoff >> glyph.yoff) || glyph.width < 0 ||
                glyph.height < 0 || glyph.width > 256 || glyph.height > 256)
                return r->bad("BBX wants width, height, x and y offsets");
        } else if (key == "BITMAP") {
            if (!fontbuild_bdf_bitmap(r, &glyph))
                return false;
        } else if (key == "ENDCHAR") {
            in_char = false;
            if (glyph.rows.size() != static_cast<std::size_t>(glyph.height))
                return r->bad("a glyph's bitmap does not match its BBX");
            for (const std::vector<std::uint8_t>& row : glyph.rows)
                if (row.size() != static_cast<std::size_t>(glyph.width + 7) / 8)
                    return r->bad("a glyph's bitmap does not match its BBX");
            if (keep)
                glyphs->push_back(std::move(glyph));
        }
    }
    if (in_char)
        return r->bad("the last glyph has no ENDCHAR");
    return true;
}

/* fontbuild_best_window:
 *  Where a 16-pixel window over the counts of ink along one axis starts:
 *  the window that keeps the most ink; of equals, the one whose centre is
 *  nearest the ink's.  Where the ink spans more than 16, the first window
 *  that keeps the most.
 */
int fontbuild_best_window(const std::map<int, long>& ink)
{
    const int lo = ink.begin()->first, hi = ink.rbegin()->first;
    int best = lo;
    long best_kept = -1, best_off = 0;
    for (int start = std::min(lo, hi - 15); start <= lo; start++) {
        long kept = 0;
        for (const auto& [at, n] : ink)
            kept += at >= start && at < start + 16 ? n : 0;
        /* Twice the distance of the window's centre from the ink's. */
        const long off = std::labs(2L * start + 15 - lo - hi);
        if (kept > best_kept || (kept == best_kept && off < best_off)) {
            best = start;
            best_kept = kept;
            best_off = off;
        }
    }
    if (hi - lo >= 16) {
        best = lo;
        best_kept = -1;
        for (int start = lo; start + 15 <= hi; start++) {
            long kept = 0;
            for (const auto& [at, n] : ink)
                kept += at >= start && at < start + 16 ? n : 0;
            if (kept > best_kept) {
                best = start;
                best_kept = kept;
            }
        }
    }
    return best;
}

/* fontbuild_place_syllables:
 *  The syllables in the 16x16 cell, into *out: the window, on the face's
 *  own coordinates (x right from the origin, y up from the baseline), that
 *  keeps the most ink of all syllables, best centred on it.  False, with
 *  the reason, for a face drawn blank or larger than the cell.
 */
bool fontbuild_place_syllables(const std::vector<FontbuildBdfGlyph>& glyphs, const std::string& path,
                               std::vector<FontbuildSyllable>* out, std::string* error)
{
    std::map<int, long> ink_x, ink_y;
    for (const FontbuildBdfGlyph& g : glyphs)
        for (int r = 0; r < g.height; r++)
            for (int c = 0; c < g.width; c++)
                if (g.rows[r][c / 8] & (0x80 >> (c % 8))) {
                    ink_x[g.xoff + c]++;
                    ink_y[g.yoff + g.height - 1 - r]++;
                }
    if (ink_x.empty()) {
        *error = "face file " + path + " has only blank Hangul syllables";
        return false;
    }
    const int x0 = fontbuild_best_window(ink_x), y0 = fontbuild_best_window(ink_y);
    /* A face drawn larger than the cell is not cut down to it: the window
     * may leave out only stray pixels (dotum16 has a few syllables a row
     * taller than the rest). */
    long total = 0, kept = 0;
    for (const auto& [x, n] : ink_x) {
        total += n;
        kept += x >= x0 && x < x0 + 16 ? n : 0;
    }
    for (const auto& [y, n] : ink_y)
        kept -= y >= y0 && y < y0 + 16 ? 0 : n;
    if (kept * 100 < total * 99) {
        *error = "face file " + path + ": its syllables are drawn larger than the 16x16 cell";
        return false;
    }

    std::map<int, Bits256> by_index;
    for (const FontbuildBdfGlyph& g : glyphs) {
        Bits256 b = {};
        for (int r = 0; r < g.height; r++)
            for (int c = 0; c < g.width; c++) {
                const int x = g.xoff + c - x0, y = y0 + 15 - (g.yoff + g.height - 1 - r);
                if (!(g.rows[r][c / 8] & (0x80 >> (c % 8))) || x < 0 || x >= 16 || y < 0 || y >= 16)
                    continue;
                bits256_set(&b, y * 16 + x);
            }
        by_index[g.index] = b; /* a later glyph of the same syllable wins */
    }
    out->assign(by_index.begin(), by_index.end());
    return true;
}

} // namespace

bool fontbuild_read_face(const std::string& path, std::vector<FontbuildSyllable>* syllables, std::string* error)
{
    FontbuildBdfReader reader;
    reader.path = path;
    std::string text;
    if (!fontbuild_face_text(path, &text, &reader.pcf, error))
        return false;
    reader.in.str(text);
    std::vector<FontbuildBdfGlyph> glyphs;
    iconv_t ks = FONTBUILD_NO_ICONV;
    const bool read = fontbuild_bdf_syllables(&reader, &ks, &glyphs);
    if (ks != FONTBUILD_NO_ICONV)
        iconv_close(ks);
    if (!read) {
        *error = reader.error;
        return false;
    }
    if (glyphs.empty()) {
        *error = "face file " + path + " has no Hangul syllables";
        return false;
    }
    return fontbuild_place_syllables(glyphs, path, syllables, error);
}

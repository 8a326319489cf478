// fontbuild_clean.cpp - whether a composed glyph is drawn with whole,
// single strokes: the shape of its ink against its reference's.
//
// A syllable can read as itself by distance and still carry a stray
// fragment, a stroke doubled in thickness, or a counter closed that the
// reference leaves open.  Four counts tell those apart: the ink's pieces
// (8-connected), the pieces of three pixels or fewer, the holes (4-connected
// blank regions that do not reach the cell's edge: the counter of ㅇ, ㅁ,
// ㅂ), and the 2x2 squares all inked.  A glyph is clean when it has its
// reference's holes, and no more small pieces and no more thick squares.
//
// The pieces are found run by run: each row's runs of ink join the runs
// of the row below they touch (by a side or a corner), in a small
// union-find.  The holes then follow from the Euler number, pieces less
// holes, which the 2x2 windows over the cell give at once (Gray's count,
// for 8-connected ink and 4-connected blank): a quarter of the windows
// with one inked pixel, less those with three, less twice those inked on
// one diagonal only.  A window half outside the cell holds one or two of
// its pixels and the blank border: it has one inked pixel where those two
// differ (or the one is inked), and never three or a diagonal.
//
// The same windows count what the legible fit pays for beyond the measure
// (FontbuildRough): the jagged blocks, and the corners where an outline
// turns.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/fontbuild/fontbuild.h"

namespace {

/* Pieces of this many pixels or fewer are small. */
constexpr int SMALL_PIECE = 3;

/* Runs of ink: at most 8 a row of 16 pixels. */
constexpr int MOST_RUNS = 16 * 8;

/* fontbuild_piece_root: the root of run a in the union-find. */
int fontbuild_piece_root(const int* parent, int a)
{
    while (parent[a] != a)
        a = parent[a];
    return a;
}

/* Columns 0-14 of each of the four rows of a word; column 0, column 15. */
constexpr std::uint64_t LEFT_15 = 0x7FFF7FFF7FFF7FFFull;
constexpr std::uint64_t COLUMN_0 = 0x0001000100010001ull, COLUMN_15 = 0x8000800080008000ull;

/* fontbuild_below:
 *  Each pixel given the value of the one below it (row 15 blank).
 */
Bits256 fontbuild_below(const Bits256& b)
{
    return {b[0] >> 16 | b[1] << 48, b[1] >> 16 | b[2] << 48, b[2] >> 16 | b[3] << 48, b[3] >> 16};
}

} // namespace

FontbuildWindows fontbuild_windows_of(const Bits256& ink)
{
    const Bits256 below = fontbuild_below(ink);
    FontbuildWindows w;
    int one = 0, three = 0, edges = 0;
    for (int k = 0; k < 4; k++) {
        /* Window (r, c): pixels (r, c), (r, c+1), (r+1, c), (r+1, c+1). */
        const std::uint64_t inside = k < 3 ? LEFT_15 : LEFT_15 & 0x0000FFFFFFFFFFFFull;
        const std::uint64_t a = ink[k], b = ink[k] >> 1, c = below[k], d = below[k] >> 1;
        const std::uint64_t odd = (a ^ b ^ c ^ d) & inside;
        const std::uint64_t two_or_more = (a & b) | (c & d) | ((a | b) & (c | d));
        one += bits256_count64(odd & ~two_or_more);
        three += bits256_count64(odd & two_or_more);
        w.jagged += bits256_count64(((a & d & ~b & ~c) | (b & c & ~a & ~d)) & inside);
        w.thick += bits256_count64(a & b & c & d & inside);
        /* Along the left and right edges: column 0 or 15 of rows r and
         * r+1 (r up to 14). */
        const std::uint64_t across = (a ^ c) & (k < 3 ? ~0ull : 0x0000FFFFFFFFFFFFull);
        edges += bits256_count64(across & (COLUMN_0 | COLUMN_15));
    }
    /* Along the top and bottom edges, corners included: neighbours along
     * row 0 or 15 that differ, the border blank beyond each end. */
    const std::uint32_t top = bits256_row(ink, 0), bottom = bits256_row(ink, 15);
    edges += bits256_count64((top ^ top << 1) & 0x1FFFF) + bits256_count64((bottom ^ bottom << 1) & 0x1FFFF);
    w.corners = one + edges + three + 2 * w.jagged;
    w.euler = (one + edges - three - 2 * w.jagged) / 4;
    return w;
}

Bits256 fontbuild_spurs_of(const Bits256& ink)
{
    /* Each pixel's neighbours along its row and column, and on its
     * diagonals (blank beyond the cell). */
    const Bits256 down = fontbuild_below(ink);
    Bits256 right, left, up;
    for (int k = 0; k < 4; k++) {
        right[k] = ink[k] >> 1 & ~COLUMN_15;
        left[k] = ink[k] << 1 & ~COLUMN_0;
        up[k] = ink[k] << 16 | (k > 0 ? ink[k - 1] >> 48 : 0);
    }
    auto sideways = [](const Bits256& b, bool to_right) {
        Bits256 out;
        for (int k = 0; k < 4; k++)
            out[k] = to_right ? b[k] >> 1 & ~COLUMN_15 : b[k] << 1 & ~COLUMN_0;
        return out;
    };
    const Bits256 down_right = sideways(down, true), down_left = sideways(down, false);
    const Bits256 up_right = sideways(up, true), up_left = sideways(up, false);
    Bits256 spurs;
    for (int k = 0; k < 4; k++) {
        const std::uint64_t r = right[k], l = left[k], d = down[k], u = up[k];
        /* Exactly one neighbour along a row or a column... */
        const std::uint64_t one = (r ^ l ^ d ^ u) & ~((r & l) | (d & u) | ((r | l) & (d | u)));
        /* ...and both pixels beside that neighbour inked: the pixel stands
         * on the side of a stroke. */
        const std::uint64_t standing = (d & (down_left[k] | down_right[k])) | (u & (up_left[k] | up_right[k])) |
                                       (r & (up_right[k] | down_right[k])) | (l & (up_left[k] | down_left[k]));
        spurs[k] = ink[k] & one & standing;
    }
    return spurs;
}

FontbuildClean fontbuild_clean_of(const Bits256& ink, Bits256* small_pixels)
{
    FontbuildClean c;
    const FontbuildWindows windows = fontbuild_windows_of(ink);
    c.thick = windows.thick;
    c.jagged = windows.jagged;
    c.corners = windows.corners;
    c.spurs = bits256_count(fontbuild_spurs_of(ink));
    /* Each run: its row, first column and length; its parent in the
     * union-find and, at a root, the pixels of its piece. */
    std::uint8_t row_of[MOST_RUNS], lo_of[MOST_RUNS], len_of[MOST_RUNS];
    int parent[MOST_RUNS], size[MOST_RUNS], runs = 0;
    int first_above = 0, above = 0;
    for (int r = 0; r < 16; r++) {
        const int first = runs;
        int k = first_above;
        for (std::uint32_t row = bits256_row(ink, r); row;) {
            const int lo = std::countr_zero(row), len = std::countr_one(row >> lo), hi = lo + len - 1;
            row &= ~(((1u << len) - 1) << lo);
            const int id = runs++;
            row_of[id] = static_cast<std::uint8_t>(r);
            lo_of[id] = static_cast<std::uint8_t>(lo);
            len_of[id] = static_cast<std::uint8_t>(len);
            parent[id] = id;
            size[id] = len;
            /* The runs above it that it touches, by a side or a corner;
             * those ending left of it touch none further on. */
            while (k < first_above + above && lo_of[k] + len_of[k] - 1 < lo - 1)
                k++;
            for (int j = k; j < first_above + above && lo_of[j] <= hi + 1; j++) {
                int x = fontbuild_piece_root(parent, j), y = fontbuild_piece_root(parent, id);
                if (x == y)
                    continue;
                if (x > y)
                    std::swap(x, y);
                parent[y] = x;
                size[x] += size[y];
            }
        }
        first_above = first;
        above = runs - first;
    }
    if (small_pixels)
        *small_pixels = Bits256{};
    for (int n = 0; n < runs; n++) {
        const int root = fontbuild_piece_root(parent, n);
        if (root == n) {
            c.pieces++;
            c.small += size[n] <= SMALL_PIECE;
        }
        if (small_pixels && size[root] <= SMALL_PIECE)
            for (int x = lo_of[n]; x < lo_of[n] + len_of[n]; x++)
                bits256_set(small_pixels, row_of[n] * 16 + x);
    }
    c.holes = c.pieces - windows.euler;
    return c;
}

int fontbuild_unclean(const FontbuildClean& made, const FontbuildClean& reference)
{
    return std::abs(made.holes - reference.holes) + std::max(0, made.small - reference.small) +
           std::max(0, made.thick - reference.thick);
}

bool fontbuild_is_clean(const FontbuildClean& made, const FontbuildClean& reference)
{
    return fontbuild_unclean(made, reference) == 0;
}


namespace {

/* fontbuild_near4, fontbuild_near8:
 *  The pixels given and those beside them: along a row or a column, or
 *  (near8) on a diagonal too.
 */
Bits256 fontbuild_near4(const Bits256& b)
{
    const Bits256 below = fontbuild_below(b);
    Bits256 out;
    for (int k = 0; k < 4; k++) {
        const std::uint64_t above = b[k] << 16 | (k > 0 ? b[k - 1] >> 48 : 0);
        out[k] = b[k] | (b[k] << 1 & ~COLUMN_0) | (b[k] >> 1 & ~COLUMN_15) | above | below[k];
    }
    return out;
}

Bits256 fontbuild_near8(const Bits256& b)
{
    Bits256 wide;
    for (int k = 0; k < 4; k++)
        wide[k] = b[k] | (b[k] << 1 & ~COLUMN_0) | (b[k] >> 1 & ~COLUMN_15);
    return fontbuild_near4(wide);
}

/* fontbuild_holes_of:
 *  The blank pixels no blank path along rows and columns joins to the
 *  cell's edge.
 */
Bits256 fontbuild_holes_of(const Bits256& ink)
{
    const Bits256 blank = {~ink[0], ~ink[1], ~ink[2], ~ink[3]};
    const Bits256 edge = {0xFFFF | COLUMN_0 | COLUMN_15, COLUMN_0 | COLUMN_15, COLUMN_0 | COLUMN_15,
                          0xFFFF000000000000ull | COLUMN_0 | COLUMN_15};
    Bits256 out = {blank[0] & edge[0], blank[1] & edge[1], blank[2] & edge[2], blank[3] & edge[3]};
    for (;;) {
        Bits256 grown = fontbuild_near4(out);
        for (int k = 0; k < 4; k++)
            grown[k] &= blank[k];
        if (grown == out)
            break;
        out = grown;
    }
    return {blank[0] & ~out[0], blank[1] & ~out[1], blank[2] & ~out[2], blank[3] & ~out[3]};
}

} // namespace

std::vector<Bits256> fontbuild_pieces_of(const Bits256& ink)
{
    std::vector<Bits256> pieces;
    Bits256 left = ink;
    while (left != Bits256{}) {
        int k = 0;
        while (!left[k])
            k++;
        Bits256 piece = {};
        bits256_set(&piece, k * 64 + std::countr_zero(left[k]));
        for (;;) {
            Bits256 grown = fontbuild_near8(piece);
            for (int w = 0; w < 4; w++)
                grown[w] &= ink[w];
            if (grown == piece)
                break;
            piece = grown;
        }
        for (int w = 0; w < 4; w++)
            left[w] &= ~piece[w];
        pieces.push_back(piece);
    }
    std::stable_sort(pieces.begin(), pieces.end(),
                     [](const Bits256& a, const Bits256& b) { return bits256_count(a) > bits256_count(b); });
    return pieces;
}

FontbuildRough fontbuild_rough_counts(const FontbuildClean& made, const FontbuildClean& reference)
{
    FontbuildRough r;
    r.made = made;
    r.thick = std::max(0, made.thick - reference.thick);
    r.jagged = std::max(0, made.jagged - reference.jagged);
    r.small = std::max(0, made.small - reference.small);
    r.holes = std::abs(made.holes - reference.holes);
    r.pieces = std::max(0, made.pieces - reference.pieces);
    r.corners = std::max(0, made.corners - reference.corners);
    r.spurs = std::max(0, made.spurs - reference.spurs);
    r.total = r.thick + r.jagged + r.small + r.holes + r.pieces + r.corners + r.spurs;
    return r;
}

FontbuildRough fontbuild_rough_of(const Bits256& ink, const FontbuildClean& reference)
{
    Bits256 small;
    const FontbuildClean made = fontbuild_clean_of(ink, &small);
    FontbuildRough r = fontbuild_rough_counts(made, reference);
    if (r.total == 0)
        return r;
    /* The windows by their top left pixel: each changes only where one of
     * its pixels is turned over. */
    const Bits256 below = fontbuild_below(ink);
    for (int k = 0; k < 4; k++) {
        const std::uint64_t a = ink[k], b = ink[k] >> 1, c = below[k], d = below[k] >> 1;
        if (r.thick)
            r.thick_windows[k] = a & b & c & d & LEFT_15;
        if (r.jagged)
            r.jagged_windows[k] =
                ((a & d & ~b & ~c) | (b & c & ~a & ~d)) & LEFT_15 & (k < 3 ? ~0ull : 0x0000FFFFFFFFFFFFull);
    }
    /* A spur goes where it is cleared, or where ink beside it joins it to
     * more than one neighbour. */
    if (r.spurs)
        r.spurs_mend = fontbuild_near8(fontbuild_spurs_of(ink));
    /* A small piece goes where it is cleared or joined to more ink; so do
     * the pieces in surplus, taken to be the smallest. */
    if (r.small)
        r.small_mend = fontbuild_near8(small);
    if (r.pieces) {
        const std::vector<Bits256> pieces = fontbuild_pieces_of(ink);
        for (std::size_t k = static_cast<std::size_t>(reference.pieces); k < pieces.size(); k++)
            r.pieces_mend = bits256_or(r.pieces_mend, fontbuild_near8(pieces[k]));
    }
    if (made.holes > reference.holes) {
        /* A hole closes where it is filled, or opens where ink beside it
         * is cleared. */
        r.holes_mend = fontbuild_near4(fontbuild_holes_of(ink));
    } else if (made.holes < reference.holes) {
        /* A hole is made by ink added beside ink. */
        const Bits256 near = fontbuild_near8(ink);
        r.holes_mend = {near[0] & ~ink[0], near[1] & ~ink[1], near[2] & ~ink[2], near[3] & ~ink[3]};
    }
    return r;
}

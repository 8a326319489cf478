// test_fontmeasure.cpp - the font builder's legibility measure on small
// pictures: the chamfer distance, reading against references (pruned
// searches agreeing with reading every reference), references at every
// place, and the pictures lone jamo are read as.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fontbuild/fontbuild.h"

namespace {

/* A picture drawn as 16 strings of '#' and '.', missing rows blank. */
Bits256 measure_picture(const std::vector<std::string>& rows)
{
    Bits256 b = {};
    for (std::size_t r = 0; r < rows.size() && r < 16; r++)
        for (std::size_t c = 0; c < rows[r].size() && c < 16; c++)
            if (rows[r][c] == '#')
                bits256_set(&b, r * 16 + c);
    return b;
}

Bits256 measure_pixels(std::initializer_list<std::pair<int, int>> at)
{
    Bits256 b = {};
    for (const auto& [x, y] : at)
        bits256_set(&b, y * 16 + x);
    return b;
}

double measure_chamfer(const Bits256& a, const Bits256& b)
{
    return fontbuild_chamfer(fontbuild_shape_of(a), fontbuild_shape_of(b));
}

/* The symmetric chamfer distance, added up the slow way. */
double measure_chamfer_by_hand(const Bits256& a, const Bits256& b)
{
    auto one_way = [](const Bits256& from, const Bits256& to) {
        double sum = 0;
        int n = 0;
        for (int p = 0; p < 256; p++) {
            if (!bits256_get(from, p))
                continue;
            double best = 1e9;
            for (int q = 0; q < 256; q++)
                if (bits256_get(to, q))
                    best = std::min(best, std::hypot(p % 16 - q % 16, p / 16 - q / 16));
            sum += best;
            n++;
        }
        return sum / n;
    };
    return one_way(a, b) + one_way(b, a);
}

/* Pictures of a fixed pseudo-random sequence: a few strokes each, so that
 * they share ink as syllables do. */
std::vector<Bits256> measure_random_pictures(int count, std::uint32_t seed)
{
    std::vector<Bits256> out;
    for (int i = 0; i < count; i++) {
        Bits256 b = {};
        const int strokes = 2 + static_cast<int>(seed % 4);
        for (int s = 0; s < strokes; s++) {
            seed = seed * 1664525u + 1013904223u;
            const int x = seed >> 8 & 15, y = seed >> 12 & 15, len = 2 + (seed >> 16 & 7);
            const bool across = seed >> 20 & 1;
            for (int k = 0; k < len; k++) {
                const int px = across ? x + k : x, py = across ? y : y + k;
                if (px < 16 && py < 16)
                    bits256_set(&b, py * 16 + px);
            }
        }
        seed = seed * 1664525u + 1013904223u;
        out.push_back(b);
    }
    return out;
}

TEST(FontMeasure, ChamferDistanceByExample)
{
    const Bits256 bar = measure_picture({"", "", "..##########"});
    const Bits256 moved = measure_picture({"", "", "", "..##########"});
    const Bits256 shorter = measure_picture({"", "", "..#####"});
    /* A stroke moved by a pixel costs one pixel's distance both ways. */
    EXPECT_DOUBLE_EQ(measure_chamfer(bar, bar), 0.0);
    EXPECT_NEAR(measure_chamfer(bar, moved), 2.0, 1e-6);
    EXPECT_NEAR(measure_chamfer(moved, bar), measure_chamfer(bar, moved), 1e-9);
    /* Half a stroke missing: nothing the other way, 1..5 the one way. */
    EXPECT_NEAR(measure_chamfer(bar, shorter), (1 + 2 + 3 + 4 + 5) / 10.0, 1e-6);
    /* A stroke added away from the others costs more than the whole
     * picture moved by a pixel: the measure forgives a moved stroke, not an
     * added one. */
    const Bits256 ga = measure_picture({"", "..######", ".......#", ".......#", "......#", ".....#"});
    const Bits256 ga_moved = measure_picture({"", "", "..######", ".......#", ".......#", "......#", ".....#"});
    Bits256 ga_more = ga;
    for (int c = 2; c < 8; c++)
        bits256_set(&ga_more, 12 * 16 + c);
    EXPECT_LT(measure_chamfer(ga, ga_moved), measure_chamfer(ga, ga_more));
    /* Single pixels 3 and (3, 4) apart. */
    EXPECT_NEAR(measure_chamfer(measure_pixels({{0, 0}}), measure_pixels({{3, 0}})), 6.0, 1e-6);
    EXPECT_NEAR(measure_chamfer(measure_pixels({{1, 1}}), measure_pixels({{4, 5}})), 10.0, 1e-6);
    /* Blank pictures: none apart from each other, far from any ink. */
    EXPECT_DOUBLE_EQ(measure_chamfer(Bits256{}, Bits256{}), 0.0);
    EXPECT_GT(measure_chamfer(Bits256{}, bar), 16.0);
    for (const Bits256& b : measure_random_pictures(40, 7))
        for (const Bits256& c : measure_random_pictures(5, 99))
            EXPECT_NEAR(measure_chamfer(b, c), measure_chamfer_by_hand(b, c), 1e-4);
}

TEST(FontMeasure, DistancesAreEuclideanToTheNearestInk)
{
    for (const Bits256& b : measure_random_pictures(30, 3)) {
        std::array<float, 256> dist;
        fontbuild_distances_of(b, &dist);
        for (int p = 0; p < 256; p++) {
            double best = 1e9;
            for (int q = 0; q < 256; q++)
                if (bits256_get(b, q))
                    best = std::min(best, std::hypot(p % 16 - q % 16, p / 16 - q / 16));
            ASSERT_NEAR(dist[p], best, 1e-4) << p;
        }
    }
}

/* The pruned searches (bounds for groups of shapes and for each shape)
 * find what reading every reference finds. */
TEST(FontMeasure, PrunedReadingAgreesWithReadingEveryReference)
{
    const std::vector<Bits256> refs = measure_random_pictures(300, 11);
    std::vector<std::pair<int, Bits256>> glyphs;
    for (std::size_t k = 0; k < refs.size(); k++)
        glyphs.push_back({static_cast<int>(k), refs[k]});
    for (bool every_place : {false, true}) {
        const FontbuildReading reading = fontbuild_reading_of(glyphs, every_place);
        std::vector<FontbuildShape> shapes;
        for (const Bits256& b : measure_random_pictures(60, 5))
            shapes.push_back(fontbuild_shape_of(b));
        /* Queries near a reference too: one of its pixels flipped. */
        for (int k = 0; k < 60; k++) {
            Bits256 b = refs[k * 5];
            b[k & 3] ^= std::uint64_t{1} << (k * 7 & 63);
            shapes.push_back(fontbuild_shape_of(b));
        }
        for (std::size_t q = 0; q < shapes.size(); q++) {
            const int own = static_cast<int>(q * 5 % refs.size());
            double own_d = 1e30, other_d = 1e30;
            for (std::size_t k = 0; k < reading.shapes.size(); k++) {
                const double d = fontbuild_chamfer(shapes[q], reading.shapes[k]);
                (reading.ids[k] == own ? own_d : other_d) = std::min(reading.ids[k] == own ? own_d : other_d, d);
            }
            const int as = fontbuild_read_as(reading, shapes[q], own);
            EXPECT_EQ(as == own, own_d < other_d - 1e-9) << q << (every_place ? " every place" : "");
            if (as != own && as >= 0) {
                double as_d = 1e30;
                for (std::size_t k = 0; k < reading.shapes.size(); k++)
                    if (reading.ids[k] == as)
                        as_d = std::min(as_d, fontbuild_chamfer(shapes[q], reading.shapes[k]));
                EXPECT_NEAR(as_d, std::min(own_d, other_d), 1e-9) << q;
            }
            EXPECT_EQ(fontbuild_rival_of(reading, shapes[q], own) == own, as == own) << q;
            EXPECT_NEAR(fontbuild_own_distance(reading, shapes[q], own), own_d, 1e-9);
            std::vector<int> within;
            fontbuild_shapes_within(reading, shapes[q], 1.5, own, &within);
            int expected = 0;
            for (std::size_t k = 0; k < reading.shapes.size(); k++)
                expected += reading.ids[k] != own && fontbuild_chamfer(shapes[q], reading.shapes[k]) <= 1.5 + 1e-9;
            EXPECT_EQ(static_cast<int>(within.size()), expected) << q;
        }
    }
}

TEST(FontMeasure, ReadingNamesTheNearestAndTiesGoAgainstOwn)
{
    const Bits256 left = measure_picture({"", "", "", "..#", "..#", "..#", "..#"});
    const Bits256 right = measure_picture({"", "", "", "......#", "......#", "......#", "......#"});
    const Bits256 middle = measure_picture({"", "", "", "....#", "....#", "....#", "....#"});
    const FontbuildReading reading = fontbuild_reading_of({{1, left}, {2, right}}, false);
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(left), 1), 1);
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(left), 2), 1);
    /* Halfway between: as near the other as its own, so it misreads. */
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(middle), 1), 2);
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(middle), 2), 1);
    /* A blank glyph reads as nothing; an id with no reference reads as
     * the nearest there is. */
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(Bits256{}), 1), -1);
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(right), 9), 2);
    /* Only the ids marked count against own. */
    const std::vector<char> only = {0, 1, 0};
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(middle), 2, &only), 1);
    const std::vector<char> neither = {0, 0, 0};
    EXPECT_EQ(fontbuild_read_as(reading, fontbuild_shape_of(middle), 2, &neither), 2);
}

/* A face's syllable stands at every place in the cell it fits, so a glyph
 * drawn a pixel off still reads as it rather than as a neighbour drawn
 * where the glyph is. */
TEST(FontMeasure, EveryPlaceOfAReference)
{
    const Bits256 box = measure_picture({"", "", "....####", "....#..#", "....####"});
    const FontbuildReading one = fontbuild_reading_of({{5, box}}, false);
    const FontbuildReading every = fontbuild_reading_of({{5, box}}, true);
    EXPECT_EQ(one.shapes.size(), 1u);
    EXPECT_EQ(every.shapes.size(), static_cast<std::size_t>((17 - 4) * (17 - 3)));
    const Bits256 far = measure_picture({"", "", "", "", "", "", "", "", "", "", "", ".........####",
                                         ".........#..#", ".........####"});
    EXPECT_NEAR(fontbuild_own_distance(every, fontbuild_shape_of(far), 5), 0.0, 1e-9);
    EXPECT_GT(fontbuild_own_distance(one, fontbuild_shape_of(far), 5), 5.0);
    /* Blank pictures are no reference. */
    EXPECT_TRUE(fontbuild_reading_of({{1, Bits256{}}}, true).shapes.empty());
}

/* Lone jamo are read after moving and stretching both pictures to one
 * centre and spread: a letter drawn small in a corner is the letter drawn
 * large in the middle, and strokes stay one pixel wide. */
TEST(FontMeasure, JamoPicturesMeetInTheMiddle)
{
    const Bits256 small = measure_picture({"", "", "..####", ".....#", ".....#", ".....#"});
    const Bits256 large = measure_picture({"", "", "..##########", "...........#", "...........#", "...........#",
                                           "...........#", "...........#", "...........#", "...........#",
                                           "...........#", "...........#"});
    const Bits256 a = fontbuild_jamo_picture(small), b = fontbuild_jamo_picture(large);
    EXPECT_LT(measure_chamfer(a, b), 0.8 * measure_chamfer(small, large));
    double mx = 0, my = 0;
    int n = 0;
    for (int p = 0; p < 256; p++)
        if (bits256_get(b, p)) {
            mx += p % 16;
            my += p / 16;
            n++;
        }
    EXPECT_NEAR(mx / n, 7.5, 1.0);
    EXPECT_NEAR(my / n, 7.5, 1.0);
    /* A vertical line stays one line one pixel wide. */
    const Bits256 line = fontbuild_jamo_picture(measure_picture({"", ".#", ".#", ".#", ".#", ".#", ".#"}));
    int columns = 0;
    for (int c = 0; c < 16; c++) {
        bool any = false;
        for (int r = 0; r < 16; r++)
            any = any || bits256_get(line, r * 16 + c);
        columns += any;
    }
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(fontbuild_jamo_picture(Bits256{}), Bits256{});
}

} // namespace

/* What breaks a glyph's strokes, and what does not: the face's own shapes
 * (bars a row apart as in ㄹ, stems side by side as in ㅐ, a junction) are
 * whole. */
TEST(FontMeasure, BrokenStrokesCounted)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int defects;
    };
    const Case cases[] = {
        {"a bar", {"..########"}, 0},
        {"a bar with a pixel missing", {"..####.###"}, 1},
        {"a stem with a pixel missing", {"...#", "...#", "....", "...#", "...#"}, 1},
        {"a pixel alone", {"..####....", ".........#"}, 1},
        {"a bar in pieces two apart", {"..###..###"}, 0},
        {"bars a row apart (ㄹ)", {"#######", "......#", "#######", "#......", "#######"}, 0},
        {"stems side by side (ㅐ)", {"#..#", "#..#", "####", "#..#", "#..#"}, 0},
        {"a diagonal", {"#....", ".#...", "..#..", "...##"}, 0},
        {"a dotted bar: each dot alone", {"#.#.#.#.#"}, 5},
        {"blank", {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fontbuild_defects(measure_picture(c.rows)), c.defects) << c.what;
}

/* A picture moved by whole rows and columns, any way and as far as the
 * cell is wide and more: each pixel lands where it is moved to, or leaves
 * the cell, as moving it pixel by pixel says. */
TEST(FontMeasure, PicturesMoveWhole)
{
    for (const Bits256& b : measure_random_pictures(20, 17))
        for (int dy = -17; dy <= 17; dy += 3)
            for (int dx = -17; dx <= 17; dx++) {
                Bits256 want = {};
                for (int p = 0; p < 256; p++) {
                    const int r = p / 16 + dy, c = p % 16 + dx;
                    if (bits256_get(b, p) && r >= 0 && r < 16 && c >= 0 && c < 16)
                        bits256_set(&want, r * 16 + c);
                }
                ASSERT_EQ(bits256_shift(b, dx, dy), want) << dx << "," << dy;
            }
}

/* The shape of a glyph's ink, as the clean measure counts it. */
TEST(FontMeasure, CleanShapeByExample)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int pieces, small, holes, thick, jagged;
    };
    const Case cases[] = {
        {"blank", {}, 0, 0, 0, 0, 0},
        {"a bar", {"", "..########"}, 1, 0, 0, 0, 0},
        {"a bar two pixels thick", {"", "..########", "..########"}, 1, 0, 0, 7, 0},
        {"a bar and a dash under it", {"", "..########", "", ".....##"}, 2, 1, 0, 0, 0},
        {"a pixel alone", {"", "...#"}, 1, 1, 0, 0, 0},
        {"a four-pixel dash is no small piece", {"", "..####"}, 1, 0, 0, 0, 0},
        {"ㅁ", {"", "..#####", "..#...#", "..#...#", "..#####"}, 1, 0, 1, 0, 0},
        {"ㅇ, its ring joined at the corners", {"", "...###", "..#...#", "..#...#", "...###"}, 1, 0, 1, 0, 4},
        {"a counter open to the cell's edge", {"", "#####", "....#", "#####"}, 1, 0, 0, 0, 0},
        {"two counters", {"", "#####", "#.#.#", "#####"}, 1, 0, 2, 0, 0},
        {"blank joined only on a diagonal: two holes", {"", "####", "#.##", "##.#", "####"}, 1, 0, 2, 2, 1},
        {"a slanted stroke", {"", "#", ".#", "..#", "...#"}, 1, 0, 0, 0, 3},
        {"a zigzag", {"", "#.#.#.#", ".#.#.#."}, 1, 0, 0, 0, 6},
    };
    for (const Case& c : cases) {
        const FontbuildClean got = fontbuild_clean_of(measure_picture(c.rows));
        EXPECT_EQ(got.pieces, c.pieces) << c.what;
        EXPECT_EQ(got.small, c.small) << c.what;
        EXPECT_EQ(got.holes, c.holes) << c.what;
        EXPECT_EQ(got.thick, c.thick) << c.what;
        EXPECT_EQ(got.jagged, c.jagged) << c.what;
    }
    /* Spurs, what the fit also pays for: a comb of dots under a bar, a
     * hook at its end; not the end of a stroke, nor a corner. */
    struct Spurs {
        const char* what;
        std::vector<std::string> rows;
        int spurs;
    } spurs[] = {
        {"a comb under a bar (the bar's end, beside the last dot, too)", {"", "########", "#.#.#.#."}, 5},
        {"a hook at a bar's end", {"", "########", "#"}, 1},
        {"ㄱ", {"", "########", ".......#", ".......#"}, 0},
        {"a bar", {"", "..######"}, 0},
        {"ㅗ", {"", "....#", "....#", "#########"}, 0},
    };
    for (const Spurs& c : spurs)
        EXPECT_EQ(fontbuild_clean_of(measure_picture(c.rows)).spurs, c.spurs) << c.what;
    /* Corners, where an outline turns: a bar's four; a pixel standing on
     * its side turns it four times more; ㅁ turns four times outside and
     * four inside. */
    EXPECT_EQ(fontbuild_clean_of(measure_picture({"", "..######"})).corners, 4);
    EXPECT_EQ(fontbuild_clean_of(measure_picture({"", "....#", "..######"})).corners, 8);
    EXPECT_EQ(fontbuild_clean_of(measure_picture({"", "#####", "#...#", "#####"})).corners, 8);
    /* Ink along the cell's own edges: a frame round the whole cell has a
     * hole, a ring cut by the edge none. */
    Bits256 frame = {};
    for (int k = 0; k < 16; k++)
        for (int p : {k, 240 + k, 16 * k, 16 * k + 15})
            bits256_set(&frame, p);
    EXPECT_EQ(fontbuild_clean_of(frame).holes, 1);
    EXPECT_EQ(fontbuild_clean_of(bits256_shift(frame, 1, 0)).holes, 0);
}

/* The run-by-run pieces and the holes from the Euler number agree with
 * flood fills, pixel by pixel, on pictures of strokes and of noise. */
TEST(FontMeasure, CleanShapeAgreesWithFloodFills)
{
    auto by_hand = [](const Bits256& b) {
        FontbuildClean c;
        std::vector<int> seen(256, 0);
        for (int p = 0; p < 256; p++) {
            if (seen[p])
                continue;
            const int ink = bits256_get(b, p);
            std::vector<int> todo = {p};
            seen[p] = 1;
            int size = 0;
            bool edge = false;
            while (!todo.empty()) {
                const int q = todo.back();
                todo.pop_back();
                size++;
                edge = edge || q / 16 == 0 || q / 16 == 15 || q % 16 == 0 || q % 16 == 15;
                for (int dr = -1; dr <= 1; dr++)
                    for (int dc = -1; dc <= 1; dc++) {
                        const int r = q / 16 + dr, col = q % 16 + dc;
                        /* Ink joins on a diagonal, blank only along a row or
                         * a column. */
                        if ((!ink && dr && dc) || r < 0 || r > 15 || col < 0 || col > 15)
                            continue;
                        const int n = r * 16 + col;
                        if (!seen[n] && bits256_get(b, n) == ink) {
                            seen[n] = 1;
                            todo.push_back(n);
                        }
                    }
            }
            if (ink) {
                c.pieces++;
                c.small += size <= 3;
            } else {
                c.holes += !edge;
            }
        }
        for (int p = 0; p < 240; p++)
            c.thick += p % 16 < 15 && bits256_get(b, p) && bits256_get(b, p + 1) && bits256_get(b, p + 16) &&
                       bits256_get(b, p + 17);
        return c;
    };
    std::vector<Bits256> pictures = measure_random_pictures(300, 23);
    std::uint64_t seed = 99;
    for (int k = 0; k < 300; k++) {
        Bits256 b;
        for (std::uint64_t& w : b) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            w = seed ^ (seed >> 17) ^ (k % 2 ? seed << 9 : 0);
        }
        pictures.push_back(b);
    }
    for (const Bits256& b : pictures) {
        const FontbuildClean got = fontbuild_clean_of(b), want = by_hand(b);
        ASSERT_EQ(got.pieces, want.pieces);
        ASSERT_EQ(got.small, want.small);
        ASSERT_EQ(got.holes, want.holes);
        ASSERT_EQ(got.thick, want.thick);
    }
}

/* Clean is the reference's holes, no more small pieces, no more thick
 * blocks; fewer are fine, a hole lost is not. */
TEST(FontMeasure, CleanAgainstTheReference)
{
    FontbuildClean ref;
    ref.holes = 1;
    ref.small = 1;
    ref.thick = 2;
    struct Case {
        int holes, small, thick, pieces, jagged;
        bool clean;
    } cases[] = {
        {1, 1, 2, 9, 9, true}, {1, 0, 0, 1, 0, true}, {0, 1, 2, 1, 0, false},
        {2, 1, 2, 1, 0, false}, {1, 2, 2, 1, 0, false}, {1, 1, 3, 1, 0, false},
    };
    for (const Case& c : cases) {
        FontbuildClean made;
        made.holes = c.holes;
        made.small = c.small;
        made.thick = c.thick;
        made.pieces = c.pieces;
        made.jagged = c.jagged;
        EXPECT_EQ(fontbuild_is_clean(made, ref), c.clean) << c.holes << c.small << c.thick;
        EXPECT_EQ(fontbuild_unclean(made, ref) == 0, c.clean);
    }
}

/* The pixels where the legible fit looks for mends of a rough syllable:
 * no single flip elsewhere lowers its surplus of thick or jagged blocks,
 * small pieces, or holes (too many). */
TEST(FontMeasure, RoughMendsLieWhereFlipsMend)
{
    const std::vector<Bits256> pictures = measure_random_pictures(80, 41), references = measure_random_pictures(80, 5);
    for (std::size_t k = 0; k < pictures.size(); k++) {
        /* Thicker pictures, so that blocks and counters come up. */
        const Bits256 ink = bits256_or(pictures[k], bits256_shift(pictures[k], 1, k % 2));
        const FontbuildClean ref = fontbuild_clean_of(references[k]);
        const FontbuildRough r = fontbuild_rough_of(ink, ref);
        const FontbuildClean made = fontbuild_clean_of(ink);
        Bits256 windows = {};
        for (const Bits256* w : {&r.thick_windows, &r.jagged_windows})
            for (int p = 0; p < 256; p++)
                if (bits256_get(*w, p))
                    for (int q : {p, p + 1, p + 16, p + 17})
                        bits256_set(&windows, q);
        for (int p = 0; p < 256; p++) {
            Bits256 flipped = ink;
            bits256_flip(&flipped, p);
            const FontbuildRough after = fontbuild_rough_counts(fontbuild_clean_of(flipped), ref);
            if (after.thick < r.thick || after.jagged < r.jagged) {
                EXPECT_TRUE(bits256_get(windows, p)) << k << " pixel " << p;
            }
            if (after.small < r.small) {
                EXPECT_TRUE(bits256_get(r.small_mend, p)) << k << " pixel " << p;
            }
            if (made.holes > ref.holes && after.holes < r.holes) {
                EXPECT_TRUE(bits256_get(r.holes_mend, p)) << k << " pixel " << p;
            }
        }
    }
}

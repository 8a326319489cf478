// fontbuild_legible.cpp - whether a composed glyph reads as what it stands
// for.
//
// A glyph reads as the reference glyph nearest to it by the symmetric
// chamfer distance: the mean, over the ink pixels of one picture, of the
// Euclidean distance to the nearest ink pixel of the other, taken both ways
// and added.  A stroke moved by a pixel costs little; a stroke missing or
// added costs the distance of all its pixels.  The references are
// Unifont's 11172 syllables, a face's own syllables at every place they can
// take in the cell, or Unifont's compatibility jamo.
//
// A lone jamo reads as the nearest of Unifont's compatibility jamo
// (U+3131-U+318E).  Those fill the cell, while a lone jamo is drawn at the
// size and place of its part of a syllable, so both are first moved and
// stretched so that the centre of their ink is the cell's and its spread
// along each axis the same (fontbuild_jamo_picture).
//
// Finding the nearest of some ten thousand references for every syllable
// is pruned by a lower bound: a pixel outside the other picture's ink is at
// least 1 away, one outside the pixels within 1 of it at least √2, and so
// on; counted with a few masks, this rules out nearly every reference
// before any distance is added up.
#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <tuple>

#include "hangul/hangul.h"
#include "hangul/ksx1001_table.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* The squared distances that bound the bands of FontbuildShape::near, and
 * what leaving each band adds to a pixel's least distance: outside the ink
 * 1, outside the pixels within 1 another √2 - 1, and so on up to √8. */
constexpr int FONTBUILD_BAND_LIMIT[4] = {1, 2, 4, 5};
const double FONTBUILD_BAND_STEP[5] = {1.0, std::sqrt(2.0) - 1.0, 2.0 - std::sqrt(2.0), std::sqrt(5.0) - 2.0,
                                       std::sqrt(8.0) - std::sqrt(5.0)};

/* The distance of a pixel of a blank picture: farther than any two pixels
 * of the cell are apart. */
constexpr float FONTBUILD_FAR = 32.0f;

/* Ids bounded together in a group: a syllable's 28 finals. */
constexpr int FONTBUILD_GROUP = 28;

/* fontbuild_least_sum:
 *  A lower bound of the sum, over the ink of a, of the distance to the
 *  nearest ink of b: each band of b that a pixel lies outside adds its
 *  step.
 */
double fontbuild_least_sum(const Bits256& a, const FontbuildShape& b)
{
    double sum = FONTBUILD_BAND_STEP[0] * bits256_count_outside(a, b.ink);
    for (int k = 0; k < 4; k++)
        sum += FONTBUILD_BAND_STEP[k + 1] * bits256_count_outside(a, b.near[k]);
    return sum;
}

} // namespace

void fontbuild_distances_of(const Bits256& ink, std::array<float, 256>* dist)
{
    /* Separable: the squared distance along each row to the row's nearest
     * ink, then for each pixel the least over the rows of the squares of
     * both legs, a column of the cell at a time. */
    constexpr float NONE = 1e6f;
    float along[16][16];
    for (int r = 0; r < 16; r++) {
        const unsigned row = static_cast<unsigned>(ink[r >> 2] >> ((r & 3) * 16) & 0xFFFF);
        for (int c = 0; c < 16; c++) {
            /* The nearest ink at or left of c, and at or right of it. */
            const unsigned left = row & ((2u << c) - 1), right = row >> c;
            int d = 1000;
            if (left)
                d = c - (31 - std::countl_zero(left));
            if (right)
                d = std::min(d, std::countr_zero(right));
            along[r][c] = d == 1000 ? NONE : static_cast<float>(d * d);
        }
    }
    for (int r = 0; r < 16; r++) {
        float best[16];
        for (int c = 0; c < 16; c++)
            best[c] = 2 * NONE;
        for (int q = 0; q < 16; q++) {
            const float up = static_cast<float>((q - r) * (q - r));
            for (int c = 0; c < 16; c++)
                best[c] = std::min(best[c], up + along[q][c]);
        }
        for (int c = 0; c < 16; c++)
            (*dist)[r * 16 + c] = best[c] >= NONE ? FONTBUILD_FAR : std::sqrt(best[c]);
    }
}

FontbuildShape fontbuild_shape_of(const Bits256& ink)
{
    FontbuildShape s;
    s.ink = ink;
    s.count = bits256_count(ink);
    s.near.fill(Bits256{});
    fontbuild_distances_of(ink, &s.dist);
    if (s.count == 0)
        return s;
    for (int p = 0; p < 256; p++) {
        const float d2 = s.dist[p] * s.dist[p];
        for (int k = 0; k < 4; k++)
            if (d2 <= FONTBUILD_BAND_LIMIT[k] + 0.5f)
                bits256_set(&s.near[k], p);
    }
    return s;
}

double fontbuild_chamfer(const FontbuildShape& a, const FontbuildShape& b)
{
    if (a.count == 0 || b.count == 0)
        return a.count == b.count ? 0.0 : FONTBUILD_FAR;
    return fontbuild_chamfer_of(a.ink, a.count, a.dist, b);
}

FontbuildReading fontbuild_reading_of(const std::vector<std::pair<int, Bits256>>& glyphs, bool every_place)
{
    /* Every shape: the group it joins (a block of ids, moved by the same
     * offset), its id, and its ink. */
    struct Placed {
        int block, dy, dx, id;
        Bits256 ink;
    };
    std::vector<Placed> placed;
    for (const auto& [id, ink] : glyphs) {
        if (bits256_count(ink) == 0)
            continue;
        int top = 15, bottom = 0, left = 15, right = 0;
        for (int p = 0; p < 256; p++)
            if (bits256_get(ink, p)) {
                top = std::min(top, p / 16);
                bottom = std::max(bottom, p / 16);
                left = std::min(left, p % 16);
                right = std::max(right, p % 16);
            }
        for (int dy = every_place ? -top : 0; dy <= (every_place ? 15 - bottom : 0); dy++)
            for (int dx = every_place ? -left : 0; dx <= (every_place ? 15 - right : 0); dx++)
                placed.push_back({id / FONTBUILD_GROUP, dy, dx, id, bits256_shift(ink, dx, dy)});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return std::tie(a.block, a.dy, a.dx, a.id) < std::tie(b.block, b.dy, b.dx, b.id);
    });
    FontbuildReading reading;
    for (std::size_t k = 0; k < placed.size(); k++) {
        const Placed& pl = placed[k];
        reading.shapes.push_back(fontbuild_shape_of(pl.ink));
        reading.ids.push_back(pl.id);
        reading.of_id.push_back({pl.id, static_cast<int>(k)});
        const FontbuildShape& s = reading.shapes.back();
        if (k == 0 || pl.block != placed[k - 1].block || pl.dy != placed[k - 1].dy || pl.dx != placed[k - 1].dx) {
            FontbuildGroup g;
            g.first = static_cast<int>(k);
            g.ink = s.ink;
            g.bands[0] = s.ink;
            for (int b = 0; b < 4; b++)
                g.bands[b + 1] = s.near[b];
            g.most = s.count;
            reading.groups.push_back(g);
        }
        FontbuildGroup& g = reading.groups.back();
        g.end = static_cast<int>(k) + 1;
        for (int w = 0; w < 4; w++) {
            g.ink[w] &= s.ink[w];
            g.bands[0][w] |= s.ink[w];
            for (int b = 0; b < 4; b++)
                g.bands[b + 1][w] |= s.near[b][w];
        }
        g.most = std::max(g.most, s.count);
    }
    std::sort(reading.of_id.begin(), reading.of_id.end());
    return reading;
}

namespace {

/* fontbuild_group_least:
 *  A lower bound of the distance of glyph to every shape of group g: a
 *  pixel of the glyph outside a band of all the shapes is outside it for
 *  each, and each shape's ink holds the ink all of them share.
 */
double fontbuild_group_least(const FontbuildGroup& g, const FontbuildShape& glyph)
{
    double to = 0, from = FONTBUILD_BAND_STEP[0] * bits256_count_outside(g.ink, glyph.ink);
    for (int k = 0; k < 5; k++)
        to += FONTBUILD_BAND_STEP[k] * bits256_count_outside(glyph.ink, g.bands[k]);
    for (int k = 0; k < 4; k++)
        from += FONTBUILD_BAND_STEP[k + 1] * bits256_count_outside(g.ink, glyph.near[k]);
    return to / glyph.count + from / g.most;
}

/* fontbuild_least:
 *  A lower bound of the distance of two inked shapes: first only the
 *  pixels outside the other's ink, then all bands.
 */
double fontbuild_least(const FontbuildShape& a, const FontbuildShape& b, double limit)
{
    const double rough = static_cast<double>(bits256_count_outside(a.ink, b.ink)) / a.count +
                         static_cast<double>(bits256_count_outside(b.ink, a.ink)) / b.count;
    if (rough > limit)
        return rough;
    return fontbuild_least_sum(a.ink, b) / a.count + fontbuild_least_sum(b.ink, a) / b.count;
}

} // namespace

double fontbuild_own_distance(const FontbuildReading& reading, const FontbuildShape& glyph, int own)
{
    double best = FONTBUILD_NONE;
    for (auto it = std::lower_bound(reading.of_id.begin(), reading.of_id.end(), std::pair<int, int>{own, -1});
         it != reading.of_id.end() && it->first == own; ++it)
        best = std::min(best, fontbuild_chamfer(glyph, reading.shapes[it->second]));
    return best;
}

void fontbuild_shapes_within(const FontbuildReading& reading, const FontbuildShape& glyph, double limit,
                             int skip, std::vector<int>* out)
{
    if (glyph.count == 0)
        return;
    for (const FontbuildGroup& g : reading.groups) {
        if (fontbuild_group_least(g, glyph) > limit + FONTBUILD_TIE)
            continue;
        for (int k = g.first; k < g.end; k++) {
            if (reading.ids[k] == skip)
                continue;
            const FontbuildShape& r = reading.shapes[k];
            if (fontbuild_least(glyph, r, limit + FONTBUILD_TIE) > limit + FONTBUILD_TIE)
                continue;
            if (fontbuild_chamfer(glyph, r) <= limit + FONTBUILD_TIE)
                out->push_back(k);
        }
    }
}

bool fontbuild_chamfer_within(const FontbuildShape& a, const FontbuildShape& b, double limit)
{
    if (a.count == 0 || b.count == 0)
        return fontbuild_chamfer(a, b) <= limit + FONTBUILD_TIE;
    return fontbuild_least(a, b, limit + FONTBUILD_TIE) <= limit + FONTBUILD_TIE &&
           fontbuild_chamfer(a, b) <= limit + FONTBUILD_TIE;
}

namespace {

/* fontbuild_scan:
 *  Reads glyph against the shapes (of the ids only marks, if given), the
 *  groups holding own's block first: the nearest id, own unless another is
 *  as near as own's nearest; with first_other, the first other found as
 *  near instead of the nearest.
 */
int fontbuild_scan(const FontbuildReading& reading, const FontbuildShape& glyph, int own,
                   const std::vector<char>* only, bool first_other)
{
    if (glyph.count == 0)
        return -1;
    /* The distance to beat: the nearest of the glyph's own shapes. */
    double best = fontbuild_own_distance(reading, glyph, own);
    int best_id = best < FONTBUILD_NONE ? own : -1;
    const int groups = static_cast<int>(reading.groups.size());
    int start = 0;
    while (start < groups && reading.ids[reading.groups[start].first] / FONTBUILD_GROUP < own / FONTBUILD_GROUP)
        start++;
    for (int j = 0; j < groups; j++) {
        const FontbuildGroup& g = reading.groups[(start + j) % groups];
        if (fontbuild_group_least(g, glyph) > best + FONTBUILD_TIE)
            continue;
        for (int k = g.first; k < g.end; k++) {
            const int id = reading.ids[k];
            if (id == own || (only && (id < 0 || id >= static_cast<int>(only->size()) || !(*only)[id])))
                continue;
            const FontbuildShape& r = reading.shapes[k];
            if (fontbuild_least(glyph, r, best + FONTBUILD_TIE) > best + FONTBUILD_TIE)
                continue;
            const double d = fontbuild_chamfer(glyph, r);
            if (d < best - FONTBUILD_TIE || (d <= best + FONTBUILD_TIE && best_id == own)) {
                best = d;
                best_id = id;
                if (first_other)
                    return id;
            }
        }
    }
    return best_id;
}

} // namespace

int fontbuild_read_as(const FontbuildReading& reading, const FontbuildShape& glyph, int own,
                      const std::vector<char>* only)
{
    return fontbuild_scan(reading, glyph, own, only, false);
}

int fontbuild_rival_of(const FontbuildReading& reading, const FontbuildShape& glyph, int own,
                       const std::vector<char>* only)
{
    return fontbuild_scan(reading, glyph, own, only, true);
}

namespace {

/* What the moment picture of a jamo aims at: the spread (standard
 * deviation) of its ink along each axis, in pixels, and the most a picture
 * is stretched or shrunk along one. */
constexpr double FONTBUILD_JAMO_SPREAD = 3.0;
constexpr double FONTBUILD_JAMO_STRETCH = 3.0;

bool fontbuild_is_ks(int s)
{
    return han_ksx1001_syllables[s / 28] >> (s % 28) & 1;
}

Bits256 fontbuild_composed(JohabCode code)
{
    std::uint8_t out[32];
    han_compose_glyph(code, out);
    return fontbuild_bits_of_glyph(out);
}

} // namespace

Bits256 fontbuild_jamo_picture(const Bits256& ink)
{
    const int n = bits256_count(ink);
    if (n == 0)
        return ink;
    double mx = 0, my = 0;
    for (int p = 0; p < 256; p++)
        if (bits256_get(ink, p)) {
            mx += p % 16;
            my += p / 16;
        }
    mx /= n;
    my /= n;
    double vx = 0, vy = 0;
    for (int p = 0; p < 256; p++)
        if (bits256_get(ink, p)) {
            vx += (p % 16 - mx) * (p % 16 - mx);
            vy += (p / 16 - my) * (p / 16 - my);
        }
    auto scale = [](double variance) {
        const double spread = std::sqrt(variance);
        if (spread * FONTBUILD_JAMO_STRETCH <= FONTBUILD_JAMO_SPREAD)
            return FONTBUILD_JAMO_STRETCH;
        return std::clamp(FONTBUILD_JAMO_SPREAD / spread, 1 / FONTBUILD_JAMO_STRETCH, FONTBUILD_JAMO_STRETCH);
    };
    const double sx = scale(vx / n), sy = scale(vy / n);
    auto place = [](double at, double centre, double s) {
        return std::clamp(static_cast<int>(std::lround(7.5 + (at - centre) * s)), 0, 15);
    };
    /* Each pixel, and a line to each of its neighbours right and below, so
     * that a stroke stretched stays whole and one pixel wide. */
    Bits256 out = {};
    auto put = [&](int x, int y) { bits256_set(&out, y * 16 + x); };
    for (int p = 0; p < 256; p++) {
        if (!bits256_get(ink, p))
            continue;
        const int x = p % 16, y = p / 16, X = place(x, mx, sx), Y = place(y, my, sy);
        put(X, Y);
        const int next[4][2] = {{1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        for (const auto& d : next) {
            const int nx = x + d[0], ny = y + d[1];
            if (nx < 0 || nx > 15 || ny > 15 || !bits256_get(ink, ny * 16 + nx))
                continue;
            const int X2 = place(nx, mx, sx), Y2 = place(ny, my, sy);
            const int steps = std::max(std::abs(X2 - X), std::abs(Y2 - Y));
            for (int k = 1; k <= steps; k++)
                put(static_cast<int>(std::lround(X + (X2 - X) * static_cast<double>(k) / steps)),
                    static_cast<int>(std::lround(Y + (Y2 - Y) * static_cast<double>(k) / steps)));
        }
    }
    return out;
}

FontbuildReadings fontbuild_readings_of(const std::vector<FontbuildSyllable>& own, bool face,
                                        const FontbuildUnifont& unifont)
{
    FontbuildReadings r;
    r.face = face;
    r.syllables = fontbuild_reading_of(std::vector<std::pair<int, Bits256>>(own.begin(), own.end()), face);
    if (!face) {
        r.common.assign(HAN_SYLLABLES, 0);
        for (const FontbuildSyllable& s : own)
            r.common[s.first] = fontbuild_is_ks(s.first);
    }
    std::vector<std::pair<int, Bits256>> jamo;
    for (char32_t c = 0x3131; c <= 0x318E; c++) {
        const auto it = unifont.find(c);
        if (it != unifont.end() && it->second.size() == 32)
            jamo.push_back({static_cast<int>(c), fontbuild_jamo_picture(fontbuild_bits_of_glyph(it->second.data()))});
    }
    r.jamo = fontbuild_reading_of(jamo, false);
    return r;
}

FontbuildFigures fontbuild_measure(const std::vector<FontbuildSyllable>& own, const FontbuildReadings& readings)
{
    FontbuildFigures f;
    f.syllables = static_cast<int>(own.size());
    std::vector<int> read_as(own.size()), read_among(own.size(), 0);
    std::vector<int> wrong(own.size());
    for (std::size_t k = 0; k < own.size(); k++) {
        const Bits256 made = fontbuild_composed(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + own[k].first)));
        wrong[k] = bits256_count_apart(made, own[k].second);
    }
    /* Reading is the slow part: two threads, each every other syllable. */
    auto work = [&](std::size_t first) {
        for (std::size_t k = first; k < own.size(); k += 2) {
            const int s = own[k].first;
            const FontbuildShape shape =
                fontbuild_shape_of(fontbuild_composed(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s))));
            read_as[k] = fontbuild_read_as(readings.syllables, shape, s);
            if (!readings.common.empty() && readings.common[s])
                read_among[k] = fontbuild_read_as(readings.syllables, shape, s, &readings.common) == s ? 1 : -1;
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    for (std::size_t k = 0; k < own.size(); k++) {
        const int s = own[k].first;
        const bool common = !readings.common.empty() && readings.common[s];
        const Bits256 made = fontbuild_composed(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s)));
        if (fontbuild_is_clean(fontbuild_clean_of(made), fontbuild_clean_of(own[k].second))) {
            f.clean++;
            f.clean_common += common;
        } else {
            f.unclean.push_back(s);
        }
        f.identical += wrong[k] == 0;
        f.wrong += wrong[k];
        if (read_as[k] == s)
            f.legible++;
        else
            f.misread.push_back({s, read_as[k]});
        if (read_among[k]) {
            f.common++;
            f.legible_common += read_among[k] > 0;
        }
    }
    /* The common ones first: they are the ones text mostly has. */
    if (!readings.common.empty()) {
        std::stable_partition(f.misread.begin(), f.misread.end(),
                              [&](const std::pair<int, int>& m) { return readings.common[m.first] != 0; });
        std::stable_partition(f.unclean.begin(), f.unclean.end(), [&](int s) { return readings.common[s] != 0; });
    }
    /* The lone jamo, as typed alone and as the editor shows an initial or
     * a vowel while composing. */
    for (int k = 0; k < 51; k++) {
        const int cp = 0x3131 + k;
        const FontbuildShape shape = fontbuild_shape_of(fontbuild_jamo_picture(fontbuild_composed(han_compat_jamo[k])));
        const int as = fontbuild_read_as(readings.jamo, shape, cp);
        f.jamo++;
        if (as == cp)
            f.legible_jamo++;
        else
            f.misread_jamo.push_back({cp, as});
    }
    return f;
}

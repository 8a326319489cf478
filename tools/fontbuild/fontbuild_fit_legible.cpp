// fontbuild_fit_legible.cpp - the legible fit: glyphs changed until the
// syllables read as themselves, and then until they are drawn clean.
//
// It starts from glyphs fitted for exact syllables, or for the fewest wrong
// pixels (fontbuild_fit.cpp), and makes changes to one glyph at a time
// while they lower the cost: every syllable that reads as another
// (fontbuild_legible.cpp) costs a stage's misread cost in wrong pixels, a
// common one (KS X 1001's, for Unifont) that reads as another common one
// as much again, one not drawn exactly one pixel more, and every wrong
// pixel one.  So a syllable is given up as exact where that keeps another
// legible, and never the other way round.  The misread cost grows in
// stages, so the cheapest mends are made before dearer ones take the
// pixels they would use.  For a hand-drawn face every broken stroke of a
// glyph (fontbuild_defects: a pixel with no inked neighbour, a one-pixel
// gap in a stroke) costs too: else the fit breaks strokes to hedge between
// the places the face gives a stroke in different syllables.
//
// Made legible so, a syllable may be drawn as no font designer would: a
// bar two pixels thick, a dash beside a stroke, a fragment of a pixel or
// two.  Unifont's last stages pay for roughness too (FontbuildRough, from
// fontbuild_clean.cpp): each thick block, small piece or hole unlike the
// face's glyph's as much as a misread syllable would nearly cost, each
// piece and jagged block more than the face's less, each corner a few
// pixels, each spur a few more.  The last four are not in the clean
// measure, but without them the fit meets it with a stroke thinned into a
// zigzag, a dash of four pixels, a frayed edge or a comb of dots under a
// bar.  The first of those stages pays a third as
// much, so the roughness goes where it goes cheapest first.
//
// The changes tried on a glyph: one pixel flipped; one pixel moved to a
// neighbour; a stroke of two to eight pixels along a row or a column drawn
// where misread or rough syllables lack it, or cleared where they have it
// too many; the whole glyph moved by a pixel; for Unifont, the glyph as
// each misread or rough syllable would have it, whole.  Of those a bound
// says might pay, the most promising are read through and the best is
// made.  The bound takes a change's wrong pixels, and its thick and jagged
// blocks and corners, exactly, and supposes every misreading, small piece,
// hole and piece it touches where it could mend them mended.
//
// Several vowels may share a set of initials whose syllables draw the
// consonant at different heights (Unifont's ㅘ ㅙ ㅚ ㅢ and ㅝ ㅞ ㅟ with a
// final, in set 7).  Glyphs fitted for exact syllables follow both heights
// and draw neither; such a set first gets the consonants as the vowel with
// the highest ones draws them, and the changes go on from there.
//
// Reading a changed syllable against all reference glyphs at every change
// would take far too long, so each syllable keeps a short list: its own
// reference glyphs and its nearest rivals.  When no change pays, every
// syllable changed since is read against all references; one that reads
// as a glyph not on its list gets that glyph's shapes on it, and the
// changes go on until the lists hold.  Everything runs in a fixed order,
// and the two threads only share out syllables: the same input gives the
// same glyphs.
#include <algorithm>
#include <atomic>
#include <bit>
#include <thread>

#include "tools/fontbuild/fontbuild.h"

namespace {

/* A syllable's list: its own shapes and the rivals nearest to how it is
 * drawn, at most these many each, found within this much of its own. */
constexpr int LIST_OWN = 4;
constexpr int LIST_RIVALS = 10;
constexpr double LIST_MARGIN = 0.25;

/* How many changes of one glyph are read through at a time, most
 * promising first. */
constexpr int CHANGES_READ = 64;

/* Bounds of the descent, which mostly ends sooner, when no change pays or
 * the reads run out (FontbuildLegibility::reads): passes over all glyphs,
 * changes of one glyph in a row within a pass, and rounds of descent and
 * reading through until the lists hold, at each misread cost. */
constexpr int DESCENT_PASSES = 40;
constexpr int CHANGES_IN_A_ROW = 32;
constexpr int LIST_ROUNDS = 6;

/* A shape on a syllable's list. */
struct FontbuildListed {
    int shape;
    bool own, common;
};

/* The state of the search: the syllables measured (as targets t), how the
 * glyphs draw them, and how they read. */
struct FontbuildSearch {
    const FontbuildLegibility* legibility = nullptr;
    std::vector<int> syllable;                 /* t -> syllable index */
    std::vector<Bits256> want;                 /* t -> the face's glyph */
    std::vector<std::array<int, 3>> vars;      /* t -> its parts */
    std::vector<std::vector<int>> uses;        /* v -> targets */
    std::vector<Bits256> glyphs;               /* v -> glyph */
    std::vector<Bits256> made;                 /* t -> as composed */
    std::vector<int> wrong;                    /* t -> wrong pixels */
    std::vector<int> misread;                  /* t -> 0 reads right, 1 misreads, 2 among the common too */
    std::vector<FontbuildClean> shape;         /* t -> the shape of the face's glyph */
    std::vector<FontbuildRough> rough;         /* t -> how far from smooth as composed */
    std::vector<std::vector<FontbuildListed>> lists;
    std::vector<char> dirty;                   /* t -> changed since last read through */
    long cost_misread = 0;                     /* a misread syllable, in wrong pixels (among the common too: twice) */
    long cost_unclean = 0, cost_stroke = 0, cost_corner = 0, cost_spur = 0; /* roughness, this stage */
    mutable std::atomic<long> reads = 0;       /* syllables read against their lists so far */
    long reads_end = 0;                        /* where this stage's reading stops */
};

} // namespace

int fontbuild_defects(const Bits256& g)
{
    int defects = 0;
    for (int r = 0; r < 16; r++) {
        const std::uint32_t up2 = bits256_row(g, r - 2), up = bits256_row(g, r - 1), x = bits256_row(g, r),
                            down = bits256_row(g, r + 1), down2 = bits256_row(g, r + 2);
        auto sides = [](std::uint32_t y) { return (y << 1 | y >> 1) & 0xFFFF; };
        const std::uint32_t near = sides(x) | up | sides(up) | down | sides(down);
        const std::uint32_t lone = x & ~near;
        /* A gap along a row, where the pixels on either side are not both
         * in strokes down the cell; and the other way round. */
        const std::uint32_t across = up | down;
        const std::uint32_t gap_along = ~x & (x << 1) & (x >> 1) & (x << 2 | x >> 2) & ~across &
                                        ~((across << 1) & (across >> 1)) & 0xFFFF;
        const std::uint32_t gap_down = ~x & up & down & (up2 | down2) & ~sides(x) & ~(sides(up) & sides(down)) & 0xFFFF;
        defects += std::popcount(lone) + std::popcount(gap_along) + std::popcount(gap_down);
    }
    return defects;
}

namespace {

bool fontbuild_is_common(const FontbuildSearch& search, int s)
{
    return !search.legibility->common.empty() && search.legibility->common[s];
}

long fontbuild_misread_cost(const FontbuildSearch& search, int level)
{
    return level == 0 ? 0 : level == 1 ? search.cost_misread : 2 * search.cost_misread;
}

/* fontbuild_smoothing: whether roughness costs anything now. */
bool fontbuild_smoothing(const FontbuildSearch& search)
{
    return search.cost_unclean || search.cost_stroke || search.cost_corner || search.cost_spur;
}

long fontbuild_pixel_cost(int wrong)
{
    return wrong + (wrong ? 1 : 0);
}

/* fontbuild_rough_cost: what a syllable's roughness costs now, in wrong
 * pixels. */
long fontbuild_rough_cost(const FontbuildSearch& search, const FontbuildRough& r)
{
    return search.cost_unclean * (r.thick + r.small + r.holes) + search.cost_stroke * (r.pieces + r.jagged) +
           search.cost_corner * r.corners + search.cost_spur * r.spurs;
}

/* fontbuild_others:
 *  What target t's parts other than v draw.
 */
Bits256 fontbuild_others(const FontbuildSearch& search, int t, int v)
{
    return fontbuild_compose(search.vars[t], search.glyphs, v);
}

/* fontbuild_set_made:
 *  Target t as composed now: its picture, wrong pixels and cleanliness.
 */
void fontbuild_set_made(FontbuildSearch* search, int t, const Bits256& made)
{
    search->made[t] = made;
    search->wrong[t] = bits256_count_apart(made, search->want[t]);
    if (fontbuild_smoothing(*search))
        search->rough[t] = fontbuild_rough_of(made, search->shape[t]);
    else
        search->rough[t] = FontbuildRough{};
}

/* fontbuild_list_level:
 *  How target t reads drawn as ink, against its list: 0 as itself, 1 as
 *  another, 2 as another common syllable too (t being common).
 */
int fontbuild_list_level(const FontbuildSearch& search, int t, const Bits256& ink)
{
    search.reads.fetch_add(1, std::memory_order_relaxed);
    const bool common = fontbuild_is_common(search, search.syllable[t]);
    const int count = bits256_count(ink);
    if (count == 0)
        return common ? 2 : 1;
    std::array<float, 256> dist;
    fontbuild_distances_of(ink, &dist);
    const FontbuildReading& reading = *search.legibility->reading;
    auto distance = [&](const FontbuildShape& r) { return fontbuild_chamfer_of(ink, count, dist, r); };
    double own = FONTBUILD_NONE;
    for (const FontbuildListed& l : search.lists[t])
        if (l.own)
            own = std::min(own, distance(reading.shapes[l.shape]));
    int level = 0;
    for (const FontbuildListed& l : search.lists[t]) {
        if (l.own || (level == 1 && !l.common))
            continue;
        if (distance(reading.shapes[l.shape]) <= own + FONTBUILD_TIE) {
            if (l.common)
                return 2;
            level = 1;
            if (!common)
                return 1;
        }
    }
    return level;
}

/* fontbuild_exact_level:
 *  The same against every shape of the reading.
 */
int fontbuild_exact_level(const FontbuildSearch& search, int t, const FontbuildShape& shape, std::vector<int>* read_as)
{
    const FontbuildReading& reading = *search.legibility->reading;
    const int s = search.syllable[t];
    const bool nearest = search.legibility->nearest_rivals;
    const int as = nearest ? fontbuild_read_as(reading, shape, s) : fontbuild_rival_of(reading, shape, s);
    if (as == s)
        return 0;
    read_as->push_back(as);
    if (!fontbuild_is_common(search, s))
        return 1;
    const int as_common = nearest ? fontbuild_read_as(reading, shape, s, &search.legibility->common)
                                  : fontbuild_rival_of(reading, shape, s, &search.legibility->common);
    if (as_common == s)
        return 1;
    read_as->push_back(as_common);
    return 2;
}

/* fontbuild_list_add:
 *  Puts the shapes of syllable id nearest to shape on t's list.
 */
void fontbuild_list_add(FontbuildSearch* search, int t, const FontbuildShape& shape, int id)
{
    const FontbuildReading& reading = *search->legibility->reading;
    std::vector<std::pair<double, int>> found;
    for (auto it = std::lower_bound(reading.of_id.begin(), reading.of_id.end(), std::pair<int, int>{id, -1});
         it != reading.of_id.end() && it->first == id; ++it)
        found.push_back({fontbuild_chamfer(shape, reading.shapes[it->second]), it->second});
    std::sort(found.begin(), found.end());
    if (found.size() > LIST_OWN)
        found.resize(LIST_OWN);
    const bool common = fontbuild_is_common(*search, search->syllable[t]) && fontbuild_is_common(*search, id);
    for (const auto& [d, k] : found) {
        bool listed = false;
        for (const FontbuildListed& l : search->lists[t])
            listed = listed || l.shape == k;
        if (!listed)
            search->lists[t].push_back({k, false, common});
    }
}

/* fontbuild_make_list:
 *  Target t's list for it drawn as shape: its own shapes nearest to it,
 *  and the rivals nearest to it within a margin of its own.
 */
void fontbuild_make_list(FontbuildSearch* search, int t, const FontbuildShape& shape)
{
    const FontbuildReading& reading = *search->legibility->reading;
    const int s = search->syllable[t];
    const bool common = fontbuild_is_common(*search, s);
    std::vector<std::pair<double, int>> own, rivals;
    for (auto it = std::lower_bound(reading.of_id.begin(), reading.of_id.end(), std::pair<int, int>{s, -1});
         it != reading.of_id.end() && it->first == s; ++it)
        own.push_back({fontbuild_chamfer(shape, reading.shapes[it->second]), it->second});
    std::sort(own.begin(), own.end());
    if (own.size() > LIST_OWN)
        own.resize(LIST_OWN);
    std::vector<int> found;
    const double limit = (own.empty() ? 4.0 : std::min(own[0].first, 4.0)) + LIST_MARGIN;
    fontbuild_shapes_within(reading, shape, limit, s, &found);
    for (int k : found)
        rivals.push_back({fontbuild_chamfer(shape, reading.shapes[k]), k});
    std::sort(rivals.begin(), rivals.end());
    /* The nearest rivals, and the nearest common one (it alone may tell a
     * common syllable's second level). */
    std::vector<FontbuildListed>& list = search->lists[t];
    list.clear();
    for (const auto& [d, k] : own)
        list.push_back({k, true, false});
    int common_listed = 0, listed = 0;
    for (const auto& [d, k] : rivals) {
        const bool c = common && fontbuild_is_common(*search, reading.ids[k]);
        if (listed < LIST_RIVALS || (c && common_listed == 0)) {
            list.push_back({k, false, c});
            listed++;
            common_listed += c;
        }
    }
}

/* A change of glyph v: the pixels it flips, and the least it may change
 * the cost by. */
struct FontbuildChange {
    int v;
    Bits256 flips;
    long bound;
};

/* A target drawn with the glyph being changed: what its other parts
 * draw, what its misreading costs, and what its being unclean costs. */
struct FontbuildUser {
    int t;
    Bits256 others;
    long misread, unclean;
};

/* fontbuild_defect_delta:
 *  What flipping flips in glyph v changes the cost of its broken strokes
 *  by.
 */
long fontbuild_defect_delta(const FontbuildSearch& search, int v, const Bits256& flips)
{
    if (search.legibility->defect_cost == 0)
        return 0;
    const Bits256& g = search.glyphs[v];
    const Bits256 n = {g[0] ^ flips[0], g[1] ^ flips[1], g[2] ^ flips[2], g[3] ^ flips[3]};
    return search.legibility->defect_cost * (fontbuild_defects(n) - fontbuild_defects(g));
}

/* fontbuild_any: whether a and b share a pixel. */
bool fontbuild_any(const Bits256& a, const Bits256& b)
{
    return ((a[0] & b[0]) | (a[1] & b[1]) | (a[2] & b[2]) | (a[3] & b[3])) != 0;
}

/* fontbuild_rough_bound:
 *  The least that flipping the pixels f of a syllable (pixels it draws
 *  with the glyph changed alone, made its picture after) may change the
 *  cost of its roughness by: its thick and jagged blocks and its corners
 *  exactly; less all its small pieces, holes and pieces in surplus where
 *  f touches the pixels that may mend them.
 */
long fontbuild_rough_bound(const FontbuildSearch& search, const FontbuildRough& r, const FontbuildClean& shape,
                           const Bits256& f, const Bits256& made)
{
    const FontbuildWindows w = fontbuild_windows_of(made);
    long bound = search.cost_unclean * (std::max(0, w.thick - shape.thick) - r.thick) +
                 search.cost_stroke * (std::max(0, w.jagged - shape.jagged) - r.jagged) +
                 search.cost_corner * (std::max(0, w.corners - shape.corners) - r.corners);
    if (r.small && fontbuild_any(f, r.small_mend))
        bound -= search.cost_unclean * r.small;
    if (r.holes && fontbuild_any(f, r.holes_mend))
        bound -= search.cost_unclean * r.holes;
    if (r.pieces && fontbuild_any(f, r.pieces_mend))
        bound -= search.cost_stroke * r.pieces;
    if (r.spurs && fontbuild_any(f, r.spurs_mend))
        bound -= search.cost_spur * r.spurs;
    return bound;
}

/* fontbuild_change_bound:
 *  The least a change can change the cost by: its wrong pixels exactly,
 *  less the misread syllables it changes towards their own glyph (those
 *  alone may mend), and the unclean ones it flips where they may mend.
 */
long fontbuild_change_bound(const FontbuildSearch& search, int v, const std::vector<FontbuildUser>& users,
                            const Bits256& flips)
{
    long bound = fontbuild_defect_delta(search, v, flips);
    for (const FontbuildUser& u : users) {
        Bits256 f;
        for (int k = 0; k < 4; k++)
            f[k] = flips[k] & ~u.others[k];
        if (f == Bits256{})
            continue;
        Bits256 m = search.made[u.t], towards;
        for (int k = 0; k < 4; k++) {
            towards[k] = f[k] & (m[k] ^ search.want[u.t][k]);
            m[k] ^= f[k];
        }
        bound += fontbuild_pixel_cost(bits256_count_apart(m, search.want[u.t])) -
                 fontbuild_pixel_cost(search.wrong[u.t]);
        if (u.misread && towards != Bits256{})
            bound -= u.misread;
        if (u.unclean)
            bound += fontbuild_rough_bound(search, search.rough[u.t], search.shape[u.t], f, m);
    }
    return bound;
}

/* fontbuild_change_delta:
 *  What a change changes the cost by, read against the lists; the new
 *  level of each syllable it changes goes to levels.  Stops early, with a
 *  result >= 0, once it cannot pay.
 */
long fontbuild_change_delta(const FontbuildSearch& search, const FontbuildChange& c,
                            std::vector<std::pair<int, int>>* levels)
{
    levels->clear();
    struct Changed {
        int t;
        Bits256 made;
    };
    std::vector<Changed> changed;
    const bool clean = fontbuild_smoothing(search);
    long delta = fontbuild_defect_delta(search, c.v, c.flips), gains = 0, smooth = 0;
    for (int t : search.uses[c.v]) {
        const Bits256 o = fontbuild_others(search, t, c.v);
        Bits256 m = search.made[t];
        bool any = false;
        for (int k = 0; k < 4; k++) {
            const std::uint64_t f = c.flips[k] & ~o[k];
            any = any || f;
            m[k] ^= f;
        }
        if (!any)
            continue;
        changed.push_back({t, m});
        delta += fontbuild_pixel_cost(bits256_count_apart(m, search.want[t])) - fontbuild_pixel_cost(search.wrong[t]);
        gains += fontbuild_misread_cost(search, search.misread[t]);
        smooth += fontbuild_rough_cost(search, search.rough[t]);
    }
    /* Roughness: at best all of it mended; then as it is. */
    if (delta - gains - smooth >= 0)
        return delta - gains - smooth;
    if (clean) {
        /* The rough syllables first (they alone may mend), each found as it
         * is; stop once what is left to mend cannot pay. */
        std::stable_partition(changed.begin(), changed.end(),
                              [&](const Changed& x) { return search.rough[x.t].total != 0; });
        for (const Changed& x : changed) {
            const long now = fontbuild_rough_cost(search, search.rough[x.t]);
            smooth -= now;
            delta += fontbuild_rough_cost(search, fontbuild_rough_counts(fontbuild_clean_of(x.made), search.shape[x.t])) - now;
            if (delta - gains - smooth >= 0)
                return delta - gains - smooth;
        }
    }
    if (delta - gains >= 0)
        return delta - gains;
    /* The misread syllables first (the gains), then the others (only
     * losses). */
    std::stable_partition(changed.begin(), changed.end(), [&](const Changed& x) { return search.misread[x.t] != 0; });
    for (const Changed& x : changed) {
        const int level = fontbuild_list_level(search, x.t, x.made);
        const long before = fontbuild_misread_cost(search, search.misread[x.t]);
        gains -= before;
        delta += fontbuild_misread_cost(search, level) - before;
        if (level != search.misread[x.t])
            levels->push_back({x.t, level});
        if (delta - gains >= 0)
            return delta - gains;
    }
    return delta;
}

void fontbuild_apply_change(FontbuildSearch* search, const FontbuildChange& c,
                            const std::vector<std::pair<int, int>>& levels)
{
    for (int t : search->uses[c.v]) {
        const Bits256 o = fontbuild_others(*search, t, c.v);
        Bits256 m = search->made[t];
        for (int k = 0; k < 4; k++)
            m[k] ^= c.flips[k] & ~o[k];
        if (m != search->made[t])
            fontbuild_set_made(search, t, m);
    }
    for (int k = 0; k < 4; k++)
        search->glyphs[c.v][k] ^= c.flips[k];
    for (const auto& [t, level] : levels)
        search->misread[t] = level;
    for (int t : search->uses[c.v])
        search->dirty[t] = 1;
}

/* fontbuild_rough_singles:
 *  Takes from each pixel's bound what flipping it alone may lower a
 *  syllable's roughness by, as fontbuild_rough_gain would give it, where
 *  the syllable's other parts leave the pixel free: a block for each
 *  thick or jagged block it is in, the small pieces or holes in surplus
 *  where it may mend them.
 */
void fontbuild_rough_singles(const FontbuildSearch& search, const FontbuildRough& r, const Bits256& others,
                             long* single)
{
    for (const auto& [windows, step] :
         {std::pair{&r.thick_windows, search.cost_unclean}, std::pair{&r.jagged_windows, search.cost_stroke}})
        for (int k = 0; k < 4; k++)
            for (std::uint64_t w = (*windows)[k]; w; w &= w - 1) {
                const int q = k * 64 + std::countr_zero(w);
                for (int p : {q, q + 1, q + 16, q + 17})
                    if (!bits256_get(others, p))
                        single[p] -= step;
            }
    for (const auto& [mend, cost] : {std::pair{&r.small_mend, search.cost_unclean * r.small},
                                     std::pair{&r.holes_mend, search.cost_unclean * r.holes},
                                     std::pair{&r.pieces_mend, search.cost_stroke * r.pieces},
                                     std::pair{&r.spurs_mend, search.cost_spur * r.spurs}})
        if (cost)
            for (int k = 0; k < 4; k++)
                for (std::uint64_t b = ~others[k] & (*mend)[k]; b; b &= b - 1)
                    single[k * 64 + std::countr_zero(b)] -= cost;
}

/* fontbuild_changes_of:
 *  The changes of glyph v that might pay, most promising first.
 */
std::vector<FontbuildChange> fontbuild_changes_of(const FontbuildSearch& search, int v)
{
    std::vector<FontbuildChange> out;
    std::vector<FontbuildUser> users;
    for (int t : search.uses[v])
        users.push_back({t, fontbuild_others(search, t, v), fontbuild_misread_cost(search, search.misread[t]),
                         fontbuild_rough_cost(search, search.rough[t])});
    auto consider = [&](const Bits256& flips) {
        const long bound = fontbuild_change_bound(search, v, users, flips);
        if (bound < 0)
            out.push_back({v, flips, bound});
    };
    const Bits256& g = search.glyphs[v];
    /* One pixel flipped: the bounds of all 256 at once, as
     * fontbuild_change_bound would give them.  A pixel drawn right costs
     * one more wrong pixel (two if the syllable was exact); one drawn wrong
     * mends one (two if it was the last) and may mend a misreading; one
     * where an unclean syllable may mend may make it clean. */
    long single[256] = {};
    for (const FontbuildUser& u : users) {
        const int w = search.wrong[u.t];
        const long make = 1 + (w == 0), mend = -1 - (w == 1) - u.misread;
        for (int k = 0; k < 4; k++) {
            const std::uint64_t off = search.made[u.t][k] ^ search.want[u.t][k];
            for (std::uint64_t b = ~u.others[k] & ~off; b; b &= b - 1)
                single[k * 64 + std::countr_zero(b)] += make;
            for (std::uint64_t b = ~u.others[k] & off; b; b &= b - 1)
                single[k * 64 + std::countr_zero(b)] += mend;
        }
        if (u.unclean)
            fontbuild_rough_singles(search, search.rough[u.t], u.others, single);
    }
    for (int p = 0; p < 256; p++) {
        Bits256 f = {};
        bits256_set(&f, p);
        if (single[p] < 0 && single[p] + fontbuild_defect_delta(search, v, f) < 0)
            out.push_back({v, f, single[p] + fontbuild_defect_delta(search, v, f)});
    }
    /* An inked pixel moved to a blank neighbour. */
    for (int p = 0; p < 256; p++) {
        if (!bits256_get(g, p))
            continue;
        const int r = p / 16, c = p % 16;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] > 15 || n[1] < 0 || n[1] > 15 || bits256_get(g, n[0] * 16 + n[1]))
                continue;
            Bits256 f = {};
            bits256_set(&f, p);
            const int q = n[0] * 16 + n[1];
            bits256_set(&f, q);
            consider(f);
        }
    }
    /* Strokes: a run of two to eight pixels along a row or a column,
     * inked where misread or unclean syllables lack ink that no other part
     * of theirs draws, or cleared where they have ink too many. */
    Bits256 lack = {}, extra = {};
    for (const FontbuildUser& u : users) {
        if (!u.misread && !u.unclean)
            continue;
        const int t = u.t;
        const Bits256& o = u.others;
        for (int k = 0; k < 4; k++) {
            lack[k] |= search.want[t][k] & ~search.made[t][k] & ~o[k];
            extra[k] |= search.made[t][k] & ~search.want[t][k] & ~o[k] & g[k];
        }
    }
    for (const Bits256* mask : {&lack, &extra})
        for (int dir = 0; dir < 2; dir++)
            for (int a = 0; a < 16; a++)
                for (int b0 = 0; b0 < 16; b0++) {
                    Bits256 f = {};
                    for (int len = 1; len <= 8 && b0 + len <= 16; len++) {
                        const int b = b0 + len - 1, p = dir == 0 ? a * 16 + b : b * 16 + a;
                        if (!bits256_get(*mask, p))
                            break;
                        bits256_set(&f, p);
                        if (len >= 2)
                            consider(f);
                    }
                }
    /* The glyph moved by a pixel, where nothing leaves the cell. */
    const int moves[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& m : moves) {
        const Bits256 moved = bits256_shift(g, m[1], m[0]);
        if (bits256_count(moved) == bits256_count(g) && moved != g) {
            Bits256 f;
            for (int k = 0; k < 4; k++)
                f[k] = moved[k] ^ g[k];
            consider(f);
        }
    }
    /* The glyph as a misread or rough syllable needs it: its face's glyph
     * where the other parts leave it free (a stroke moved by two rows, a
     * letter redrawn: what no chain of small changes that each pay would
     * reach). */
    if (search.legibility->whole_glyphs) {
        std::vector<Bits256> tried;
        for (const FontbuildUser& u : users) {
            if (!u.misread && !u.unclean)
                continue;
            Bits256 want, f;
            for (int k = 0; k < 4; k++) {
                want[k] = search.want[u.t][k] & ~u.others[k];
                f[k] = want[k] ^ g[k];
            }
            if (f == Bits256{} || std::find(tried.begin(), tried.end(), want) != tried.end())
                continue;
            tried.push_back(want);
            consider(f);
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const FontbuildChange& a, const FontbuildChange& b) { return a.bound < b.bound; });
    return out;
}

/* fontbuild_improve_glyph:
 *  Makes the best change of glyph v that pays, of the most promising few;
 *  whether there was one.
 */
bool fontbuild_improve_glyph(FontbuildSearch* search, int v)
{
    const std::vector<FontbuildChange> changes = fontbuild_changes_of(*search, v);
    const int n = std::min(static_cast<int>(changes.size()), CHANGES_READ);
    if (n == 0)
        return false;
    /* Two threads, each every other change; each stops where the bound of
     * its next change is no better than the best it has read. */
    struct Found {
        long best = 0;
        int k = -1;
        std::vector<std::pair<int, int>> levels;
    } found[2];
    auto work = [&](int first) {
        std::vector<std::pair<int, int>> levels;
        Found& f = found[first];
        for (int k = first; k < n; k += 2) {
            if (changes[k].bound >= f.best)
                break;
            const long d = fontbuild_change_delta(*search, changes[k], &levels);
            if (d < f.best) {
                f.best = d;
                f.k = k;
                f.levels = levels;
            }
        }
    };
    if (n > 1) {
        std::thread other(work, 1);
        work(0);
        other.join();
    } else {
        work(0);
    }
    const Found& f = found[1].k >= 0 && (found[0].k < 0 || found[1].best < found[0].best ||
                                         (found[1].best == found[0].best && found[1].k < found[0].k))
                         ? found[1]
                         : found[0];
    if (f.k < 0)
        return false;
    fontbuild_apply_change(search, changes[f.k], f.levels);
    return true;
}

/* fontbuild_family_start:
 *  Where the vowels sharing a set of initials draw its consonants at
 *  heights half a row or more apart (on average over their ink), gives the
 *  set the consonants of the vowel that draws them highest: each as all its
 *  syllables with that vowel draw it, where their other parts leave it
 *  free.
 */
void fontbuild_family_start(FontbuildSearch* search)
{
    for (int set = 0; set < 8; set++) {
        std::vector<int> vowels;
        for (int c = 1; c < 20; c++)
            for (int t : search->uses[fontbuild_var_of_initial(set, c)]) {
                const int vi = han_syllable_jamo(search->syllable[t]).medial;
                if (std::find(vowels.begin(), vowels.end(), vi) == vowels.end())
                    vowels.push_back(vi);
            }
        if (vowels.size() < 2)
            continue;
        std::sort(vowels.begin(), vowels.end());
        /* Each vowel's glyphs, and the mean row of their ink. */
        std::vector<std::vector<Bits256>> glyphs_of;
        std::vector<double> row_of;
        for (int vi : vowels) {
            std::vector<Bits256> g(20, Bits256{});
            long rows = 0, ink = 0;
            for (int c = 1; c < 20; c++) {
                const int v = fontbuild_var_of_initial(set, c);
                Bits256 common = {~0ull, ~0ull, ~0ull, ~0ull}, others = {};
                bool any = false;
                for (int t : search->uses[v]) {
                    if (han_syllable_jamo(search->syllable[t]).medial != vi)
                        continue;
                    any = true;
                    const Bits256 o = fontbuild_others(*search, t, v);
                    for (int w = 0; w < 4; w++) {
                        common[w] &= search->want[t][w];
                        others[w] |= o[w];
                    }
                }
                g[c] = search->glyphs[v];
                if (any)
                    for (int w = 0; w < 4; w++)
                        g[c][w] = common[w] & ~others[w];
                for (int p = 0; p < 256; p++)
                    if (bits256_get(g[c], p)) {
                        rows += p / 16;
                        ink++;
                    }
            }
            glyphs_of.push_back(g);
            row_of.push_back(ink ? static_cast<double>(rows) / ink : 0);
        }
        const auto [low, high] = std::minmax_element(row_of.begin(), row_of.end());
        if (*high - *low < 0.5)
            continue;
        const std::vector<Bits256>& g = glyphs_of[low - row_of.begin()];
        for (int c = 1; c < 20; c++)
            search->glyphs[fontbuild_var_of_initial(set, c)] = g[c];
    }
    const int n = static_cast<int>(search->syllable.size());
    for (int t = 0; t < n; t++) {
        const Bits256 m = fontbuild_others(*search, t, -1);
        if (m != search->made[t]) {
            fontbuild_set_made(search, t, m);
            search->lists[t].clear();
            search->dirty[t] = 1;
        }
    }
}

/* fontbuild_descend_legible:
 *  Changes glyphs while a change pays: the glyphs drawing the most
 *  misread syllables first.
 */
void fontbuild_descend_legible(FontbuildSearch* search)
{
    for (int pass = 0; pass < DESCENT_PASSES; pass++) {
        std::vector<std::pair<long, int>> order;
        for (int v = 0; v < NUM_VARS; v++) {
            if (search->uses[v].empty())
                continue;
            long weight = 0;
            for (int t : search->uses[v])
                weight += fontbuild_misread_cost(*search, search->misread[t]) +
                          fontbuild_rough_cost(*search, search->rough[t]);
            order.push_back({-weight, v});
        }
        std::stable_sort(order.begin(), order.end());
        int changed = 0;
        for (const auto& [w, v] : order)
            for (int tries = 0; tries < CHANGES_IN_A_ROW && search->reads < search->reads_end &&
                                fontbuild_improve_glyph(search, v);
                 tries++)
                changed++;
        if (!changed)
            break;
    }
}

/* fontbuild_read_through:
 *  Reads every target marked in which against all reference glyphs, with
 *  two threads, and puts what a misread one reads as on its list; how many
 *  read otherwise than search->misread said.
 */
int fontbuild_read_through(FontbuildSearch* search, const std::vector<char>& which)
{
    const int n = static_cast<int>(search->syllable.size());
    std::vector<int> level(n, 0);
    auto work = [&](int first) {
        std::vector<int> read_as;
        for (int t = first; t < n; t += 2) {
            if (!which[t])
                continue;
            const FontbuildShape shape = fontbuild_shape_of(search->made[t]);
            if (search->lists[t].empty())
                fontbuild_make_list(search, t, shape);
            read_as.clear();
            level[t] = fontbuild_exact_level(*search, t, shape, &read_as);
            for (int id : read_as)
                fontbuild_list_add(search, t, shape, id);
        }
    };
    std::thread other(work, 1);
    work(0);
    other.join();
    int missed = 0;
    for (int t = 0; t < n; t++)
        if (which[t]) {
            missed += level[t] != search->misread[t];
            search->misread[t] = level[t];
        }
    return missed;
}

} // namespace

void fontbuild_make_legible(const std::vector<FontbuildSyllable>& syllables, const FontbuildLegibility& legibility,
                            std::vector<Bits256>* glyphs)
{
    FontbuildSearch search;
    search.legibility = &legibility;
    for (const FontbuildSyllable& syl : syllables) {
        search.syllable.push_back(syl.first);
        search.want.push_back(syl.second);
        search.vars.push_back(fontbuild_syllable_vars(syl.first));
    }
    const int n = static_cast<int>(syllables.size());
    search.uses.assign(NUM_VARS, {});
    for (int t = 0; t < n; t++)
        for (int v : search.vars[t])
            if (v >= 0)
                search.uses[v].push_back(t);
    search.glyphs = *glyphs;
    search.made.assign(n, Bits256{});
    search.wrong.assign(n, 0);
    search.misread.assign(n, 0);
    search.lists.assign(n, {});
    search.dirty.assign(n, 0);
    search.shape.resize(n);
    search.rough.assign(n, FontbuildRough{});
    for (int t = 0; t < n; t++) {
        search.shape[t] = fontbuild_clean_of(search.want[t]);
        fontbuild_set_made(&search, t, fontbuild_others(search, t, -1));
    }
    if (legibility.families)
        fontbuild_family_start(&search);
    fontbuild_read_through(&search, std::vector<char>(n, 1));
    search.dirty.assign(n, 0);
    for (const FontbuildStage& stage : legibility.stages) {
        search.cost_misread = stage.misread;
        /* A stage that pays for roughness measures every syllable's again. */
        search.cost_unclean = legibility.unclean_cost * stage.smooth / 100;
        search.cost_stroke = legibility.stroke_cost * stage.smooth / 100;
        search.cost_corner = legibility.corner_cost * stage.smooth / 100;
        search.cost_spur = legibility.spur_cost * stage.smooth / 100;
        search.reads_end = search.reads + legibility.reads;
        for (int t = 0; t < n; t++)
            fontbuild_set_made(&search, t, search.made[t]);
        /* Until the lists hold: no syllable changed since it was last
         * read through reads otherwise than its list said. */
        for (int round = 0; round < LIST_ROUNDS; round++) {
            fontbuild_descend_legible(&search);
            const std::vector<char> changed = search.dirty;
            search.dirty.assign(n, 0);
            if (fontbuild_read_through(&search, changed) == 0)
                break;
        }
    }
    *glyphs = search.glyphs;
}

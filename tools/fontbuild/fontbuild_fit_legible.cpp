// fontbuild_fit_legible.cpp - the legible fit: glyphs changed until the
// syllables read as themselves.
//
// From glyphs fitted for exact syllables (fontbuild_fit.cpp), changes to
// one glyph at a time are made while they lower the cost: every syllable
// that reads as another (fontbuild_legible.cpp) costs COST_MISREAD wrong
// pixels, a common one (KS X 1001's, for Unifont) that reads as another
// common one COST_MISREAD_COMMON more, one not drawn exactly one more
// pixel, and every wrong pixel one.  So a syllable is given up as exact
// where that keeps another legible, and never the other way round.  The
// changes tried on a glyph: one pixel flipped, one pixel moved to a
// neighbour, the whole glyph moved by a pixel; of those that might pay,
// the best.
//
// Reading a changed syllable against all reference glyphs at every change
// would take far too long, so each syllable keeps a short list: its own
// reference glyphs and its nearest rivals, with the distance of each to
// how it is drawn.  When no change pays, every syllable is read against
// all references; one that reads as a glyph not on its list gets the
// glyphs near it anew, and the changes go on until the lists hold.
#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "tools/fontbuild/fontbuild.h"

namespace {

/* The cost of a misread syllable in wrong pixels, and once more of a
 * common one that misreads among the common syllables too. */
long COST_MISREAD = std::getenv("CM") ? std::atol(std::getenv("CM")) : 40;
long COST_MISREAD_COMMON = std::getenv("CC") ? std::atol(std::getenv("CC")) : 40;
long COST_INEXACT = std::getenv("CI") ? std::atol(std::getenv("CI")) : 1;

/* A syllable's list: its own shapes and the rivals nearest to how it is
 * drawn, at most these many each, found within this much of its own. */
constexpr int LIST_OWN = 4;
constexpr int LIST_RIVALS = 10;
constexpr double LIST_MARGIN = 0.25;

/* How many changes of one glyph are read through at a time, most
 * promising first. */
int CHANGES_READ = std::getenv("CR") ? std::atoi(std::getenv("CR")) : 24;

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
    std::vector<std::vector<FontbuildListed>> lists;
    std::vector<char> dirty;                   /* t -> changed since last read through */
    std::vector<std::array<int, 256>> wants;   /* v -> at each pixel, how many of its targets want ink */
};

int fontbuild_count_bits(const Bits256& a)
{
    return std::popcount(a[0]) + std::popcount(a[1]) + std::popcount(a[2]) + std::popcount(a[3]);
}

int fontbuild_count_wrong(const Bits256& a, const Bits256& b)
{
    return std::popcount(a[0] ^ b[0]) + std::popcount(a[1] ^ b[1]) + std::popcount(a[2] ^ b[2]) +
           std::popcount(a[3] ^ b[3]);
}

bool fontbuild_is_common(const FontbuildSearch& S, int s)
{
    return !S.legibility->common.empty() && S.legibility->common[s];
}

long fontbuild_misread_cost(int level)
{
    return level == 0 ? 0 : level == 1 ? COST_MISREAD : COST_MISREAD + COST_MISREAD_COMMON;
}

long fontbuild_pixel_cost(int wrong)
{
    return wrong + (wrong ? COST_INEXACT : 0);
}

/* fontbuild_others:
 *  What target t's parts other than v draw.
 */
Bits256 fontbuild_others(const FontbuildSearch& S, int t, int v)
{
    Bits256 o = {};
    for (int u : S.vars[t])
        if (u >= 0 && u != v)
            for (int k = 0; k < 4; k++)
                o[k] |= S.glyphs[u][k];
    return o;
}

/* fontbuild_list_level:
 *  How target t reads drawn as ink, against its list: 0 as itself, 1 as
 *  another, 2 as another common syllable too (t being common).
 */
int fontbuild_list_level(const FontbuildSearch& S, int t, const Bits256& ink)
{
    const bool common = fontbuild_is_common(S, S.syllable[t]);
    const int count = fontbuild_count_bits(ink);
    if (count == 0)
        return common ? 2 : 1;
    std::array<float, 256> dist;
    fontbuild_distances_of(ink, &dist);
    const FontbuildReading& reading = *S.legibility->reading;
    auto distance = [&](const FontbuildShape& r) {
        double to = 0, from = 0;
        for (int k = 0; k < 4; k++) {
            for (std::uint64_t w = ink[k]; w; w &= w - 1)
                to += r.dist[k * 64 + std::countr_zero(w)];
            for (std::uint64_t w = r.ink[k]; w; w &= w - 1)
                from += dist[k * 64 + std::countr_zero(w)];
        }
        return to / count + from / r.count;
    };
    double own = 1e30;
    for (const FontbuildListed& l : S.lists[t])
        if (l.own)
            own = std::min(own, distance(reading.shapes[l.shape]));
    int level = 0;
    for (const FontbuildListed& l : S.lists[t]) {
        if (l.own || (level == 1 && !l.common))
            continue;
        if (distance(reading.shapes[l.shape]) <= own + 1e-9) {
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
int fontbuild_exact_level(const FontbuildSearch& S, int t, const FontbuildShape& shape, std::vector<int>* read_as)
{
    const FontbuildReading& reading = *S.legibility->reading;
    const int s = S.syllable[t];
    const int as = fontbuild_read_as(reading, shape, s);
    if (as == s)
        return 0;
    read_as->push_back(as);
    if (!fontbuild_is_common(S, s))
        return 1;
    const int as_common = fontbuild_read_as(reading, shape, s, &S.legibility->common);
    if (as_common == s)
        return 1;
    read_as->push_back(as_common);
    return 2;
}

/* fontbuild_list_add:
 *  Puts the shapes of syllable id nearest to shape on t's list.
 */
void fontbuild_list_add(FontbuildSearch* S, int t, const FontbuildShape& shape, int id)
{
    const FontbuildReading& reading = *S->legibility->reading;
    std::vector<std::pair<double, int>> found;
    for (auto it = std::lower_bound(reading.of_id.begin(), reading.of_id.end(), std::pair<int, int>{id, -1});
         it != reading.of_id.end() && it->first == id; ++it)
        found.push_back({fontbuild_chamfer(shape, reading.shapes[it->second]), it->second});
    std::sort(found.begin(), found.end());
    if (found.size() > LIST_OWN)
        found.resize(LIST_OWN);
    const bool common = fontbuild_is_common(*S, S->syllable[t]) && fontbuild_is_common(*S, id);
    for (const auto& [d, k] : found) {
        bool listed = false;
        for (const FontbuildListed& l : S->lists[t])
            listed = listed || l.shape == k;
        if (!listed)
            S->lists[t].push_back({k, false, common});
    }
}

/* fontbuild_make_list:
 *  Target t's list for it drawn as shape: its own shapes nearest to it,
 *  and the rivals nearest to it within a margin of its own.
 */
void fontbuild_make_list(FontbuildSearch* S, int t, const FontbuildShape& shape)
{
    const FontbuildReading& reading = *S->legibility->reading;
    const int s = S->syllable[t];
    const bool common = fontbuild_is_common(*S, s);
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
    std::vector<FontbuildListed>& list = S->lists[t];
    list.clear();
    for (const auto& [d, k] : own)
        list.push_back({k, true, false});
    int common_listed = 0, listed = 0;
    for (const auto& [d, k] : rivals) {
        const bool c = common && fontbuild_is_common(*S, reading.ids[k]);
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

/* fontbuild_change_bound:
 *  The least a change can change the cost by: its wrong pixels exactly,
 *  less the misread syllables it changes towards their own glyph (those
 *  alone may mend).
 */
long fontbuild_change_bound(const FontbuildSearch& S, int v, const Bits256& flips)
{
    long bound = 0;
    for (int t : S.uses[v]) {
        const Bits256 o = fontbuild_others(S, t, v);
        Bits256 m = S.made[t], towards = {};
        bool any = false;
        for (int k = 0; k < 4; k++) {
            const std::uint64_t f = flips[k] & ~o[k];
            any = any || f;
            towards[k] = f & (S.made[t][k] ^ S.want[t][k]);
            m[k] ^= f;
        }
        if (!any)
            continue;
        bound += fontbuild_pixel_cost(fontbuild_count_wrong(m, S.want[t])) - fontbuild_pixel_cost(S.wrong[t]);
        if (S.misread[t] && fontbuild_count_bits(towards))
            bound -= fontbuild_misread_cost(S.misread[t]);
    }
    return bound;
}

/* fontbuild_change_delta:
 *  What a change changes the cost by, read against the lists; the new
 *  level of each syllable it changes goes to levels.  Stops early, with a
 *  result >= 0, once it cannot pay.
 */
long fontbuild_change_delta(const FontbuildSearch& S, const FontbuildChange& c,
                            std::vector<std::pair<int, int>>* levels)
{
    levels->clear();
    struct Changed {
        int t;
        Bits256 made;
    };
    std::vector<Changed> changed;
    long delta = 0, gains = 0;
    for (int t : S.uses[c.v]) {
        const Bits256 o = fontbuild_others(S, t, c.v);
        Bits256 m = S.made[t];
        bool any = false;
        for (int k = 0; k < 4; k++) {
            const std::uint64_t f = c.flips[k] & ~o[k];
            any = any || f;
            m[k] ^= f;
        }
        if (!any)
            continue;
        changed.push_back({t, m});
        delta += fontbuild_pixel_cost(fontbuild_count_wrong(m, S.want[t])) - fontbuild_pixel_cost(S.wrong[t]);
        gains += fontbuild_misread_cost(S.misread[t]);
    }
    if (delta - gains >= 0)
        return delta - gains;
    /* The misread syllables first (the gains), then the others (only
     * losses). */
    std::stable_partition(changed.begin(), changed.end(), [&](const Changed& x) { return S.misread[x.t] != 0; });
    for (const Changed& x : changed) {
        const int level = fontbuild_list_level(S, x.t, x.made);
        const long before = fontbuild_misread_cost(S.misread[x.t]);
        gains -= before;
        delta += fontbuild_misread_cost(level) - before;
        if (level != S.misread[x.t])
            levels->push_back({x.t, level});
        if (delta - gains >= 0)
            return delta - gains;
    }
    return delta;
}

void fontbuild_apply_change(FontbuildSearch* S, const FontbuildChange& c,
                            const std::vector<std::pair<int, int>>& levels)
{
    for (int t : S->uses[c.v]) {
        const Bits256 o = fontbuild_others(*S, t, c.v);
        for (int k = 0; k < 4; k++)
            S->made[t][k] ^= c.flips[k] & ~o[k];
        S->wrong[t] = fontbuild_count_wrong(S->made[t], S->want[t]);
    }
    for (int k = 0; k < 4; k++)
        S->glyphs[c.v][k] ^= c.flips[k];
    for (const auto& [t, level] : levels)
        S->misread[t] = level;
    for (int t : S->uses[c.v])
        S->dirty[t] = 1;
}

/* fontbuild_changes_of:
 *  The changes of glyph v that might pay, most promising first.
 */
std::vector<FontbuildChange> fontbuild_changes_of(const FontbuildSearch& S, int v)
{
    std::vector<FontbuildChange> out;
    auto consider = [&](const Bits256& flips) {
        const long bound = fontbuild_change_bound(S, v, flips);
        if (bound < 0)
            out.push_back({v, flips, bound});
    };
    const Bits256& g = S.glyphs[v];
    for (int p = 0; p < 256; p++) {
        Bits256 f = {};
        f[p >> 6] |= std::uint64_t{1} << (p & 63);
        consider(f);
    }
    /* An inked pixel moved to a blank neighbour. */
    for (int p = 0; p < 256; p++) {
        if (!fontbuild_bit(g, p))
            continue;
        const int r = p / 16, c = p % 16;
        const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[0] > 15 || n[1] < 0 || n[1] > 15 || fontbuild_bit(g, n[0] * 16 + n[1]))
                continue;
            Bits256 f = {};
            f[p >> 6] |= std::uint64_t{1} << (p & 63);
            const int q = n[0] * 16 + n[1];
            f[q >> 6] |= std::uint64_t{1} << (q & 63);
            consider(f);
        }
    }
    /* Strokes: a run of two to eight pixels along a row or a column,
     * inked where misread syllables lack ink that no other part of theirs
     * draws, or cleared where they have ink too many. */
    Bits256 lack = {}, extra = {};
    for (int t : S.uses[v]) {
        if (!S.misread[t])
            continue;
        const Bits256 o = fontbuild_others(S, t, v);
        for (int k = 0; k < 4; k++) {
            lack[k] |= S.want[t][k] & ~S.made[t][k] & ~o[k];
            extra[k] |= S.made[t][k] & ~S.want[t][k] & ~o[k] & g[k];
        }
    }
    for (const Bits256* mask : {&lack, &extra})
        for (int dir = 0; dir < 2; dir++)
            for (int a = 0; a < 16; a++)
                for (int b0 = 0; b0 < 16; b0++) {
                    Bits256 f = {};
                    for (int len = 1; len <= 8 && b0 + len <= 16; len++) {
                        const int b = b0 + len - 1, p = dir == 0 ? a * 16 + b : b * 16 + a;
                        if (!fontbuild_bit(*mask, p))
                            break;
                        f[p >> 6] |= std::uint64_t{1} << (p & 63);
                        if (len >= 2)
                            consider(f);
                    }
                }
    /* The glyph moved by a pixel, where nothing leaves the cell. */
    const int moves[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& m : moves) {
        Bits256 moved = {};
        bool fits = true;
        for (int p = 0; p < 256 && fits; p++) {
            if (!fontbuild_bit(g, p))
                continue;
            const int r = p / 16 + m[0], c = p % 16 + m[1];
            fits = r >= 0 && r < 16 && c >= 0 && c < 16;
            if (fits)
                moved[(r * 16 + c) >> 6] |= std::uint64_t{1} << ((r * 16 + c) & 63);
        }
        if (fits && moved != g) {
            Bits256 f;
            for (int k = 0; k < 4; k++)
                f[k] = moved[k] ^ g[k];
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
bool fontbuild_improve_glyph(FontbuildSearch* S, int v)
{
    const std::vector<FontbuildChange> changes = fontbuild_changes_of(*S, v);
    std::vector<std::pair<int, int>> levels, best_levels;
    long best = 0;
    int best_k = -1;
    for (int k = 0; k < static_cast<int>(changes.size()) && k < CHANGES_READ; k++) {
        if (changes[k].bound >= best)
            break;
        const long d = fontbuild_change_delta(*S, changes[k], &levels);
        if (d < best) {
            best = d;
            best_k = k;
            best_levels = levels;
        }
    }
    if (best_k < 0)
        return false;
    fontbuild_apply_change(S, changes[best_k], best_levels);
    return true;
}

/* fontbuild_try_exact:
 *  Draws target t exactly, if that pays: its parts lose the ink it lacks,
 *  and each pixel it then misses goes to the part whose syllables most
 *  want it.
 */
bool fontbuild_try_exact(FontbuildSearch* S, int t, std::vector<int>* stamp, int mark)
{
    const std::array<int, 3>& vs = S->vars[t];
    std::array<Bits256, 3> fresh = {};
    Bits256 drawn = {};
    for (int k = 0; k < 3; k++)
        if (vs[k] >= 0)
            for (int w = 0; w < 4; w++) {
                fresh[k][w] = S->glyphs[vs[k]][w] & (S->want[t][w] | ~S->made[t][w]);
                drawn[w] |= fresh[k][w];
            }
    for (int p = 0; p < 256; p++) {
        if (!fontbuild_bit(S->want[t], p) || fontbuild_bit(drawn, p))
            continue;
        int best = -1;
        for (int k = 0; k < 3; k++)
            if (vs[k] >= 0 && (best < 0 || S->wants[vs[k]][p] > S->wants[vs[best]][p]))
                best = k;
        fresh[best][p >> 6] |= std::uint64_t{1} << (p & 63);
    }
    /* Every target drawn with a changed part, and how it is drawn after. */
    struct Changed {
        int t;
        Bits256 made;
    };
    std::vector<Changed> changed;
    auto glyph_after = [&](int v) -> const Bits256& {
        for (int k = 0; k < 3; k++)
            if (vs[k] == v)
                return fresh[k];
        return S->glyphs[v];
    };
    long delta = 0, gains = 0;
    for (int k = 0; k < 3; k++) {
        if (vs[k] < 0 || fresh[k] == S->glyphs[vs[k]])
            continue;
        for (int u : S->uses[vs[k]]) {
            if ((*stamp)[u] == mark)
                continue;
            (*stamp)[u] = mark;
            Bits256 m = {};
            for (int v : S->vars[u])
                if (v >= 0)
                    for (int w = 0; w < 4; w++)
                        m[w] |= glyph_after(v)[w];
            if (m == S->made[u])
                continue;
            changed.push_back({u, m});
            delta += fontbuild_pixel_cost(fontbuild_count_wrong(m, S->want[u])) - fontbuild_pixel_cost(S->wrong[u]);
            gains += fontbuild_misread_cost(S->misread[u]);
        }
    }
    if (changed.empty() || delta - gains >= 0)
        return false;
    std::stable_partition(changed.begin(), changed.end(), [&](const Changed& x) { return S->misread[x.t] != 0; });
    std::vector<std::pair<int, int>> levels;
    for (const Changed& x : changed) {
        const int level = fontbuild_list_level(*S, x.t, x.made);
        const long before = fontbuild_misread_cost(S->misread[x.t]);
        gains -= before;
        delta += fontbuild_misread_cost(level) - before;
        if (level != S->misread[x.t])
            levels.push_back({x.t, level});
        if (delta - gains >= 0)
            return false;
    }
    if (delta >= 0)
        return false;
    for (int k = 0; k < 3; k++)
        if (vs[k] >= 0)
            S->glyphs[vs[k]] = fresh[k];
    for (const Changed& x : changed) {
        S->made[x.t] = x.made;
        S->wrong[x.t] = fontbuild_count_wrong(x.made, S->want[x.t]);
        S->dirty[x.t] = 1;
    }
    for (const auto& [u, level] : levels)
        S->misread[u] = level;
    return true;
}

/* fontbuild_exact_legible:
 *  Tries to draw exactly, most nearly right first, the syllables not
 *  drawn so.
 */
void fontbuild_exact_legible(FontbuildSearch* S)
{
    const int n = static_cast<int>(S->syllable.size());
    std::vector<int> stamp(n, -1);
    int mark = 0;
    for (int pass = 0; pass < 3; pass++) {
        std::vector<std::pair<int, int>> order;
        for (int t = 0; t < n; t++)
            if (S->wrong[t] > 0 && S->wrong[t] <= 8)
                order.push_back({S->wrong[t], t});
        std::stable_sort(order.begin(), order.end());
        int made = 0;
        for (const auto& [w, t] : order)
            if (S->wrong[t] > 0)
                made += fontbuild_try_exact(S, t, &stamp, mark++);
        if (!made)
            break;
    }
}

/* fontbuild_descend_legible:
 *  Changes glyphs while a change pays: the glyphs drawing the most
 *  misread syllables first.
 */
void fontbuild_descend_legible(FontbuildSearch* S)
{
    for (int pass = 0; pass < 40; pass++) {
        std::vector<std::pair<long, int>> order;
        for (int v = 0; v < NUM_VARS; v++) {
            if (S->uses[v].empty())
                continue;
            long weight = 0;
            for (int t : S->uses[v])
                weight += fontbuild_misread_cost(S->misread[t]);
            order.push_back({-weight, v});
        }
        std::stable_sort(order.begin(), order.end());
        int changed = 0;
        for (const auto& [w, v] : order)
            for (int tries = 0; tries < 32 && fontbuild_improve_glyph(S, v); tries++)
                changed++;
        if (!changed)
            break;
    }
}

} // namespace

void fontbuild_make_legible(const std::vector<FontbuildSyllable>& syllables, const FontbuildLegibility& legibility,
                            std::vector<Bits256>* glyphs)
{
    FontbuildSearch S;
    S.legibility = &legibility;
    for (const FontbuildSyllable& syl : syllables) {
        S.syllable.push_back(syl.first);
        S.want.push_back(syl.second);
        S.vars.push_back(fontbuild_syllable_vars(syl.first));
    }
    const int n = static_cast<int>(syllables.size());
    S.uses.assign(NUM_VARS, {});
    for (int t = 0; t < n; t++)
        for (int v : S.vars[t])
            if (v >= 0)
                S.uses[v].push_back(t);
    S.glyphs = *glyphs;
    S.made.assign(n, Bits256{});
    S.wrong.assign(n, 0);
    S.misread.assign(n, 0);
    S.lists.assign(n, {});
    S.dirty.assign(n, 0);
    std::vector<int> read_as;
    for (int t = 0; t < n; t++) {
        S.made[t] = fontbuild_others(S, t, -1);
        S.wrong[t] = fontbuild_count_wrong(S.made[t], S.want[t]);
        const FontbuildShape shape = fontbuild_shape_of(S.made[t]);
        fontbuild_make_list(&S, t, shape);
        read_as.clear();
        S.misread[t] = fontbuild_exact_level(S, t, shape, &read_as);
        for (int id : read_as)
            fontbuild_list_add(&S, t, shape, id);
    }
    S.wants.assign(NUM_VARS, std::array<int, 256>{});
    for (int t = 0; t < n; t++)
        for (int v : S.vars[t])
            if (v >= 0)
                for (int p = 0; p < 256; p++)
                    S.wants[v][p] += fontbuild_bit(S.want[t], p);
    std::vector<long> stages = {COST_MISREAD};
    if (std::getenv("STAGES")) {
        stages.clear();
        for (const char* q = std::getenv("STAGES"); *q;) {
            char* end;
            stages.push_back(std::strtol(q, &end, 10));
            q = *end ? end + 1 : end;
        }
    }
    const long common_share = COST_MISREAD_COMMON;
    for (long stage : stages) {
    COST_MISREAD = stage;
    COST_MISREAD_COMMON = common_share * stage / 40;
    for (int round = 0; round < 6; round++) {
        fontbuild_descend_legible(&S);
        if (std::getenv("EXACT"))
            fontbuild_exact_legible(&S);
        /* Read everything against everything; new lists where they
         * failed. */
        int missed = 0;
        for (int t = 0; t < n; t++) {
            if (!S.dirty[t])
                continue;
            S.dirty[t] = 0;
            const FontbuildShape shape = fontbuild_shape_of(S.made[t]);
            read_as.clear();
            const int level = fontbuild_exact_level(S, t, shape, &read_as);
            for (int id : read_as)
                fontbuild_list_add(&S, t, shape, id);
            if (level != S.misread[t]) {
                missed++;
                S.misread[t] = level;
            }
        }
        if (std::getenv("HF_FIT_TRACE")) {
            long mis = 0, ident = 0, wrong = 0;
            for (int t = 0; t < n; t++) {
                mis += S.misread[t] != 0;
                ident += S.wrong[t] == 0;
                wrong += S.wrong[t];
            }
            std::fprintf(stderr, "round %d: missed %d, misread %ld, identical %ld, wrong %ld\n", round, missed, mis,
                         ident, wrong);
        }
        if (!missed)
            break;
    }
    }
    *glyphs = S.glyphs;
}

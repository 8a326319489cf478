// fontbuild_fit.cpp - fits the 8 initial, 4 medial and 4 final glyph sets
// to a face's syllables.
//
// Composing a syllable ORs its three parts, each from the set the set
// tables pick, so every pixel is a small problem of its own over the
// glyphs' bits.  The mean fit starts each glyph from what all syllables
// using it have in common, then lets each glyph in turn take, pixel by
// pixel, the value that leaves the fewest wrong pixels given the others
// (finals, then medials, then initials), until no glyph changes: that is
// the lowest mean of wrong pixels.
//
// The identical fit starts from there and chooses, most
// nearly right first, the syllables that can all be drawn exactly at once:
// a choice is possible exactly when, at every pixel, each chosen syllable
// inked there keeps a part that no chosen syllable blank there uses.  From
// glyphs that draw every chosen syllable exactly, single pixels flip while
// that lowers the wrong pixels plus one pixel's worth for each syllable not
// exact; chosen syllables are given up only where that pays.
//
// For a hand-drawn face a pixel that would mend as many wrong pixels as it
// makes is inked (where Unifont's is left blank): its strokes move a pixel
// between the syllables sharing a glyph, and would otherwise be lost.
//
// The legible fit (the default) goes on from either fit: glyphs change
// until the syllables read as themselves (fontbuild_fit_legible.cpp).  For
// a hand-drawn face it goes on instead from glyphs made of the face's own
// jamo, whole, chosen by the fewest wrong pixels (fontbuild_fit_face.cpp).
//
// Last, where two syllables compose alike, one of the parts they differ in
// gets the stroke its own syllables most lack (fontbuild_keep_distinct);
// Unifont's syllables need none.
//
// Where the syllables do not mind which part holds a pixel (ㄱ and ㅋ share
// strokes, so the vowels after them could hold those strokes as well as the
// consonants), light targets for the lone jamo decide: set 0 glyphs are
// drawn alone while typing, and must then be whole letters of their own.
//
// Everything runs in a fixed order: the same syllables give the same glyphs.
#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

#include "hangul/hangul.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* Weight of a syllable's pixel and of a lone jamo's pixel in the fit: a
 * lone jamo only decides between choices the syllables do not mind.  In
 * the identical fit a syllable not drawn exactly costs one more pixel. */
constexpr int WEIGHT_SYLLABLE = 64;
constexpr int WEIGHT_LONE = 1;
constexpr int COST_NOT_IDENTICAL = WEIGHT_SYLLABLE;

/* Bounds of the loops that end when nothing changes: sweeps of the mean
 * fit's descent and passes of the identical fit's refinement over all
 * glyphs, and rounds of keeping syllables apart. */
constexpr int DESCENT_SWEEPS = 100;
constexpr int REFINE_PASSES = 100;
constexpr int DISTINCT_ROUNDS = 20;

/* The targets of a fit: the syllables first, then the lone jamo. */
struct FontbuildTargets {
    std::vector<Bits256> bits;
    std::vector<int> weights;
    std::vector<std::array<int, 3>> vars; /* -1: no part */
    int num_syllables = 0;
    bool ink_ties = false; /* see fontbuild_fit */
};

/* One use of a glyph variable: a target and the other variables that
 * share its pixels (-1: none). */
struct FontbuildUse {
    int target;
    int other1, other2;
};

typedef std::vector<std::vector<FontbuildUse>> FontbuildUses;

/* fontbuild_common_ink:
 *  The pixels inked in every given syllable whose (ci, vi, fi) pass the
 *  filter; none when no syllable does.
 */
template <typename Filter>
Bits256 fontbuild_common_ink(const std::vector<FontbuildSyllable>& syllables, Filter keep)
{
    Bits256 common = {~0ull, ~0ull, ~0ull, ~0ull};
    bool any = false;
    for (const FontbuildSyllable& syl : syllables) {
        const HanSyllableJamo j = han_syllable_jamo(syl.first);
        if (!keep(j.initial, j.medial, j.final))
            continue;
        any = true;
        for (int k = 0; k < 4; k++)
            common[k] &= syl.second[k];
    }
    return any ? common : Bits256{};
}

/* fontbuild_add_lone_targets:
 *  What the set 0 glyphs should look like when drawn alone, as light
 *  targets that only settle what the syllables leave open (which part of
 *  a shared pixel holds it): the ink the glyph's own syllables share,
 *  less the strokes of the other parts.
 */
void fontbuild_add_lone_targets(const std::vector<FontbuildSyllable>& syllables, FontbuildTargets* targets)
{
    auto add = [&](const Bits256& target, int var) {
        targets->bits.push_back(target);
        targets->weights.push_back(WEIGHT_LONE);
        targets->vars.push_back({var, -1, -1});
    };
    /* Vowel strokes: what every syllable with that vowel shares. */
    Bits256 vowels_open = {}, vowels_closed = {};
    for (int v = 1; v <= 21; v++) {
        const Bits256 open = fontbuild_common_ink(
            syllables, [v](int, int vi, int fi) { return vi == v && fi == 0; });
        const Bits256 closed = fontbuild_common_ink(
            syllables, [v](int, int vi, int fi) { return vi == v && fi != 0; });
        for (int k = 0; k < 4; k++) {
            if (han_initial_set_nofinal[v] == 0)
                vowels_open[k] |= open[k];
            if (han_final_set[v] == 0)
                vowels_closed[k] |= closed[k];
        }
    }
    /* A lone vowel of set 0 (after ㄱ and ㅋ): the ink its own syllables
     * share that matches, moved by at most one pixel each way, the strokes
     * the vowel shows after all the other consonants (set 1); this leaves
     * out the strokes of ㄱ and ㅋ. */
    for (int v = 1; v <= 21; v++) {
        const Bits256 own = fontbuild_common_ink(syllables, [v](int ci, int vi, int fi) {
            return vi == v && fi == 0 && han_medial_set_nofinal[ci] == 0;
        });
        const Bits256 strokes = fontbuild_common_ink(syllables, [v](int ci, int vi, int fi) {
            return vi == v && fi == 0 && han_medial_set_nofinal[ci] == 1;
        });
        Bits256 t = {};
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++) {
                const Bits256 moved = bits256_shift(strokes, dx, dy);
                for (int k = 0; k < 4; k++)
                    t[k] |= own[k] & moved[k];
            }
        add(t, fontbuild_var_of_medial(0, v));
    }
    for (int c = 1; c <= 19; c++) {
        Bits256 t = fontbuild_common_ink(syllables, [c](int ci, int vi, int fi) {
            return ci == c && fi == 0 && han_initial_set_nofinal[vi] == 0;
        });
        for (int k = 0; k < 4; k++)
            t[k] &= ~vowels_open[k];
        add(t, fontbuild_var_of_initial(0, c));
    }
    for (int f = 1; f <= 27; f++) {
        Bits256 t = fontbuild_common_ink(
            syllables, [f](int, int vi, int fi) { return fi == f && han_final_set[vi] == 0; });
        for (int k = 0; k < 4; k++)
            t[k] &= ~vowels_closed[k];
        add(t, fontbuild_var_of_final(0, f));
    }
}

/* fontbuild_uses:
 *  For every glyph variable, the targets it is drawn in.
 */
FontbuildUses fontbuild_uses(const FontbuildTargets& targets)
{
    FontbuildUses uses(NUM_VARS);
    for (std::size_t t = 0; t < targets.vars.size(); t++) {
        const std::array<int, 3>& v = targets.vars[t];
        for (int k = 0; k < 3; k++)
            if (v[k] >= 0)
                uses[v[k]].push_back({static_cast<int>(t), v[(k + 1) % 3], v[(k + 2) % 3]});
    }
    return uses;
}

/* fontbuild_descend:
 *  Best-response coordinate descent from the glyphs g: each glyph in turn
 *  takes, pixel by pixel, the value that leaves the least weight of wrong
 *  pixels given the others, until no glyph changes.
 */
void fontbuild_descend(const FontbuildUses& uses, const FontbuildTargets& targets, std::vector<Bits256>* glyphs)
{
    std::vector<Bits256>& g = *glyphs;
    const Bits256 none = {};
    for (int sweep = 0; sweep < DESCENT_SWEEPS; sweep++) {
        int changed = 0;
        /* Finals first, then medials, then initials: the parts drawn in
         * fewer syllables settle before the initials take what is left. */
        for (int v = NUM_VARS - 1; v >= 0; v--) {
            if (uses[v].empty())
                continue;
            /* gain[p]: weight of the wrong pixels that ink at p would
             * mend minus those it would make, where no other part inks. */
            int gain[256] = {}, wants[256] = {};
            for (const FontbuildUse& u : uses[v]) {
                const Bits256& o1 = u.other1 >= 0 ? g[u.other1] : none;
                const Bits256& o2 = u.other2 >= 0 ? g[u.other2] : none;
                const Bits256& t = targets.bits[u.target];
                const int w = targets.weights[u.target];
                for (int k = 0; k < 4; k++) {
                    const std::uint64_t open = ~(o1[k] | o2[k]);
                    for (std::uint64_t on = open & t[k]; on; on &= on - 1) {
                        gain[k * 64 + std::countr_zero(on)] += w;
                        wants[k * 64 + std::countr_zero(on)] += w == WEIGHT_SYLLABLE;
                    }
                    for (std::uint64_t off = open & ~t[k]; off; off &= off - 1)
                        gain[k * 64 + std::countr_zero(off)] -= w;
                }
            }
            Bits256 best = {};
            for (int p = 0; p < 256; p++) {
                /* A tie keeps the pixel blank, no stray ink; unless the
                 * targets ink ties and a syllable wants it. */
                if (gain[p] > 0 || (targets.ink_ties && gain[p] == 0 && wants[p] > 0))
                    bits256_set(&best, p);
            }
            if (best != g[v]) {
                g[v] = best;
                changed++;
            }
        }
        if (!changed)
            break;
    }
}

/* fontbuild_wrong:
 *  How many pixels of syllable target s the glyphs g compose wrongly.
 */
int fontbuild_wrong(const FontbuildTargets& targets, const std::vector<Bits256>& g, int s)
{
    return bits256_count_apart(fontbuild_compose(targets.vars[s], g), targets.bits[s]);
}

/* fontbuild_make_exact:
 *  Chooses, in the order given, the syllables that can all be drawn
 *  exactly together, and changes the glyphs g as little as it takes to
 *  draw them so: a chosen syllable's blank pixels are cleared in all its
 *  parts, and an inked pixel that none of its parts then holds is inked
 *  in its first part free to hold it.
 */
void fontbuild_make_exact(const FontbuildUses& uses, const FontbuildTargets& targets,
                          const std::vector<int>& order, std::vector<Bits256>* glyphs)
{
    std::vector<char> chosen(targets.bits.size(), 0);
    /* blank[v]: the pixels where glyph v must stay blank. */
    std::vector<Bits256> blank(NUM_VARS, Bits256{});
    /* Whether target t keeps a part free to ink p, not counting the parts
     * in also_blank. */
    auto has_free_part = [&](int t, int p, const std::array<int, 3>& also_blank) {
        for (int v : targets.vars[t])
            if (v >= 0 && !bits256_get(blank[v], p) && v != also_blank[0] && v != also_blank[1] &&
                v != also_blank[2])
                return true;
        return false;
    };
    const std::array<int, 3> nothing = {-1, -1, -1};
    for (int s : order) {
        const std::array<int, 3>& sv = targets.vars[s];
        const Bits256& want = targets.bits[s];
        bool ok = true;
        for (int p = 0; p < 256 && ok; p++) {
            if (bits256_get(want, p)) {
                ok = has_free_part(s, p, nothing);
                continue;
            }
            /* s is blank at p, so its parts must be: every chosen
             * syllable inked at p that uses one must keep another. */
            for (int k = 0; k < 3 && ok; k++) {
                const int v = sv[k];
                if (v < 0 || bits256_get(blank[v], p))
                    continue;
                for (const FontbuildUse& u : uses[v])
                    if (chosen[u.target] && bits256_get(targets.bits[u.target], p) &&
                        !has_free_part(u.target, p, sv)) {
                        ok = false;
                        break;
                    }
            }
        }
        if (!ok)
            continue;
        chosen[s] = 1;
        for (int p = 0; p < 256; p++)
            if (!bits256_get(want, p))
                for (int v : sv)
                    if (v >= 0)
                        bits256_set(&blank[v], p);
    }
    std::vector<Bits256>& g = *glyphs;
    for (int v = 0; v < NUM_VARS; v++)
        for (int k = 0; k < 4; k++)
            g[v][k] &= ~blank[v][k];
    for (int s = 0; s < targets.num_syllables; s++) {
        if (!chosen[s])
            continue;
        for (int p = 0; p < 256; p++) {
            if (!bits256_get(targets.bits[s], p))
                continue;
            int inked = 0, free_part = -1;
            for (int v : targets.vars[s]) {
                if (v < 0)
                    continue;
                inked |= bits256_get(g[v], p);
                if (free_part < 0 && !bits256_get(blank[v], p))
                    free_part = v;
            }
            if (!inked)
                bits256_set(&g[free_part], p);
        }
    }
}

/* fontbuild_refine:
 *  Flips single glyph pixels while that lowers the cost: over all
 *  targets, weight times wrong pixels, plus COST_NOT_IDENTICAL for every
 *  syllable not drawn exactly.  Every flip lowers it, so this ends.
 */
void fontbuild_refine(const FontbuildUses& uses, const FontbuildTargets& targets, std::vector<Bits256>* glyphs)
{
    std::vector<Bits256>& g = *glyphs;
    const int n = static_cast<int>(targets.bits.size());
    std::vector<Bits256> made(n);
    std::vector<int> wrong(n);
    for (int t = 0; t < n; t++) {
        made[t] = fontbuild_compose(targets.vars[t], g);
        wrong[t] = bits256_count_apart(made[t], targets.bits[t]);
    }
    auto cost = [&](int t, int w) {
        return static_cast<long>(targets.weights[t]) * w +
               (t < targets.num_syllables && w ? COST_NOT_IDENTICAL : 0);
    };
    /* Whether target t (drawn with v) would ink p with v's pixel flipped. */
    auto inks_after_flip = [&](int t, int v, int p) {
        int bit = 0;
        for (int o : targets.vars[t])
            if (o >= 0)
                bit |= bits256_get(g[o], p) ^ (o == v);
        return bit;
    };
    for (int pass = 0; pass < REFINE_PASSES; pass++) {
        bool improved = false;
        for (int v = NUM_VARS - 1; v >= 0; v--) {
            for (int p = 0; p < 256; p++) {
                long delta = 0;
                for (const FontbuildUse& u : uses[v]) {
                    const int t = u.target;
                    if (bits256_get(made[t], p) == inks_after_flip(t, v, p))
                        continue;
                    const int after = wrong[t] + (bits256_get(made[t], p) == bits256_get(targets.bits[t], p) ? 1 : -1);
                    delta += cost(t, after) - cost(t, wrong[t]);
                }
                if (delta >= 0)
                    continue;
                for (const FontbuildUse& u : uses[v]) {
                    const int t = u.target;
                    if (bits256_get(made[t], p) == inks_after_flip(t, v, p))
                        continue;
                    wrong[t] += bits256_get(made[t], p) == bits256_get(targets.bits[t], p) ? 1 : -1;
                    bits256_flip(&made[t], p);
                }
                bits256_flip(&g[v], p);
                improved = true;
            }
        }
        if (!improved)
            break;
    }
}

/* fontbuild_fill_unused:
 *  Gives every glyph no syllable uses the glyph of the same jamo from the
 *  set of its kind that the most syllables use (the first such set on a
 *  tie); a jamo no syllable has stays blank.
 */
void fontbuild_fill_unused(const FontbuildTargets& targets, std::vector<Bits256>* glyphs)
{
    std::vector<int> count(NUM_VARS, 0);
    for (int s = 0; s < targets.num_syllables; s++)
        for (int v : targets.vars[s])
            if (v >= 0)
                count[v]++;
    struct Kind {
        int first, sets, size;
    };
    const Kind kinds[3] = {{VAR_INITIAL, 8, 20}, {VAR_MEDIAL, 4, 22}, {VAR_FINAL, 4, 28}};
    for (const Kind& kind : kinds)
        for (int n = 1; n < kind.size; n++) {
            int best = -1;
            for (int s = 0; s < kind.sets; s++) {
                const int v = kind.first + s * kind.size + n;
                if (count[v] > 0 && (best < 0 || count[v] > count[best]))
                    best = v;
            }
            for (int s = 0; s < kind.sets; s++) {
                const int v = kind.first + s * kind.size + n;
                if (count[v] == 0)
                    (*glyphs)[v] = best >= 0 ? (*glyphs)[best] : Bits256{};
            }
        }
}

/* fontbuild_keep_distinct:
 *  Where two syllables compose to the same picture (a face whose small
 *  strokes move a pixel from syllable to syllable can lose them, as the
 *  tick of ㅗ that tells 올 from 을), gives one of the parts they differ
 *  in the stroke its own syllables most want and nothing else draws: the
 *  pixel the most of them lack, and the pixels next to it that at least
 *  half as many lack; one stroke per pair, rounds until none is left.
 */
void fontbuild_keep_distinct(const FontbuildTargets& targets, std::vector<Bits256>* glyphs)
{
    std::vector<Bits256>& g = *glyphs;
    auto compose = [&](const std::array<int, 3>& vars) { return fontbuild_compose(vars, g); };
    for (int round = 0; round < DISTINCT_ROUNDS; round++) {
        std::map<Bits256, int> first;
        std::vector<std::pair<int, int>> same;
        for (int s = 0; s < HAN_SYLLABLES; s++) {
            const auto [it, fresh] = first.insert({compose(fontbuild_syllable_vars(s)), s});
            if (!fresh)
                same.push_back({it->second, s});
        }
        if (same.empty())
            return;
        /* want[v][p]: how many of v's syllables want ink at p that none of
         * their parts draws. */
        std::vector<std::array<int, 256>> want(NUM_VARS, std::array<int, 256>{});
        for (int t = 0; t < targets.num_syllables; t++) {
            const Bits256 lack = [&] {
                Bits256 made = compose(targets.vars[t]), l;
                for (int k = 0; k < 4; k++)
                    l[k] = targets.bits[t][k] & ~made[k];
                return l;
            }();
            for (int v : targets.vars[t])
                if (v >= 0)
                    for (int p = 0; p < 256; p++)
                        want[v][p] += bits256_get(lack, p);
        }
        std::vector<char> touched(NUM_VARS, 0);
        bool changed = false;
        for (const auto& [a, b] : same) {
            const std::array<int, 3> va = fontbuild_syllable_vars(a), vb = fontbuild_syllable_vars(b);
            for (int k = 0; k < 3; k++) {
                if (va[k] == vb[k])
                    continue;
                /* The part of either that its syllables want most. */
                int best_v = -1, best_p = -1;
                for (int v : {va[k], vb[k]}) {
                    if (v < 0 || touched[v])
                        continue;
                    for (int p = 0; p < 256; p++)
                        if (!bits256_get(g[v], p) && want[v][p] > 0 &&
                            (best_v < 0 || want[v][p] > want[best_v][best_p])) {
                            best_v = v;
                            best_p = p;
                        }
                }
                if (best_v < 0)
                    continue;
                /* The stroke round that pixel. */
                const int floor = (want[best_v][best_p] + 1) / 2;
                std::vector<int> grow = {best_p};
                bits256_set(&g[best_v], best_p);
                while (!grow.empty()) {
                    const int p = grow.back();
                    grow.pop_back();
                    const int r = p / 16, c = p % 16;
                    const int next[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
                    for (const auto& n : next) {
                        if (n[0] < 0 || n[0] > 15 || n[1] < 0 || n[1] > 15)
                            continue;
                        const int q = n[0] * 16 + n[1];
                        if (!bits256_get(g[best_v], q) && want[best_v][q] >= floor) {
                            bits256_set(&g[best_v], q);
                            grow.push_back(q);
                        }
                    }
                }
                touched[best_v] = 1;
                changed = true;
                break;
            }
        }
        if (!changed)
            return;
    }
}

} // namespace

std::array<int, 3> fontbuild_syllable_vars(int s)
{
    const HanSyllableJamo j = han_syllable_jamo(s);
    if (j.final)
        return {fontbuild_var_of_initial(han_initial_set_final[j.medial], j.initial),
                fontbuild_var_of_medial(han_medial_set_final[j.initial], j.medial),
                fontbuild_var_of_final(han_final_set[j.medial], j.final)};
    return {fontbuild_var_of_initial(han_initial_set_nofinal[j.medial], j.initial),
            fontbuild_var_of_medial(han_medial_set_nofinal[j.initial], j.medial), -1};
}

std::vector<Bits256> fontbuild_fit(const std::vector<FontbuildSyllable>& syllables, FontbuildFit fit, bool ink_ties,
                                   const FontbuildLegibility& legibility)
{
    FontbuildTargets targets;
    targets.ink_ties = ink_ties;
    for (const FontbuildSyllable& syl : syllables) {
        targets.bits.push_back(syl.second);
        targets.weights.push_back(WEIGHT_SYLLABLE);
        targets.vars.push_back(fontbuild_syllable_vars(syl.first));
    }
    targets.num_syllables = static_cast<int>(syllables.size());
    fontbuild_add_lone_targets(syllables, &targets);
    const FontbuildUses uses = fontbuild_uses(targets);

    /* Start: what every syllable using the glyph has in common. */
    std::vector<Bits256> g(NUM_VARS);
    for (int v = 0; v < NUM_VARS; v++) {
        Bits256 common = {~0ull, ~0ull, ~0ull, ~0ull};
        bool any = false;
        for (const FontbuildUse& u : uses[v]) {
            if (u.target >= targets.num_syllables)
                continue;
            for (int w = 0; w < 4; w++)
                common[w] &= targets.bits[u.target][w];
            any = true;
        }
        g[v] = any ? common : Bits256{};
    }
    fontbuild_descend(uses, targets, &g);

    if (fit == FontbuildFit::IDENTICAL ||
        (fit == FontbuildFit::LEGIBLE && legibility.start == FontbuildFit::IDENTICAL)) {
        /* The most nearly right syllables of the mean fit first. */
        std::vector<int> wrong(targets.num_syllables), order(targets.num_syllables);
        for (int s = 0; s < targets.num_syllables; s++) {
            wrong[s] = fontbuild_wrong(targets, g, s);
            order[s] = s;
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return wrong[a] < wrong[b]; });
        fontbuild_make_exact(uses, targets, order, &g);
        fontbuild_refine(uses, targets, &g);
    }
    if (fit == FontbuildFit::LEGIBLE && legibility.whole_jamo) {
        /* A hand-drawn face: glyphs of the face's own jamo, whole, from
         * the fewest wrong pixels (fontbuild_fit_face.cpp). */
        fontbuild_face_start(syllables, fontbuild_face_candidates(syllables, g), &g);
    }
    if (fit == FontbuildFit::LEGIBLE)
        fontbuild_make_legible(syllables, legibility, &g);
    fontbuild_fill_unused(targets, &g);
    fontbuild_keep_distinct(targets, &g);
    return g;
}


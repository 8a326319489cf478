// fontbuild_fit_face.cpp - where the legible fit of a hand-drawn face
// starts: glyphs that are the face's own jamo, whole.
//
// A hand-drawn face (Baekmuk dotum, batang) moves and reshapes each jamo a
// little from syllable to syllable, more than one glyph per set can follow.
// Fitted pixel by pixel, a glyph takes each pixel where most of its
// syllables have one, and a stroke that sits a row higher in some
// syllables comes out broken and dotted.  So the legible fit of a face
// starts instead from glyphs each of which is one jamo as the face draws it
// in one of the syllables that use the glyph, moved as a whole by at most a
// pixel: strokes of the face, unbroken.
//
// 1. Parts.  Each syllable's ink is split into its jamo stroke by stroke
//    (a stroke: a run along a row or a column; a pixel of a diagonal on its
//    own): each goes to the part whose glyph of the fewest wrong pixels is
//    nearest to it, on average over its pixels.  Those glyphs are broken
//    but lie where the jamo lie, which is all the split needs.
// 2. Candidates.  A glyph's candidates are its syllables' parts, less those
//    split badly (more pieces or more broken strokes than most of them
//    have: a piece of another jamo, or a stroke lost to one), each also
//    moved a pixel each way.
// 3. Start.  Every glyph becomes the candidate with the fewest wrong pixels
//    in its syllables given the others, glyph by glyph until none changes.
//
// The legible fit then goes on pixel by pixel (fontbuild_fit_legible.cpp),
// paying for every stroke it breaks, so the strokes stay whole where no
// misread syllable needs them moved.  Everything runs in a fixed order:
// the same face gives the same glyphs.
#include <algorithm>
#include <map>

#include "tools/fontbuild/fontbuild.h"

namespace {

/* How far a candidate is moved, each way. */
constexpr int FACE_SHIFT = 1;

/* Sweeps over all glyphs choosing candidates, at most (it ends when none
 * changes). */
constexpr int FACE_SWEEPS = 8;

/* fontbuild_face_strokes:
 *  The strokes of a picture: every inked pixel joins the longer of its
 *  runs along its row and its column (the row's on a tie), and each run of
 *  such pixels is a stroke; a pixel alone (on a diagonal) is one too.
 */
std::vector<Bits256> fontbuild_face_strokes(const Bits256& b)
{
    int along_row[256] = {}, along_column[256] = {};
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16;) {
            int e = c;
            while (e < 16 && bits256_get(b, r * 16 + e))
                e++;
            for (int x = c; x < e; x++)
                along_row[r * 16 + x] = e - c;
            c = e == c ? c + 1 : e;
        }
    for (int c = 0; c < 16; c++)
        for (int r = 0; r < 16;) {
            int e = r;
            while (e < 16 && bits256_get(b, e * 16 + c))
                e++;
            for (int y = r; y < e; y++)
                along_column[y * 16 + c] = e - r;
            r = e == r ? r + 1 : e;
        }
    Bits256 rows = {}, columns = {};
    for (int p = 0; p < 256; p++)
        if (bits256_get(b, p))
            bits256_set(along_row[p] >= along_column[p] ? &rows : &columns, p);
    std::vector<Bits256> out;
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < 16; c++) {
            if (!bits256_get(rows, r * 16 + c) || (c > 0 && bits256_get(rows, r * 16 + c - 1)))
                continue;
            Bits256 s = {};
            for (int x = c; x < 16 && bits256_get(rows, r * 16 + x); x++)
                bits256_set(&s, r * 16 + x);
            out.push_back(s);
        }
    for (int c = 0; c < 16; c++)
        for (int r = 0; r < 16; r++) {
            if (!bits256_get(columns, r * 16 + c) || (r > 0 && bits256_get(columns, (r - 1) * 16 + c)))
                continue;
            Bits256 s = {};
            for (int y = r; y < 16 && bits256_get(columns, y * 16 + c); y++)
                bits256_set(&s, y * 16 + c);
            out.push_back(s);
        }
    return out;
}

/* fontbuild_face_parts:
 *  Syllable s's ink split into its initial, medial and final (blank for
 *  none), stroke by stroke: each stroke goes to the part whose template
 *  glyph is nearest, on average over its pixels (the first part of
 *  equals).
 */
std::array<Bits256, 3> fontbuild_face_parts(int s, const Bits256& ink, const std::vector<Bits256>& templates)
{
    const std::array<int, 3> vars = fontbuild_syllable_vars(s);
    std::array<std::array<float, 256>, 3> dist;
    for (int j = 0; j < 3; j++)
        if (vars[j] >= 0)
            fontbuild_distances_of(templates[vars[j]], &dist[j]);
    std::array<Bits256, 3> out = {};
    for (const Bits256& stroke : fontbuild_face_strokes(ink)) {
        double best = FONTBUILD_NONE;
        int part = 0;
        for (int j = 0; j < 3; j++) {
            if (vars[j] < 0)
                continue;
            double d = 0;
            for (int p = 0; p < 256; p++)
                if (bits256_get(stroke, p))
                    d += dist[j][p];
            if (d < best - FONTBUILD_TIE) {
                best = d;
                part = j;
            }
        }
        out[part] = bits256_or(out[part], stroke);
    }
    return out;
}

/* fontbuild_face_components: the 8-connected pieces of a picture. */
int fontbuild_face_components(const Bits256& b)
{
    Bits256 seen = {};
    int n = 0;
    for (int p = 0; p < 256; p++) {
        if (!bits256_get(b, p) || bits256_get(seen, p))
            continue;
        n++;
        std::vector<int> todo = {p};
        bits256_set(&seen, p);
        while (!todo.empty()) {
            const int q = todo.back();
            todo.pop_back();
            for (int dr = -1; dr <= 1; dr++)
                for (int dc = -1; dc <= 1; dc++) {
                    const int r = q / 16 + dr, c = q % 16 + dc;
                    if (r < 0 || r > 15 || c < 0 || c > 15 || !bits256_get(b, r * 16 + c) ||
                        bits256_get(seen, r * 16 + c))
                        continue;
                    bits256_set(&seen, r * 16 + c);
                    todo.push_back(r * 16 + c);
                }
        }
    }
    return n;
}

} // namespace

std::vector<std::vector<Bits256>> fontbuild_face_candidates(const std::vector<FontbuildSyllable>& syllables,
                                                            const std::vector<Bits256>& templates)
{
    std::vector<std::vector<Bits256>> candidates(NUM_VARS);
    for (const FontbuildSyllable& syl : syllables) {
        const std::array<Bits256, 3> parts = fontbuild_face_parts(syl.first, syl.second, templates);
        const std::array<int, 3> vars = fontbuild_syllable_vars(syl.first);
        for (int j = 0; j < 3; j++)
            if (vars[j] >= 0 && bits256_count(parts[j]) > 0)
                candidates[vars[j]].push_back(parts[j]);
    }
    for (std::vector<Bits256>& list : candidates) {
        if (list.empty())
            continue;
        /* A part split badly has pieces of other jamo in it, or lost some
         * of its own: more pieces or broken strokes than most have. */
        std::vector<int> pieces, defects;
        for (const Bits256& b : list) {
            pieces.push_back(fontbuild_face_components(b));
            defects.push_back(fontbuild_defects(b));
        }
        std::vector<int> sorted_pieces = pieces, sorted_defects = defects;
        std::sort(sorted_pieces.begin(), sorted_pieces.end());
        std::sort(sorted_defects.begin(), sorted_defects.end());
        const int most_pieces = sorted_pieces[sorted_pieces.size() / 2];
        const int most_defects = sorted_defects[sorted_defects.size() / 2];
        std::vector<Bits256> all;
        for (std::size_t k = 0; k < list.size(); k++) {
            if (pieces[k] > most_pieces || defects[k] > most_defects)
                continue;
            const Bits256& b = list[k];
            for (int dy = -FACE_SHIFT; dy <= FACE_SHIFT; dy++)
                for (int dx = -FACE_SHIFT; dx <= FACE_SHIFT; dx++) {
                    const Bits256 m = bits256_shift(b, dx, dy);
                    if (bits256_count(m) == bits256_count(b))
                        all.push_back(m);
                }
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        list = std::move(all);
    }
    return candidates;
}

void fontbuild_face_start(const std::vector<FontbuildSyllable>& syllables,
                          const std::vector<std::vector<Bits256>>& candidates, std::vector<Bits256>* glyphs)
{
    std::vector<Bits256>& g = *glyphs;
    std::vector<std::array<int, 3>> vars(syllables.size());
    std::vector<std::vector<int>> uses(NUM_VARS);
    for (std::size_t t = 0; t < syllables.size(); t++) {
        vars[t] = fontbuild_syllable_vars(syllables[t].first);
        for (int v : vars[t])
            if (v >= 0)
                uses[v].push_back(static_cast<int>(t));
    }
    /* Glyph by glyph, from the glyphs given, the candidate with the fewest
     * wrong pixels given the others. */
    for (int sweep = 0; sweep < FACE_SWEEPS; sweep++) {
        int changed = 0;
        for (int v = NUM_VARS - 1; v >= 0; v--) {
            if (candidates[v].empty())
                continue;
            std::vector<Bits256> others;
            for (int t : uses[v])
                others.push_back(fontbuild_compose(vars[t], g, v));
            auto wrong = [&](const Bits256& c) {
                long w = 0;
                for (std::size_t i = 0; i < others.size(); i++)
                    w += bits256_count_apart(bits256_or(others[i], c), syllables[uses[v][i]].second);
                return w;
            };
            /* The first sweep replaces every glyph by a candidate. */
            long best = sweep == 0 ? -1 : wrong(g[v]);
            for (const Bits256& c : candidates[v]) {
                const long w = wrong(c);
                if (best < 0 || w < best) {
                    changed += c != g[v];
                    best = w;
                    g[v] = c;
                }
            }
        }
        if (!changed)
            break;
    }
}

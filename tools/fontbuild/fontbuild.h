// fontbuild.h - the parts of the font builder: reading faces, fitting the
// combination sets.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "hangul/utf8.h"
#include "tools/fontbuild/bits256.h"

/* Glyph variables: every glyph of every set, numbered initial sets first. */
constexpr int VAR_INITIAL = 0;                    /* + set*20 + index */
constexpr int VAR_MEDIAL = VAR_INITIAL + 8 * 20;  /* + set*22 + index */
constexpr int VAR_FINAL = VAR_MEDIAL + 4 * 22;    /* + set*28 + index */
constexpr int NUM_VARS = VAR_FINAL + 4 * 28;

/* Farther than any two pictures: no shape at all. */
constexpr double FONTBUILD_NONE = 1e30;

/* Distances this close are a tie: sums of the same distances added in
 * another order may differ in their last bits. */
constexpr double FONTBUILD_TIE = 1e-9;

/* How the sets are fitted.  LEGIBLE: every syllable reading as itself
 * first, then as many exact as can be, then the fewest wrong pixels
 * (fontbuild_fit_legible.cpp); IDENTICAL: as many syllables as can be
 * drawn exactly like the face's own, then the fewest wrong pixels that
 * keeps them; MEAN: the fewest wrong pixels over all syllables. */
enum class FontbuildFit { LEGIBLE, IDENTICAL, MEAN };

struct FontbuildLegibility;

/* A syllable of the face: index from U+AC00 and its picture. */
typedef std::pair<int, Bits256> FontbuildSyllable;

/* Unifont's glyphs by code point: 16 bytes for one 8 wide, 32 for one 16
 * wide, two bytes a row. */
typedef std::map<char32_t, std::vector<std::uint8_t>> FontbuildUnifont;

/* fontbuild_bits_of_glyph / fontbuild_glyph_of_bits:
 *  Between the 32-byte font layout and the fitting's 256-bit form.
 */
Bits256 fontbuild_bits_of_glyph(const std::uint8_t* glyph);
void fontbuild_glyph_of_bits(const Bits256& b, std::uint8_t* glyph);

/* fontbuild_var_of_initial, fontbuild_var_of_medial, fontbuild_var_of_final:
 *  The variable of glyph n of set s.
 */
inline int fontbuild_var_of_initial(int s, int n) { return VAR_INITIAL + s * 20 + n; }
inline int fontbuild_var_of_medial(int s, int n) { return VAR_MEDIAL + s * 22 + n; }
inline int fontbuild_var_of_final(int s, int n) { return VAR_FINAL + s * 28 + n; }

/* fontbuild_syllable_vars:
 *  The (up to) three variables that compose syllable U+AC00 + s, chosen by
 *  the toolkit's own set tables; -1 for no final.
 */
std::array<int, 3> fontbuild_syllable_vars(int s);

/* fontbuild_compose:
 *  What the glyphs of the variables given draw together, leaving out
 *  variable skip (-1: none) and the parts of -1.
 */
inline Bits256 fontbuild_compose(const std::array<int, 3>& vars, const std::vector<Bits256>& glyphs, int skip = -1)
{
    Bits256 made = {};
    for (int v : vars)
        if (v >= 0 && v != skip)
            made = bits256_or(made, glyphs[v]);
    return made;
}

/* fontbuild_fit:
 *  The glyph of every variable, fitted to the syllables given (any subset
 *  of the 11172, in index order).  A glyph no given syllable uses is
 *  copied from the same jamo's glyph in the set of its kind that the most
 *  given syllables use, so every syllable is drawn, and no two syllables
 *  are drawn alike.  Where inking a glyph pixel would mend as many wrong
 *  pixels as it makes, it stays blank, unless ink_ties: then a stroke
 *  that moves a pixel between the syllables sharing the glyph (as the bar
 *  of ㅗ in 고 and 코 of a hand-drawn face) is drawn at both places rather
 *  than lost.  The legible fit starts from the fit legibility names and
 *  reads the syllables as legibility says; the other fits do not look at
 *  it.
 */
std::vector<Bits256> fontbuild_fit(const std::vector<FontbuildSyllable>& syllables, FontbuildFit fit, bool ink_ties,
                                   const FontbuildLegibility& legibility);

/* fontbuild_face.cpp */

/* fontbuild_read_unifont:
 *  The glyphs of a .hex file ("XXXX:bitmap" lines) of the Basic
 *  Multilingual Plane into *glyphs; lines of another form are passed
 *  over.  False, with a one-line reason in *error, when the file cannot
 *  be read.
 */
bool fontbuild_read_unifont(const std::string& path, FontbuildUnifont* glyphs, std::string* error);

/* fontbuild_read_face:
 *  The Hangul syllables of a bitmap face, BDF or PCF (through pcf2bdf),
 *  encoded in ISO 10646 or KS X 1001, each placed in the 16x16 cell: the
 *  box all its syllables' ink spans is centred in the cell.  False, with a
 *  one-line reason naming the file (and the line) in *error, for a file
 *  that cannot be read or used.
 */
bool fontbuild_read_face(const std::string& path, std::vector<FontbuildSyllable>* syllables, std::string* error);

/* fontbuild_legible.cpp */

/* A picture as the legibility measure sees it: its ink, the Euclidean
 * distance of every pixel of the cell to the nearest ink, and the pixels
 * within 1, √2, 2 and √5 of the ink. */
struct FontbuildShape {
    Bits256 ink;
    int count = 0;
    std::array<Bits256, 4> near;
    std::array<float, 256> dist;
};

/* Shapes [first, end) of a reading, bounded together: the ink they all
 * share, the pixels each band of any of them holds (ink, then within 1,
 * √2, 2, √5), and the most ink any has. */
struct FontbuildGroup {
    int first = 0, end = 0;
    Bits256 ink;
    std::array<Bits256, 5> bands;
    int most = 0;
};

/* The pictures a glyph is read against, each standing for an id (a
 * syllable's index, a jamo's code point); an id may have several.  The
 * shapes are in groups, and of_id lists (id, shape) in order. */
struct FontbuildReading {
    std::vector<FontbuildShape> shapes;
    std::vector<int> ids;
    std::vector<FontbuildGroup> groups;
    std::vector<std::pair<int, int>> of_id;
};

/* fontbuild_shape_of: the measure's view of a picture. */
FontbuildShape fontbuild_shape_of(const Bits256& ink);

/* fontbuild_distances_of:
 *  The Euclidean distance of every pixel of the cell to the nearest ink
 *  (32, farther than the cell is wide, for a blank picture).
 */
void fontbuild_distances_of(const Bits256& ink, std::array<float, 256>* dist);

/* fontbuild_sum_of_distances:
 *  The sum, over the ink given, of the distances dist gives its pixels.
 */
inline double fontbuild_sum_of_distances(const Bits256& ink, const std::array<float, 256>& dist)
{
    double sum = 0;
    for (int k = 0; k < 4; k++)
        for (std::uint64_t w = ink[k]; w; w &= w - 1)
            sum += dist[k * 64 + std::countr_zero(w)];
    return sum;
}

/* fontbuild_chamfer_of:
 *  The symmetric chamfer distance of a picture (its count inked pixels
 *  and its distances, as fontbuild_distances_of gives them) and shape b,
 *  both inked: the mean distance of the picture's ink to b's plus that of
 *  b's ink to the picture's.  The one kernel of every chamfer distance the
 *  builder takes.
 */
inline double fontbuild_chamfer_of(const Bits256& ink, int count, const std::array<float, 256>& dist,
                                   const FontbuildShape& b)
{
    return fontbuild_sum_of_distances(ink, b.dist) / count + fontbuild_sum_of_distances(b.ink, dist) / b.count;
}

/* fontbuild_chamfer:
 *  The symmetric chamfer distance of two pictures: the mean distance of
 *  a's ink to b's plus that of b's ink to a's.  Two blank pictures are 0
 *  apart, a blank and an inked one farther than any two inked ones.
 */
double fontbuild_chamfer(const FontbuildShape& a, const FontbuildShape& b);

/* fontbuild_reading_of:
 *  The references made of the pictures given, each at its own place, or,
 *  with every_place, at every place in the cell it fits without losing
 *  ink.  Blank pictures are left out.
 */
FontbuildReading fontbuild_reading_of(const std::vector<std::pair<int, Bits256>>& glyphs, bool every_place);

/* fontbuild_read_as:
 *  What glyph reads as: the id of its nearest reference.  A reference of
 *  another id as near as the nearest of own's wins the tie, so the result
 *  is own only when own's glyph is nearer than all others.  -1 for a
 *  blank glyph.  With only, the shapes of the ids it marks are all that
 *  count (besides own's).
 */
int fontbuild_read_as(const FontbuildReading& reading, const FontbuildShape& glyph, int own,
                      const std::vector<char>* only = nullptr);

/* fontbuild_rival_of:
 *  own if glyph reads as it, as fontbuild_read_as tells; else an id glyph
 *  may read as, the first found at least as near as own's (quicker: it
 *  stops there).
 */
int fontbuild_rival_of(const FontbuildReading& reading, const FontbuildShape& glyph, int own,
                       const std::vector<char>* only = nullptr);

/* fontbuild_chamfer_within:
 *  Whether fontbuild_chamfer(a, b) is at most limit (or ties with it),
 *  mostly told by a bound without adding up the distances.
 */
bool fontbuild_chamfer_within(const FontbuildShape& a, const FontbuildShape& b, double limit);

/* fontbuild_own_distance:
 *  The distance of glyph to the nearest shape of id own (FONTBUILD_NONE
 *  if none).
 */
double fontbuild_own_distance(const FontbuildReading& reading, const FontbuildShape& glyph, int own);

/* fontbuild_shapes_within:
 *  Appends to out the index of every shape not of id skip that is at most
 *  limit from glyph.
 */
void fontbuild_shapes_within(const FontbuildReading& reading, const FontbuildShape& glyph, double limit,
                             int skip, std::vector<int>* out);

/* fontbuild_clean.cpp */

/* The shape of a picture's ink: its pieces (8-connected), the pieces of 3
 * pixels or fewer, its holes (4-connected blank regions off the cell's
 * edge), its thick blocks (2x2 squares all inked), and its jagged ones
 * (2x2 squares inked on one diagonal only: a step of a slanted stroke, or
 * a stroke broken into a zigzag). */
struct FontbuildClean {
    int pieces = 0, small = 0, holes = 0, thick = 0, jagged = 0, corners = 0, spurs = 0;
};

/* What the 2x2 windows over a picture tell, those half over the blank
 * border round the cell too: its Euler number (pieces less holes; a
 * quarter of the windows inked on one pixel, less those on three, less
 * twice those on one diagonal only), its thick blocks, its jagged blocks
 * (inked on one diagonal only) and its corners (the windows inked on one
 * pixel or on three, those on a diagonal twice: where the outline
 * turns). */
struct FontbuildWindows {
    int euler = 0, thick = 0, jagged = 0, corners = 0;
};

/* fontbuild_windows_of: what the windows over a picture tell. */
FontbuildWindows fontbuild_windows_of(const Bits256& ink);

/* fontbuild_clean_of:
 *  The shape of a picture's ink; with small_pixels, the pixels of its
 *  small pieces there too.
 */
FontbuildClean fontbuild_clean_of(const Bits256& ink, Bits256* small_pixels = nullptr);

/* fontbuild_unclean:
 *  How far a glyph of shape made is from clean against its reference's:
 *  holes more or fewer, small pieces and thick blocks more; 0 when it is
 *  clean.
 */
int fontbuild_unclean(const FontbuildClean& made, const FontbuildClean& reference);

/* fontbuild_is_clean:
 *  Whether a glyph of that shape is drawn with whole, single strokes as
 *  its reference is: the reference's holes, no more small pieces and no
 *  more thick blocks.
 */
bool fontbuild_is_clean(const FontbuildClean& made, const FontbuildClean& reference);

/* How far a glyph is from smooth against its reference, as the legible
 * fit pays for it: besides what fontbuild_unclean counts (thick blocks,
 * small pieces and holes), the pieces, the jagged blocks, the corners and
 * the spurs more than the reference's, each count in surplus (the holes:
 * more or fewer), and all of them.  Without those the fit games the
 * measure: it thins a doubled stroke into a zigzag (jagged blocks),
 * leaves a four-pixel dash beside a stroke (a piece), frays an edge
 * (corners: the 2x2 windows inked on one or three pixels, a diagonal
 * twice, where a stroke's outline turns), or hangs a comb of dots under a
 * bar (spurs, fontbuild_spurs_of).  And where flips may lower
 * them: the top left pixels of the thick and of the jagged blocks, the
 * pixels by the small pieces and by the pieces in surplus, the smallest
 * (cleared or joined), those by the spurs, and where holes are too
 * many the holes and the ink beside them (filled or opened), too few the
 * blank pixels beside ink (closing one); given only where the count is in
 * surplus.  And the glyph's own shape it was measured from. */
struct FontbuildRough {
    FontbuildClean made; /* the glyph's own shape */
    int thick = 0, jagged = 0, small = 0, holes = 0, pieces = 0, corners = 0, spurs = 0, total = 0;
    Bits256 thick_windows = {}, jagged_windows = {}, small_mend = {}, holes_mend = {}, pieces_mend = {}, spurs_mend = {};
};

/* fontbuild_spurs_of:
 *  The spurs of a picture's ink: pixels with one neighbour along a row or
 *  a column, a pixel beside which is inked, so that each sticks out of a
 *  stroke's side or end (a stroke's own end has nothing beside its
 *  neighbour).  A row of them under a bar is a comb; one at a bar's end,
 *  a hook.
 */
Bits256 fontbuild_spurs_of(const Bits256& ink);

/* fontbuild_pieces_of: the pieces of a picture's ink (8-connected), the
 * largest first. */
std::vector<Bits256> fontbuild_pieces_of(const Bits256& ink);

/* fontbuild_rough_counts: the counts of FontbuildRough from a glyph's
 * shape and its reference's (no pixels). */
FontbuildRough fontbuild_rough_counts(const FontbuildClean& made, const FontbuildClean& reference);

/* fontbuild_rough_of: how far a glyph is from smooth against its
 * reference's shape, with the pixels where flips may mend it. */
FontbuildRough fontbuild_rough_of(const Bits256& ink, const FontbuildClean& reference);

/* What a font is read against: the face's syllables (Unifont's 11172 each
 * at its place, a face's own at every place), by syllable index which are
 * common (Unifont: KS X 1001's; a face: none, its own are those), and
 * Unifont's compatibility jamo as fontbuild_jamo_picture has them. */
struct FontbuildReadings {
    bool face = false;
    FontbuildReading syllables;
    std::vector<char> common;
    FontbuildReading jamo;
};

/* The figures of a font: how many of the face's own syllables read as
 * themselves (the common ones also among the common alone), how many are
 * clean (fontbuild_is_clean against the face's own glyph; the common ones
 * also counted apart), how many are drawn exactly, the wrong pixels in
 * all, and the lone jamo; what each misread one reads as (-1: nothing, a
 * blank glyph), and which are not clean (the common ones first). */
struct FontbuildFigures {
    int syllables = 0, legible = 0;
    int common = 0, legible_common = 0;
    int clean = 0, clean_common = 0;
    int identical = 0;
    long wrong = 0;
    std::vector<std::pair<int, int>> misread;
    std::vector<int> unclean;
    int jamo = 0, legible_jamo = 0;
    std::vector<std::pair<int, int>> misread_jamo;
};

/* fontbuild_readings_of:
 *  What the fonts fitted to own (Unifont's syllables, or a face's) are
 *  read against.
 */
FontbuildReadings fontbuild_readings_of(const std::vector<FontbuildSyllable>& own, bool face,
                                        const FontbuildUnifont& unifont);

/* fontbuild_measure:
 *  The figures of the fonts loaded now (han_fonts), composing with the
 *  toolkit's own han_compose_glyph.
 */
FontbuildFigures fontbuild_measure(const std::vector<FontbuildSyllable>& own, const FontbuildReadings& readings);

/* fontbuild_jamo_picture:
 *  A picture moved and stretched (at most 3 times either way along each
 *  axis) so that its ink's centre is the cell's and its spread along each
 *  axis 3 pixels, strokes kept whole and one pixel wide.
 */
Bits256 fontbuild_jamo_picture(const Bits256& ink);

/* fontbuild_fit_legible.cpp */

/* A stage of the legible fit: what a misread syllable costs, in wrong
 * pixels, and how much of the roughness costs (FontbuildLegibility) it
 * pays, in percent. */
struct FontbuildStage {
    long misread;
    int smooth;
};

/* What the legible fit reads the syllables against: the reference glyphs
 * (the face's syllables), and by syllable index (11172, or none) the
 * common syllables, which also read among themselves alone (for Unifont,
 * KS X 1001's 2350).  And how it fits: its stages; whether sets of
 * initials shared by vowels that draw the consonants at different heights
 * start from one vowel's; and how many syllables each stage may read, a
 * bound on its time (Unifont's first stage reads some 1 million; a face's
 * syllables, far from what the sets can draw, would go on for several
 * times that); and whether a syllable found to misread gets its nearest
 * rival on its list, or (quicker) the first found.  For a hand-drawn
 * face: whether it starts from glyphs that are the face's own jamo, whole
 * (fontbuild_fit_face.cpp), and what each broken stroke of a glyph costs
 * (fontbuild_defects), in wrong pixels.  And what a syllable's roughness
 * (FontbuildRough, against the face's own glyph) costs in a stage that
 * pays all of it: each thick block, small piece and hole in surplus;
 * each piece and jagged block; each corner; each spur.  And whether a glyph is also
 * tried as each misread or rough syllable would have it, whole.
 *
 * Unifont's stages: legible first, as cheaply as it can (misread costs
 * rising so the cheapest mends are made first), then smooth, the hacks
 * that made it legible taken out where the sets allow it. */
struct FontbuildLegibility {
    const FontbuildReading* reading = nullptr;
    std::vector<char> common;
    std::vector<FontbuildStage> stages = {{10, 0}, {25, 0}, {50, 0}, {100, 0}, {100, 30}, {100, 100}};
    bool families = true;
    FontbuildFit start = FontbuildFit::IDENTICAL;
    long reads = 1600000;
    bool nearest_rivals = true;
    long defect_cost = 0;
    bool whole_jamo = false;
    long unclean_cost = 60, stroke_cost = 15, corner_cost = 3, spur_cost = 10;
    bool whole_glyphs = true;
};

/* fontbuild_defects:
 *  What breaks a glyph's strokes: pixels with no inked neighbour, and
 *  single blank pixels inside a stroke along a row or a column (where the
 *  stroke goes on past the gap on one side, and nothing beside the gap is
 *  inked).
 */
int fontbuild_defects(const Bits256& g);

/* fontbuild_make_legible:
 *  Changes the glyphs until no change tried lowers the cost of the
 *  syllables given (any subset of the 11172, in index order): misread
 *  syllables first, then those not drawn exactly, then wrong pixels.
 *  Glyphs no given syllable uses stay as they are.
 */
void fontbuild_make_legible(const std::vector<FontbuildSyllable>& syllables, const FontbuildLegibility& legibility,
                            std::vector<Bits256>* glyphs);

/* fontbuild_fit_face.cpp */

/* fontbuild_face_candidates:
 *  For every glyph variable, the pictures a hand-drawn face's glyph may
 *  take: the jamo as each syllable using the glyph draws it, split from the
 *  syllable's other jamo stroke by stroke, and each of those moved a pixel
 *  each way; sorted, without repeats.
 */
std::vector<std::vector<Bits256>> fontbuild_face_candidates(const std::vector<FontbuildSyllable>& syllables,
                                                            const std::vector<Bits256>& templates);

/* fontbuild_face_start:
 *  Gives every glyph some syllable uses one of its candidates: the one
 *  with the fewest wrong pixels in its syllables given the other glyphs,
 *  glyph by glyph until none changes.
 */
void fontbuild_face_start(const std::vector<FontbuildSyllable>& syllables,
                          const std::vector<std::vector<Bits256>>& candidates, std::vector<Bits256>* glyphs);

/* fontbuild_specimen.cpp */

/* fontbuild_specimen:
 *  Writes the specimen PNG of the fonts loaded now: the lines of labels,
 *  the face's own glyphs and composed ones, the syllables and lone jamo of
 *  figures that misread, syllables the face lacks, every set and the
 *  single-byte glyphs.  False, with a one-line reason in *error, when it
 *  cannot be written.
 */
bool fontbuild_specimen(const std::string& path, const std::string& name, const std::vector<std::string>& labels,
                        const std::vector<FontbuildSyllable>& own, const FontbuildFigures& figures,
                        const FontbuildUnifont& unifont, std::string* error);

/* fontbuild_commonest:
 *  The syllables of the UTF-8 texts, as indices from U+AC00, the most
 *  often found first (of equals, the lower index), at most most of them.
 */
std::vector<int> fontbuild_commonest(const std::vector<std::string>& texts, std::size_t most);

/* fontbuild_sample:
 *  Writes the sample PNG of the fonts loaded now: the 100 commonest
 *  syllables of the texts at 4x, each composed beside the face's own
 *  glyph, marked where it is not clean or reads as another (as figures
 *  say).  False, with a one-line reason in *error, when it cannot be
 *  written.
 */
bool fontbuild_sample(const std::string& path, const std::string& name, const std::vector<std::string>& texts,
                      const std::vector<FontbuildSyllable>& own, const FontbuildFigures& figures, std::string* error);

// fontbuild.h - the parts of the font builder: reading faces, fitting the
// combination sets.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

/* A 16x16 picture as 256 bits: pixel (c, r) is bit (r*16 + c). */
typedef std::array<std::uint64_t, 4> Bits256;

constexpr int NUM_SYLLABLES = 11172;

/* Glyph variables: every glyph of every set, numbered initial sets first. */
constexpr int VAR_INITIAL = 0;                    /* + set*20 + index */
constexpr int VAR_MEDIAL = VAR_INITIAL + 8 * 20;  /* + set*22 + index */
constexpr int VAR_FINAL = VAR_MEDIAL + 4 * 22;    /* + set*28 + index */
constexpr int NUM_VARS = VAR_FINAL + 4 * 28;

/* How the sets are fitted.  IDENTICAL: as many syllables as can be drawn
 * exactly like the face's own, then the fewest wrong pixels that keeps
 * them; MEAN: the fewest wrong pixels over all syllables. */
enum class FontbuildFit { IDENTICAL, MEAN };

/* A syllable of the face: index from U+AC00 and its picture. */
typedef std::pair<int, Bits256> FontbuildSyllable;

/* fontbuild_fail:
 *  The one line of a fatal error, then exit status 1.
 */
[[noreturn]] void fontbuild_fail(const std::string& message);

/* fontbuild_bit: pixel p of b (0 or 1). */
inline int fontbuild_bit(const Bits256& b, int p)
{
    return static_cast<int>(b[p >> 6] >> (p & 63) & 1);
}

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

/* fontbuild_fit:
 *  The glyph of every variable, fitted to the syllables given (any subset
 *  of the 11172, in index order).  A glyph no given syllable uses is
 *  copied from the same jamo's glyph in the set of its kind that the most
 *  given syllables use, so every syllable is drawn, and no two syllables
 *  are drawn alike.  Where inking a glyph pixel would mend as many wrong
 *  pixels as it makes, it stays blank, unless ink_ties: then a stroke
 *  that moves a pixel between the syllables sharing the glyph (as the bar
 *  of ㅗ in 고 and 코 of a hand-drawn face) is drawn at both places rather
 *  than lost.
 */
std::vector<Bits256> fontbuild_fit(const std::vector<FontbuildSyllable>& syllables, FontbuildFit fit,
                                   bool ink_ties = false);

/* fontbuild_read_unifont:
 *  The glyphs of a .hex file ("XXXX:bitmap" lines) of the Basic
 *  Multilingual Plane: code point -> bitmap bytes (16 for 8 wide, 32 for
 *  16 wide).
 */
std::map<char32_t, std::vector<std::uint8_t>> fontbuild_read_unifont(const std::string& path);

/* fontbuild_read_face:
 *  The Hangul syllables of a bitmap face, BDF or PCF (through pcf2bdf),
 *  encoded in ISO 10646 or KS X 1001, each placed in the 16x16 cell: the
 *  box all its syllables' ink spans is centred in the cell.
 */
std::vector<FontbuildSyllable> fontbuild_read_face(const std::string& path);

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

/* fontbuild_chamfer_within:
 *  Whether fontbuild_chamfer(a, b) is at most limit (or ties with it),
 *  mostly told by a bound without adding up the distances.
 */
bool fontbuild_chamfer_within(const FontbuildShape& a, const FontbuildShape& b, double limit);

/* fontbuild_own_distance:
 *  The distance of glyph to the nearest shape of id own (1e30 if none).
 */
double fontbuild_own_distance(const FontbuildReading& reading, const FontbuildShape& glyph, int own);

/* fontbuild_shapes_within:
 *  Appends to out the index of every shape not of id skip that is at most
 *  limit from glyph.
 */
void fontbuild_shapes_within(const FontbuildReading& reading, const FontbuildShape& glyph, double limit,
                             int skip, std::vector<int>* out);

/* fontbuild_fit_legible.cpp */

/* What the legible fit reads the syllables against: the reference glyphs
 * (the face's syllables), and by syllable index (11172, or none) the
 * common syllables, which also read among themselves alone (for Unifont,
 * KS X 1001's 2350). */
struct FontbuildLegibility {
    const FontbuildReading* reading = nullptr;
    std::vector<char> common;
};

/* fontbuild_make_legible:
 *  Changes the glyphs, pixel by pixel, until no flip of one pixel lowers
 *  the cost of the syllables given: misread syllables first, then those
 *  not drawn exactly, then wrong pixels.
 */
void fontbuild_make_legible(const std::vector<FontbuildSyllable>& syllables, const FontbuildLegibility& legibility,
                            std::vector<Bits256>* glyphs);

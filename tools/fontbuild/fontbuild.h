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

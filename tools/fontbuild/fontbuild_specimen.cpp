// fontbuild_specimen.cpp - the specimen picture of a built font: its
// figures; two pangrams in the face's own glyphs and composed from the
// sets; the syllables and lone jamo that read as others, each beside its
// own reference glyph and the one it reads as; the syllables not clean,
// each beside its reference; syllables the face lacks, composed; every
// set; the single-byte glyphs.  And the sample: the commonest syllables of
// some texts at 4x, each composed beside the face's own.
//
// Each part draws itself below the last and says where it ends; the
// picture is laid out once without drawing (a canvas of no height keeps
// nothing) to learn its height, then drawn.
#include <algorithm>
#include <map>

#include "hangul/hangul.h"
#include "png/png_io.h"
#include "tools/fontbuild/fontbuild.h"

namespace {

/* Texts of the specimen: two pangrams, and syllables most faces of KS X
 * 1001 lack (shown where the face does). */
const char* const FONTBUILD_PANGRAMS[2] = {
    "다람쥐 헌 쳇바퀴에 타고파",
    "키스의 고유조건은 입술끼리 만나야 하고 특별한 기술은 필요치 않다",
};
const char* const FONTBUILD_RARE = "똠쌰쓩햏뷁믜퓌휏펲갘꺍뙇횽썅궯";

/* The colours of the canvas. */
enum : std::uint8_t { PAPER = 0, INK = 1, GREY = 2, MARK = 3 };

/* Cells of 16x16 glyphs a pixel apart on grey, this many to a row; rows
 * of syllables the face lacks and of misread ones shown at most. */
constexpr int CELL = 18, COLUMNS = 36, LACKING_ROWS = 2, MISREAD_ROWS = 3;
constexpr int LABEL = 20; /* the height of a line of text */

/* A picture drawn at 2x2 per pixel in four colours: 0 paper, 1 ink, 2
 * the grey around glyph cells, 3 the red that marks a syllable. */
struct FontbuildCanvas {
    static constexpr int SCALE = 2;
    int width, height; /* in unscaled pixels */
    std::vector<std::uint8_t> px;
};

/* What the parts draw from. */
struct FontbuildSpecimenText {
    std::string name;
    std::map<int, const Bits256*> own; /* the face's syllables by index */
    const FontbuildUnifont* unifont;
    const FontbuildFigures* figures;
};

void fontbuild_canvas_put(FontbuildCanvas* cv, int x, int y, std::uint8_t colour)
{
    if (x < 0 || y < 0 || x >= cv->width || y >= cv->height)
        return;
    for (int dy = 0; dy < FontbuildCanvas::SCALE; dy++)
        for (int dx = 0; dx < FontbuildCanvas::SCALE; dx++)
            cv->px[static_cast<std::size_t>(y * FontbuildCanvas::SCALE + dy) * cv->width * FontbuildCanvas::SCALE +
                   x * FontbuildCanvas::SCALE + dx] = colour;
}

/* fontbuild_canvas_glyph:
 *  A 16-row glyph, 8 or 16 wide, with its top-left at (x, y) on paper,
 *  each of its pixels zoom by zoom.
 */
void fontbuild_canvas_glyph(FontbuildCanvas* cv, int x, int y, const std::uint8_t* glyph, int glyph_width,
                            int zoom = 1)
{
    for (int r = 0; r < 16; r++)
        for (int c = 0; c < glyph_width; c++) {
            const int ink = glyph_width == 16 ? (glyph[2 * r + c / 8] >> (7 - c % 8)) & 1 : (glyph[r] >> (7 - c)) & 1;
            for (int dy = 0; dy < zoom; dy++)
                for (int dx = 0; dx < zoom; dx++)
                    fontbuild_canvas_put(cv, x + c * zoom + dx, y + r * zoom + dy, static_cast<std::uint8_t>(ink));
        }
}

/* fontbuild_canvas_frame:
 *  A square of side size at (x, y) in a colour, a glyph at zoom inside it
 *  a pixel from its edge.
 */
void fontbuild_canvas_frame(FontbuildCanvas* cv, int x, int y, int size, std::uint8_t colour, const Bits256& b,
                            int zoom)
{
    for (int r = 0; r < size; r++)
        for (int c = 0; c < size; c++)
            fontbuild_canvas_put(cv, x + c, y + r, colour);
    std::uint8_t glyph[32];
    fontbuild_glyph_of_bits(b, glyph);
    fontbuild_canvas_glyph(cv, x + 1, y + 1, glyph, 16, zoom);
}

/* fontbuild_canvas_label:
 *  A line of ASCII text in the loaded 8x16 glyphs at (2, y); where it
 *  ends.
 */
int fontbuild_canvas_label(FontbuildCanvas* cv, int y, const std::string& text)
{
    int x = 2;
    for (unsigned char c : text) {
        fontbuild_canvas_glyph(cv, x, y, han_fonts.ascii_glyphs[c], 8);
        x += 8;
    }
    return y + LABEL;
}

/* fontbuild_canvas_cell:
 *  A glyph in the cell at column, row top y.
 */
void fontbuild_canvas_cell(FontbuildCanvas* cv, int column, int y, const std::uint8_t* glyph, int glyph_width)
{
    const int x0 = column * CELL;
    for (int r = 0; r < CELL; r++)
        for (int c = 0; c < CELL; c++)
            fontbuild_canvas_put(cv, x0 + c, y + r, 2);
    fontbuild_canvas_glyph(cv, x0 + 1, y + 1, glyph, glyph_width);
}

void fontbuild_canvas_bits(FontbuildCanvas* cv, int column, int y, const Bits256& b)
{
    std::uint8_t glyph[32];
    fontbuild_glyph_of_bits(b, glyph);
    fontbuild_canvas_cell(cv, column, y, glyph, 16);
}

/* fontbuild_composed_bits: syllable U+AC00 + s as the loaded fonts
 * compose it. */
Bits256 fontbuild_composed_bits(int s)
{
    std::uint8_t glyph[32];
    han_compose_glyph(han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s)), glyph);
    return fontbuild_bits_of_glyph(glyph);
}

void fontbuild_canvas_composed(FontbuildCanvas* cv, int column, int y, JohabCode code)
{
    std::uint8_t glyph[32];
    han_compose_glyph(code, glyph);
    fontbuild_canvas_cell(cv, column, y, glyph, 16);
}

/* fontbuild_syllables_of:
 *  The syllables of a UTF-8 text, as indices from U+AC00 (-1 for a space
 *  or anything else).
 */
std::vector<int> fontbuild_syllables_of(const char* text)
{
    std::vector<int> out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        char32_t c = 0;
        const std::size_t n = han_utf8_next(s, &c);
        s += n ? n : 1;
        out.push_back(c >= 0xAC00 && c <= 0xD7A3 ? static_cast<int>(c - 0xAC00) : -1);
    }
    return out;
}

/* fontbuild_specimen_pangrams:
 *  Each pangram twice: in the face's own glyphs (blank where it has none),
 *  then composed.
 */
int fontbuild_specimen_pangrams(FontbuildCanvas* cv, int y, const FontbuildSpecimenText& text)
{
    y = fontbuild_canvas_label(cv, y, text.name + ": its own glyphs, then composed from the sets");
    for (const char* pangram : FONTBUILD_PANGRAMS) {
        const std::vector<int> syllables = fontbuild_syllables_of(pangram);
        for (int pass = 0; pass < 2; pass++, y += CELL) {
            int column = 0;
            for (int s : syllables) {
                if (column >= COLUMNS)
                    break;
                if (s < 0) {
                    column++;
                    continue;
                }
                if (pass == 1) {
                    fontbuild_canvas_composed(cv, column++, y, han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s)));
                } else {
                    const auto it = text.own.find(s);
                    fontbuild_canvas_bits(cv, column++, y, it == text.own.end() ? Bits256{} : *it->second);
                }
            }
        }
    }
    return y;
}

/* fontbuild_specimen_misread:
 *  The syllables, then the lone jamo, that read as others: as composed,
 *  the reference glyph of their own, the one they read as (blank for a
 *  blank glyph); a gap between each three.
 */
int fontbuild_specimen_misread(FontbuildCanvas* cv, int y, const FontbuildSpecimenText& text)
{
    const FontbuildFigures& f = *text.figures;
    const std::size_t misread = f.misread.size() + f.misread_jamo.size();
    if (misread == 0)
        return fontbuild_canvas_label(cv, y + 4, "every syllable and lone jamo reads as itself");
    y = fontbuild_canvas_label(cv, y + 4, std::to_string(f.misread.size()) + " syllables and " +
                                              std::to_string(f.misread_jamo.size()) +
                                              " lone jamo read as others: drawn, own, read as");
    const auto unifont_jamo = [&](int cp) {
        const auto it = text.unifont->find(static_cast<char32_t>(cp));
        return it != text.unifont->end() && it->second.size() == 32 ? fontbuild_bits_of_glyph(it->second.data())
                                                                   : Bits256{};
    };
    const auto syllable = [&](int s) {
        const auto it = text.own.find(s);
        return it == text.own.end() ? Bits256{} : *it->second;
    };
    constexpr std::size_t PER_ROW = COLUMNS / 4;
    const std::size_t shown = std::min(misread, PER_ROW * MISREAD_ROWS);
    for (std::size_t k = 0; k < shown; k++) {
        const int column = static_cast<int>(k % PER_ROW) * 4, top = y + static_cast<int>(k / PER_ROW) * CELL;
        if (k < f.misread.size()) {
            const auto [s, as] = f.misread[k];
            fontbuild_canvas_composed(cv, column, top, han_johab_from_unicode(static_cast<char32_t>(0xAC00 + s)));
            fontbuild_canvas_bits(cv, column + 1, top, syllable(s));
            fontbuild_canvas_bits(cv, column + 2, top, as < 0 ? Bits256{} : syllable(as));
        } else {
            const auto [cp, as] = f.misread_jamo[k - f.misread.size()];
            fontbuild_canvas_composed(cv, column, top, han_johab_from_unicode(static_cast<char32_t>(cp)));
            fontbuild_canvas_bits(cv, column + 1, top, unifont_jamo(cp));
            fontbuild_canvas_bits(cv, column + 2, top, as < 0 ? Bits256{} : unifont_jamo(as));
        }
    }
    return y + static_cast<int>((shown + PER_ROW - 1) / PER_ROW) * CELL;
}

/* fontbuild_specimen_unclean:
 *  The syllables not clean, as composed beside the face's own glyph; a
 *  gap between each two.
 */
int fontbuild_specimen_unclean(FontbuildCanvas* cv, int y, const FontbuildSpecimenText& text)
{
    const std::vector<int>& unclean = text.figures->unclean;
    if (unclean.empty())
        return fontbuild_canvas_label(cv, y + 4, "every syllable is clean: whole, single strokes");
    y = fontbuild_canvas_label(cv, y + 4, std::to_string(unclean.size()) +
                                              " syllables not clean (holes, small pieces, thick blocks): drawn, own");
    constexpr std::size_t PER_ROW = COLUMNS / 3;
    const std::size_t shown = std::min(unclean.size(), PER_ROW * MISREAD_ROWS);
    for (std::size_t k = 0; k < shown; k++) {
        const int column = static_cast<int>(k % PER_ROW) * 3, top = y + static_cast<int>(k / PER_ROW) * CELL;
        const auto it = text.own.find(unclean[k]);
        fontbuild_canvas_bits(cv, column, top, fontbuild_composed_bits(unclean[k]));
        fontbuild_canvas_bits(cv, column + 1, top, it == text.own.end() ? Bits256{} : *it->second);
    }
    return y + static_cast<int>((shown + PER_ROW - 1) / PER_ROW) * CELL;
}

/* fontbuild_specimen_lacking:
 *  The syllables of FONTBUILD_RARE the face lacks, and an even spread of
 *  the others it lacks, composed; nothing for a face that lacks none.
 */
int fontbuild_specimen_lacking(FontbuildCanvas* cv, int y, const FontbuildSpecimenText& text)
{
    std::vector<int> lacking;
    for (int s : fontbuild_syllables_of(FONTBUILD_RARE))
        if (s >= 0 && !text.own.count(s))
            lacking.push_back(s);
    std::vector<int> others;
    for (int s = 0; s < HAN_SYLLABLES; s++)
        if (!text.own.count(s))
            others.push_back(s);
    if (others.empty())
        return y;
    const std::size_t spread = std::min(others.size(), COLUMNS * LACKING_ROWS - lacking.size());
    for (std::size_t k = 0; k < spread; k++)
        lacking.push_back(others[k * others.size() / spread]);
    y = fontbuild_canvas_label(cv, y + 4, "syllables " + text.name + " lacks, composed");
    for (std::size_t k = 0; k < lacking.size(); k++)
        fontbuild_canvas_composed(cv, static_cast<int>(k % COLUMNS), y + static_cast<int>(k / COLUMNS) * CELL,
                                  han_johab_from_unicode(static_cast<char32_t>(0xAC00 + lacking[k])));
    return y + LACKING_ROWS * CELL;
}

/* fontbuild_specimen_sets:
 *  One row of glyphs per set (initial sets 0-7, medial sets 0-3, final
 *  sets 0-3), then the 256 single-byte glyphs in 8 rows.
 */
int fontbuild_specimen_sets(FontbuildCanvas* cv, int y)
{
    y = fontbuild_canvas_label(cv, y + 4, "initial sets 0-7, medial sets 0-3, final sets 0-3, single bytes");
    for (int s = 0; s < 8; s++, y += CELL)
        for (int n = 1; n < 20; n++)
            fontbuild_canvas_cell(cv, n - 1, y, han_fonts.initial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 22; n++)
            fontbuild_canvas_cell(cv, n - 1, y, han_fonts.medial_sets[s][n], 16);
    y += 4;
    for (int s = 0; s < 4; s++, y += CELL)
        for (int n = 1; n < 28; n++)
            fontbuild_canvas_cell(cv, n - 1, y, han_fonts.final_sets[s][n], 16);
    y += 4;
    for (int b = 0; b < 256; b++)
        fontbuild_canvas_cell(cv, b % 32, y + b / 32 * CELL, han_fonts.ascii_glyphs[b], 8);
    return y + 8 * CELL;
}

/* fontbuild_specimen_draw:
 *  Every part, from the top; where the picture ends.
 */
int fontbuild_specimen_draw(FontbuildCanvas* cv, const FontbuildSpecimenText& text,
                            const std::vector<std::string>& labels)
{
    int y = 2;
    for (const std::string& line : labels)
        y = fontbuild_canvas_label(cv, y, line);
    y = fontbuild_specimen_pangrams(cv, y, text);
    y = fontbuild_specimen_misread(cv, y, text);
    y = fontbuild_specimen_unclean(cv, y, text);
    y = fontbuild_specimen_lacking(cv, y, text);
    return fontbuild_specimen_sets(cv, y) + 2;
}

/* fontbuild_canvas_write:
 *  The canvas as a PNG of its four colours; false, with the reason, when
 *  it cannot be written.
 */
bool fontbuild_canvas_write(const FontbuildCanvas& cv, const std::string& path, std::string* error)
{
    std::uint8_t palette[768] = {};
    const std::uint8_t colours[4][3] = {{255, 255, 255}, {0, 0, 0}, {200, 200, 210}, {220, 40, 40}};
    for (int i = 0; i < 4; i++)
        for (int k = 0; k < 3; k++)
            palette[3 * i + k] = colours[i][k];
    std::string why;
    if (!png_write_indexed(path, cv.px.data(), cv.width * FontbuildCanvas::SCALE, cv.height * FontbuildCanvas::SCALE,
                           palette, &why)) {
        *error = "cannot write " + path + ": " + why;
        return false;
    }
    return true;
}

/* fontbuild_canvas_make:
 *  A canvas as wide as given and as high as draw says its picture is,
 *  then drawn.
 */
template <typename Draw>
FontbuildCanvas fontbuild_canvas_make(int width, Draw draw)
{
    FontbuildCanvas cv{width, 0, {}};
    cv.height = draw(&cv);
    cv.px.assign(static_cast<std::size_t>(cv.width) * cv.height * FontbuildCanvas::SCALE * FontbuildCanvas::SCALE,
                 PAPER);
    draw(&cv);
    return cv;
}

/* The sample: this many syllables, in rows of this many pairs, each glyph
 * at this zoom on the canvas (itself at 2x). */
constexpr int SAMPLE_SYLLABLES = 100, SAMPLE_PER_ROW = 10, SAMPLE_ZOOM = 2;
constexpr int SAMPLE_CELL = 16 * SAMPLE_ZOOM + 2, SAMPLE_GAP = 6;

} // namespace

bool fontbuild_specimen(const std::string& path, const std::string& name, const std::vector<std::string>& labels,
                        const std::vector<FontbuildSyllable>& own, const FontbuildFigures& figures,
                        const FontbuildUnifont& unifont, std::string* error)
{
    FontbuildSpecimenText text{name, {}, &unifont, &figures};
    for (const FontbuildSyllable& s : own)
        text.own[s.first] = &s.second;
    const FontbuildCanvas cv = fontbuild_canvas_make(
        COLUMNS * CELL, [&](FontbuildCanvas* c) { return fontbuild_specimen_draw(c, text, labels); });
    return fontbuild_canvas_write(cv, path, error);
}

std::vector<int> fontbuild_commonest(const std::vector<std::string>& texts, std::size_t most)
{
    std::map<int, long> count;
    for (const std::string& t : texts)
        for (int s : fontbuild_syllables_of(t.c_str()))
            if (s >= 0)
                count[s]++;
    std::vector<std::pair<long, int>> order;
    for (const auto& [s, n] : count)
        order.push_back({-n, s});
    std::sort(order.begin(), order.end());
    std::vector<int> out;
    for (std::size_t k = 0; k < order.size() && k < most; k++)
        out.push_back(order[k].second);
    return out;
}

bool fontbuild_sample(const std::string& path, const std::string& name, const std::vector<std::string>& texts,
                      const std::vector<FontbuildSyllable>& own, const FontbuildFigures& figures, std::string* error)
{
    const std::vector<int> syllables = fontbuild_commonest(texts, SAMPLE_SYLLABLES);
    std::map<int, const Bits256*> by_index;
    for (const FontbuildSyllable& s : own)
        by_index[s.first] = &s.second;
    std::vector<char> marked(HAN_SYLLABLES, 0);
    for (int s : figures.unclean)
        marked[s] = 1;
    for (const auto& [s, as] : figures.misread)
        marked[s] = 1;
    int flagged = 0;
    for (int s : syllables)
        flagged += marked[s];
    const std::string label = "the " + std::to_string(syllables.size()) +
                              " commonest syllables of the texts, at 4x: composed, then " + name + "'s own";
    const std::string marks = std::to_string(flagged) + " of them marked red: not clean, or read as another";
    constexpr int PAIR = 2 * SAMPLE_CELL + SAMPLE_GAP;
    const FontbuildCanvas cv = fontbuild_canvas_make(SAMPLE_PER_ROW * PAIR + 2, [&](FontbuildCanvas* c) {
        int y = fontbuild_canvas_label(c, fontbuild_canvas_label(c, 2, label), marks) + 4;
        for (std::size_t k = 0; k < syllables.size(); k++) {
            const int s = syllables[k];
            const int x = 2 + static_cast<int>(k % SAMPLE_PER_ROW) * PAIR;
            const int top = y + static_cast<int>(k / SAMPLE_PER_ROW) * (SAMPLE_CELL + SAMPLE_GAP);
            const auto it = by_index.find(s);
            fontbuild_canvas_frame(c, x, top, SAMPLE_CELL, marked[s] ? MARK : GREY, fontbuild_composed_bits(s),
                                   SAMPLE_ZOOM);
            fontbuild_canvas_frame(c, x + SAMPLE_CELL, top, SAMPLE_CELL, GREY,
                                   it == by_index.end() ? Bits256{} : *it->second, SAMPLE_ZOOM);
        }
        const int rows = (static_cast<int>(syllables.size()) + SAMPLE_PER_ROW - 1) / SAMPLE_PER_ROW;
        return y + rows * (SAMPLE_CELL + SAMPLE_GAP) + 2;
    });
    return fontbuild_canvas_write(cv, path, error);
}

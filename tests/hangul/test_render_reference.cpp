// test_render_reference.cpp - every syllable, every single byte, every text
// flag and the clipping cases, drawn exactly as the renderer drew them
// before it had fast paths: the frames' checksums below were taken with
// that renderer, on a made-up font with ink of every density, over a
// background of noise.  Every way of drawing the renderer has (the fast
// one and its plain twin) must give those frames.  The codes of the symbol
// and hanja area (first bytes D9-DE and E0-F9, initial field values 22-30)
// draw glyphs of the optional fonts, made up the same way: their frames'
// checksums were taken when those codes got their glyphs, the others are
// the old renderer's still.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

typedef void (*RefDraw)(std::int16_t, std::int16_t, const std::uint8_t*, std::uint8_t, std::uint8_t,
                        FrameBuffer);

struct RefDrawer {
    const char* name;
    RefDraw draw;
};

const RefDrawer ref_drawers[] = {
    {"han_draw_string", static_cast<RefDraw>(han_draw_string)},
    {"han_draw_string_plain", han_draw_string_plain},
};

constexpr std::uint8_t ref_flags[4] = {0, HAN_FLAG_OUTLINE, HAN_FLAG_RAMP, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP};

/* ref_next:
 *  The next number of a xorshift sequence.
 */
std::uint64_t ref_next(std::uint64_t* s)
{
    *s ^= *s << 13;
    *s ^= *s >> 7;
    *s ^= *s << 17;
    return *s;
}

/* ref_hash:
 *  A multiply-and-fold hash of the frame, a word at a time, continuing
 *  from h: every bit of a word reaches every bit of the hash.
 */
std::uint64_t ref_hash(const std::uint8_t* fb, std::uint64_t h)
{
    for (std::size_t i = 0; i < GFX_FB_SIZE; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, fb + i, 8);
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

constexpr std::uint64_t REF_HASH_START = 0x243F6A8885A308D3ull;

/* The font: each glyph's bytes random, at one of four densities of ink
 * (about 50, 25, 12 and 75%), a few 8x16 glyphs blank. */
class RenderReference : public testing::Test {
protected:
    FontStore saved;
    std::vector<std::uint8_t> saved_ks = std::vector<std::uint8_t>(sizeof han_ks_fonts);
    std::vector<std::uint8_t> background = std::vector<std::uint8_t>(GFX_FB_SIZE);
    std::vector<std::uint8_t> frame = std::vector<std::uint8_t>(GFX_FB_SIZE);

    void SetUp() override
    {
        std::memcpy(&saved, &han_fonts, sizeof saved);
        std::uint64_t s = 0x9E3779B97F4A7C15ull;
        auto* bytes = reinterpret_cast<std::uint8_t*>(&han_fonts);
        for (std::size_t i = 0; i < sizeof han_fonts; i++) {
            const std::uint64_t r = ref_next(&s);
            const std::uint8_t a = static_cast<std::uint8_t>(r), b = static_cast<std::uint8_t>(r >> 8),
                               c = static_cast<std::uint8_t>(r >> 16);
            switch (i / 16 % 4) {
            case 0: bytes[i] = a; break;
            case 1: bytes[i] = a & b; break;
            case 2: bytes[i] = a & b & c; break;
            default: bytes[i] = a | b; break;
            }
        }
        for (int blank : {0, 32, 'x' + 0, 127})
            std::memset(han_fonts.ascii_glyphs[blank], 0, 16);
        for (std::uint8_t& b : background)
            b = static_cast<std::uint8_t>(ref_next(&s) >> 24);
        /* The symbols and hanja after the background, so that the frames
         * of the other codes stay as they were. */
        std::memcpy(saved_ks.data(), &han_ks_fonts, sizeof han_ks_fonts);
        auto* ks = reinterpret_cast<std::uint8_t*>(&han_ks_fonts);
        for (std::size_t i = 0; i < sizeof han_ks_fonts.symbols + sizeof han_ks_fonts.hanja; i++) {
            const std::uint64_t r = ref_next(&s);
            ks[i] = i / 32 % 3 ? static_cast<std::uint8_t>(r & r >> 8) : static_cast<std::uint8_t>(r | r >> 8);
        }
    }
    void TearDown() override
    {
        std::memcpy(&han_fonts, &saved, sizeof saved);
        std::memcpy(&han_ks_fonts, saved_ks.data(), sizeof han_ks_fonts);
    }

    void clear() { std::memcpy(frame.data(), background.data(), GFX_FB_SIZE); }
    static void draw(RefDraw d, int x, int y, const std::vector<std::uint8_t>& text, std::uint8_t colour,
                     std::uint8_t flags, std::uint8_t* fb)
    {
        std::vector<std::uint8_t> t = text;
        t.push_back(0);
        d(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), t.data(), colour, flags, fb);
    }
};

/* ref_table_text:
 *  A table of checksums as C++ source, for the message of a failure.
 */
std::string ref_table_text(const std::vector<std::uint64_t>& v, std::size_t per_line)
{
    std::string s;
    char buf[32];
    for (std::size_t i = 0; i < v.size(); i++) {
        std::snprintf(buf, sizeof buf, "0x%016" PRIX64 "ull,%s", v[i], (i + 1) % per_line ? " " : "\n");
        s += buf;
    }
    return s;
}

/* Checksums of the syllable frames, by initial field value (0-31) and
 * flags (0, outline, ramp, both). */
const std::uint64_t ref_syllable_sums[32][4] = {
    {0x4F7C80B9D27039D1ull, 0x9F0BAE803D4AA50Full, 0x81E81D4D22AF5FCDull, 0xE86132D59A38D370ull}, /*  0 */
    {0x5CF2C83AB4D941DCull, 0x354237C8E81F003Eull, 0xD472D3992C44E107ull, 0xF0DD2ED2FB62A57Bull}, /*  1 */
    {0x81733ACFE8D9507Dull, 0xAAF6A73F49B92E06ull, 0xAD81CB7A7B39CAF6ull, 0x167AEA17FCC2E1E3ull}, /*  2 */
    {0xC658C38053A9E5C9ull, 0x5CDEFFA522D91E53ull, 0xFE052EFF61D0339Bull, 0xC2D9A9FE1A46DB90ull}, /*  3 */
    {0xCA3F5DA3114740E0ull, 0x11319D4A6512C033ull, 0x9C0177D90731070Full, 0x44517A229312D1F9ull}, /*  4 */
    {0x5DAAF6EFD03C7B1Cull, 0x66C9EDE13EA70C91ull, 0xF9434BF75B6FE69Dull, 0x22B3037EE13D0306ull}, /*  5 */
    {0x080DCFD533D70FCDull, 0xC1B383AD3688F9C1ull, 0x7A77637C24EB45FFull, 0x3C1A6278D68758CFull}, /*  6 */
    {0x8D4C5FE4ED627161ull, 0xDE4AA9F85DA200F3ull, 0x68D252F9EA0AAD6Eull, 0x2671FBC4D15111F1ull}, /*  7 */
    {0x39BA68B5F67E0C4Cull, 0xB391A52D7BEE5488ull, 0xA409298830466A7Full, 0xCABE6075F34D9BBEull}, /*  8 */
    {0xBBC59D607560AFDCull, 0x076D5A1EA3BAEF51ull, 0xD035CBCB78AF2DB1ull, 0xE4AB0F56F1470E5Eull}, /*  9 */
    {0xB19E44B5BC2DEAA8ull, 0x29933E9370106274ull, 0xBC844B2CDE58FF81ull, 0xE937F99EACE3F743ull}, /* 10 */
    {0xAD28CAB9A8D47880ull, 0xBCF83034B1575439ull, 0xAD972C1FBEA3E281ull, 0x2F8E515BED071F13ull}, /* 11 */
    {0xDFC911317D8E9073ull, 0xFA1CC0EF62CDB0E9ull, 0x967870E9B774827Eull, 0xA38499398F34B9C7ull}, /* 12 */
    {0xD631D15C37119CCAull, 0xBEA51C8659867EB3ull, 0x1B462D578E90BC5Bull, 0x3F6420F766E325D3ull}, /* 13 */
    {0x51C417D0CF1A4DB5ull, 0xC5EB1FC16A3D583Aull, 0xCBF8BF1FAA03361Cull, 0x7BA794E6189F252Bull}, /* 14 */
    {0x3F249C87D8A65691ull, 0x8BBF3E4B760A9C46ull, 0xA69878DD7FDC8E8Dull, 0x0926895ADC9D0768ull}, /* 15 */
    {0xA036D558FCC88BC2ull, 0x9F633B296DB1A53Aull, 0x265897B2997D6A25ull, 0xD285475CA1ED74A3ull}, /* 16 */
    {0xAD9A6F6750273FC3ull, 0xAAEA587935DFDBBCull, 0x7634BE27528BA54Bull, 0x67A532262DC82DABull}, /* 17 */
    {0x883F34A633C3D06Cull, 0x83B7377AD355E0A7ull, 0x3A04776E91B954A2ull, 0x4FFB6E18B56CEEF0ull}, /* 18 */
    {0x46DD87CBA5850DF9ull, 0x8508CAC76C96F335ull, 0x9D219BFC6CD32769ull, 0x33F93D959CE796E1ull}, /* 19 */
    {0xA5D4A854396E6CF7ull, 0xCA4BCD6FDEE339A1ull, 0xB5703AE72A7B2782ull, 0x0A356943FA855EDCull}, /* 20 */
    {0xB100235679A8F857ull, 0xBCBCEBC9DB9EE213ull, 0xFBC8036827873171ull, 0x1651491986B92240ull}, /* 21 */
    {0x6063D95C5FA1BAD9ull, 0xE3F30AF9B79A80B5ull, 0x47EA1CF418110CC6ull, 0x75C86FC86A0C503Cull}, /* 22, D8-DB: symbols from D9 */
    {0xC6C902A0A0300571ull, 0xEEF6068EE66A1081ull, 0x8FF0D5FE03A790D3ull, 0x17B128A0BCB3F670ull}, /* 23, DC-DF: symbols to DE */
    {0x8B8144B49B9EC0ADull, 0xB1B0650F205ABFE6ull, 0x07EDB0FC4BCDA94Bull, 0x889290BC46180732ull}, /* 24, E0-E3: hanja */
    {0xBCB247B29F7758C3ull, 0xB8D225DECBE258A7ull, 0x4AEA247FA2CDA224ull, 0xDFD0E8583CEE7D4Full}, /* 25, E4-E7: hanja */
    {0x96185E4956CF8CE2ull, 0xDDACD25E11DA8959ull, 0x7DC268D2BD83FC00ull, 0x922FFBDEF3A6BABCull}, /* 26, E8-EB: hanja */
    {0xBF884004CC6FBBDAull, 0x2532699F3C1EF538ull, 0x75AA4F692B78BA5Cull, 0xD4BAA4A846253AFFull}, /* 27, EC-EF: hanja */
    {0xC2EA457633EA51CCull, 0xDB7A905C8F3D6A7Cull, 0xA2517C28F6C7C378ull, 0xDD2F4A2E3F40C456ull}, /* 28, F0-F3: hanja */
    {0xF36D5BE0396870E3ull, 0x40BF6ED281BA60CCull, 0x720F906CA9A81CE9ull, 0x0DA42472CC799999ull}, /* 29, F4-F7: hanja */
    {0xBAD8D1FAA13B2240ull, 0xC1D06CCC29203CDDull, 0x7AF2560231429DE8ull, 0x5006622A6BFFE9CDull}, /* 30, F8-FB: hanja to F9 */
    {0x881C8729D04F9538ull, 0xFDE042FD5A7A1409ull, 0x844D51BEFADE577Aull, 0x2ECC9FA06F8D9DD7ull}, /* 31 */
};

/* Every code with bit 15 set, the 11172 syllables among them: those of one
 * initial field value fill a frame, 39 cells a line, each line one string
 * (a code whose second byte is 0 ends a string, so it is drawn by itself). */
TEST_F(RenderReference, EverySyllableWithEveryFlag)
{
    std::vector<std::uint64_t> got;
    for (int initial = 0; initial < 32; initial++)
        for (std::uint8_t flags : ref_flags) {
            std::uint64_t want_frame_sum = 0;
            for (const RefDrawer& d : ref_drawers) {
                SCOPED_TRACE(testing::Message() << d.name << " initial " << initial << " flags " << int(flags));
                clear();
                for (int line = 0; line * 39 < 1024; line++) {
                    const int y = 5 + 16 * line;
                    const std::uint8_t colour = static_cast<std::uint8_t>((initial * 32 + line) * 37);
                    std::vector<std::uint8_t> text;
                    int start = 0;
                    for (int cell = 0; cell < 39 && line * 39 + cell < 1024; cell++) {
                        const int code = 0x8000 | initial << 10 | (line * 39 + cell);
                        if ((code & 0xFF) == 0) {
                            draw(d.draw, 3 + 16 * start, y, text, colour, flags, frame.data());
                            draw(d.draw, 3 + 16 * cell, y, {static_cast<std::uint8_t>(code >> 8)}, colour, flags,
                                 frame.data());
                            text.clear();
                            start = cell + 1;
                            continue;
                        }
                        text.push_back(static_cast<std::uint8_t>(code >> 8));
                        text.push_back(static_cast<std::uint8_t>(code));
                    }
                    draw(d.draw, 3 + 16 * start, y, text, colour, flags, frame.data());
                }
                const std::uint64_t sum = ref_hash(frame.data(), REF_HASH_START);
                if (&d == &ref_drawers[0]) {
                    want_frame_sum = sum;
                    got.push_back(sum);
                }
                EXPECT_EQ(sum, want_frame_sum) << "differs from " << ref_drawers[0].name;
            }
        }
    std::vector<std::uint64_t> want(&ref_syllable_sums[0][0], &ref_syllable_sums[0][0] + 32 * 4);
    EXPECT_EQ(got, want) << "checksums now:\n" << ref_table_text(got, 4);
}

/* Checksums of the frame of single bytes and mixed lines, by flags. */
const std::uint64_t ref_byte_sums[4] = {
    0x98517F7EB7399B2Aull, 0x8CBC5C3FE70AE6FCull, 0x3935734FF7836E21ull, 0x65AC21DD24F90AF2ull,
};

/* Bytes 1-127 in lines of their own, then lines mixing syllables and bytes
 * at every pen offset within 8 pixels. */
TEST_F(RenderReference, EveryByteAndMixedLinesWithEveryFlag)
{
    std::vector<std::uint64_t> got;
    for (std::uint8_t flags : ref_flags) {
        std::uint64_t first = 0;
        for (const RefDrawer& d : ref_drawers) {
            SCOPED_TRACE(testing::Message() << d.name << " flags " << int(flags));
            clear();
            for (int line = 0; line < 2; line++) {
                std::vector<std::uint8_t> text;
                for (int b = 1 + 64 * line; b < 65 + 64 * line && b < 128; b++)
                    text.push_back(static_cast<std::uint8_t>(b));
                draw(d.draw, 1, 3 + 17 * line, text, static_cast<std::uint8_t>(250 + line), flags, frame.data());
            }
            const std::vector<std::uint8_t> mixed = {0xD0, 0x61, 'A', 0x88, 0x61, ' ', 0xB4, 0xF4, '.', '.',
                                                     0x8B, 0x69, 'x', 0xFF, 0xFF, '#', 0x84, 0x41, 'q'};
            for (int offset = 0; offset < 8; offset++)
                draw(d.draw, 40 + offset, 60 + 18 * offset, mixed, static_cast<std::uint8_t>(offset * 41), flags,
                     frame.data());
            const std::uint64_t sum = ref_hash(frame.data(), REF_HASH_START);
            if (&d == &ref_drawers[0]) {
                first = sum;
                got.push_back(sum);
            }
            EXPECT_EQ(sum, first) << "differs from " << ref_drawers[0].name;
        }
    }
    EXPECT_EQ(got, std::vector<std::uint64_t>(ref_byte_sums, ref_byte_sums + 4)) << "checksums now:\n"
                                                                                  << ref_table_text(got, 4);
}

/* Checksums of the clipped drawings, chained over all positions, by flags. */
const std::uint64_t ref_clip_sums[4] = {
    0x24FE94A1805EE0F3ull, 0x109913D590AF1D3Full, 0xB858028933AF97C5ull, 0xDC174A21A89A90F6ull,
};

/* A mixed text at positions around and beyond every edge and corner, each
 * on a fresh frame. */
TEST_F(RenderReference, ClippingAtEveryEdgeWithEveryFlag)
{
    const std::vector<std::uint8_t> text = {0xD0, 0x61, '#', 0x88, 0x61, 'A', 0xB4, 0xF4, ' ', 0xFF, 0xFF, 'q'};
    const int xs[] = {-32768, -80, -57, -56, -41, -40, -33, -32, -24, -17, -16, -15, -9, -8, -7, -1, 0, 1,
                      583, 584, 600, 601, 616, 617, 624, 625, 631, 632, 633, 639, 640, 32767};
    const int ys[] = {-32768, -17, -16, -15, -9, -1, 0, 1, 200, 463, 464, 465, 470, 479, 480, 32767};
    std::vector<std::uint64_t> got;
    for (std::uint8_t flags : ref_flags) {
        std::uint64_t first = 0;
        for (const RefDrawer& d : ref_drawers) {
            std::uint64_t h = REF_HASH_START;
            for (int y : ys)
                for (int x : xs) {
                    clear();
                    draw(d.draw, x, y, text, static_cast<std::uint8_t>(x * 3 + y), flags, frame.data());
                    h = ref_hash(frame.data(), h);
                }
            if (&d == &ref_drawers[0]) {
                first = h;
                got.push_back(h);
            }
            EXPECT_EQ(h, first) << d.name << " differs from " << ref_drawers[0].name << ", flags " << int(flags);
        }
    }
    EXPECT_EQ(got, std::vector<std::uint64_t>(ref_clip_sums, ref_clip_sums + 4)) << "checksums now:\n"
                                                                                  << ref_table_text(got, 4);
}

} // namespace

// test_render_reference.cpp - every syllable, every single byte, every text
// flag and the clipping cases, drawn exactly as the renderer drew them
// before it had fast paths: the frames' checksums below were taken with
// that renderer, on a made-up font with ink of every density, over a
// background of noise.  Every way of drawing the renderer has (the fast
// one and its plain twin) must give those frames.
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
 *  FNV-1a over the frame, a word at a time, continuing from h.
 */
std::uint64_t ref_hash(const std::uint8_t* fb, std::uint64_t h)
{
    for (std::size_t i = 0; i < GFX_FB_SIZE; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, fb + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
    }
    return h;
}

constexpr std::uint64_t REF_HASH_START = 0xCBF29CE484222325ull;

/* The font: each glyph's bytes random, at one of four densities of ink
 * (about 50, 25, 12 and 75%), a few 8x16 glyphs blank. */
class RenderReference : public testing::Test {
protected:
    FontStore saved;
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
    }
    void TearDown() override { std::memcpy(&han_fonts, &saved, sizeof saved); }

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
    {0x77EB73883C53FB0Bull, 0x9ABEB29BD280BFB0ull, 0xDC856241508C6495ull, 0x7FA1E89B3D5E25F2ull}, /*  0 */
    {0x97FF94D518C3F24Bull, 0x09B92B9EE4415C70ull, 0xC248A57F63449115ull, 0x434BAF5242611A32ull}, /*  1 */
    {0xC5AFB45A1896F4C1ull, 0xE9BB0348EFE54D8Cull, 0x2BC7078FD025E6C7ull, 0x021FA2CA71EDF702ull}, /*  2 */
    {0xC3DEA75A55262B20ull, 0xE5ADF3F0E8978FABull, 0x62DC3331C9E83C22ull, 0x509C81468F466E6Dull}, /*  3 */
    {0x1CC4394C0AFC96B1ull, 0x80241EF4D73E73B3ull, 0x363FA158453BF265ull, 0x84AFCA704237B7C3ull}, /*  4 */
    {0xF666E03825AF86C5ull, 0x12488FB5CE61F05Eull, 0x0101D2D8C96904A1ull, 0xF89D7D441096CBAAull}, /*  5 */
    {0x6338401C41B6E259ull, 0x766934FEDF1F6132ull, 0xBFC8CB07C3AB2F69ull, 0xD8991242777879D6ull}, /*  6 */
    {0xC8F1C89E68470C4Full, 0x7DE23FAA3F9E5A98ull, 0xB5AB18B16847CBA7ull, 0x3777DD2CA2D85A30ull}, /*  7 */
    {0x9AC18E9C9745321Bull, 0xAD18D45814806AC2ull, 0x64F911E73DD797E5ull, 0x40E5211E01960C40ull}, /*  8 */
    {0x8C78F8675F4395AEull, 0x691C5410F3F5050Cull, 0xB7D4A7BB38AF31B6ull, 0xF36923A1B467C430ull}, /*  9 */
    {0x4571F42F1BBBC6EEull, 0xBADDFB20A18C95E0ull, 0xB1360ACEBCFA614Eull, 0xEA2EE1B8AA06CF14ull}, /* 10 */
    {0x67DDF592FC5EFB1Eull, 0xF8DCC02C2E64C8B2ull, 0x23B923469714D59Aull, 0x29D116E25BF05B86ull}, /* 11 */
    {0x4DD7D7AC237B3A4Cull, 0xCFE0E548E0C99B11ull, 0xE84F4047888E3FAEull, 0x34133C28E6E1A6DFull}, /* 12 */
    {0xD792AAD114E2BC5Eull, 0xB0DB1C3A37F029AAull, 0x0AD403103304308Eull, 0x870D5673416A4C0Eull}, /* 13 */
    {0xA4F02287C7C36643ull, 0xA40E92338EF56EADull, 0x6F8DB30531071A23ull, 0x994F8F0C98955F35ull}, /* 14 */
    {0x7306BED4B8C7A94Eull, 0x7D38269D93A94170ull, 0x017B843C4E1C14CEull, 0x13EFF50C250CBAA8ull}, /* 15 */
    {0xF03098D05F97E54Eull, 0xCD50E381CC2857C7ull, 0xFFB4720E40B0A79Cull, 0xBE4BF88866524265ull}, /* 16 */
    {0x85D8D8441F44042Aull, 0x62CF820DA4A36339ull, 0x6CB9A700523175A6ull, 0xD2889B8FEA014CB1ull}, /* 17 */
    {0xADEA9F5CE2600A44ull, 0xE6CAE6BAD2DAB8F1ull, 0x911E545C241468CEull, 0xD77E8B531AB3DE7Full}, /* 18 */
    {0x566E10C9030235C0ull, 0x41648FCDDD091D82ull, 0x75C37D83F7AFF56Cull, 0xF69147E1410D713Eull}, /* 19 */
    {0x7156EE8FA9628017ull, 0x911BBB659BF70E4Aull, 0xC670DCC850BCADCBull, 0x7A0E7482B99A8A56ull}, /* 20 */
    {0xAAAC7BB083006F4Bull, 0x1C5758FEA8207770ull, 0xFC9CC414C2D35415ull, 0x807DD11D9CE28E32ull}, /* 21 */
    {0x4471862A3F972A8Bull, 0x2824B57E9AED0DB0ull, 0xBD8D4764172C2A95ull, 0xD079543748D3F272ull}, /* 22 */
    {0x2FB801C8379F2A4Bull, 0x31F67AA63E7276F0ull, 0xB4BD7CAEB123BC15ull, 0xE1148A1742808032ull}, /* 23 */
    {0x77EB73883C53FB0Bull, 0x9ABEB29BD280BFB0ull, 0xDC856241508C6495ull, 0x7FA1E89B3D5E25F2ull}, /* 24 */
    {0x97FF94D518C3F24Bull, 0x09B92B9EE4415C70ull, 0xC248A57F63449115ull, 0x434BAF5242611A32ull}, /* 25 */
    {0x92684E336082DA8Bull, 0xA0521F536CF1E9B0ull, 0x728DE6DCF2AE0D95ull, 0x356B112238B86472ull}, /* 26 */
    {0x2BB74FC4D8E03B4Bull, 0xAFA9CA7BF4B530F0ull, 0xC39348D44019B815ull, 0x374C7FD8422FF932ull}, /* 27 */
    {0x128B65BED06A060Bull, 0xD0BC0A2CD484EBB0ull, 0x5C4613C617184095ull, 0x03FE6C6F0274FDF2ull}, /* 28 */
    {0xAAAC7BB083006F4Bull, 0x1C5758FEA8207770ull, 0xFC9CC414C2D35415ull, 0x807DD11D9CE28E32ull}, /* 29 */
    {0x4471862A3F972A8Bull, 0x2824B57E9AED0DB0ull, 0xBD8D4764172C2A95ull, 0xD079543748D3F272ull}, /* 30 */
    {0x2FB801C8379F2A4Bull, 0x31F67AA63E7276F0ull, 0xB4BD7CAEB123BC15ull, 0xE1148A1742808032ull}, /* 31 */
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
    0xAB08CC490815E678ull, 0x8BE56251936F2D84ull, 0x7583299361E95C3Eull, 0x9C33EDDF1909205Aull,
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
    0x117AE96D345C4B1Aull, 0x9584C7EC3B223939ull, 0x86B37AD14ECD3FC2ull, 0xA127AE6D4DF1D50Dull,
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

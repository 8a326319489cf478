// The run-length decoders side by side: the byte decoder and the row
// decoder's three forms (plain, SSE2, and the one in use, which is AVX2 on
// a processor that has it) must leave the same frame buffer and reader
// position for any data at any placement, and nothing outside the frame
// buffer.
#include "test_img_support.h"

#include <random>

#include "gfx/images/img_read.h"

using namespace imgtest;

namespace {

class Decoders : public ImgTest {};

using Decoder = void (*)(ImgReader*, const ImgRleTarget&, FrameBuffer);

struct Named {
    const char* name;
    Decoder decode;
};

const Named DECODERS[] = {
    {"rows", img_rle_decode_rows},
    {"rows_sse2", img_rle_decode_rows_sse2},
    {"rows_plain", img_rle_decode_rows_plain},
};

/* Run-length data of the kinds that make decoders differ: runs of 0, short
 * and long runs, values with both top bits set, literals between, runs that
 * pass a row's end.  `dithered` data is mostly literals and runs of one and
 * two, as an encoder writes a dithered picture. */
Bytes random_stream(std::mt19937& rng, std::size_t n, bool dithered = false)
{
    Bytes d;
    std::uniform_int_distribution<int> kind(0, 9), byte(0, 255), low(0, 0xBF), count(0, 63);
    while (d.size() < n) {
        int k = kind(rng);
        if (dithered)
            k = k < 3 ? 3 : k == 3 ? kind(rng) : 9;
        switch (k) {
        case 0:
            d.push_back(0xC0); /* a run of nothing */
            d.push_back(static_cast<std::uint8_t>(byte(rng)));
            break;
        case 1:
        case 2:
            d.push_back(static_cast<std::uint8_t>(0xC0 | count(rng)));
            d.push_back(static_cast<std::uint8_t>(byte(rng)));
            break;
        case 3:
            d.push_back(static_cast<std::uint8_t>(0xC1 + (byte(rng) & 1)));
            d.push_back(static_cast<std::uint8_t>(0xC0 | byte(rng))); /* value looks like a header */
            break;
        default:
            d.push_back(static_cast<std::uint8_t>(low(rng)));
            if (kind(rng) == 0)
                d.push_back(0); /* transparent literals */
        }
    }
    return d;
}

} // namespace

TEST_F(Decoders, RowDecoderMatchesTheByteDecoderOnRandomData)
{
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> any(0, 1 << 30);
    static ImgReader reader;
    Bytes want(mem.size()), start(mem.size());
    /* Two colour maps taken in turn: the row decoder keeps the pairs of the
     * last map it built, and must not use them for another. */
    ColourMap shuffled[2], identity;
    for (int i = 0; i < 256; i++)
        identity[i] = shuffled[0][i] = shuffled[1][i] = static_cast<std::uint8_t>(i);
    std::shuffle(shuffled[0], shuffled[0] + 256, rng);
    std::shuffle(shuffled[1], shuffled[1] + 256, rng);

    for (int round = 0; round < 300; round++) {
        /* Mostly pictures near the frame buffer's size; some tiny, some with
         * wide padding, some far off at either side; a few long enough to
         * cross the reader's 64 KB chunks. */
        const int shape = round % 6;
        ImgRleTarget t;
        t.width = shape == 0 ? 1 + any(rng) % 8 : 1 + any(rng) % 800;
        t.row_bytes = t.width + (shape == 1 ? any(rng) % 100 : any(rng) % 2);
        t.height = shape == 2 ? 200 + any(rng) % 300 : 1 + any(rng) % 40;
        t.x0 = shape == 3 ? any(rng) % 1600 - 800 : any(rng) % 80 - 40;
        t.y0 = shape == 4 ? any(rng) % 1200 - 600 : any(rng) % 60 - 30;
        t.map = round % 3 == 0 ? shuffled[round / 3 % 2] : identity;
        t.transparent = round % 4 == 1;
        const std::size_t full = static_cast<std::size_t>(t.row_bytes) * t.height;
        /* Whole data, or data that ends early (a truncated file). */
        const std::size_t n = round % 5 == 2 ? any(rng) % (full + 1) : full + 100;
        const Bytes data = random_stream(rng, n, round % 7 == 3);
        const std::string file = write("data.bin", data);
        for (std::size_t i = 0; i < mem.size(); i++)
            start[i] = static_cast<std::uint8_t>(any(rng));
        std::copy(mem.begin(), mem.begin() + GUARD, start.begin());
        std::copy(mem.end() - GUARD, mem.end(), start.end() - GUARD);

        std::uint64_t want_at = 0;
        std::copy(start.begin(), start.end(), mem.begin());
        ASSERT_TRUE(img_read_open(&reader, file.c_str()));
        img_rle_decode_bytes(&reader, t, fb);
        const bool want_eof = reader.eof;
        want_at = reader.base + reader.pos;
        img_read_close(&reader);
        std::copy(mem.begin(), mem.end(), want.begin());
        ASSERT_TRUE(guards_intact()) << "byte decoder, round " << round;

        for (const Named& d : DECODERS) {
            std::copy(start.begin(), start.end(), mem.begin());
            ASSERT_TRUE(img_read_open(&reader, file.c_str()));
            d.decode(&reader, t, fb);
            const std::string what = std::string(d.name) + ", round " + std::to_string(round) + ": " +
                                     std::to_string(t.width) + "/" + std::to_string(t.row_bytes) + "x" +
                                     std::to_string(t.height) + " at " + std::to_string(t.x0) + "," +
                                     std::to_string(t.y0) + (t.transparent ? " transparent" : "");
            ASSERT_TRUE(guards_intact()) << what;
            EXPECT_EQ(reader.eof, want_eof) << what;
            if (!want_eof) {
                EXPECT_EQ(reader.base + reader.pos, want_at) << what << ": the next unread byte";
            }
            img_read_close(&reader);
            const auto diff = std::mismatch(mem.begin(), mem.end(), want.begin());
            ASSERT_TRUE(diff.first == mem.end())
                << what << ": first difference at frame-buffer byte " << (diff.first - mem.begin()) - GUARD;
        }
    }
}

TEST_F(Decoders, NearestColourSearchMatchesAPlainScan)
{
    /* Palettes of few distinct levels, so that ties are everywhere. */
    std::mt19937 rng(7);
    for (int round = 0; round < 40; round++) {
        const int levels = 2 + round % 5;
        std::uniform_int_distribution<int> level(0, levels - 1), any(0, 255);
        Palette wanted, pal;
        for (int i = 0; i < 768; i++) {
            pal[i] = static_cast<std::uint8_t>(level(rng) * 255 / (levels - 1));
            wanted[i] = static_cast<std::uint8_t>(round % 2 ? any(rng) : level(rng) * 255 / (levels - 1));
        }
        /* the search in use (AVX2 where the processor has it), the SSE2
         * form and the plain twin */
        const struct {
            const char* name;
            void (*search)(const Palette, const Palette, ColourMap);
        } forms[] = {{"in use", pal_nearest_map}, {"sse2", pal_nearest_map_sse2}, {"plain", pal_nearest_map_plain}};
        ColourMap maps[3];
        for (int f = 0; f < 3; f++)
            forms[f].search(wanted, pal, maps[f]);
        for (int i = 0; i < 256; i++) {
            int best = 1 << 30, best_j = -1;
            for (int j = 0; j < 256; j++) {
                int d = 0;
                for (int c = 0; c < 3; c++)
                    d += std::abs(pal[j * 3 + c] - wanted[i * 3 + c]);
                if (d < best) {
                    best = d;
                    best_j = j;
                }
            }
            for (int f = 0; f < 3; f++)
                ASSERT_EQ(maps[f][i], best_j) << forms[f].name << ", round " << round << ", entry " << i;
        }
    }
}

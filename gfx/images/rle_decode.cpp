// rle_decode.cpp - the PCX run-length step shared by the PCX and RLE loaders.
//
// A byte with both top bits set is a run header: its low six bits are a
// count (0-63) and the next byte the value repeated; any other byte is one
// pixel.  The end-of-row test is made after each literal or whole run, so a
// run that passes the end of its file row is written in full: its surplus
// lands in the frame-buffer columns after the row, and the next row starts
// again at the picture's left edge.  Positions between the picture's last
// column and the end of the file row are padding and never shown.
// Everything is clipped to the frame buffer: a pixel left of column 0,
// right of column 639, above row 0 or below row 479 is decoded but not
// written, and decoding stops once the rows pass the bottom of the frame
// buffer.
//
// Two decoders give the same frame buffer.  The row decoder (used for rows
// of up to IMG_RLE_ROW_MAX positions) decodes each file row into a row
// buffer first, 64 file bytes at a time where it can: one mask tells which
// of them are run headers, and the items between are copied or filled
// without a test per byte.  Then the shown part of the row goes to the
// frame buffer, through the colour map when there is one.  The byte decoder
// writes each item straight to the frame buffer and serves rows of any
// length.  The row decoder has three forms, which give the same bytes: this
// file's plain 64-bit arithmetic with a table of value pairs for the colour
// map (img_rle_decode_rows_plain, on every target), which is the
// definition; SSE2 compares for the header mask (rle_decode_sse2.cpp); and,
// on a processor with AVX2, byte shuffles that take the runs of one out of
// a block and map 32 values at once (rle_decode_avx2.cpp).
// img_rle_decode_rows picks the quickest the compiler and processor allow.
#include "gfx/images/img_read.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "gfx/images/rle_decode.h"

static_assert(std::endian::native == std::endian::little,
              "the word test reads eight file bytes as one little-endian value");

namespace {

/* The top bit of every byte of a word. */
constexpr std::uint64_t IMG_RLE_TOP = 0x8080808080808080ull;
/* Row buffer room past a row's end: a run of up to 63 starting at its last
 * position and the up to 7 bytes a word-wise fill writes beyond it, or the
 * up to 63 a 64-byte copy of a block's last literals writes beyond the
 * row's end. */
constexpr std::uint32_t IMG_RLE_SLACK = 64 + 8;

/* The row being decoded by the row decoder (loads never overlap). */
std::uint8_t img_rle_row[IMG_RLE_ROW_MAX + IMG_RLE_SLACK];

/* img_rle_fill:
 *  sets bytes [from, to) of the frame buffer, when there are any.
 */
inline void img_rle_fill(std::uint8_t* fb, std::int64_t from, std::int64_t to, std::uint8_t value)
{
    if (to - from > 8) {
        std::memset(fb + from, value, static_cast<std::size_t>(to - from));
        return;
    }
    for (std::int64_t i = from; i < to; i++)
        fb[i] = value;
}

/* The frame-buffer windows of one picture: decoded positions p of a row land
 * in column x0 + p; those inside the frame buffer are lo <= p < hi.  The
 * picture window [lo, pic_hi) and the surplus window [over_lo, hi) are the
 * positions that may be written. */
struct ImgRleWindows {
    std::int64_t row_bytes, x0, lo, hi, pic_hi, over_lo;
    int clear; /* the file value that is not written: 0 when transparent, else -1 */
};

ImgRleWindows img_rle_windows(const ImgRleTarget& t)
{
    ImgRleWindows w;
    w.row_bytes = t.row_bytes;
    w.x0 = t.x0;
    w.lo = std::max<std::int64_t>(0, -w.x0);
    w.hi = static_cast<std::int64_t>(GFX_WIDTH) - w.x0;
    w.pic_hi = std::min<std::int64_t>(t.width, w.hi);
    w.over_lo = std::max(w.row_bytes, w.lo);
    w.clear = t.transparent ? 0 : -1;
    return w;
}

/* The reader's chunk walked through local pointers: stores into the frame
 * buffer cannot then make the compiler reload the reader's state for every
 * byte. */
struct ImgRleSource {
    ImgReader* r;
    const std::uint8_t* s;
    const std::uint8_t* e;
};

/* img_rle_fetch:
 *  the next byte through the reader; false at the end of the data.
 */
inline bool img_rle_fetch(ImgRleSource* src, std::uint8_t* out)
{
    if (src->s != src->e) {
        *out = *src->s++;
        return true;
    }
    ImgReader* r = src->r;
    r->pos = r->len;
    const std::uint8_t b = img_read_refill(r);
    if (r->eof)
        return false;
    src->s = r->chunk + r->pos;
    src->e = r->chunk + r->len;
    *out = b;
    return true;
}

/* img_rle_headers_plain:
 *  bit i set for each of the 64 bytes at s that has both top bits set.
 */
std::uint64_t img_rle_headers_plain(const std::uint8_t* s)
{
    std::uint64_t mask = 0;
    for (int j = 0; j < 8; j++) {
        std::uint64_t word;
        std::memcpy(&word, s + 8 * j, 8);
        /* bit 7 of each byte: set for a header; gathered to one byte */
        const std::uint64_t top = (word & word << 1 & IMG_RLE_TOP) >> 7;
        mask |= (top * 0x0102040810204080ull) >> 56 << (8 * j);
    }
    return mask;
}

/* The row decoder's forms: the header test of a 64-byte block, and with
 * WIDE the AVX2 block step and colour map (rle_decode.h), which find the
 * headers themselves. */
struct ImgRlePlain {
    static constexpr bool WIDE = false;
    static std::uint64_t headers(const std::uint8_t* s) { return img_rle_headers_plain(s); }
};
struct ImgRleSse2 {
    [[maybe_unused]] static constexpr bool WIDE = false; /* unused where SSE2 is not targeted */
    static std::uint64_t headers(const std::uint8_t* s) { return img_rle_headers_sse2(s); }
};
struct ImgRleAvx2 {
    [[maybe_unused]] static constexpr bool WIDE = true;
};

/* How a decoded row reaches the frame buffer. */
enum class ImgRlePut {
    COPY,        /* the values as they are */
    MAP,         /* through the colour map, two values to a lookup */
    TRANSPARENT, /* through the colour map, file value 0 not written */
};

/* The colour map for two values at once: entry hi * 256 + lo holds map[lo]
 * in its low byte and map[hi] in its high byte, the order the two bytes have
 * in memory. */
std::uint16_t img_rle_pair_map[65536];

} // namespace

/* img_rle_stale:
 *  whether a table built from `from` must be built again for `map`; when
 *  so, `map` is recorded as what it will be built from.  Pictures loaded
 *  one after another onto the same palette share their map.
 */
bool img_rle_stale(ImgRleBuiltFrom* from, const std::uint8_t* map)
{
    if (from->built && std::memcmp(from->map, map, 256) == 0)
        return false;
    std::memcpy(from->map, map, 256);
    from->built = true;
    return true;
}

namespace {

ImgRleBuiltFrom img_rle_pair_map_of;

/* img_rle_pair_map_make:
 *  fills the pair map from a colour map (65536 entries, built a row of 256
 *  at a time), unless it already holds that map's pairs.
 */
void img_rle_pair_map_make(const std::uint8_t* map)
{
    if (!img_rle_stale(&img_rle_pair_map_of, map))
        return;
    /* a local copy, widened: the rows below are then plain vector ORs */
    std::uint16_t low[256];
    for (int lo = 0; lo < 256; lo++)
        low[lo] = map[lo];
    for (int hi = 0; hi < 256; hi++) {
        const std::uint16_t high = static_cast<std::uint16_t>(low[hi] << 8);
        std::uint16_t* row = img_rle_pair_map + hi * 256;
        for (int lo = 0; lo < 256; lo++)
            row[lo] = static_cast<std::uint16_t>(high | low[lo]);
    }
}

/* img_rle_put:
 *  positions [from, to) of the row buffer to frame-buffer bytes base + from
 *  on.  With Wide, the colour map goes through the AVX2 tables (the caller
 *  has made them); otherwise through the pair map, or byte by byte when
 *  transparent.
 */
template <bool Wide>
void img_rle_put(std::uint8_t* fb, std::int64_t base, std::int64_t from, std::int64_t to,
                 const std::uint8_t* map, ImgRlePut how)
{
    if (from >= to)
        return;
    const std::uint8_t* src = img_rle_row + from;
    std::uint8_t* dst = fb + base + from;
    const std::size_t n = static_cast<std::size_t>(to - from);
    if (how == ImgRlePut::COPY) {
        std::memcpy(dst, src, n);
        return;
    }
    std::size_t i = 0;
    if constexpr (Wide)
        i = img_rle_map_avx2(src, dst, n, how == ImgRlePut::TRANSPARENT);
    if (how == ImgRlePut::TRANSPARENT) {
        for (; i < n; i++)
            if (src[i])
                dst[i] = map[src[i]];
        return;
    }
    /* eight values to a load and a store, in four lookups */
    if constexpr (!Wide) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t in;
            std::memcpy(&in, src + i, 8);
            const std::uint64_t out = static_cast<std::uint64_t>(img_rle_pair_map[in & 0xFFFF]) |
                                      static_cast<std::uint64_t>(img_rle_pair_map[(in >> 16) & 0xFFFF]) << 16 |
                                      static_cast<std::uint64_t>(img_rle_pair_map[(in >> 32) & 0xFFFF]) << 32 |
                                      static_cast<std::uint64_t>(img_rle_pair_map[in >> 48]) << 48;
            std::memcpy(dst + i, &out, 8);
        }
    }
    for (; i < n; i++)
        dst[i] = map[src[i]];
}

} // namespace

/* img_rle_decode_bytes:
 *  the byte decoder: each literal and run straight into the frame buffer.
 */
void img_rle_decode_bytes(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    const ImgRleWindows w = img_rle_windows(t);
    const std::uint8_t* map = t.map;
    ImgRleSource src{r, r->chunk + r->pos, r->chunk + r->len};

    for (std::uint32_t row = 0; row < t.height; row++) {
        const std::int64_t y = static_cast<std::int64_t>(t.y0) + row;
        if (y >= GFX_HEIGHT)
            break;
        /* a row above the frame buffer is decoded with empty windows */
        const bool shown = y >= 0;
        const std::int64_t base = shown ? y * GFX_WIDTH + w.x0 : 0;
        const std::int64_t plo = shown ? w.lo : 0, phi = shown ? w.pic_hi : 0;
        const std::int64_t olo = shown ? w.over_lo : 0, ohi = shown ? w.hi : 0;
        std::int64_t p = 0;
        while (p < w.row_bytes) {
            std::uint8_t c;
            if (!img_rle_fetch(&src, &c))
                return;
            if ((c & 0xC0) != 0xC0) {
                if (p >= plo && p < phi && c != w.clear)
                    fb[base + p] = map[c];
                p++;
                continue;
            }
            const std::int64_t n = c & 0x3F;
            std::uint8_t v;
            if (!img_rle_fetch(&src, &v))
                return;
            if (v != w.clear) {
                img_rle_fill(fb, base + std::max(p, plo), base + std::min(p + n, phi), map[v]);
                if (p + n > olo)
                    img_rle_fill(fb, base + std::max(p, olo), base + std::min(p + n, ohi), map[v]);
            }
            p += n;
        }
    }
    r->pos = static_cast<std::uint32_t>(src.s - r->chunk);
}

namespace {

/* img_rle_put_how:
 *  how the decoded rows of t reach the frame buffer: copied as they are
 *  when nothing is transparent and the colour map changes no value.
 */
ImgRlePut img_rle_put_how(const ImgRleTarget& t)
{
    if (t.transparent)
        return ImgRlePut::TRANSPARENT;
    for (int i = 0; i < 256; i++)
        if (t.map[i] != i)
            return ImgRlePut::MAP;
    return ImgRlePut::COPY;
}

/* img_rle_maps_make:
 *  the colour-map tables that the form reads for rows put `how`.
 */
template <class Forms>
void img_rle_maps_make(const std::uint8_t* map, ImgRlePut how)
{
    if constexpr (Forms::WIDE) {
        if (how != ImgRlePut::COPY)
            img_rle_nibble_map_make(map);
    } else if (how == ImgRlePut::MAP) {
        img_rle_pair_map_make(map);
    }
}

/* img_rle_block_items:
 *  the items of the 64-byte block s from byte `at` on, whose run headers
 *  are `headers` (none before `at`), decoded to *out_p up to the row's end
 *  (row_end): the literals up to each header copied, its run filled.
 *  Returns where the next item starts: 64 or 65 when the block is done,
 *  else the first item of the next row.
 */
inline std::ptrdiff_t img_rle_block_items(const std::uint8_t* s, std::uint64_t headers, std::ptrdiff_t at,
                                          std::uint8_t** out_p, std::uint8_t* row_end)
{
    std::uint8_t* out = *out_p;
    for (;;) {
        const std::ptrdiff_t room = row_end - out;
        if (!headers) {
            /* the literals after the block's last header, up to the row's
             * end */
            if (room > 0) {
                /* no loop on the span's length: 64 bytes cover it, and the
                 * row buffer's slack their surplus */
                /* none when the last header stood at 63 (at is then 65);
                 * kept to 0 by a mask, not a branch */
                const std::ptrdiff_t end = 64 < at + room ? 64 : at + room;
                const std::ptrdiff_t gap = end - at;
                const std::ptrdiff_t span = gap & ~(gap >> (8 * sizeof gap - 1));
                std::memcpy(out, s + at, 16);
                std::memcpy(out + 16, s + at + 16, 16);
                std::memcpy(out + 32, s + at + 32, 16);
                std::memcpy(out + 48, s + at + 48, 16);
                out += span;
                at += span;
            }
            break;
        }
        /* the literals [at, i), then the run of the header at i */
        const std::ptrdiff_t i = std::countr_zero(headers);
        headers &= headers - 1;
        const std::ptrdiff_t span = i - at;
        const std::ptrdiff_t n = s[i] & 0x3F;
        const std::uint64_t fill = 0x0101010101010101ull * s[i + 1];
        if (span + n >= room) {
            /* the row ends in this item; when the literals reach its end,
             * the header is the next row's */
            if (span >= room) {
                for (std::ptrdiff_t j = 0; j < room; j += 16)
                    std::memcpy(out + j, s + at + j, 16);
                out += room;
                at += room;
                break;
            }
            headers = 0;
        }
        /* two copies serve the usual short span; no branch on its length,
         * which the picture decides */
        std::memcpy(out, s + at, 16);
        std::memcpy(out + 16, s + at + 16, 16);
        for (std::ptrdiff_t j = 32; j < span; j += 16)
            std::memcpy(out + j, s + at + j, 16);
        out += span;
        std::memcpy(out, &fill, 8);
        for (std::ptrdiff_t j = 8; j < n; j += 8)
            std::memcpy(out + j, &fill, 8);
        out += n;
        at = i + 2;
    }
    *out_p = out;
    return at;
}

/* img_rle_block:
 *  the row decoder's step over the 64 file bytes at the reader's place
 *  (the chunk holds them and the 64 a span copy may read past them), into
 *  row positions p on of a row of row_bytes; returns the new p.  With
 *  AVX2, the block step of rle_decode_avx2.cpp does what it can and the
 *  item loop the rest.
 */
template <class Forms>
inline std::int64_t img_rle_block(ImgRleSource* src, std::uint8_t* row_buf, std::int64_t p,
                                  std::int64_t row_bytes)
{
    const std::uint8_t* const s = src->s;
    std::uint8_t* out = row_buf + p;
    std::uint8_t* const row_end = row_buf + row_bytes;
    std::ptrdiff_t at;
    if constexpr (Forms::WIDE) {
        std::uint64_t headers;
        at = img_rle_block_avx2(s, &headers, &out, row_end);
        if (at < 64)
            at = img_rle_block_items(s, headers & ~0ull << at, at, &out, row_end);
    } else {
        at = img_rle_block_items(s, img_rle_headers_true(Forms::headers(s)), 0, &out, row_end);
    }
    src->s += at;
    return out - row_buf;
}

/* img_rle_word:
 *  the row decoder's step over the eight file bytes at the reader's place
 *  (the chunk holds them and the run value after them, and the row eight
 *  more positions), into row positions p on; returns the new p.
 */
inline std::int64_t img_rle_word(ImgRleSource* src, std::uint8_t* row_buf, std::int64_t p)
{
    std::uint64_t word;
    std::memcpy(&word, src->s, 8);
    std::memcpy(row_buf + p, &word, 8);
    /* k literals, then (when k < 8) a run header and its value; no branch
     * on either, since which one comes is the picture's and cannot be
     * foretold. */
    const std::uint64_t headers = word & word << 1 & IMG_RLE_TOP;
    const int k = std::countr_zero(headers) >> 3;
    const int run = k < 8;
    const std::int64_t n = (src->s[k] & 0x3F) & -run;
    const std::uint64_t fill = 0x0101010101010101ull * src->s[k + 1];
    src->s += k + 2 * run;
    p += k;
    std::memcpy(row_buf + p, &fill, 8);
    for (std::int64_t i = 8; i < n; i += 8)
        std::memcpy(row_buf + p + i, &fill, 8);
    return p + n;
}

/* img_rle_item:
 *  the row decoder's step over one item, a literal or a run, taken byte by
 *  byte through the reader into row position *p on; false when the data
 *  runs out first.
 */
inline bool img_rle_item(ImgRleSource* src, std::uint8_t* row_buf, std::int64_t* p)
{
    std::uint8_t c;
    if (!img_rle_fetch(src, &c))
        return false;
    if ((c & 0xC0) != 0xC0) {
        row_buf[(*p)++] = c;
        return true;
    }
    std::uint8_t v;
    if (!img_rle_fetch(src, &v))
        return false;
    const std::int64_t n = c & 0x3F;
    std::memset(row_buf + *p, v, static_cast<std::size_t>(n));
    *p += n;
    return true;
}

/* img_rle_row_decode:
 *  one file row of row_bytes positions into the row buffer, each step the
 *  widest that the data left in the reader's chunk allows.  Returns the
 *  positions decoded: row_bytes or a few more (a run's surplus), or fewer
 *  when the data runs out inside the row, *ended then set.
 */
template <class Forms>
inline std::int64_t img_rle_row_decode(ImgRleSource* src, std::int64_t row_bytes, bool* ended)
{
    std::uint8_t* row_buf = img_rle_row;
    std::int64_t p = 0;
    while (p < row_bytes) {
        if (src->e - src->s >= 128) {
            p = img_rle_block<Forms>(src, row_buf, p, row_bytes);
        } else if (src->e - src->s >= 16 && p + 8 <= row_bytes) {
            p = img_rle_word(src, row_buf, p);
        } else if (!img_rle_item(src, row_buf, &p)) {
            *ended = true;
            break;
        }
    }
    return p;
}

/* img_rle_rows:
 *  the row decoder in the form Forms: each file row decoded into the row
 *  buffer, then its shown part put into the frame buffer.  Row positions
 *  [0, p) hold the file values decoded so far; when the data runs out
 *  inside a row, those reach the frame buffer and the rest of the row stays
 *  as it was, as with the byte decoder.
 */
template <class Forms>
void img_rle_rows(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    const ImgRleWindows w = img_rle_windows(t);
    const ImgRlePut how = img_rle_put_how(t);
    img_rle_maps_make<Forms>(t.map, how);
    ImgRleSource src{r, r->chunk + r->pos, r->chunk + r->len};

    for (std::uint32_t row = 0; row < t.height; row++) {
        const std::int64_t y = static_cast<std::int64_t>(t.y0) + row;
        if (y >= GFX_HEIGHT)
            break;
        bool ended = false;
        const std::int64_t p = img_rle_row_decode<Forms>(&src, w.row_bytes, &ended);
        if (y >= 0) {
            const std::int64_t base = y * GFX_WIDTH + w.x0;
            img_rle_put<Forms::WIDE>(fb, base, w.lo, std::min(w.pic_hi, p), t.map, how);
            img_rle_put<Forms::WIDE>(fb, base, w.over_lo, std::min(w.hi, p), t.map, how);
        }
        if (ended)
            return;
    }
    r->pos = static_cast<std::uint32_t>(src.s - r->chunk);
}

} // namespace

/* img_rle_decode_rows:
 *  the row decoder with the quickest header test the compiler allows, and
 *  the colour map through AVX2 where the processor has it.
 */
void img_rle_decode_rows(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    if constexpr (GFX_SSE2) {
        if (img_rle_has_avx2())
            img_rle_rows<ImgRleAvx2>(r, t, fb);
        else
            img_rle_rows<ImgRleSse2>(r, t, fb);
    } else {
        img_rle_rows<ImgRlePlain>(r, t, fb);
    }
}

/* img_rle_decode_rows_sse2:
 *  the row decoder with the SSE2 header test where the compiler has it and
 *  the pair map: what img_rle_decode_rows does without AVX2.
 */
void img_rle_decode_rows_sse2(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    if constexpr (GFX_SSE2)
        img_rle_rows<ImgRleSse2>(r, t, fb);
    else
        img_rle_rows<ImgRlePlain>(r, t, fb);
}

/* img_rle_decode_rows_plain:
 *  the row decoder with the plain header test and the plain colour map, on
 *  every target.
 */
void img_rle_decode_rows_plain(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    img_rle_rows<ImgRlePlain>(r, t, fb);
}

/* img_rle_decode:
 *  decodes t.height rows of run-length data from the reader into the frame
 *  buffer at (t.x0, t.y0); stops early, leaving the rest unchanged, when the
 *  data runs out.
 */
void img_rle_decode(ImgReader* r, const ImgRleTarget& t, FrameBuffer fb)
{
    if (t.row_bytes <= IMG_RLE_ROW_MAX)
        img_rle_decode_rows(r, t, fb);
    else
        img_rle_decode_bytes(r, t, fb);
}

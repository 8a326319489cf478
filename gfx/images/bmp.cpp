// bmp.cpp - the BMP loader.
//
// Reads uncompressed 8-bit Windows bitmaps as the usual writers make them:
// an information header of 40 bytes or one of its longer successors, a
// colour table of up to 256 entries (blue, green, red, reserved) right after
// it, pixel data at bfOffBits, rows padded to a multiple of 4 bytes, stored
// bottom row first or, with a negative height, top row first.  Other depths,
// compressions and the old 12-byte header are refused.  The picture goes to
// (x0, y0), upright; colour-table entries the file does not have are black.
//
// File header (14 bytes) and information header, little-endian:
//   0 bfType "BM"  2 bfSize  6 bfReserved1, 2  10 bfOffBits
//  14 biSize  18 biWidth  22 biHeight  26 biPlanes  28 biBitCount
//  30 biCompression  34 biSizeImage  38, 42 pixels per metre
//  46 biClrUsed  50 biClrImportant
#include "gfx/images/img.h"

#include <cstring>

#include "gfx/images/img_read.h"
#include "gfx/palette.h"

namespace {

constexpr int BMP_FILE_HEADER_SIZE = 14;
constexpr int BMP_INFO_HEADER_SIZE = 40;

/* The headers of the picture being loaded. */
std::uint8_t bmp_file_header[BMP_FILE_HEADER_SIZE];
std::uint8_t bmp_info_header[BMP_INFO_HEADER_SIZE];

/* bmp_known_info_size:
 *  the information headers with the 40-byte layout at their start:
 *  BITMAPINFOHEADER, the two extended ones with colour masks, and the
 *  version 4 and 5 headers.
 */
bool bmp_known_info_size(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

/* The parts of a checked file the loading needs. */
struct BmpLayout {
    std::int64_t width, height; /* height > 0 */
    bool bottom_up;
    std::uint64_t data_at;
    Palette colours;            /* entries past the file's table black */
};

/* bmp_open:
 *  opens path and checks that it is a picture this loader reads: "BM", a
 *  known information header that the file holds whole, one plane, 8 bits,
 *  no compression, a width and height other than 0, at most 256 colours,
 *  pixel data after the headers and a colour table that is all there.
 *  IMG_LOADED with the reader open and the layout filled in; IMG_MISSING or
 *  IMG_MALFORMED with the reader closed.
 */
ImgStatus bmp_open(ImgReader* r, const char* path, BmpLayout* layout)
{
    if (!img_read_open(r, path))
        return IMG_MISSING;
    if (img_read_block(r, bmp_file_header, BMP_FILE_HEADER_SIZE) != BMP_FILE_HEADER_SIZE ||
        img_read_block(r, bmp_info_header, BMP_INFO_HEADER_SIZE) != BMP_INFO_HEADER_SIZE) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    const std::uint32_t info_size = gfx_read_le32(bmp_info_header + 0);
    const std::int32_t width = static_cast<std::int32_t>(gfx_read_le32(bmp_info_header + 4));
    const std::int32_t height = static_cast<std::int32_t>(gfx_read_le32(bmp_info_header + 8));
    const std::uint32_t planes = gfx_read_le16(bmp_info_header + 12);
    const std::uint32_t bits = gfx_read_le16(bmp_info_header + 14);
    const std::uint32_t compression = gfx_read_le32(bmp_info_header + 16);
    std::uint32_t colours_used = gfx_read_le32(bmp_info_header + 32);
    const std::uint64_t data_at = gfx_read_le32(bmp_file_header + 10);
    const std::uint64_t table_at = BMP_FILE_HEADER_SIZE + static_cast<std::uint64_t>(info_size);
    if (bmp_file_header[0] != 'B' || bmp_file_header[1] != 'M' || !bmp_known_info_size(info_size) ||
        planes != 1 || bits != 8 || compression != 0 || width <= 0 || height == 0 ||
        height == INT32_MIN || colours_used > 256 || data_at < table_at || table_at > r->size) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    /* A colour table runs from the end of the information header to the
     * pixel data at most. */
    if (colours_used == 0)
        colours_used = 256;
    if (colours_used > (data_at - table_at) / 4)
        colours_used = static_cast<std::uint32_t>((data_at - table_at) / 4);
    std::uint8_t table[1024];
    img_read_seek(r, table_at);
    if (img_read_block(r, table, colours_used * 4) != colours_used * 4) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    std::memset(layout->colours, 0, sizeof layout->colours);
    for (std::uint32_t i = 0; i < colours_used; i++) {
        layout->colours[i * 3 + 0] = table[i * 4 + 2];
        layout->colours[i * 3 + 1] = table[i * 4 + 1];
        layout->colours[i * 3 + 2] = table[i * 4 + 0];
    }
    layout->width = width;
    layout->bottom_up = height > 0;
    layout->height = height > 0 ? static_cast<std::int64_t>(height) : -static_cast<std::int64_t>(height);
    layout->data_at = data_at;
    return IMG_LOADED;
}

} // namespace

/* img_probe_bmp:
 *  whether img_load_bmp reads the file, and the picture's size.
 */
bool img_probe_bmp(const char* path, ImgInfo* info)
{
    BmpLayout layout;
    if (bmp_open(&img_reader, path, &layout) != IMG_LOADED)
        return false;
    img_read_close(&img_reader);
    info->width = static_cast<std::uint32_t>(layout.width);
    info->height = static_cast<std::uint32_t>(layout.height);
    return true;
}

/* img_load_bmp:
 *  checks both headers, reads the colour table and makes sure the file
 *  holds every row of pixels before anything is written; a file that fails
 *  changes nothing.  Then the palette goes to the caller and, through
 *  pal_set, to the DAC, and the rows that fall inside the frame buffer are
 *  read straight to their places.
 */
void img_load_bmp(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                  FrameBuffer fb)
{
    ImgReader* r = &img_reader;
    BmpLayout layout;
    const ImgStatus opened = bmp_open(r, path, &layout);
    if (opened != IMG_LOADED)
        return img_fail(r, path, opened, "is not an uncompressed 8-bit BMP picture");
    /* Every row, padding and all (at most 2^31 rows of 2^31 + 3 bytes: no
     * overflow in 64 bits). */
    const std::uint64_t row_stride = (static_cast<std::uint64_t>(layout.width) + 3) / 4 * 4;
    if (layout.data_at + row_stride * static_cast<std::uint64_t>(layout.height) > r->size)
        return img_fail(r, path, IMG_MALFORMED, "ends before its picture is complete");
    std::memcpy(palette, layout.colours, sizeof layout.colours);
    pal_set(layout.colours);

    /* Visible part: picture columns [col_lo, col_hi) and rows [row_lo, row_hi). */
    const bool bottom_up = layout.bottom_up;
    const std::int64_t w = layout.width, h = layout.height;
    const std::uint64_t data_at = layout.data_at;
    const std::int64_t stride = (w + 3) / 4 * 4;
    const std::int64_t col_lo = x0 < 0 ? -x0 : 0;
    const std::int64_t col_hi = w < GFX_WIDTH - x0 ? w : GFX_WIDTH - x0;
    const std::int64_t row_lo = y0 < 0 ? -y0 : 0;
    const std::int64_t row_hi = h < GFX_HEIGHT - y0 ? h : GFX_HEIGHT - y0;
    const bool transparent = (flags & IMG_TRANSPARENT) != 0;
    if (col_lo < col_hi) {
        const std::uint32_t n = static_cast<std::uint32_t>(col_hi - col_lo);
        std::uint8_t line[GFX_WIDTH];
        /* In the order the rows are stored, so the file is read forwards. */
        for (std::int64_t k = row_lo; k < row_hi; k++) {
            const std::int64_t row = bottom_up ? row_hi - 1 - (k - row_lo) : k;
            const std::int64_t file_row = bottom_up ? h - 1 - row : row;
            img_read_seek(r, data_at + static_cast<std::uint64_t>(file_row * stride + col_lo));
            std::uint8_t* dst = fb + (y0 + row) * GFX_WIDTH + x0 + col_lo;
            std::uint32_t got;
            if (!transparent) {
                got = img_read_block(r, dst, n);
            } else {
                got = img_read_block(r, line, n);
                for (std::uint32_t i = 0; i < got; i++)
                    if (line[i])
                        dst[i] = line[i];
            }
            if (got < n)
                break;
        }
    }
    img_read_close(r);
    img_last_status = img_size_status(static_cast<std::uint64_t>(layout.width), static_cast<std::uint64_t>(layout.height));
}

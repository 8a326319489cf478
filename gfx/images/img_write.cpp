// img_write.cpp - the PCX, RLE and BMP encoders.
//
// The run-length code is the one the loaders read: a run header C0h | n
// (n = 1..63) followed by the value, or a single byte for a pixel below C0h
// that does not repeat.  A run never reaches past the end of its row, so any
// reader, whether it carries runs over rows or not, decodes the same picture.
#include "gfx/images/img_write.h"

#include <cstdio>
#include <cstring>

namespace {

/* img_write_u16:
 *  appends a little-endian 16-bit value.
 */
void img_write_u16(std::vector<std::uint8_t>* out, std::uint32_t v)
{
    out->push_back(static_cast<std::uint8_t>(v));
    out->push_back(static_cast<std::uint8_t>(v >> 8));
}

/* img_write_u32:
 *  appends a little-endian 32-bit value.
 */
void img_write_u32(std::vector<std::uint8_t>* out, std::uint32_t v)
{
    img_write_u16(out, v & 0xFFFF);
    img_write_u16(out, v >> 16);
}

/* img_write_rle_row:
 *  appends the run-length code of n bytes.
 */
void img_write_rle_row(std::vector<std::uint8_t>* out, const std::uint8_t* row, int n)
{
    int i = 0;
    while (i < n) {
        const std::uint8_t v = row[i];
        int run = 1;
        while (i + run < n && run < 63 && row[i + run] == v)
            run++;
        if (run > 1 || (v & 0xC0) == 0xC0) {
            out->push_back(static_cast<std::uint8_t>(0xC0 | run));
            out->push_back(v);
        } else {
            out->push_back(v);
        }
        i += run;
    }
}

/* img_write_size_ok:
 *  whether a picture of this size can be given in fields of the given limit.
 */
bool img_write_size_ok(const std::uint8_t* pixels, int width, int height, int limit)
{
    return pixels && width >= 1 && height >= 1 && width <= limit && height <= limit;
}

} // namespace

/* img_encode_pcx:
 *  header, rows padded with 0 to an even length, marker 12, palette.
 */
bool img_encode_pcx(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out)
{
    if (!img_write_size_ok(pixels, width, height, 65535))
        return false;
    const int bytes_per_line = (width + 1) & ~1;
    out->clear();
    out->push_back(10);  /* Manufacturer */
    out->push_back(5);   /* Version: 3.0 and later, with a 256-colour palette */
    out->push_back(1);   /* Encoding: run-length */
    out->push_back(8);   /* BitsPerPixel */
    img_write_u16(out, 0);                                    /* Xmin */
    img_write_u16(out, 0);                                    /* Ymin */
    img_write_u16(out, static_cast<std::uint32_t>(width - 1));  /* Xmax */
    img_write_u16(out, static_cast<std::uint32_t>(height - 1)); /* Ymax */
    img_write_u16(out, 72);                                   /* HDpi */
    img_write_u16(out, 72);                                   /* VDpi */
    /* Colormap: the first 16 colours, for readers of 16-colour pictures */
    out->insert(out->end(), pal, pal + 48);
    out->push_back(0);   /* Reserved */
    out->push_back(1);   /* NPlanes */
    img_write_u16(out, static_cast<std::uint32_t>(bytes_per_line)); /* BytesPerLine */
    img_write_u16(out, 1);                                    /* PaletteInfo: colour */
    img_write_u16(out, 0);                                    /* HscreenSize */
    img_write_u16(out, 0);                                    /* VscreenSize */
    out->resize(128, 0);                                      /* Filler */
    std::vector<std::uint8_t> row(static_cast<std::size_t>(bytes_per_line), 0);
    for (int y = 0; y < height; y++) {
        std::memcpy(row.data(), pixels + static_cast<std::size_t>(y) * width, static_cast<std::size_t>(width));
        img_write_rle_row(out, row.data(), bytes_per_line);
    }
    out->push_back(12);
    out->insert(out->end(), pal, pal + 768);
    return true;
}

/* img_encode_rle:
 *  the 801-byte header (a signature in the 29 bytes no loader reads), then
 *  the rows.
 */
bool img_encode_rle(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out)
{
    if (!img_write_size_ok(pixels, width, height, 65535))
        return false;
    static const char signature[29] = "hanframe RLE picture\r\n\x1A";
    out->assign(signature, signature + 29);
    img_write_u16(out, static_cast<std::uint32_t>(width));
    out->insert(out->end(), pal, pal + 768);
    img_write_u16(out, static_cast<std::uint32_t>(height));
    for (int y = 0; y < height; y++)
        img_write_rle_row(out, pixels + static_cast<std::size_t>(y) * width, width);
    return true;
}

/* img_encode_bmp:
 *  file header, 40-byte information header, 256 colours as blue, green,
 *  red, 0, then the rows bottom first, each padded to a multiple of 4.
 */
bool img_encode_bmp(const std::uint8_t* pixels, int width, int height, const Palette pal,
                    std::vector<std::uint8_t>* out)
{
    if (!img_write_size_ok(pixels, width, height, 32767))
        return false;
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) + 3) & ~3u;
    const std::uint32_t image_size = stride * static_cast<std::uint32_t>(height);
    const std::uint32_t data_at = 14 + 40 + 1024;
    out->clear();
    out->push_back('B');
    out->push_back('M');
    img_write_u32(out, data_at + image_size); /* bfSize */
    img_write_u32(out, 0);                    /* bfReserved1, bfReserved2 */
    img_write_u32(out, data_at);              /* bfOffBits */
    img_write_u32(out, 40);                   /* biSize */
    img_write_u32(out, static_cast<std::uint32_t>(width));
    img_write_u32(out, static_cast<std::uint32_t>(height)); /* positive: bottom-up */
    img_write_u16(out, 1);                    /* biPlanes */
    img_write_u16(out, 8);                    /* biBitCount */
    img_write_u32(out, 0);                    /* biCompression: none */
    img_write_u32(out, image_size);           /* biSizeImage */
    img_write_u32(out, 2835);                 /* biXPelsPerMeter: 72 dpi */
    img_write_u32(out, 2835);                 /* biYPelsPerMeter */
    img_write_u32(out, 256);                  /* biClrUsed */
    img_write_u32(out, 0);                    /* biClrImportant: all */
    for (int i = 0; i < 256; i++) {
        out->push_back(pal[i * 3 + 2]);
        out->push_back(pal[i * 3 + 1]);
        out->push_back(pal[i * 3 + 0]);
        out->push_back(0);
    }
    for (int y = height - 1; y >= 0; y--) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width;
        out->insert(out->end(), row, row + width);
        out->resize(out->size() + (stride - static_cast<std::uint32_t>(width)), 0);
    }
    return true;
}

/* img_write_file:
 *  the bytes to path, replacing what was there.
 */
bool img_write_file(const char* path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

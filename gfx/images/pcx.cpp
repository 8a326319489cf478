// pcx.cpp - the PCX loader.
//
// Reads 8-bit, single-plane, run-length coded PCX pictures, the 256-colour
// kind whose palette fills the file's last 768 bytes (after a marker byte
// 12, which is not tested).  The picture is Xmax - Xmin + 1 pixels wide and
// Ymax - Ymin + 1 rows high and goes to (x0, y0); each file row holds
// BytesPerLine decoded bytes, of which those past the picture's width
// (the pad byte of an odd width) are not shown.
//
// Header fields, all little-endian:
//   0 Manufacturer (10)   1 Version   2 Encoding (1 = run-length)
//   3 BitsPerPixel        4 Xmin      6 Ymin      8 Xmax      10 Ymax
//  12 HDpi  14 VDpi  16 Colormap (48)  64 Reserved  65 NPlanes
//  66 BytesPerLine  68 PaletteInfo  70 HscreenSize  72 VscreenSize  74 Filler
#include "gfx/images/img.h"

#include <cstring>

#include "gfx/images/img_read.h"
#include "gfx/palette.h"

namespace {

constexpr int PCX_HEADER_SIZE = 128;
constexpr int PCX_PALETTE_SIZE = 768;

constexpr int PCX_MANUFACTURER = 0;
constexpr int PCX_ENCODING = 2;
constexpr int PCX_BITS_PER_PIXEL = 3;
constexpr int PCX_XMIN = 4;
constexpr int PCX_YMIN = 6;
constexpr int PCX_XMAX = 8;
constexpr int PCX_YMAX = 10;
constexpr int PCX_NPLANES = 65;
constexpr int PCX_BYTES_PER_LINE = 66;

constexpr std::uint8_t PCX_MAGIC = 10;
constexpr std::uint8_t PCX_RUN_LENGTH = 1;
constexpr std::uint8_t PCX_PALETTE_MARKER = 12;

/* The header of the picture being loaded. */
std::uint8_t pcx_header[PCX_HEADER_SIZE];

/* pcx_identity:
 *  the colour map of a picture shown in its own colours.
 */
const ColourMap& pcx_identity()
{
    static ColourMap map;
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; i++)
            map[i] = static_cast<std::uint8_t>(i);
        made = true;
    }
    return map;
}

/* The parts of a checked file the decoding needs. */
struct PcxLayout {
    std::uint32_t width, height, row_bytes;
    std::uint64_t palette_at, data_end;
};

/* pcx_open:
 *  opens path and checks that it is a picture this loader reads: long
 *  enough for header and palette, signature 10, run-length coding, 8 bits
 *  in one plane, Xmax >= Xmin and Ymax >= Ymin.  IMG_LOADED with the reader
 *  open and the layout filled in; IMG_MISSING or IMG_MALFORMED with the
 *  reader closed.
 */
ImgStatus pcx_open(ImgReader* r, const char* path, PcxLayout* layout)
{
    if (!img_read_open(r, path))
        return IMG_MISSING;
    if (r->size < PCX_HEADER_SIZE + PCX_PALETTE_SIZE ||
        img_read_block(r, pcx_header, PCX_HEADER_SIZE) != PCX_HEADER_SIZE) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    const std::uint16_t xmin = gfx_read_le16(pcx_header + PCX_XMIN), ymin = gfx_read_le16(pcx_header + PCX_YMIN);
    const std::uint16_t xmax = gfx_read_le16(pcx_header + PCX_XMAX), ymax = gfx_read_le16(pcx_header + PCX_YMAX);
    if (pcx_header[PCX_MANUFACTURER] != PCX_MAGIC || pcx_header[PCX_ENCODING] != PCX_RUN_LENGTH ||
        pcx_header[PCX_BITS_PER_PIXEL] != 8 || pcx_header[PCX_NPLANES] != 1 || xmax < xmin ||
        ymax < ymin) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    layout->width = static_cast<std::uint32_t>(xmax - xmin) + 1;
    layout->height = static_cast<std::uint32_t>(ymax - ymin) + 1;
    const std::uint32_t bytes_per_line = gfx_read_le16(pcx_header + PCX_BYTES_PER_LINE);
    layout->row_bytes = bytes_per_line > layout->width ? bytes_per_line : layout->width;
    layout->palette_at = r->size - PCX_PALETTE_SIZE;
    /* The marker byte ends the image data when it is there. */
    layout->data_end = layout->palette_at;
    std::uint8_t marker = 0;
    if (img_read_at(r, layout->palette_at - 1, &marker, 1) == 1 && marker == PCX_PALETTE_MARKER)
        layout->data_end--;
    return IMG_LOADED;
}

} // namespace

/* img_probe_pcx:
 *  whether img_load_pcx reads the file, and the picture's size.
 */
bool img_probe_pcx(const char* path, ImgInfo* info)
{
    PcxLayout layout;
    if (pcx_open(&img_reader, path, &layout) != IMG_LOADED)
        return false;
    img_read_close(&img_reader);
    info->width = layout.width;
    info->height = layout.height;
    return true;
}

/* img_load_pcx:
 *  checks the header and reads the palette before anything is written; a
 *  file that fails either changes nothing.  Then the image data between
 *  the header and the palette is decoded into the frame buffer, and only
 *  when it held the whole picture does the palette go to the DAC (as
 *  pal_set writes it) and to the caller.
 */
void img_load_pcx(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                  FrameBuffer fb)
{
    ImgReader* r = &img_reader;
    PcxLayout layout;
    const ImgStatus opened = pcx_open(r, path, &layout);
    if (opened != IMG_LOADED)
        return img_fail(r, path, opened, "is not an 8-bit single-plane run-length PCX picture");
    std::uint8_t colours[PCX_PALETTE_SIZE];
    if (img_read_at(r, layout.palette_at, colours, PCX_PALETTE_SIZE) != PCX_PALETTE_SIZE)
        return img_fail(r, path, IMG_MALFORMED, "cannot be read to its palette");

    ImgRleTarget t;
    t.x0 = x0;
    t.y0 = y0;
    t.width = layout.width;
    t.height = layout.height;
    t.row_bytes = layout.row_bytes;
    t.map = pcx_identity();
    t.transparent = (flags & IMG_TRANSPARENT) != 0;
    img_read_seek(r, PCX_HEADER_SIZE);
    img_read_set_limit(r, layout.data_end);
    if (!img_rle_decode_whole(r, t, fb))
        return img_fail(r, path, IMG_MALFORMED, "ends before its picture is complete");
    img_read_close(r);
    pal_set(colours);
    std::memcpy(palette, colours, PCX_PALETTE_SIZE);
    img_last_status = img_size_status(layout.width, layout.height);
}

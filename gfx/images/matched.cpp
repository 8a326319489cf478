// matched.cpp - the palette-matched loader of the RLE picture file.
//
// The file: an 801-byte header, then PCX run-length image data.
//     0  29 bytes   not interpreted (our encoder writes a signature here)
//    29   2 bytes   width, unsigned, little-endian
//    31 768 bytes   palette, red, green, blue per entry, 8 bits each
//   799   2 bytes   height, unsigned, little-endian
//   801             image data, `width` pixels per row
// A width or height of 0 stands for the whole frame buffer's (640, 480).
//
// In palette mode the file's palette goes to the DAC and to the caller and
// the pixels keep their values.  In matching mode (IMG_MATCH_PALETTE) the
// DAC is read and left as it is, and each file colour is replaced by the
// nearest entry of the palette on display.
#include "gfx/images/img.h"

#include <cstring>

#include "gfx/images/img_read.h"
#include "gfx/palette.h"
#include "platform/pc.h"

namespace {

constexpr int RLE_HEADER_SIZE = 801;
constexpr int RLE_WIDTH = 29;
constexpr int RLE_PALETTE = 31;
constexpr int RLE_HEIGHT = 799;

constexpr std::uint16_t RLE_PORT_DAC_READ_INDEX = 0x3C7;
constexpr std::uint16_t RLE_PORT_DAC_DATA = 0x3C9;

/* The header of the picture being loaded. */
std::uint8_t rle_header[RLE_HEADER_SIZE];

/* rle_dac_read:
 *  the palette on display: the read index set to 0 once, then 768 reads of
 *  the data port in one string read (the DAC steps to the next entry after
 *  blue by itself), each 6-bit value widened to 8 bits.
 */
void rle_dac_read(Palette current)
{
    pc_outp(RLE_PORT_DAC_READ_INDEX, 0);
    pc_inp_block(RLE_PORT_DAC_DATA, current, 768);
    for (int i = 0; i < 768; i++)
        current[i] = static_cast<std::uint8_t>(current[i] << 2);
}

/* rle_open:
 *  opens path and reads the header: IMG_LOADED with the reader open,
 *  IMG_MISSING or IMG_MALFORMED (and closed) when the file cannot be read
 *  or is shorter than the header.
 */
ImgStatus rle_open(ImgReader* r, const char* path)
{
    if (!img_read_open(r, path))
        return IMG_MISSING;
    if (img_read_block(r, rle_header, RLE_HEADER_SIZE) != RLE_HEADER_SIZE) {
        img_read_close(r);
        return IMG_MALFORMED;
    }
    return IMG_LOADED;
}

} // namespace

/* img_probe_matched:
 *  whether img_load_matched reads the file, and the picture's size.
 */
bool img_probe_matched(const char* path, ImgInfo* info)
{
    if (rle_open(&img_reader, path) != IMG_LOADED)
        return false;
    img_read_close(&img_reader);
    const std::uint16_t width = gfx_read_le16(rle_header + RLE_WIDTH);
    const std::uint16_t height = gfx_read_le16(rle_header + RLE_HEIGHT);
    info->width = width ? width : GFX_WIDTH;
    info->height = height ? height : GFX_HEIGHT;
    return true;
}

/* img_match_map:
 *  the palette's nearest-colour search, from the file's colours to the
 *  current ones.
 */
void img_match_map(const Palette file, const Palette current, ColourMap map)
{
    pal_nearest_map(file, current, map);
}

/* img_load_matched:
 *  a file shorter than its header changes nothing, and so does one whose
 *  image data ends before the picture is complete.  Palette mode sets the
 *  DAC and the caller's palette from the header once the picture is in;
 *  matching mode builds the colour map from the DAC and touches neither.
 *  The transparency test is made on the file value, before mapping.
 */
void img_load_matched(const char* path, std::int16_t x0, std::int16_t y0, Palette palette, int flags,
                      FrameBuffer fb)
{
    ImgReader* r = &img_reader;
    const ImgStatus opened = rle_open(r, path);
    if (opened != IMG_LOADED)
        return img_fail(r, path, opened, "is shorter than the 801-byte header of an RLE picture");
    const std::uint8_t* colours = rle_header + RLE_PALETTE;
    ColourMap map;
    if (flags & IMG_MATCH_PALETTE) {
        Palette current;
        rle_dac_read(current);
        img_match_map(colours, current, map);
    } else {
        for (int k = 0; k < 256; k++)
            map[k] = static_cast<std::uint8_t>(k);
    }
    const std::uint16_t width = gfx_read_le16(rle_header + RLE_WIDTH), height = gfx_read_le16(rle_header + RLE_HEIGHT);

    ImgRleTarget t;
    t.x0 = x0;
    t.y0 = y0;
    t.width = width ? width : GFX_WIDTH;
    t.row_bytes = t.width;
    t.height = height ? height : GFX_HEIGHT;
    t.map = map;
    t.transparent = (flags & IMG_TRANSPARENT) != 0;
    if (!img_rle_decode_whole(r, t, fb))
        return img_fail(r, path, IMG_MALFORMED, "ends before its picture is complete");
    img_read_close(r);
    if (!(flags & IMG_MATCH_PALETTE)) {
        pal_set(colours);
        std::memcpy(palette, colours, 768);
    }
    img_last_status = img_size_status(t.width, t.height);
}

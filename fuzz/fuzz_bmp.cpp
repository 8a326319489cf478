// fuzz_bmp.cpp - img_load_bmp at every position and with every flag,
// against a plain model of the 8-bit BMP format (see fuzz_loader.h).
#include "fuzz_loader.h"

#include <utility>

using namespace fuzz;

namespace {

std::uint32_t fuzz_bmp_u32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(fuzz_le16(p)) | static_cast<std::uint32_t>(fuzz_le16(p + 2)) << 16;
}

/* fuzz_bmp_model:
 *  the rules of img_load_bmp: both headers there (54 bytes), "BM", an
 *  information header of 40, 52, 56, 108 or 124 bytes, one plane, 8 bits,
 *  no compression, width > 0, height neither 0 nor -2^31, at most 256
 *  colours, pixel data not before the colour table's start, and the colour
 *  table (0 colours meaning 256, no more than fit before the pixel data)
 *  all in the file.  Rows of (width + 3) / 4 * 4 bytes, bottom row first
 *  for a positive height; a file that does not hold every row whole, its
 *  padding too, changes nothing; else the visible rows are drawn.
 */
FuzzModel fuzz_bmp_model(const FuzzLoadCase& c, FuzzLoadState* s)
{
    FuzzModel m;
    const std::uint8_t* f = c.file;
    if (c.size < 54)
        return m;
    const std::uint32_t info_size = fuzz_bmp_u32(f + 14);
    const std::int32_t width = static_cast<std::int32_t>(fuzz_bmp_u32(f + 18));
    const std::int32_t height = static_cast<std::int32_t>(fuzz_bmp_u32(f + 22));
    const std::uint32_t planes = fuzz_le16(f + 26), bits = fuzz_le16(f + 28);
    const std::uint32_t compression = fuzz_bmp_u32(f + 30);
    std::uint64_t colours = fuzz_bmp_u32(f + 46);
    const std::uint64_t data_at = fuzz_bmp_u32(f + 10);
    const std::uint64_t table_at = 14 + static_cast<std::uint64_t>(info_size);
    const bool known = info_size == 40 || info_size == 52 || info_size == 56 || info_size == 108 || info_size == 124;
    if (f[0] != 'B' || f[1] != 'M' || !known || planes != 1 || bits != 8 || compression != 0 || width <= 0 ||
        height == 0 || height == INT32_MIN || colours > 256 || data_at < table_at)
        return m;
    if (colours == 0)
        colours = 256;
    if (colours > (data_at - table_at) / 4)
        colours = (data_at - table_at) / 4;
    if (table_at + colours * 4 > c.size)
        return m;
    m.accepted = true;
    m.width = static_cast<std::uint32_t>(width);
    const std::int64_t h = height > 0 ? height : -static_cast<std::int64_t>(height);
    m.height = static_cast<std::uint32_t>(h);
    const std::int64_t stride = (static_cast<std::int64_t>(width) + 3) / 4 * 4;
    m.status = fuzz_model_status(m, data_at + static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(h) <= c.size,
                                 &s->model_screen);
    if (m.status == IMG_MALFORMED)
        return m;
    std::memset(s->model_pal, 0, 768);
    for (std::uint64_t i = 0; i < colours; i++) {
        s->model_pal[i * 3 + 0] = f[table_at + i * 4 + 2];
        s->model_pal[i * 3 + 1] = f[table_at + i * 4 + 1];
        s->model_pal[i * 3 + 2] = f[table_at + i * 4 + 0];
    }
    fuzz_dac_set(&s->model_dac, s->model_pal);

    const bool bottom_up = height > 0;
    /* The visible rows of the picture, in the order the file holds them. */
    const std::int64_t row_lo = c.y0 < 0 ? -static_cast<std::int64_t>(c.y0) : 0;
    const std::int64_t row_hi = h < GFX_HEIGHT - c.y0 ? h : GFX_HEIGHT - c.y0;
    std::int64_t rows[GFX_HEIGHT];
    int nrows = 0;
    for (std::int64_t row = row_lo; row < row_hi; row++)
        rows[nrows++] = row;
    if (bottom_up)
        for (int i = 0; i < nrows / 2; i++)
            std::swap(rows[i], rows[nrows - 1 - i]);
    for (int r = 0; r < nrows; r++) {
        const std::int64_t row = rows[r];
        const std::int64_t file_row = bottom_up ? h - 1 - row : row;
        bool whole = true, any = false;
        /* The columns that fall inside the frame buffer. */
        const std::int64_t col_lo = c.x0 < 0 ? -static_cast<std::int64_t>(c.x0) : 0;
        const std::int64_t col_hi = width < GFX_WIDTH - c.x0 ? width : GFX_WIDTH - c.x0;
        for (std::int64_t col = col_lo; col < col_hi; col++) {
            const std::int64_t x = c.x0 + col;
            any = true;
            const std::uint64_t at = data_at + static_cast<std::uint64_t>(file_row * stride + col);
            if (at >= c.size) {
                whole = false;
                break;
            }
            const std::uint8_t v = f[at];
            if (!(c.flags & IMG_TRANSPARENT) || v != 0)
                s->model_screen.put(static_cast<std::size_t>((c.y0 + row) * GFX_WIDTH + x), v);
        }
        if (!any || !whole)
            break;
    }
    return m;
}

FuzzFile* fuzz_bmp_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_loader_init();
    fuzz_bmp_file = new FuzzFile("bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_loader_run(data, size, fuzz_bmp_file, ImgKind::BMP, fuzz_bmp_model);
}

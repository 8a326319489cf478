// fuzz_pcx.cpp - img_load_pcx at every position and with every flag,
// against a plain model of the PCX format (see fuzz_loader.h).
#include "fuzz_loader.h"

using namespace fuzz;

namespace {

/* fuzz_pcx_model:
 *  the rules of img_load_pcx: at least a 128-byte header and a 768-byte
 *  palette; signature 10, run-length coding, 8 bits in one plane and
 *  Xmax >= Xmin, Ymax >= Ymin, else nothing changes.  The palette is the
 *  file's last 768 bytes; the image data runs from byte 128 to the palette,
 *  less a marker byte 12 just before it, and when it ends before the rows
 *  the frame shows are complete nothing changes either.
 */
FuzzModel fuzz_pcx_model(const FuzzLoadCase& c, FuzzLoadState* s)
{
    FuzzModel m;
    const std::uint8_t* f = c.file;
    if (c.size < 128 + 768)
        return m;
    const std::uint16_t xmin = fuzz_le16(f + 4), ymin = fuzz_le16(f + 6);
    const std::uint16_t xmax = fuzz_le16(f + 8), ymax = fuzz_le16(f + 10);
    if (f[0] != 10 || f[2] != 1 || f[3] != 8 || f[65] != 1 || xmax < xmin || ymax < ymin)
        return m;
    m.accepted = true;
    m.width = static_cast<std::uint32_t>(xmax - xmin) + 1;
    m.height = static_cast<std::uint32_t>(ymax - ymin) + 1;
    const std::size_t palette_at = c.size - 768;
    std::size_t data_end = palette_at;
    if (f[palette_at - 1] == 12)
        data_end--;
    static std::uint8_t identity[256];
    for (int i = 0; i < 256; i++)
        identity[i] = static_cast<std::uint8_t>(i);
    const std::uint32_t bytes_per_line = fuzz_le16(f + 66);
    FuzzRleTarget t;
    t.x0 = c.x0;
    t.y0 = c.y0;
    t.width = m.width;
    t.row_bytes = bytes_per_line > m.width ? bytes_per_line : m.width;
    t.height = m.height;
    t.map = identity;
    t.transparent = (c.flags & IMG_TRANSPARENT) != 0;
    const bool whole = fuzz_rle_model(f + 128, data_end > 128 ? data_end - 128 : 0, t, &s->model_screen);
    m.status = fuzz_model_status(m, whole, &s->model_screen);
    if (whole) {
        std::memcpy(s->model_pal, f + palette_at, 768);
        fuzz_dac_set(&s->model_dac, f + palette_at);
    }
    return m;
}

FuzzFile* fuzz_pcx_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_loader_init();
    fuzz_pcx_file = new FuzzFile("pcx");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_loader_run(data, size, fuzz_pcx_file, ImgKind::PCX, fuzz_pcx_model);
}

// fuzz_matched.cpp - img_load_matched in both modes (the flags byte of the
// input chooses: bit 1 is IMG_MATCH_PALETTE), at every position, against a
// plain model of the RLE picture file (see fuzz_loader.h).
#include "fuzz_loader.h"

#include <unordered_map>

using namespace fuzz;

namespace {

/* fuzz_matched_nearest:
 *  the entry of current nearest to a colour by the sum of absolute
 *  component differences, the lowest index among equally near ones.
 */
std::uint8_t fuzz_matched_nearest(const std::uint8_t* colour, const std::uint8_t* current)
{
    int best = -1, best_j = 0;
    for (int j = 0; j < 256; j++) {
        int d = 0;
        for (int k = 0; k < 3; k++) {
            const int diff = current[j * 3 + k] - colour[k];
            d += diff < 0 ? -diff : diff;
        }
        if (best < 0 || d < best) {
            best = d;
            best_j = j;
        }
    }
    return static_cast<std::uint8_t>(best_j);
}

/* fuzz_matched_model:
 *  the rules of img_load_matched: a file shorter than its 801-byte header
 *  changes nothing, and so does one whose data ends before the rows the
 *  frame shows are complete.  Width at 29 and height at 799 (0 meaning 640 or 480),
 *  palette at 31, run-length data from 801 to the end, `width` positions a
 *  row.  Palette mode loads the palette into the DAC and the caller's copy;
 *  matching mode leaves both and maps each file value to the nearest colour
 *  in the DAC, the transparency test being made on the file value.
 */
FuzzModel fuzz_matched_model(const FuzzLoadCase& c, FuzzLoadState* s)
{
    FuzzModel m;
    const std::uint8_t* f = c.file;
    if (c.size < 801)
        return m;
    m.accepted = true;
    m.width = fuzz_le16(f + 29) ? fuzz_le16(f + 29) : GFX_WIDTH;
    m.height = fuzz_le16(f + 799) ? fuzz_le16(f + 799) : GFX_HEIGHT;
    std::uint8_t map[256];
    if (c.flags & IMG_MATCH_PALETTE) {
        fuzz_check(s->model_dac == fuzz_dac_of(fuzz_start_palette()), "the DAC did not start from its palette");
        std::uint8_t current[768];
        for (int i = 0; i < 768; i++)
            current[i] = static_cast<std::uint8_t>(s->model_dac[i] << 2);
        /* Every load starts from the same DAC, so the nearest entry of a
         * colour is worked out once for the run. */
        static std::unordered_map<std::uint32_t, std::uint8_t> known;
        for (int i = 0; i < 256; i++) {
            const std::uint8_t* colour = f + 31 + i * 3;
            const std::uint32_t key = colour[0] << 16 | colour[1] << 8 | colour[2];
            auto it = known.find(key);
            if (it == known.end())
                it = known.emplace(key, fuzz_matched_nearest(colour, current)).first;
            map[i] = it->second;
        }
    } else {
        for (int i = 0; i < 256; i++)
            map[i] = static_cast<std::uint8_t>(i);
    }
    FuzzRleTarget t;
    t.x0 = c.x0;
    t.y0 = c.y0;
    t.width = m.width;
    t.row_bytes = m.width;
    t.height = m.height;
    t.map = map;
    t.transparent = (c.flags & IMG_TRANSPARENT) != 0;
    const bool whole = fuzz_rle_model(f + 801, c.size - 801, t, &s->model_screen);
    m.status = fuzz_model_status(m, whole, &s->model_screen);
    if (whole && !(c.flags & IMG_MATCH_PALETTE)) {
        std::memcpy(s->model_pal, f + 31, 768);
        fuzz_dac_set(&s->model_dac, f + 31);
    }
    return m;
}

FuzzFile* fuzz_matched_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_loader_init();
    fuzz_matched_file = new FuzzFile("rle");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzz_loader_run(data, size, fuzz_matched_file, ImgKind::RLE, fuzz_matched_model);
}

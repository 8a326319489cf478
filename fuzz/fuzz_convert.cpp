// fuzz_convert.cpp - the PNG input of `hanframe convert`, through the
// command itself.
//
// Input: a byte of choices (bits 0-1: the format to write, .pcx, .rle,
// .bmp or .png; bit 2: keep the chunks' checksums as they are), then the
// PNG file.  Without bit 2 the target first puts the right CRC after every
// whole chunk, so that a changed byte in a header or palette chunk reaches
// the code that reads it instead of stopping at libpng's checksum test.  The target runs the convert
// command as `hanframe convert IN.png OUT.ext` would, with the tool's own
// command code linked in (its registration, error printing and runner are
// stood in for here).  The command must either refuse with status 1 or write OUT;
// a written OUT of at most 640x480 is loaded back (by our loader or, for
// PNG, png_read_indexed) and must hold the pixels and palette that
// png_read_indexed reads from IN.
#include <cstdarg>
#include <vector>

#include "fuzz_support.h"
#include "gfx/images/img.h"
#include "png/png_io.h"
#include "report/report.h"
#include "platform/pc_emu.h"
#include "tools/hanframe/commands.h"

using namespace fuzz;

namespace {

const HfCommand* fuzz_convert_command = nullptr;
FuzzDir* fuzz_convert_dir;

const char* const fuzz_convert_exts[4] = {"pcx", "rle", "bmp", "png"};

/* fuzz_convert_loaded:
 *  the picture OUT holds, as our loaders or png_read_indexed read it.
 */
bool fuzz_convert_loaded(const std::string& out, int ext, int width, int height, PngIndexed* got)
{
    if (ext == 3)
        return png_read_indexed(out, got);
    static std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    std::fill(fb.begin(), fb.end(), 0);
    if (ext == 0)
        img_load_pcx(out.c_str(), 0, 0, got->palette, 0, fb.data());
    else if (ext == 1)
        img_load_matched(out.c_str(), 0, 0, got->palette, 0, fb.data());
    else
        img_load_bmp(out.c_str(), 0, 0, got->palette, 0, fb.data());
    got->width = width;
    got->height = height;
    got->pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; y++)
        std::memcpy(got->pixels.data() + static_cast<std::size_t>(y) * width, fb.data() + y * GFX_WIDTH,
                    static_cast<std::size_t>(width));
    return true;
}

/* fuzz_convert_crc:
 *  the CRC-32 of PNG chunks (polynomial EDB88320h) over n bytes.
 */
std::uint32_t fuzz_convert_crc(const std::uint8_t* p, std::size_t n)
{
    static std::uint32_t table[256];
    if (!table[1])
        for (std::uint32_t i = 0; i < 256; i++) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; k++)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; i++)
        c = table[(c ^ p[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

/* fuzz_convert_fix_crcs:
 *  the right CRC after each chunk (length, type, data, CRC) that the file
 *  holds whole, from the first chunk after the signature on.
 */
void fuzz_convert_fix_crcs(std::vector<std::uint8_t>* png)
{
    std::size_t at = 8;
    std::uint8_t* p = png->data();
    while (at + 12 <= png->size()) {
        const std::uint64_t length = static_cast<std::uint64_t>(p[at]) << 24 | p[at + 1] << 16 | p[at + 2] << 8 |
                                     p[at + 3];
        if (length > png->size() - at - 12)
            return;
        const std::size_t crc_at = at + 8 + static_cast<std::size_t>(length);
        const std::uint32_t crc = fuzz_convert_crc(p + at + 4, 4 + static_cast<std::size_t>(length));
        for (int k = 0; k < 4; k++)
            p[crc_at + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
        at = crc_at + 4;
    }
}

} // namespace

HfCommandRegistrar::HfCommandRegistrar(const HfCommand& command)
{
    if (!std::strcmp(command.name, "convert"))
        fuzz_convert_command = new HfCommand(command);
}

/* The runner convert reads other formats through; a PNG input never
 * reaches it. */
int hf_run_on_pc(const char*, int (*)(int, char**), const char*)
{
    fuzz_fail("convert ran a loader for a PNG input");
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    report_set_stream(nullptr); /* the tool's error lines: the run does not need to see them */
    fuzz_check(fuzz_convert_command != nullptr, "the convert command is not linked in");
    fuzz_convert_dir = new FuzzDir();
    PcEmuConfig config;
    config.io_cost_ns = 0;
    pc_emu_start(config);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const int ext = data[0] & 3;
    const std::string in = fuzz_convert_dir->file("in.png");
    const std::string out = fuzz_convert_dir->file((std::string("out.") + fuzz_convert_exts[ext]).c_str());
    std::vector<std::uint8_t> png(data + 1, data + size);
    if (!(data[0] & 4))
        fuzz_convert_fix_crcs(&png);
    fuzz_file_put(in, png.data(), png.size());
    std::remove(out.c_str());

    std::string arg0 = "convert", arg1 = in, arg2 = out;
    char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
    const int status = fuzz_convert_command->run(3, argv);
    std::FILE* written = std::fopen(out.c_str(), "rb");
    if (written)
        std::fclose(written);
    fuzz_check(status == 0 || status == 1, "convert ended with a status other than 0 or 1");
    fuzz_check((status == 0) == (written != nullptr), status == 0 ? "convert succeeded without writing OUT"
                                                                  : "convert failed but left OUT behind");
    if (status != 0)
        return 0;

    PngIndexed want;
    fuzz_check(png_read_indexed(in, &want), "convert read a PNG that png_read_indexed refuses");
    if (want.width > GFX_WIDTH || want.height > GFX_HEIGHT)
        return 0;
    PngIndexed got;
    fuzz_check(fuzz_convert_loaded(out, ext, want.width, want.height, &got), "the written PNG does not read back");
    fuzz_check(got.width == want.width && got.height == want.height && got.pixels == want.pixels,
               "the written picture does not load back to the PNG's pixels");
    fuzz_check(std::memcmp(got.palette, want.palette, 768) == 0,
               "the written picture does not load back to the PNG's palette");
    return 0;
}

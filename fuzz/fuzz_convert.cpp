// fuzz_convert.cpp - the PNG input of `hanframe convert`, through the
// command itself.
//
// Input: a byte choosing the format to write (its value modulo 4: .pcx,
// .rle, .bmp, .png), then the PNG file.  The target runs the convert
// command as `hanframe convert IN.png OUT.ext` would, with the tool's own
// command code linked in (its registration, error printing and runner are
// stood in for here).  The command must either refuse with status 1 or write OUT;
// a written OUT of at most 640x480 is loaded back (by our loader or, for
// PNG, png_read_indexed) and must hold the pixels and palette that
// png_read_indexed reads from IN.
#include <cstdarg>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "gfx/images/img.h"
#include "platform/host/png_io.h"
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

} // namespace

HfCommandRegistrar::HfCommandRegistrar(const HfCommand& command)
{
    if (!std::strcmp(command.name, "convert"))
        fuzz_convert_command = new HfCommand(command);
}

/* The tool's error line: the run does not need to see it. */
int hf_fail(const char*, const char*, ...)
{
    return 1;
}

/* The runner convert reads other formats through; a PNG input never
 * reaches it. */
int hf_run_on_pc(const char*, int (*)(int, char**), const char*)
{
    fuzz_fail("convert ran a loader for a PNG input");
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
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
    const int ext = data[0] % 4;
    const std::string in = fuzz_convert_dir->file("in.png");
    const std::string out = fuzz_convert_dir->file((std::string("out.") + fuzz_convert_exts[ext]).c_str());
    fuzz_file_put(in, data + 1, size - 1);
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

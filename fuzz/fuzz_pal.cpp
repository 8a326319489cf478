// fuzz_pal.cpp - pal_load on a file of any length and content.
//
// A file of 768 bytes or more fills the palette from its first 768; a
// shorter one leaves the palette exactly as it was.  The DAC is never
// touched.
#include "fuzz_loader.h"

using namespace fuzz;

namespace {

FuzzFile* fuzz_pal_file;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_loader_init();
    fuzz_pal_file = new FuzzFile("pal");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Palette pal, want;
    const char* path = fuzz_pal_file->put(data, size);
    for (int i = 0; i < 768; i++)
        pal[i] = want[i] = static_cast<std::uint8_t>(i * 5 + 1);
    if (size >= 768)
        std::memcpy(want, data, 768);
    const FuzzDac before = fuzz_dac_read();
    pal_load(path, pal);
    fuzz_check(std::memcmp(pal, want, 768) == 0,
               size >= 768 ? "the palette is not the file's first 768 bytes" : "a short file changed the palette");
    fuzz_check(fuzz_dac_read() == before, "pal_load changed the DAC");
    return 0;
}

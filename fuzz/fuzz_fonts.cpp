// fuzz_fonts.cpp - han_load_fonts on two files of any length and content,
// or with either file missing.
//
// Input: a byte of choices (bit 0: no Hangul font file at all, bit 1: the
// 8x16 font file does not exist), the length of the Hangul font file
// (16-bit, little-endian, cut to what the input holds), then the Hangul
// font file and after it the 8x16 font file.  Each file fills its blocks of
// han_fonts in order as far as it reaches, and nothing else of the store
// changes; a missing file changes nothing.
#include "fuzz_support.h"
#include "hangul/hangul.h"

using namespace fuzz;

namespace {

FuzzFile* fuzz_fonts_hangul;
FuzzFile* fuzz_fonts_ascii;

/* The store before every load: a pattern no file is likely to repeat. */
void fuzz_fonts_fill(std::uint8_t* store)
{
    static std::uint8_t pattern[sizeof(FontStore)];
    static bool made = false;
    if (!made) {
        for (std::size_t i = 0; i < sizeof pattern; i++)
            pattern[i] = static_cast<std::uint8_t>(i * 13 + (i >> 8) + 0x5C);
        made = true;
    }
    std::memcpy(store, pattern, sizeof pattern);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_fonts_hangul = new FuzzFile("hfont");
    fuzz_fonts_ascii = new FuzzFile("efont");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    const std::uint8_t choices = data[0];
    const std::uint8_t* files = data + 3;
    const std::size_t rest = size - 3;
    std::size_t hangul_size = fuzz_le16(data + 1);
    if (hangul_size > rest)
        hangul_size = rest;
    const std::uint8_t* ascii = files + hangul_size;
    const std::size_t ascii_size = rest - hangul_size;

    const char* hangul_path = choices & 1 ? nullptr : fuzz_fonts_hangul->put(files, hangul_size);
    const char* ascii_path = fuzz_fonts_ascii->put(ascii, ascii_size);
    const std::string missing = std::string(fuzz_fonts_ascii->path()) + ".missing";
    if (choices & 2)
        ascii_path = missing.c_str();

    static FontStore want;
    auto* store = reinterpret_cast<std::uint8_t*>(&han_fonts);
    auto* expected = reinterpret_cast<std::uint8_t*>(&want);
    fuzz_fonts_fill(store);
    fuzz_fonts_fill(expected);
    if (hangul_path)
        std::memcpy(expected, files, hangul_size < HAN_HFONT_SIZE ? hangul_size : HAN_HFONT_SIZE);
    if (!(choices & 2))
        std::memcpy(expected + HAN_HFONT_SIZE, ascii, ascii_size < HAN_EFONT_SIZE ? ascii_size : HAN_EFONT_SIZE);

    han_load_fonts(hangul_path, ascii_path);
    fuzz_check(std::memcmp(store, expected, sizeof(FontStore)) == 0,
               "the font store is not the files' bytes over what it held");
    return 0;
}

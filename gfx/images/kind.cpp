// kind.cpp - telling which loader reads a picture file.
#include "gfx/images/img.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

/* img_kind_ext_is:
 *  whether path ends in ".ext", in any case.
 */
bool img_kind_ext_is(const char* path, const char* ext)
{
    const std::size_t n = std::strlen(path), e = std::strlen(ext);
    if (n < e + 1 || path[n - e - 1] != '.')
        return false;
    for (std::size_t i = 0; i < e; i++)
        if (std::tolower(static_cast<unsigned char>(path[n - e + i])) != ext[i])
            return false;
    return true;
}

} // namespace

/* img_kind_of:
 *  the extension first, since the RLE picture file has no signature; then
 *  a PCX header starts with 10 and a run-length flag of 1, a BMP with "BM".
 */
ImgKind img_kind_of(const char* path)
{
    if (img_kind_ext_is(path, "pcx"))
        return ImgKind::PCX;
    if (img_kind_ext_is(path, "rle"))
        return ImgKind::RLE;
    if (img_kind_ext_is(path, "bmp"))
        return ImgKind::BMP;
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return ImgKind::UNKNOWN;
    unsigned char head[3] = {0, 0, 0};
    const std::size_t got = std::fread(head, 1, 3, f);
    std::fclose(f);
    if (got == 3 && head[0] == 10 && head[2] == 1)
        return ImgKind::PCX;
    if (got >= 2 && head[0] == 'B' && head[1] == 'M')
        return ImgKind::BMP;
    return ImgKind::UNKNOWN;
}

// formats.cpp - the table of picture formats and telling a file's format.
#include "gfx/images/img_formats.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "gfx/images/img_write.h"

namespace {

/* img_format_pcx_signature:
 *  a PCX header starts with 10 and has a run-length flag of 1.
 */
bool img_format_pcx_signature(const std::uint8_t* head, std::size_t n)
{
    return n >= 3 && head[0] == 10 && head[2] == 1;
}

/* img_format_bmp_signature:
 *  a BMP starts with "BM".
 */
bool img_format_bmp_signature(const std::uint8_t* head, std::size_t n)
{
    return n >= 2 && head[0] == 'B' && head[1] == 'M';
}

const char* const IMG_PCX_EXTENSIONS[] = {"pcx", nullptr};
const char* const IMG_RLE_EXTENSIONS[] = {"rle", nullptr};
const char* const IMG_BMP_EXTENSIONS[] = {"bmp", nullptr};

/* img_format_ext_is:
 *  whether path ends in ".ext", in any case.
 */
bool img_format_ext_is(const char* path, const char* ext)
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

const ImgFormat IMG_FORMATS[] = {
    {ImgKind::PCX, "PCX", IMG_PCX_EXTENSIONS, "an 8-bit single-plane run-length PCX picture",
     img_format_pcx_signature, img_probe_pcx, img_load_pcx, img_encode_pcx, IMG_TRANSPARENT},
    {ImgKind::RLE, "RLE", IMG_RLE_EXTENSIONS, "an RLE picture file (its 801-byte header is not all there)",
     nullptr, img_probe_matched, img_load_matched, img_encode_rle, IMG_TRANSPARENT | IMG_MATCH_PALETTE},
    {ImgKind::BMP, "BMP", IMG_BMP_EXTENSIONS, "an uncompressed 8-bit BMP picture",
     img_format_bmp_signature, img_probe_bmp, img_load_bmp, img_encode_bmp, IMG_TRANSPARENT},
};
const int IMG_FORMAT_COUNT = static_cast<int>(sizeof IMG_FORMATS / sizeof IMG_FORMATS[0]);

/* img_format_of_kind:
 *  a look along the table.
 */
const ImgFormat* img_format_of_kind(ImgKind kind)
{
    for (const ImgFormat& f : IMG_FORMATS)
        if (f.kind == kind)
            return &f;
    return nullptr;
}

/* img_format_by_name:
 *  the first entry with one of its extensions at the end of path.
 */
const ImgFormat* img_format_by_name(const char* path)
{
    for (const ImgFormat& f : IMG_FORMATS)
        for (const char* const* e = f.extensions; *e; e++)
            if (img_format_ext_is(path, *e))
                return &f;
    return nullptr;
}

/* img_format_of:
 *  the extension, then the first three bytes against each signature.
 */
const ImgFormat* img_format_of(const char* path)
{
    if (const ImgFormat* f = img_format_by_name(path))
        return f;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    std::uint8_t head[3] = {0, 0, 0};
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    for (const ImgFormat& f : IMG_FORMATS)
        if (f.signature && f.signature(head, got))
            return &f;
    return nullptr;
}

/* img_kind_of:
 *  the kind of the format img_format_of finds.
 */
ImgKind img_kind_of(const char* path)
{
    const ImgFormat* f = img_format_of(path);
    return f ? f->kind : ImgKind::UNKNOWN;
}

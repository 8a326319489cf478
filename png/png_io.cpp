// png_io.cpp - PNG reading and writing through libpng.
#include "png/png_io.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "files/files.h"

namespace {

struct PngFile {
    std::FILE* f = nullptr;
    ~PngFile()
    {
        if (f)
            std::fclose(f);
    }
};

void png_set_error(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

/* What libpng said when it gave up on a file, kept for the caller's one
 * line instead of being printed by libpng itself. */
struct PngMessage {
    char text[120] = "";
};

/* png_on_error:
 *  keeps libpng's message (control characters made '?', so that it fits in
 *  one line) and returns to the setjmp of the call in progress.
 */
void png_on_error(png_structp png, png_const_charp message)
{
    auto* kept = static_cast<PngMessage*>(png_get_error_ptr(png));
    if (kept) {
        std::snprintf(kept->text, sizeof kept->text, "%s", message ? message : "");
        for (char& c : kept->text)
            if (c != 0 && static_cast<unsigned char>(c) < 0x20)
                c = '?';
    }
    png_longjmp(png, 1);
}

/* png_on_warning:
 *  libpng's warnings (a picture it reads all the same) are not shown.
 */
void png_on_warning(png_structp, png_const_charp)
{
}

/* png_damaged:
 *  the one-line reason for a file libpng gave up on.
 */
std::string png_damaged(const std::string& path, const PngMessage& kept)
{
    if (!kept.text[0])
        return path + " is damaged";
    return path + " is damaged (" + kept.text + ")";
}

/* png_write_bytes, png_flush_bytes:
 *  libpng's output, kept in memory until the picture is whole.
 */
void png_write_bytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void png_flush_bytes(png_structp)
{
}

/* png_write_common:
 *  writes rows of `channels` bytes per pixel; `palette` non-null makes it a
 *  palette PNG.  The picture is made in memory and then written whole, so
 *  a file that cannot be written stays as it was.
 */
bool png_write_common(const std::string& path, const std::uint8_t* data, int width, int height,
                      const std::uint8_t* palette, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    PngMessage kept;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &kept, png_on_error, png_on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        png_set_error(error, "out of memory writing " + path);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        png_set_error(error, "cannot write " + path);
        return false;
    }
    png_set_write_fn(png, &bytes, png_write_bytes, png_flush_bytes);
    const int channels = palette ? 1 : 3;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    if (palette) {
        for (int i = 0; i < 256; i++)
            colours[i] = png_color{palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
        png_set_PLTE(png, info, colours, 256);
    }
    png_write_info(png, info);
    for (int y = 0; y < height; y++)
        png_write_row(png, data + static_cast<std::size_t>(y) * width * channels);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return files_write(path, bytes.data(), bytes.size(), error);
}

/* png_read_rows:
 *  reads the image rows and the end of the file; false when libpng finds
 *  the data damaged.  libpng reports that by jumping back to the setjmp
 *  here, so this frame holds nothing that needs destroying: the caller's
 *  row table is not skipped by the jump and is freed as usual.
 */
bool png_read_rows(png_structp png, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

} // namespace

bool png_write_rgb(const std::string& path, const std::uint8_t* rgb, int width, int height, std::string* error)
{
    return png_write_common(path, rgb, width, height, nullptr, error);
}

bool png_write_indexed(const std::string& path, const std::uint8_t* pixels, int width, int height,
                       const std::uint8_t* palette, std::string* error)
{
    return png_write_common(path, pixels, width, height, palette, error);
}

bool png_read_indexed(const std::string& path, PngIndexed* out, std::string* error)
{
    PngFile file;
    file.f = std::fopen(path.c_str(), "rb");
    if (!file.f) {
        png_set_error(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    std::uint8_t sig[8];
    if (std::fread(sig, 1, 8, file.f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        png_set_error(error, path + " is not a PNG file");
        return false;
    }
    PngMessage kept;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &kept, png_on_error, png_on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, &info, nullptr);
        png_set_error(error, "out of memory reading " + path);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        png_set_error(error, png_damaged(path, kept));
        return false;
    }
    png_init_io(png, file.f);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        png_destroy_read_struct(&png, &info, nullptr);
        png_set_error(error, path + " is not an indexed (palette) PNG");
        return false;
    }
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        png_set_error(error, path + " has an unusable size");
        return false;
    }
    /* Deflate gives at most 1032 bytes of data for a byte of file.  A file
     * too short to hold the pixels it claims that way is damaged, and
     * refusing it here spares allocating the picture it claims (256 MB at
     * 16384 x 16384) before libpng finds the data missing. */
    std::error_code size_error;
    const std::uintmax_t file_bytes = std::filesystem::file_size(path, size_error);
    const std::uint64_t pixel_bytes =
        static_cast<std::uint64_t>(width) * height * png_get_bit_depth(png, info) / 8;
    if (!size_error && pixel_bytes > 1032 * static_cast<std::uint64_t>(file_bytes) + 4096) {
        png_destroy_read_struct(&png, &info, nullptr);
        png_set_error(error, path + " is damaged (too short for its size)");
        return false;
    }
    png_set_packing(png); /* 1, 2 and 4 bits per pixel become one byte each */
    png_read_update_info(png, info);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    std::memset(out->palette, 0, sizeof out->palette);
    for (int i = 0; i < count && i < 256; i++) {
        out->palette[i * 3 + 0] = colours[i].red;
        out->palette[i * 3 + 1] = colours[i].green;
        out->palette[i * 3 + 2] = colours[i].blue;
    }
    out->width = static_cast<int>(width);
    out->height = static_cast<int>(height);
    out->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; y++)
        rows[y] = out->pixels.data() + static_cast<std::size_t>(y) * width;
    const bool read = png_read_rows(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) {
        png_set_error(error, png_damaged(path, kept));
        return false;
    }
    return true;
}

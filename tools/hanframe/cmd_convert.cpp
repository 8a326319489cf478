// cmd_convert.cpp - `hanframe convert`: an 8-bit indexed picture from one
// format to another.
//
// Reads an indexed PNG, or a PCX, RLE or BMP picture through the toolkit's
// own loaders (on the emulated PC, into a frame buffer: so at most 640x480),
// and writes it as PCX, RLE, BMP or indexed PNG, chosen by OUT's extension,
// with our own encoders.  Pixels and the 256-entry palette go across
// unchanged, so the output loads back to the same picture.
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/images/img_formats.h"
#include "gfx/images/img_write.h"
#include "files/files.h"
#include "png/png_io.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

const char* CONVERT_USAGE = "IN OUT  (IN: .png (indexed), .pcx, .rle or .bmp; OUT: .pcx, .rle, .bmp or .png)";

/* An indexed picture in memory. */
struct ConvertPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
    Palette pal = {};
};

/* convert_ext:
 *  the extension of path in lower case, without the dot ("" if none).
 */
std::string convert_ext(const std::string& path)
{
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return "";
    std::string e = path.substr(dot + 1);
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

/* What convert_load reads, and where it puts the picture. */
struct ConvertLoad {
    ImgLoader load = nullptr;
    std::string path;
    ConvertPicture* pic = nullptr;
    std::vector<std::uint8_t> fb;
};
ConvertLoad convert_load_job;

/* convert_load:
 *  the program: the loader reads the picture (and sets the display's
 *  palette, as loaders do) into a frame buffer; status 1 when its data is
 *  not all there (the loader has said why, in one line).
 */
int convert_load(int, char**)
{
    ConvertLoad& job = convert_load_job;
    job.fb.assign(GFX_FB_SIZE, 0);
    job.load(job.path.c_str(), 0, 0, job.pic->pal, 0, job.fb.data());
    return img_status() == IMG_LOADED ? 0 : 1;
}

/* convert_read:
 *  the picture in path; false after printing the one line that says why
 *  not.
 */
bool convert_read(const std::string& path, ConvertPicture* pic)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        report_fail("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fclose(f);
    if (convert_ext(path) == "png") {
        PngIndexed png;
        std::string error;
        if (!png_read_indexed(path, &png, &error)) {
            report_fail("%s", error.c_str()); /* the reason names the file */
            return false;
        }
        pic->width = png.width;
        pic->height = png.height;
        pic->pixels = std::move(png.pixels);
        std::memcpy(pic->pal, png.palette, sizeof pic->pal);
        return true;
    }
    const ImgFormat* format = img_format_of(path.c_str());
    if (!format) {
        report_fail("%s: cannot tell the kind of picture; name it .png, .pcx, .rle or .bmp", path.c_str());
        return false;
    }
    ImgInfo info;
    if (!format->probe(path.c_str(), &info)) {
        report_fail("%s is not %s", path.c_str(), format->description);
        return false;
    }
    if (info.width > static_cast<std::uint32_t>(GFX_WIDTH) || info.height > static_cast<std::uint32_t>(GFX_HEIGHT)) {
        report_fail("%s is %ux%u; pictures in this format are read through the loaders, up to 640x480",
                path.c_str(), info.width, info.height);
        return false;
    }
    convert_load_job.load = format->load;
    convert_load_job.path = path;
    convert_load_job.pic = pic;
    if (hf_run_on_pc("convert", convert_load, nullptr) != 0)
        return false;
    const std::vector<std::uint8_t>& fb = convert_load_job.fb;
    pic->width = static_cast<int>(info.width);
    pic->height = static_cast<int>(info.height);
    pic->pixels.resize(static_cast<std::size_t>(pic->width) * pic->height);
    for (int y = 0; y < pic->height; y++)
        std::memcpy(pic->pixels.data() + static_cast<std::size_t>(y) * pic->width, fb.data() + y * GFX_WIDTH,
                    static_cast<std::size_t>(pic->width));
    return true;
}

/* convert_run:
 *  reads IN, then encodes it in the format OUT's extension names.
 */
int convert_run(int argc, char** argv)
{
    if (argc != 3)
        return report_usage("usage: hanframe convert %s", CONVERT_USAGE);
    const std::string in = argv[1], out = argv[2];
    const std::string ext = convert_ext(out);
    const ImgFormat* out_format = img_format_by_name(out.c_str());
    if (!out_format && ext != "png")
        return report_usage("%s: cannot tell the format to write; name it .pcx, .rle, .bmp or .png",
                       out.c_str());
    ConvertPicture pic;
    if (!convert_read(in, &pic))
        return 1;
    if (ext == "png") {
        std::string error;
        if (!png_write_indexed(out, pic.pixels.data(), pic.width, pic.height, pic.pal, &error))
            return report_fail("%s", error.c_str());
        return 0;
    }
    std::vector<std::uint8_t> bytes;
    if (!out_format->encode(pic.pixels.data(), pic.width, pic.height, pic.pal, &bytes))
        return report_fail("%s is %dx%d, more than a %s file holds", in.c_str(), pic.width, pic.height,
                       ext.c_str());
    std::string error;
    if (!files_write(out, bytes.data(), bytes.size(), &error))
        return report_fail("%s", error.c_str());
    return 0;
}

const HfCommandRegistrar convert_command({"convert", CONVERT_USAGE,
                                          "write an 8-bit indexed picture as PCX, RLE, BMP or PNG with our encoders",
                                          convert_run});

} // namespace

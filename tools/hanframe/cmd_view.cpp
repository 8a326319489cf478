// cmd_view.cpp - `hanframe view`: a picture as the display would show it.
//
// Sets the 640x480x256 mode on the emulated PC, loads a PCX, RLE or BMP
// picture into a frame buffer through the toolkit's loaders, presents it and
// writes what the display then shows as an RGB PNG.  Placement,
// transparency and palette matching are options, and a picture can be put
// under the first one (with its palette), so that transparency and matching
// have something to show against.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/images/img_formats.h"
#include "report/report.h"
#include "tools/hanframe/commands.h"

namespace {

const char* VIEW_USAGE =
    "PICTURE -o OUT.png [--at X,Y] [--transparent] [--match] [--under PICTURE] [--fill INDEX]";

/* A picture to load, checked. */
struct ViewPicture {
    std::string path;
    const ImgFormat* format = nullptr;
};

/* view_check:
 *  finds the format of path and makes sure its loader reads the file;
 *  false after printing the one line that says why not.
 */
bool view_check(const std::string& path, ViewPicture* pic)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        report_fail("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    std::fclose(f);
    const ImgFormat* format = img_format_of(path.c_str());
    if (!format) {
        report_fail("%s: cannot tell the kind of picture; name it .pcx, .rle or .bmp", path.c_str());
        return false;
    }
    ImgInfo info;
    if (!format->probe(path.c_str(), &info)) {
        report_fail("%s is not %s", path.c_str(), format->description);
        return false;
    }
    if (info.width > static_cast<std::uint32_t>(GFX_WIDTH) || info.height > static_cast<std::uint32_t>(GFX_HEIGHT)) {
        report_fail("%s is %ux%u, more than the %dx%d frame", path.c_str(), info.width, info.height, GFX_WIDTH,
                    GFX_HEIGHT);
        return false;
    }
    pic->path = path;
    pic->format = format;
    return true;
}

/* What view_draw shows: the pictures, checked, and the options. */
struct ViewJob {
    ViewPicture pic, base;
    long x0 = 0, y0 = 0, fill = 0;
    int flags = 0;
};
ViewJob view_job;

/* view_draw:
 *  the program: the mode, the pictures loaded into a frame buffer, which is
 *  presented once.  A picture whose data is not all there (the loader said
 *  why, in one line) ends it with status 1 and no frame.
 */
int view_draw(int, char**)
{
    const ViewJob& job = view_job;
    gfx_init();
    std::vector<std::uint8_t> fb(GFX_FB_SIZE, static_cast<std::uint8_t>(job.fill));
    Palette pal;
    bool whole = true;
    if (job.base.format) {
        job.base.format->load(job.base.path.c_str(), 0, 0, pal, 0, fb.data());
        whole = img_status() == IMG_LOADED;
    }
    if (whole) {
        job.pic.format->load(job.pic.path.c_str(), static_cast<std::int16_t>(job.x0),
                             static_cast<std::int16_t>(job.y0), pal, job.flags, fb.data());
        whole = img_status() == IMG_LOADED;
    }
    if (whole)
        gfx_present(fb.data());
    gfx_text_mode();
    return whole ? 0 : 1;
}

/* view_parse_int:
 *  a whole decimal number in [lo, hi] from text; false otherwise.
 */
bool view_parse_int(const char* text, long lo, long hi, long* out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno || end == text || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

/* view_run:
 *  parses the options, checks the pictures, then loads, presents and
 *  writes the display as PNG.
 */
int view_run(int argc, char** argv)
{
    std::string picture, out, under;
    long x0 = 0, y0 = 0, fill = 0;
    int flags = 0;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        const bool has_value = i + 1 < argc;
        if (a == "--help" || a == "-h") {
            return hf_command_help("view");
        } else if (a == "-o" && has_value) {
            out = argv[++i];
        } else if (a == "--at" && has_value) {
            const std::string v = argv[++i];
            const std::size_t comma = v.find(',');
            if (comma == std::string::npos ||
                !view_parse_int(v.substr(0, comma).c_str(), -32768, 32767, &x0) ||
                !view_parse_int(v.substr(comma + 1).c_str(), -32768, 32767, &y0))
                return report_usage("--at wants X,Y with whole numbers from -32768 to 32767, not '%s'", v.c_str());
        } else if (a == "--transparent") {
            flags |= IMG_TRANSPARENT;
        } else if (a == "--match") {
            flags |= IMG_MATCH_PALETTE;
        } else if (a == "--under" && has_value) {
            under = argv[++i];
        } else if (a == "--fill" && has_value) {
            if (!view_parse_int(argv[++i], 0, 255, &fill))
                return report_usage("--fill wants a palette index from 0 to 255, not '%s'", argv[i]);
        } else if (a.size() > 1 && a[0] == '-') {
            return report_usage("unknown option '%s' (usage: hanframe view %s)", a.c_str(), VIEW_USAGE);
        } else if (picture.empty()) {
            picture = a;
        } else {
            return report_usage("one picture at a time: '%s' is one too many", a.c_str());
        }
    }
    if (picture.empty() || out.empty())
        return report_usage("usage: hanframe view %s", VIEW_USAGE);

    ViewPicture pic, base;
    if (!view_check(picture, &pic))
        return 1;
    if ((flags & IMG_MATCH_PALETTE) && !(pic.format->flags & IMG_MATCH_PALETTE))
        return report_usage("--match works with RLE pictures only; %s is not one", picture.c_str());
    if (!under.empty() && !view_check(under, &base))
        return 1;

    view_job = ViewJob{pic, base, x0, y0, fill, flags};
    return hf_run_on_pc("view", view_draw, out.c_str());
}

void view_options(std::FILE* out)
{
    std::fputs("  -o OUT.png         what the 640x480 display shows, as an RGB PNG\n"
               "  --at X,Y           place the picture's top-left pixel there (default 0,0)\n"
               "  --transparent      pixels of value 0 are not drawn\n"
               "  --match            RLE pictures: show in the colours on display, keeping them\n"
               "  --under PICTURE    load this picture first, at 0,0 with its colours\n"
               "  --fill INDEX       palette index the frame buffer starts with (default 0)\n",
               out);
}

const HfCommandRegistrar view_command({"view", VIEW_USAGE,
                                       "show a PCX, RLE or BMP picture on the emulated display, write it as PNG",
                                       view_run, view_options});

} // namespace

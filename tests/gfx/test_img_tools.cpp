// `hanframe convert` and `hanframe view` as a person uses them: the built
// tool run as a process, its output read back by our loaders, by Pillow and
// by ImageMagick.
#include "test_img_support.h"

#include <png.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

using namespace imgtest;

namespace {

// Runs the built hanframe tool as a child process and judges it by its exit status, its stderr
// text and the files it leaves. Each test builds its input files in-process with the encoders and
// PNG writers, passes their quoted paths to hanframe(), then reads the outputs back. For convert,
// the outputs go through the loaders and two outside programs and must match byte for byte. For
// view, the PNG is compared with a picture worked out pixel by pixel, to the precision of shows().
// Two further tests feed bad inputs and command lines, and check that each gives one line of error
// text and no output file.
class ImgTools : public ImgTest {
protected:
    struct Result {
        int status;
        std::string err;
    };

    /* hanframe with the given (quoted) arguments. */
    Result hanframe(const std::string& args)
    {
        const std::string err = path("stderr.txt");
        // The string goes through the shell, so callers must quote every path in args themselves.
        // The redirection truncates stderr.txt on each call, so err holds the text of this run
        // only.
        const int raw = std::system((std::string(HF_BINARY_DIR "/tools/hanframe ") + args + " >/dev/null 2> " +
                                     sh_quote(err)).c_str());
        std::ifstream in(err, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // std::system returns a wait status, not an exit code, so it has to be unpacked. A run
        // that did not exit normally becomes -1, which no test can mistake for success.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, s.str()};
    }

    /* An RGB PNG as 8-bit RGB bytes (empty when it cannot be read). */
    static Bytes read_rgb_png(const std::string& file, int* w, int* h)
    {
        // libpng's simplified API needs the struct zeroed and its version set before the first
        // call.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str()))
            return {};
        // The format must be set after the header is read and before the buffer is sized:
        // PNG_IMAGE_SIZE uses it, and it makes libpng expand palette files to three bytes per
        // pixel.
        image.format = PNG_FORMAT_RGB;
        Bytes rgb(PNG_IMAGE_SIZE(image));
        // A row stride of 0 means rows packed without gaps, so pixel (x, y) starts at (y * width +
        // x) * 3. On failure *w and *h stay untouched, which is why callers start them at 0.
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
            return {};
        *w = static_cast<int>(image.width);
        *h = static_cast<int>(image.height);
        return rgb;
    }

    // A file that cannot be opened gives an empty vector, so a comparison with expected non-empty
    // content fails instead of crashing.
    static Bytes read_bytes(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

/* Whether a displayed 8-bit component shows a palette component: the DAC
 * keeps 6 bits, and the display widens them again. */
bool shows(std::uint8_t displayed, std::uint8_t component)
{
    // Only the top six bits are compared, so the way the display fills the low two does not
    // matter. For component 131, both 128 and 130 count as showing it, since all three give 32
    // when shifted; 132 gives 33 and does not.
    return (displayed >> 2) == (component >> 2);
}

} // namespace

/* Indexed PNG -> PCX, RLE and BMP, each loaded back by its loader: the same
 * pixels and the same 256 colours; and on through the formats back to PNG. */
TEST_F(ImgTools, ConvertedPicturesLoadBackIdentically)
{
    // Width 37 is odd and not a multiple of 4, so BMP rows need padding to 40 bytes; 64 needs
    // none; 640x480 fills the whole frame buffer.
    const std::pair<int, int> sizes[] = {{37, 21}, {64, 30}, {640, 480}};
    for (auto [w, h] : sizes) {
        const Bytes pixels = test_pixels(w, h);
        Palette colours;
        distinct_palette(colours, 8);
        colours[3] = 0x83; /* not a multiple of 4: must survive the files */
        const std::string png = path("in.png");
        ASSERT_TRUE(png_write_indexed(png, pixels.data(), w, h, colours));
        // The three loaders share one signature, so a table can pair each output file with the
        // function that reads it back.
        const std::pair<std::string, void (*)(const char*, std::int16_t, std::int16_t, Palette, int, FrameBuffer)>
            outs[] = {{"out.pcx", img_load_pcx}, {"out.rle", img_load_matched}, {"out.bmp", img_load_bmp}};
        for (const auto& [name, load] : outs) {
            const std::string what = name + " " + std::to_string(w) + "x" + std::to_string(h);
            const Result r = hanframe("convert " + sh_quote(png) + " " + sh_quote(path(name)));
            ASSERT_EQ(r.status, 0) << what << ": " << r.err;
            // Clears what the previous loader drew; otherwise a loader that drew nothing would
            // pass on the old pixels.
            reset_fb();
            load(path(name).c_str(), 0, 0, pal, 0, fb);
            // Rows are compared one at a time because the frame buffer's rows are GFX_WIDTH apart
            // while those of pixels are w apart.
            for (int y = 0; y < h; y++)
                ASSERT_EQ(0, std::memcmp(fb + y * GFX_WIDTH, pixels.data() + y * w, w)) << what << " row " << y;
            // The column just right of the picture must keep the background, which catches row
            // padding drawn as pixels. A full-width picture has no such column.
            if (w < GFX_WIDTH) {
                EXPECT_EQ(at(w, 0), BACK) << what;
            }
            EXPECT_EQ(0, std::memcmp(pal, colours, 768)) << what;
        }
        /* PCX -> BMP -> RLE -> PNG */
        ASSERT_EQ(hanframe("convert " + sh_quote(path("out.pcx")) + " " + sh_quote(path("b.bmp"))).status, 0);
        // Each step reads the file written by the step before it, starting from the out.pcx left
        // by the loop above, so a pixel or colour lost anywhere along the chain shows in d.png.
        ASSERT_EQ(hanframe("convert " + sh_quote(path("b.bmp")) + " " + sh_quote(path("c.rle"))).status, 0);
        ASSERT_EQ(hanframe("convert " + sh_quote(path("c.rle")) + " " + sh_quote(path("d.png"))).status, 0);
        PngIndexed back;
        ASSERT_TRUE(png_read_indexed(path("d.png"), &back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.height, h);
        EXPECT_EQ(back.pixels, pixels);
        EXPECT_EQ(0, std::memcmp(back.palette, colours, 768));
    }
}

/* The PCX and BMP files convert writes open in Pillow (the same indices and
 * palette) and in ImageMagick (the same colours). */
TEST_F(ImgTools, PillowAndImageMagickOpenWhatConvertWrites)
{
    const std::pair<int, int> sizes[] = {{37, 21}, {64, 30}, {640, 480}};
    for (auto [w, h] : sizes) {
        const Bytes pixels = test_pixels(w, h);
        Palette colours;
        distinct_palette(colours, 9);
        const std::string png = path("in.png");
        ASSERT_TRUE(png_write_indexed(png, pixels.data(), w, h, colours));
        Bytes want_rgb;
        // Expands each index to its three palette bytes, because ImageMagick is asked for colours
        // and not for indices.
        for (std::uint8_t p : pixels)
            want_rgb.insert(want_rgb.end(), colours + p * 3, colours + p * 3 + 3);
        for (const char* name : {"out.pcx", "out.bmp"}) {
            const std::string what = std::string(name) + " " + std::to_string(w) + "x" + std::to_string(h);
            const std::string file = path(name);
            ASSERT_EQ(hanframe("convert " + sh_quote(png) + " " + sh_quote(file)).status, 0) << what;

            const std::string indices = path("pil.idx"), pil_pal = path("pil.pal");
            // With -c, sys.argv[0] is "-c" itself, so the quoted arguments start at 1: picture,
            // index output, palette output, width, height. Mode 'P' means one index byte per
            // pixel, and a failed assert gives a non-zero exit that run_command reports.
            ASSERT_EQ(0, run_command(std::string(PYTHON) +
                                     " -c \"import sys; from PIL import Image; im = Image.open(sys.argv[1]); "
                                     "assert im.mode == 'P' and im.size == (int(sys.argv[4]), int(sys.argv[5])); "
                                     "open(sys.argv[2], 'wb').write(im.tobytes()); "
                                     "open(sys.argv[3], 'wb').write(bytes(im.getpalette()[:768]))\" " +
                                     sh_quote(file) + " " + sh_quote(indices) + " " + sh_quote(pil_pal) + " " +
                                     std::to_string(w) + " " + std::to_string(h)))
                << what << ": Pillow";
            EXPECT_EQ(read_bytes(indices), pixels) << what << ": Pillow";
            EXPECT_EQ(read_bytes(pil_pal), Bytes(colours, colours + 768)) << what << ": Pillow";

            const std::string raw = path("im.rgb");
            // The rgb: output has no header, just three 8-bit values per pixel in row order, so
            // the file can be compared directly with want_rgb.
            ASSERT_EQ(0, run_command(std::string(IM_CONVERT) + " " + sh_quote(file) + " -depth 8 rgb:" + sh_quote(raw)))
                << what << ": ImageMagick";
            EXPECT_EQ(read_bytes(raw), want_rgb) << what << ": ImageMagick";
        }
    }
}

TEST_F(ImgTools, ConvertErrorsAreOneLineAndNonZero)
{
    Palette colours;
    distinct_palette(colours);
    const Bytes pixels = test_pixels(8, 4);
    const std::string png = path("in.png");
    ASSERT_TRUE(png_write_indexed(png, pixels.data(), 8, 4, colours));
    const Bytes rgb(8 * 4 * 3, 100);
    ASSERT_TRUE(png_write_rgb(path("rgb.png"), rgb.data(), 8, 4));
    /* a BMP kind the loader refuses (4 bits) and a PCX too big for the screen */
    Bytes bmp;
    ASSERT_TRUE(img_encode_bmp(pixels.data(), 8, 4, colours, &bmp));
    // Byte 28 is the low byte of the bits-per-pixel field: 14 bytes of file header, then offset 14
    // in the info header. The rest of the file stays a valid 8-bit picture, so this field alone is
    // the reason for refusal.
    bmp[28] = 4;
    write("four.bmp", bmp);
    // 700x500 exceeds 640x480 in both directions. The encoder must accept it, so that the refusal
    // comes from the tool.
    Bytes big_pixels(700 * 500, 1), pcx;
    ASSERT_TRUE(img_encode_pcx(big_pixels.data(), 700, 500, colours, &pcx));
    write("big.pcx", pcx);
    write("notes.txt", {'h', 'i'});
    /* A PNG whose image data ends early: libpng gives up in the middle,
     * and its own message must not make a second line. */
    Bytes cut(std::filesystem::file_size(png));
    std::FILE* f = std::fopen(png.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(cut.data(), 1, cut.size(), f), cut.size());
    std::fclose(f);
    // Keeps cut.end() - 20 inside the vector.
    ASSERT_GT(cut.size(), 20u);
    // The last 12 bytes of a PNG are its empty IEND chunk, so removing 20 also takes the checksum
    // and the last four data bytes of the chunk before it.
    cut.erase(cut.end() - 20, cut.end());
    write("cut.png", cut);

    const std::string out = path("out.pcx");
    const std::pair<const char*, std::string> cases[] = {
        {"missing input", "convert " + sh_quote(path("none.png")) + " " + sh_quote(out)},
        {"RGB PNG", "convert " + sh_quote(path("rgb.png")) + " " + sh_quote(out)},
        {"damaged PNG", "convert " + sh_quote(path("cut.png")) + " " + sh_quote(out)},
        {"refused BMP", "convert " + sh_quote(path("four.bmp")) + " " + sh_quote(out)},
        {"too big for the loaders", "convert " + sh_quote(path("big.pcx")) + " " + sh_quote(out)},
        {"unknown input kind", "convert " + sh_quote(path("notes.txt")) + " " + sh_quote(out)},
        {"unknown output kind", "convert " + sh_quote(png) + " " + sh_quote(path("out.gif"))},
        {"output cannot be written", "convert " + sh_quote(png) + " " + sh_quote(path("no/such/dir/out.pcx"))},
        {"one argument", "convert " + sh_quote(png)},
        {"three arguments", "convert " + sh_quote(png) + " " + sh_quote(out) + " x"},
    };
    for (const auto& [what, args] : cases) {
        const Result r = hanframe(args);
        EXPECT_NE(r.status, 0) << what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        // Searching backwards from position 0 can match only at position 0, so this is a "starts
        // with" test.
        EXPECT_EQ(r.err.rfind("hanframe convert: ", 0), 0u) << what << ": " << r.err;
        /* a file is named once */
        const std::string dir = path("");
        // The test directory stands for any file name here. A message without a path passes, as
        // for a wrong argument count; a second occurrence means a path was printed twice.
        const std::size_t first = r.err.find(dir);
        EXPECT_TRUE(first == std::string::npos || r.err.find(dir, first + 1) == std::string::npos)
            << what << ": " << r.err;
        // No case may create out, not even partly, so one file name can serve the whole table
        // without cleaning up in between.
        EXPECT_FALSE(std::filesystem::exists(out)) << what;
    }
}

/* What view shows: the picture at its place in its colours, the fill colour
 * around it, transparency over a picture underneath, and matching to the
 * colours on display. */
TEST_F(ImgTools, ViewShowsWhatTheDisplayWould)
{
    Palette under_colours, colours;
    distinct_palette(under_colours, 10);
    distinct_palette(colours, 11);
    Bytes under_pixels(GFX_FB_SIZE);
    // The index changes every 7 pixels, and 640 is not a multiple of 7, so the pattern shifts from
    // row to row and a misplaced row or column shows.
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
        under_pixels[i] = static_cast<std::uint8_t>(i / 7);
    Bytes bytes;
    ASSERT_TRUE(img_encode_pcx(under_pixels.data(), 640, 480, under_colours, &bytes));
    const std::string under = write("under.pcx", bytes);
    const int w = 37, h = 21, x0 = 100, y0 = 50;
    Bytes pixels = test_pixels(w, h);
    // Every fifth pixel becomes index 0, the one treated as transparent, so the picture has holes
    // spread over its area.
    for (int i = 0; i < w * h; i += 5)
        pixels[i] = 0;
    ASSERT_TRUE(img_encode_bmp(pixels.data(), w, h, colours, &bytes));
    const std::string bmp = write("pic.bmp", bytes);

    struct Case {
        const char* name;
        std::string args;
        bool transparent, has_under;
    } cases[] = {
        {"placed on the fill colour", "view " + sh_quote(bmp) + " --at 100,50 --fill 7", false, false},
        {"transparent over a picture", "view " + sh_quote(bmp) + " --at 100,50 --transparent --under " + sh_quote(under),
         true, true},
    };
    for (const Case& c : cases) {
        const std::string out = path("view.png");
        const Result r = hanframe(c.args + " -o " + sh_quote(out));
        ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
        int pw = 0, ph = 0;
        const Bytes rgb = read_rgb_png(out, &pw, &ph);
        ASSERT_EQ(pw, 640);
        ASSERT_EQ(ph, 480);
        int bad = 0;
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++) {
                const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
                int index = c.has_under ? under_pixels[y * GFX_WIDTH + x] : 7;
                // Index 0 counts as a hole only in the transparent case. At (100, 50) the
                // picture's pixel is 0: the first case expects colour 0 there, not the fill 7,
                // while the second expects the picture underneath, whose index is 32100 / 7 =
                // 4585, or 233 in 8 bits.
                if (inside && !(c.transparent && pixels[(y - y0) * w + (x - x0)] == 0))
                    index = pixels[(y - y0) * w + (x - x0)];
                /* one palette on display: the picture's, loaded last */
                const std::uint8_t* want = colours + index * 3;
                const std::uint8_t* got = rgb.data() + (y * GFX_WIDTH + x) * 3;
                // bad++ runs only for a wrong pixel, so all of them are counted but only the first
                // three are reported one by one.
                if (!(shows(got[0], want[0]) && shows(got[1], want[1]) && shows(got[2], want[2])) && bad++ < 3)
                    ADD_FAILURE() << c.name << " at " << x << "," << y;
            }
        EXPECT_EQ(bad, 0) << c.name;
    }

    /* an RLE picture whose colours are those on display, in another order:
     * matched, it shows its own colours while the display keeps its palette */
    Palette shuffled;
    // As 7 is odd, i * 7 + 3 modulo 256 reaches each entry exactly once: 0 takes 3, 1 takes 10, 36
    // takes 255, 37 wraps to 6. Every colour of the picture therefore has an exact match on
    // display.
    for (int i = 0; i < 256; i++)
        std::memcpy(shuffled + i * 3, under_colours + ((i * 7 + 3) & 255) * 3, 3);
    ASSERT_TRUE(img_encode_rle(pixels.data(), w, h, shuffled, &bytes));
    const std::string rle = write("pic.rle", bytes);
    const std::string out = path("match.png");
    const Result r = hanframe("view " + sh_quote(rle) + " --match --at 100,50 --under " + sh_quote(under) + " -o " +
                              sh_quote(out));
    ASSERT_EQ(r.status, 0) << r.err;
    int pw = 0, ph = 0;
    const Bytes rgb = read_rgb_png(out, &pw, &ph);
    // Guards the indexing below: a failed read gives an empty vector.
    ASSERT_EQ(rgb.size(), GFX_FB_SIZE * 3);
    int bad = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // The expected colour comes from the picture's own palette, whatever index the
            // matching chose for it.
            const std::uint8_t* want = shuffled + pixels[y * w + x] * 3;
            const std::uint8_t* got = rgb.data() + ((y0 + y) * GFX_WIDTH + x0 + x) * 3;
            bad += !(shows(got[0], want[0]) && shows(got[1], want[1]) && shows(got[2], want[2]));
        }
    EXPECT_EQ(bad, 0);
    // The corner lies outside the picture and has index 0 in the one underneath. Had the picture's
    // palette been loaded, it would show under_colours entry 3 instead.
    const std::uint8_t* corner = rgb.data();
    EXPECT_TRUE(shows(corner[0], under_colours[0]) && shows(corner[1], under_colours[1]) &&
                shows(corner[2], under_colours[2]));
}

/* Broken pictures are told apart from good ones: view and convert exit 1
 * with one line, and write nothing, for a PCX cut to part of itself (its
 * palette would be image data), a truncated BMP, random bytes named .rle,
 * and a BMP header claiming 100000 x 100000. */
TEST_F(ImgTools, BrokenPicturesExit1WithOneLine)
{
    Palette colours;
    distinct_palette(colours);
    const Bytes pixels = test_pixels(200, 120);
    Bytes pcx, bmp;
    ASSERT_TRUE(img_encode_pcx(pixels.data(), 200, 120, colours, &pcx));
    ASSERT_TRUE(img_encode_bmp(pixels.data(), 200, 120, colours, &bmp));
    write("trunc.pcx", Bytes(pcx.begin(), pcx.begin() + static_cast<std::ptrdiff_t>(pcx.size() / 2)));
    write("trunc.bmp", Bytes(bmp.begin(), bmp.end() - 100));
    Bytes noise(3000);
    std::uint32_t s = 12345;
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>((s = s * 1103515245u + 12345u) >> 24);
    write("noise.rle", noise);
    Bytes huge = bmp;
    for (int k = 0; k < 4; k++)
        huge[18 + k] = huge[22 + k] = static_cast<std::uint8_t>(100000 >> (8 * k));
    write("huge.bmp", huge);
    const std::string png = path("out.png"), bmp_out = path("out.bmp");
    const std::pair<std::string, const char*> cases[] = {
        {"view " + sh_quote(path("trunc.pcx")) + " -o " + sh_quote(png), "ends before its picture is complete"},
        {"view " + sh_quote(path("trunc.bmp")) + " -o " + sh_quote(png), "ends before its picture is complete"},
        {"view " + sh_quote(path("noise.rle")) + " -o " + sh_quote(png), "more than the 640x480 frame"},
        {"view " + sh_quote(path("huge.bmp")) + " -o " + sh_quote(png), "is 100000x100000, more than the 640x480 frame"},
        {"view " + sh_quote(path("huge.bmp")) + " --under " + sh_quote(path("trunc.pcx")) + " -o " + sh_quote(png),
         "more than the 640x480 frame"},
        {"convert " + sh_quote(path("trunc.pcx")) + " " + sh_quote(bmp_out), "ends before its picture is complete"},
        {"convert " + sh_quote(path("trunc.bmp")) + " " + sh_quote(png), "ends before its picture is complete"},
    };
    for (const auto& [args, says] : cases) {
        const Result r = hanframe(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << ": " << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << args << ": " << r.err;
        EXPECT_FALSE(std::filesystem::exists(png)) << args;
        EXPECT_FALSE(std::filesystem::exists(bmp_out)) << args;
    }
    /* The same pictures whole are fine. */
    write("whole.pcx", pcx);
    EXPECT_EQ(hanframe("view " + sh_quote(path("whole.pcx")) + " -o " + sh_quote(png)).status, 0);
    EXPECT_EQ(hanframe("convert " + sh_quote(path("whole.pcx")) + " " + sh_quote(bmp_out)).status, 0);
}

TEST_F(ImgTools, ViewErrorsAreOneLineAndNonZero)
{
    Palette colours;
    distinct_palette(colours);
    const Bytes pixels = test_pixels(8, 4);
    Bytes bytes;
    ASSERT_TRUE(img_encode_pcx(pixels.data(), 8, 4, colours, &bytes));
    const std::string pcx = write("pic.pcx", bytes);
    Bytes bad = bytes;
    // Byte 3 of a PCX header is the bits per pixel. The change is made in a copy because the other
    // cases need pic.pcx intact.
    bad[3] = 1;
    const std::string one_bit = write("onebit.pcx", bad);
    const std::string out = path("out.png");
    // The numeric cases sit just outside what is allowed: --at 10 lacks its second number, 40000
    // is above the 32767 that the loaders' 16-bit positions can hold, and 256 is one past the last
    // palette index.
    const std::pair<const char*, std::string> cases[] = {
        {"no output named", "view " + sh_quote(pcx)},
        {"no picture named", "view -o " + sh_quote(out)},
        {"missing picture", "view " + sh_quote(path("none.bmp")) + " -o " + sh_quote(out)},
        {"refused picture", "view " + sh_quote(one_bit) + " -o " + sh_quote(out)},
        {"matching a PCX", "view " + sh_quote(pcx) + " --match -o " + sh_quote(out)},
        {"missing picture underneath", "view " + sh_quote(pcx) + " --under " + sh_quote(path("no.pcx")) + " -o " +
                                           sh_quote(out)},
        {"bad position", "view " + sh_quote(pcx) + " --at 10 -o " + sh_quote(out)},
        {"position out of range", "view " + sh_quote(pcx) + " --at 10,40000 -o " + sh_quote(out)},
        {"bad fill", "view " + sh_quote(pcx) + " --fill 256 -o " + sh_quote(out)},
        {"unknown option", "view " + sh_quote(pcx) + " --zoom 2 -o " + sh_quote(out)},
        {"output cannot be written", "view " + sh_quote(pcx) + " -o " + sh_quote(path("no/dir/out.png"))},
    };
    for (const auto& [what, args] : cases) {
        const Result r = hanframe(args);
        EXPECT_NE(r.status, 0) << what;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << ": " << r.err;
        EXPECT_EQ(r.err.rfind("hanframe view: ", 0), 0u) << what << ": " << r.err;
        // As with convert, a failed run must leave no out.png, including when the picture itself
        // was good and only an option was wrong.
        EXPECT_FALSE(std::filesystem::exists(out)) << what;
    }
}

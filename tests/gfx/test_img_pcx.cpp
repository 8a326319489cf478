// The PCX loader: placement, the run-length code's corners, padding,
// clipping, refused and short files, and files that real tools write.
#include "test_img_support.h"

#include <map>
#include <tuple>

using namespace imgtest;

namespace {

// Hand-built or tool-written PCX files go into the test's scratch directory, are loaded with
// img_load_pcx into the frame buffer between two guard areas, and are then judged by pixels,
// palette, DAC and guard bytes. The small helpers produce run-length data and the tests wrap it in
// a header and palette. Pixels holding BACK count as unwritten, so a test that looks for stray
// writes needs a freshly filled buffer before its load. The fixture's pal receives the loaded
// palette, and colour comparisons go through it.
class Pcx : public ImgTest {};

/* A span of expected pixels: columns x1..x2 of row y hold v. */
struct Span {
    // Both ends are inclusive: {99, 103, 0, 9} is five pixels.
    int x1, x2, y, v;
};

struct RunCase {
    const char* name;
    // Header fields, with inclusive maxima: 0 to 99 is a width of 100. One case gives
    // bytes_per_line as 0 on purpose.
    int xmin, ymin, xmax, ymax, bytes_per_line;
    int x0, y0, flags;
    Bytes data;
    // Must not use the value BACK: such a pixel would look unwritten to the comparison.
    std::vector<Span> want;  /* every pixel that changes */
};

// Codes n pixels of v purely as runs, so v may also be C0h or above, where a literal would read as
// a run header. The count has six bits, hence the split at 63: n = 100 gives FFh v (63) and E5h v
// (37). An n of 0 or less gives no data.
Bytes repeat(std::uint8_t v, int n)
{
    Bytes d;
    while (n > 0) {
        const int k = n > 63 ? 63 : n;
        d.push_back(static_cast<std::uint8_t>(0xC0 | k));
        d.push_back(v);
        n -= k;
    }
    return d;
}

/* h rows of w pixels of value v, no run crossing a row's end. */
Bytes rows_of(std::uint8_t v, int w, int h)
{
    // The coded row is exactly w bytes without padding, so the header that goes with it needs
    // BytesPerLine equal to w.
    Bytes d;
    for (int y = 0; y < h; y++) {
        const Bytes r = repeat(v, w);
        d.insert(d.end(), r.begin(), r.end());
    }
    return d;
}

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST_F(Pcx, FullScreenPictureFillsTheFrameBufferAndLoadsThePalette)
{
    const Bytes pixels = test_pixels(640, 480);
    Palette colours;
    distinct_palette(colours, 1);
    // 201 must come back as 201 in pal but as 201 >> 2 = 50 in the DAC. The other components are
    // multiples of 4 and could not show whether the low bits survive in pal.
    colours[0] = 201; /* loses its two low bits in the DAC only */
    const std::string p = write("full.pcx", pcx_file(pcx_header(0, 0, 639, 479, 640), rle_literal(pixels), colours));

    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    EXPECT_EQ(0, std::memcmp(fb, pixels.data(), GFX_FB_SIZE));
    EXPECT_EQ(0, std::memcmp(pal, colours, 768));
    EXPECT_TRUE(dac_shows(colours));
    EXPECT_TRUE(guards_intact());
}

TEST_F(Pcx, RunLengthCodeAndPlacement)
{
    const RunCase cases[] = {
        {"placed picture covers its own rectangle", 0, 0, 99, 49, 100, 100, 200, 0, rows_of(3, 100, 50),
         [] {
             std::vector<Span> s;
             for (int y = 200; y < 250; y++)
                 s.push_back({100, 199, y, 3});
             return s;
         }()},
        {"transparent run of 0 still advances", 0, 0, 3, 0, 4, 0, 0, IMG_TRANSPARENT,
         {0xC2, 0x00, 0x01, 0x02}, {{2, 2, 0, 1}, {3, 3, 0, 2}}},
        {"opaque run of 0 writes zeros", 0, 0, 3, 0, 4, 0, 0, 0,
         {0xC2, 0x00, 0x01, 0x02}, {{0, 1, 0, 0}, {2, 2, 0, 1}, {3, 3, 0, 2}}},
        {"transparent literal 0 is skipped", 0, 0, 2, 0, 4, 0, 0, IMG_TRANSPARENT,
         {0x05, 0x00, 0x06, 0x00}, {{0, 0, 0, 5}, {2, 2, 0, 6}}},
        {"run header with count 0 consumes its value", 0, 0, 3, 0, 4, 0, 0, 0,
         {0xC0, 0x07, 0x01, 0x02, 0x03, 0x04}, {{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 0, 3}, {3, 3, 0, 4}}},
        {"run past the last column lands after it; next row starts at the left", 0, 0, 99, 1, 100, 0, 0, 0,
         cat({repeat(1, 99), {0xC5, 0x09}, repeat(2, 100)}), {{0, 98, 0, 1}, {99, 103, 0, 9}, {0, 99, 1, 2}}},
        {"pad byte of an odd width neither shows nor shifts rows", 0, 0, 2, 1, 4, 10, 10, 0,
         {0x01, 0x02, 0x03, 0x3F, 0x04, 0x05, 0x06, 0x3F}, {{10, 10, 10, 1}, {11, 11, 10, 2}, {12, 12, 10, 3},
                                                           {10, 10, 11, 4}, {11, 11, 11, 5}, {12, 12, 11, 6}}},
        {"Xmin and Ymin give the size, not the place", 10, 5, 12, 5, 4, 0, 0, 0,
         {0x01, 0x02, 0x03, 0x00}, {{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 0, 3}}},
        {"BytesPerLine below the width counts as the width", 0, 0, 2, 1, 0, 0, 0, 0,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06}, {{0, 0, 0, 1}, {1, 1, 0, 2}, {2, 2, 0, 3},
                                               {0, 0, 1, 4}, {1, 1, 1, 5}, {2, 2, 1, 6}}},
        /* never half a picture: */
        {"data that ends early changes nothing", 0, 0, 3, 1, 4, 0, 0, 0, {0x01, 0x02, 0x03, 0x04, 0x05}, {}},
        {"a run header without its value changes nothing", 0, 0, 3, 0, 4, 0, 0, 0, {0x01, 0xC3}, {}},
        {"run surplus stops at the right edge, no wrap", 0, 0, 3, 1, 4, 636, 0, 0,
         {0xC8, 0x07, 0xC4, 0x08}, {{636, 639, 0, 7}, {636, 639, 1, 8}}},
        {"negative placement shows the part inside", 0, 0, 3, 1, 4, -2, -1, 0,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}, {{0, 0, 0, 7}, {1, 1, 0, 8}}},
        {"picture over the bottom right corner", 0, 0, 3, 3, 4, 638, 478, 0, rows_of(4, 4, 4),
         {{638, 639, 478, 4}, {638, 639, 479, 4}}},
    };
    for (const RunCase& c : cases) {
        reset_fb();
        Palette colours;
        distinct_palette(colours);
        const std::string p = write("case.pcx", pcx_file(pcx_header(c.xmin, c.ymin, c.xmax, c.ymax, c.bytes_per_line),
                                                         c.data, colours));
        img_load_pcx(p.c_str(), c.x0, c.y0, pal, c.flags, fb);
        std::map<std::pair<int, int>, int> want, got;
        for (const Span& s : c.want)
            for (int x = s.x1; x <= s.x2; x++)
                want[{x, s.y}] = s.v;
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            if (fb[i] != BACK)
                got[{static_cast<int>(i % GFX_WIDTH), static_cast<int>(i / GFX_WIDTH)}] = fb[i];
        EXPECT_EQ(got, want) << c.name;
        EXPECT_TRUE(guards_intact()) << c.name;
    }
}

TEST_F(Pcx, OversizedPicturesAreCutToTheFrameBuffer)
{
    /* 703 wide (BytesPerLine 704), 601 high: every file row is decoded at its
     * own length, the frame buffer shows its top-left 640 x 480. */
    const int w = 703, h = 601;
    const Bytes pixels = test_pixels(w, h);
    Bytes data;
    // Rows are coded one at a time with the pad byte included, so each decodes to 704 bytes, the
    // BytesPerLine in the header. pixels itself has no padding, which is what expect_picture
    // indexes by w.
    for (int y = 0; y < h; y++) {
        Bytes row(pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
        row.push_back(0x11); /* pad */
        const Bytes code = rle_literal(row);
        data.insert(data.end(), code.begin(), code.end());
    }
    Palette colours;
    distinct_palette(colours);
    const std::string p = write("big.pcx", pcx_file(pcx_header(0, 0, w - 1, h - 1, w + 1), data, colours));
    // At (-63, -100) file columns 63 to 702 fill the screen's width exactly; at (-700, 0) just
    // three columns remain, and at (639, 479) one pixel. The last pair is the extremes of a signed
    // 16-bit coordinate: nothing is on screen, so there the guard check does the work.
    const std::pair<int, int> places[] = {{0, 0}, {-63, -100}, {600, 440}, {-700, 0}, {639, 479}, {-32768, 32767}};
    for (auto [x0, y0] : places) {
        reset_fb();
        img_load_pcx(p.c_str(), static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), pal, 0, fb);
        expect_picture(pixels, w, h, colours, x0, y0, "placed at " + std::to_string(x0) + "," + std::to_string(y0));
        EXPECT_TRUE(guards_intact());
    }
}

TEST_F(Pcx, RunsPastTheLastRowStayInsideTheFrameBuffer)
{
    /* a full-screen picture of 63-pixel runs that overshoot every row end,
     * and a last row placed on frame-buffer row 479 */
    Bytes data;
    // FFh is a run of 63. Ten runs reach 630 positions, so each row needs an eleventh, which
    // covers 630 to 692 and overshoots by 53.
    for (int i = 0; i < 480 * 11; i++) {
        data.push_back(0xFF);
        data.push_back(static_cast<std::uint8_t>(i));
    }
    Palette colours;
    distinct_palette(colours);
    const std::string p = write("spill.pcx", pcx_file(pcx_header(0, 0, 639, 479, 640), data, colours));
    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    // The shift by 5 moves the last run to columns 635 to 697, so column 639 still shows that
    // run's value, 5279 & FFh = 159, after either load.
    img_load_pcx(p.c_str(), 5, 0, pal, 0, fb);
    EXPECT_TRUE(guards_intact());
    /* each row is 11 runs (693 positions); row 479 ends with the last run */
    EXPECT_EQ(at(639, 479), static_cast<std::uint8_t>(480 * 11 - 1));
}

TEST_F(Pcx, FilesThatAreNotOurKindChangeNothing)
{
    Palette colours;
    distinct_palette(colours, 3);
    const Bytes good = pcx_file(pcx_header(0, 0, 3, 3, 4), rows_of(9, 4, 4), colours);
    auto spoiled = [&good](int at, std::uint8_t v) {
        Bytes b = good;
        b[at] = v;
        return b;
    };
    const std::pair<const char*, Bytes> files[] = {
        {"empty file", {}},
        {"header only", Bytes(good.begin(), good.begin() + 128)},
        {"one byte short of header and palette", Bytes(good.begin(), good.begin() + 128 + 767)},
        {"not a PCX signature", spoiled(0, 0x0B)},
        {"uncompressed", spoiled(2, 0)},
        {"4 bits per pixel", spoiled(3, 4)},
        {"three planes", spoiled(65, 3)},
        {"Xmax below Xmin", spoiled(4, 9)},
        {"Ymax below Ymin", spoiled(6, 9)},
    };
    const auto before = dac();
    img_load_pcx(path("missing.pcx").c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "missing file");
    img_load_pcx(dir.c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "a directory");
    for (const auto& [what, bytes] : files) {
        const std::string p = write("bad.pcx", bytes);
        img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
        expect_untouched(before, what);
    }
    /* header and palette without image data: no picture, so not its
     * palette either */
    const std::string p = write("nodata.pcx", pcx_file(pcx_header(0, 0, 3, 3, 4), {}, colours));
    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "no image data");
    EXPECT_EQ(img_status(), IMG_MALFORMED);
}

/* PCX files written by ImageMagick and Pillow from one indexed PNG, odd and
 * even widths, placed off the origin: every pixel shows its colour and the
 * column after the picture is untouched. */
TEST_F(Pcx, ReadsWhatImageMagickAndPillowWrite)
{
    const std::pair<int, int> sizes[] = {{37, 21}, {64, 30}, {101, 7}, {640, 480}};
    for (auto [w, h] : sizes) {
        const Bytes pixels = test_pixels(w, h);
        Palette colours;
        distinct_palette(colours, 2);
        const std::string png = path("in.png");
        ASSERT_TRUE(png_write_indexed(png, pixels.data(), w, h, colours));
        const std::string im = path("im.pcx"), pil = path("pil.pcx");
        ASSERT_EQ(0, run_command(std::string(IM_CONVERT) + " " + sh_quote(png) + " " + sh_quote(im)));
        ASSERT_EQ(0, run_command(std::string(PYTHON) + " -c \"import sys; from PIL import Image; "
                                                       "Image.open(sys.argv[1]).save(sys.argv[2])\" " +
                                 sh_quote(png) + " " + sh_quote(pil)));
        for (const std::string& file : {im, pil}) {
            reset_fb();
            // The smaller pictures move off the origin; 640 x 480 fits only at (0, 0).
            const int x0 = w < 600 ? 3 : 0, y0 = h < 470 ? 2 : 0;
            img_load_pcx(file.c_str(), static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), pal, 0, fb);
            const std::string what = file + " " + std::to_string(w) + "x" + std::to_string(h);
            // Compares colours rather than index values, so a tool is free to order its palette
            // differently from the PNG.
            expect_picture(pixels, w, h, colours, x0, y0, what);
            if (x0 + w < GFX_WIDTH) {
                for (int y = 0; y < h; y++)
                    ASSERT_EQ(at(x0 + w, y0 + y), BACK) << what << " row " << y;
            }
            // Checked against the loaded pal, not colours, for the same reason: the file's own
            // palette order counts.
            EXPECT_TRUE(dac_shows(pal)) << what;
        }
    }
}

/* The demo's background: a whole screen, index 0 dark and 255 light, the
 * picture using neither, and the rows where the demo writes in 255 dark
 * enough for the text to read. */
TEST_F(Pcx, DemoBackgroundSuitsWhiteText)
{
    const std::string p = std::string(HF_RUN_DIR) + "/1.PCX";
    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    Bytes first(fb, fb + GFX_FB_SIZE);
    // A second background value exposes skipped pixels: one the loader never writes would hold A5h
    // in the first copy and 3Ch now. A missing picture fails here too, as it leaves both fills in
    // place.
    std::memset(fb, 0x3C, GFX_FB_SIZE);
    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    ASSERT_EQ(0, std::memcmp(fb, first.data(), GFX_FB_SIZE)) << "not every pixel is written";

    // Integer brightness from 0 to 255 with weights 3, 6 and 1 for red, green and blue. It reads
    // pal at call time, so it is valid only after the load.
    auto luma = [this](int i) { return (pal[i * 3] * 3 + pal[i * 3 + 1] * 6 + pal[i * 3 + 2]) / 10; };
    EXPECT_LT(luma(0), 24);
    EXPECT_GT(luma(255), 230);
    int brightest_behind_text = 0;
    for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++) {
        ASSERT_NE(fb[i], 0) << "pixel " << i;
        ASSERT_NE(fb[i], 255) << "pixel " << i;
        // Rows 0 to 89 are the text area; the brightest pixel there must stay below half the
        // brightness of entry 255.
        if (i / GFX_WIDTH < 90)
            brightest_behind_text = std::max(brightest_behind_text, luma(fb[i]));
    }
    EXPECT_LT(brightest_behind_text, luma(255) / 2);
}

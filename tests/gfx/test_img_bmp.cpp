// The BMP loader: row order and padding, placement and clipping, the
// header variants real writers produce, refused and short files.
#include "test_img_support.h"

using namespace imgtest;

namespace {

// Feeds img_load_bmp hand-built and tool-written BMP files and checks the pixels, the palette and
// the DAC afterwards. bmp_file turns a BmpFields and a picture's rows, given top to bottom, into
// the bytes of a file. The tests change fields or cut the bytes short, write the result to disk
// and load it from there. The loads share the fixture's frame buffer, palette and emulated DAC, so
// a test that expects several pictures resets the buffer before each load, while the refusal test
// takes one DAC snapshot and holds all its loads to it.
class Bmp : public ImgTest {};

/* What a hand-made BMP file holds; the defaults give a plain bottom-up
 * 8-bit file with a 40-byte header and 256 colours. */
struct BmpFields {
    // The sign goes into the header as it stands, as two's complement, and also picks the row
    // order in bmp_file; the number of rows is the absolute value.
    int width = 4, height = 2;    /* height < 0: top-down */
    int info_size = 40;
    int bits = 8, compression = 0, planes = 1;
    // Kept apart from table_entries so that the header can disagree with the table: 257 claimed
    // over 256 written, or 0 claimed over 20 written.
    int colours_used = 0;         /* as written in biClrUsed */
    int table_entries = 256;      /* entries actually written */
    // Filled with 0x77, so a loader that took the pixels from right behind the table instead of
    // from the data offset would draw the filler.
    int gap = 0;                  /* bytes between the table and the pixels */
    const char* magic = "BM";
};

// Stores v low byte first, whatever the host's byte order: 1078 (0x436) becomes 36 04 00 00. It
// overwrites and never grows b, so b must already hold at + 4 bytes.
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

/* rows: the picture's rows top to bottom, width bytes each; written in the
 * file's order with padding to 4. */
Bytes bmp_file(const BmpFields& s, const Bytes& rows, const std::uint8_t* colours)
{
    // At least 54 bytes at first, even for a 12-byte header, because the field writes below reach
    // offset 49. The resize after them cuts a short header to its real length, 26 bytes for that
    // one.
    Bytes f(14 + static_cast<std::size_t>(std::max(s.info_size, 40)), 0);
    f[0] = static_cast<std::uint8_t>(s.magic[0]);
    f[1] = static_cast<std::uint8_t>(s.magic[1]);
    put32(f, 14, static_cast<std::uint32_t>(s.info_size));
    put32(f, 18, static_cast<std::uint32_t>(s.width));
    put32(f, 22, static_cast<std::uint32_t>(s.height));
    // Planes and bits are 16-bit fields; the low byte is enough for the small values used here,
    // and the high byte stays 0 from the fill.
    f[26] = static_cast<std::uint8_t>(s.planes);
    f[28] = static_cast<std::uint8_t>(s.bits);
    put32(f, 30, static_cast<std::uint32_t>(s.compression));
    put32(f, 46, static_cast<std::uint32_t>(s.colours_used));
    f.resize(14 + static_cast<std::size_t>(s.info_size)); /* a shorter header keeps only its start */
    for (int i = 0; i < s.table_entries; i++) {
        // A table entry is blue, green, red, zero, while colours holds red, green, blue, hence the
        // reversed indexes.
        f.push_back(colours[i * 3 + 2]);
        f.push_back(colours[i * 3 + 1]);
        f.push_back(colours[i * 3 + 0]);
        f.push_back(0);
    }
    f.resize(f.size() + s.gap, 0x77);
    // The data offset is known once header, table and gap are in place: 14 + 40 + 256 * 4 = 1078
    // with the defaults.
    put32(f, 10, static_cast<std::uint32_t>(f.size()));
    const int h = s.height < 0 ? -s.height : s.height;
    // File rows are rounded up to a multiple of 4 bytes: width 5 gives 8, width 4 stays 4.
    const int stride = (s.width + 3) / 4 * 4;
    for (int k = 0; k < h; k++) {
        // Maps the file's k-th row to the picture's row. Bottom-up with h = 3, k = 0, 1, 2 takes
        // rows 2, 1, 0; top-down takes them as they come.
        const int row = s.height < 0 ? k : h - 1 - k;
        f.insert(f.end(), rows.begin() + row * s.width, rows.begin() + (row + 1) * s.width);
        f.resize(f.size() + (stride - s.width), 0xEF); /* padding */
    }
    // The total size has to wait until the last row and its padding are in.
    put32(f, 2, static_cast<std::uint32_t>(f.size()));
    return f;
}

} // namespace

TEST_F(Bmp, FullScreenPictureAndItsColourTable)
{
    const Bytes pixels = test_pixels(640, 480);
    Palette colours;
    distinct_palette(colours, 6);
    // Entry 0 gets fixed values so that the DAC check below can name exact numbers.
    colours[0] = 0x30, colours[1] = 0x20, colours[2] = 0x10;
    BmpFields s;
    s.width = 640;
    s.height = 480;
    const Bytes file = bmp_file(s, pixels, colours);
    const std::string p = write("full.bmp", file);
    img_load_bmp(p.c_str(), 0, 0, pal, 0, fb);
    EXPECT_EQ(0, std::memcmp(fb, pixels.data(), GFX_FB_SIZE));
    // Bottom-up order puts the bottom left pixel first, right after the 1078 bytes of headers and
    // table.
    EXPECT_EQ(at(0, 479), file[1078]);          /* the file's first pixel */
    EXPECT_EQ(at(639, 0), file.back());          /* and its last */
    EXPECT_EQ(0, std::memcmp(pal, colours, 768));
    std::uint8_t dac0[3];
    pc_emu_dac(0, dac0);
    // The DAC holds 6 bits a channel, so the 8-bit values arrive divided by 4: 0x30 becomes 0x0C,
    // 0x20 becomes 0x08, 0x10 becomes 0x04.
    EXPECT_EQ(dac0[0], 0x0C);
    EXPECT_EQ(dac0[1], 0x08);
    EXPECT_EQ(dac0[2], 0x04);
    EXPECT_TRUE(dac_shows(colours));
    EXPECT_TRUE(guards_intact());
}

TEST_F(Bmp, RowsLandUprightWhereverThePictureIsPlaced)
{
    Palette colours;
    distinct_palette(colours);
    struct Case {
        const char* name;
        int width, height, x0, y0;
        int info_size, colours_used, table_entries, gap;
    } cases[] = {
        {"4x2 bottom-up", 4, 2, 0, 0, 40, 0, 256, 0},
        {"top-down", 4, -2, 0, 0, 40, 0, 256, 0},
        {"odd width: padding skipped", 5, 3, 0, 0, 40, 0, 256, 0},
        {"width 1, top-down", 1, -7, 3, 4, 40, 0, 256, 0},
        {"placed at (x0, y0)", 13, 9, 100, 200, 40, 0, 256, 0},
        {"version 5 header, data after a gap", 6, 4, 0, 0, 124, 0, 256, 10},
        {"version 4 header", 7, 3, 1, 1, 108, 0, 256, 0},
        {"short colour table", 6, 4, 2, 2, 40, 16, 16, 0},
        {"colour count 0 with a short table", 6, 4, 2, 2, 40, 0, 20, 0},
        {"across the bottom right corner", 30, 25, 620, 470, 40, 0, 256, 0},
        {"above and left of the screen", 30, -25, -20, -5, 40, 0, 256, 0},
        {"wider and taller than the screen", 701, 503, -3, -2, 40, 0, 256, 0},
        {"wholly outside", 10, 10, 640, 0, 40, 0, 256, 0},
    };
    for (const Case& c : cases) {
        reset_fb();
        BmpFields s;
        s.width = c.width;
        s.height = c.height;
        s.info_size = c.info_size;
        s.colours_used = c.colours_used;
        s.table_entries = c.table_entries;
        s.gap = c.gap;
        // The rows are made and compared top to bottom, so from here on the sign matters just to
        // bmp_file.
        const int h = c.height < 0 ? -c.height : c.height;
        Bytes pixels = test_pixels(c.width, h);
        // Keeps each pixel inside the table that is written: with 20 entries the values run from 0
        // to 19.
        for (std::uint8_t& v : pixels)
            v = static_cast<std::uint8_t>(v % c.table_entries);
        const std::string p = write("case.bmp", bmp_file(s, pixels, colours));
        img_load_bmp(p.c_str(), static_cast<std::int16_t>(c.x0), static_cast<std::int16_t>(c.y0), pal, 0, fb);
        expect_picture(pixels, c.width, h, colours, c.x0, c.y0, c.name);
        /* nothing beside the picture */
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++) {
                // The rectangle is not clipped, since x and y already stay on the screen. The 30
                // by 25 picture at (-20, -5) leaves columns 0 to 9 and rows 0 to 19 inside.
                const bool inside = x >= c.x0 && x < c.x0 + c.width && y >= c.y0 && y < c.y0 + h;
                if (!inside) {
                    ASSERT_EQ(at(x, y), BACK) << c.name << " at " << x << "," << y;
                }
            }
        /* entries past the table are black */
        for (int i = c.table_entries; i < 256; i++)
            ASSERT_TRUE(pal[i * 3] == 0 && pal[i * 3 + 1] == 0 && pal[i * 3 + 2] == 0) << c.name << " entry " << i;
        // Compared with pal and not with colours, because colours still has values in the entries
        // past a short table, where pal must be black.
        EXPECT_TRUE(dac_shows(pal)) << c.name;
        EXPECT_TRUE(guards_intact()) << c.name;
    }
}

TEST_F(Bmp, TransparentPixelsKeepTheFrameBuffer)
{
    Palette colours;
    distinct_palette(colours);
    const Bytes pixels = {0, 1, 0, 2, 3, 0, 4, 0};
    const std::string p = write("t.bmp", bmp_file(BmpFields{}, pixels, colours));
    img_load_bmp(p.c_str(), 0, 0, pal, IMG_TRANSPARENT, fb);
    // Index 0 is the see-through one: each 0 in pixels leaves BACK standing, and the other values
    // are drawn.
    const int want[2][4] = {{BACK, 1, BACK, 2}, {3, BACK, 4, BACK}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            EXPECT_EQ(at(x, y), want[y][x]) << x << "," << y;
}

TEST_F(Bmp, FilesItDoesNotReadChangeNothing)
{
    Palette colours;
    distinct_palette(colours, 7);
    const Bytes pixels(4 * 2, 9);
    // Starts from the default fields and applies one change, so a refusal can be put down to what
    // the lambda sets.
    auto fields = [](auto change) {
        BmpFields s;
        change(s);
        return s;
    };
    const std::pair<const char*, Bytes> files[] = {
        {"not BM", bmp_file(fields([](BmpFields& s) { s.magic = "BA"; }), pixels, colours)},
        {"4 bits", bmp_file(fields([](BmpFields& s) { s.bits = 4; }), pixels, colours)},
        {"24 bits", bmp_file(fields([](BmpFields& s) { s.bits = 24; }), pixels, colours)},
        {"run-length 8", bmp_file(fields([](BmpFields& s) { s.compression = 1; }), pixels, colours)},
        {"two planes", bmp_file(fields([](BmpFields& s) { s.planes = 2; }), pixels, colours)},
        {"12-byte header", bmp_file(fields([](BmpFields& s) { s.info_size = 12; }), pixels, colours)},
        {"64-byte header", bmp_file(fields([](BmpFields& s) { s.info_size = 64; }), pixels, colours)},
        {"more than 256 colours", bmp_file(fields([](BmpFields& s) { s.colours_used = 257; }), pixels, colours)},
        {"width 0", bmp_file(fields([](BmpFields& s) { s.width = 0; s.height = 0; }), {}, colours)},
        {"height 0", bmp_file(fields([](BmpFields& s) { s.height = 0; }), {}, colours)},
    };
    // Taken once for all the loads below; as none of them may change the DAC, it stays the right
    // answer throughout.
    const auto before = dac();
    img_load_bmp(path("missing.bmp").c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "missing file");
    for (const auto& [what, bytes] : files) {
        const std::string p = write("bad.bmp", bytes);
        img_load_bmp(p.c_str(), 0, 0, pal, 0, fb);
        expect_untouched(before, what);
    }
    const Bytes good = bmp_file(BmpFields{}, pixels, colours);
    Bytes inside = good;
    // 53 is one byte before the 40-byte header's end at 54.
    put32(inside, 10, 14 + 40 - 1); /* pixel data inside the header */
    /* A 108-byte header the file ends inside, after its first 40 bytes, with
     * room for no colour table before the pixel data (found by fuzzing: it
     * was read as a picture of no colours, and the DAC went black). */
    Bytes long_cut = bmp_file(fields([](BmpFields& s) {
                                  s.info_size = 108;
                                  s.table_entries = 0;
                              }),
                              pixels, colours);
    // Leaves 100 of the header's 108 bytes, while the data offset still says 122, past the end of
    // the file.
    long_cut.resize(14 + 100);
    // The cuts at 50 and 1077 bytes fall inside the part they name; the second is a single byte
    // short of the full 1024-byte table.
    const std::pair<const char*, Bytes> cut[] = {
        {"file header only", Bytes(good.begin(), good.begin() + 14)},
        {"information header cut", Bytes(good.begin(), good.begin() + 50)},
        {"colour table cut", Bytes(good.begin(), good.begin() + 54 + 1023)},
        {"data offset inside the header", inside},
        {"longer information header cut", long_cut},
    };
    for (const auto& [what, bytes] : cut) {
        const std::string p = write("cut.bmp", bytes);
        img_load_bmp(p.c_str(), 0, 0, pal, 0, fb);
        expect_untouched(before, what);
    }
}

/* Pixel data that ends before the picture's last row, even in its
 * padding, changes nothing: no half picture, no palette. */
TEST_F(Bmp, PixelDataThatEndsEarlyChangesNothing)
{
    Palette colours;
    distinct_palette(colours);
    BmpFields s;
    s.width = 5;
    s.height = 3;
    const Bytes pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Bytes file = bmp_file(s, pixels, colours);
    const auto before = dac();
    /* the bottom row (8 bytes with padding) and two pixels of the middle
     * one; then all but the last row's padding */
    for (std::size_t size : {std::size_t{1078 + 8 + 2}, file.size() - 1}) {
        const std::string p = write("cut.bmp", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
        img_load_bmp(p.c_str(), 0, 0, pal, 0, fb);
        expect_untouched(before, ("cut to " + std::to_string(size)).c_str());
        EXPECT_EQ(img_status(), IMG_MALFORMED);
    }
}

/* BMP files by ImageMagick (version 3 and 5 headers, uncompressed) and
 * Pillow (including a 4-colour table), odd and even widths, off the origin.
 * ImageMagick's default for palette pictures, run-length 8, is refused. */
TEST_F(Bmp, ReadsWhatImageMagickAndPillowWrite)
{
    // Widths 37 and 3 need 3 and 1 bytes of row padding; 64 and 640 need none.
    const std::pair<int, int> sizes[] = {{37, 21}, {64, 30}, {3, 50}, {640, 480}};
    for (auto [w, h] : sizes) {
        const Bytes pixels = test_pixels(w, h);
        Palette colours;
        distinct_palette(colours, 2);
        const std::string png = path("in.png");
        ASSERT_TRUE(png_write_indexed(png, pixels.data(), w, h, colours));
        const std::string im3 = path("im3.bmp"), im5 = path("im5.bmp"), pil = path("pil.bmp");
        const std::string im = std::string(IM_CONVERT) + " " + sh_quote(png) + " -type Palette -compress None ";
        ASSERT_EQ(0, run_command(im + "BMP3:" + sh_quote(im3)));
        ASSERT_EQ(0, run_command(im + "BMP:" + sh_quote(im5)));
        ASSERT_EQ(0, run_command(std::string(PYTHON) + " -c \"import sys; from PIL import Image; "
                                                       "Image.open(sys.argv[1]).save(sys.argv[2])\" " +
                                 sh_quote(png) + " " + sh_quote(pil)));
        for (const std::string& file : {im3, im5, pil}) {
            reset_fb();
            // The small pictures move off the origin; the full-screen one stays at (0, 0) so that
            // all of it is visible and compared.
            const int x0 = w < 600 ? 3 : 0, y0 = h < 470 ? 2 : 0;
            img_load_bmp(file.c_str(), static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0), pal, 0, fb);
            const std::string what = file + " " + std::to_string(w) + "x" + std::to_string(h);
            expect_picture(pixels, w, h, colours, x0, y0, what);
            EXPECT_TRUE(dac_shows(pal)) << what;
        }
    }

    /* four colours: Pillow writes a four-entry table */
    const Bytes few = {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2};
    Palette colours = {};
    // Twelve different channel values, 40 to 216 in steps of 16, fill four entries; the rest of
    // the palette stays black.
    for (int i = 0; i < 12; i++)
        colours[i] = static_cast<std::uint8_t>(40 + i * 16);
    const std::string png = path("few.png"), pil = path("few.bmp");
    ASSERT_TRUE(png_write_indexed(png, few.data(), 4, 3, colours));
    // Cutting the palette to its first 12 values, four colours, before saving is what makes the
    // table short.
    ASSERT_EQ(0, run_command(std::string(PYTHON) + " -c \"import sys; from PIL import Image; "
                                                   "im = Image.open(sys.argv[1]); im.putpalette(im.getpalette()[:12]); "
                                                   "im.save(sys.argv[2])\" " +
                             sh_quote(png) + " " + sh_quote(pil)));
    reset_fb();
    img_load_bmp(pil.c_str(), 0, 0, pal, 0, fb);
    expect_picture(few, 4, 3, colours, 0, 0, "Pillow, four colours");

    const std::string rle8 = path("rle8.bmp");
    ASSERT_EQ(0, run_command(std::string(IM_CONVERT) + " " + sh_quote(png) + " -type Palette -compress RLE BMP3:" +
                             sh_quote(rle8)));
    reset_fb();
    // The load before left this same picture's colours in pal, so a run-length file read by
    // mistake could write equal values unnoticed; the fill makes such a write show.
    std::memset(pal, 0x5A, sizeof pal);
    // Has to come after the Pillow load, which changed the DAC.
    const auto before = dac();
    img_load_bmp(rle8.c_str(), 0, 0, pal, 0, fb);
    expect_untouched(before, "ImageMagick run-length 8");
}

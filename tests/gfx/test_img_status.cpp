// test_img_status.cpp - what every loader makes of broken files: a table
// of faults (cut at a dozen places, a wrong signature, a header claiming a
// huge picture, random bytes) run over each format of the one table, with
// img_status and one warning line for each, and nothing of the picture
// drawn; and the status of whole pictures, inside the frame and larger.
#include <random>

#include "gfx/images/img_formats.h"
#include "gfx/images/img_read.h"
#include "test_img_support.h"

using namespace imgtest;

namespace {

/* A small picture and its file in a format, by our own encoder. */
struct GoodFile {
    Bytes pixels, file;
    Palette colours;
    int width = 37, height = 21;
};

GoodFile good_file(const ImgFormat& format)
{
    GoodFile g;
    g.pixels = test_pixels(g.width, g.height);
    distinct_palette(g.colours, 5);
    EXPECT_TRUE(format.encode(g.pixels.data(), g.width, g.height, g.colours, &g.file)) << format.name;
    return g;
}

void put_le(Bytes* b, std::size_t at, std::uint32_t v, int bytes)
{
    for (int k = 0; k < bytes; k++)
        (*b)[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
}

/* The faults of one format's file: each a name and the broken bytes. */
std::vector<std::pair<std::string, Bytes>> faults_of(const ImgFormat& format, const Bytes& good)
{
    std::vector<std::pair<std::string, Bytes>> faults;
    /* Cut at a dozen places: inside and at the end of each header, through
     * the data, one byte short of whole.  A PCX cut by its last byte alone
     * is not among them: its palette is the file's last 768 bytes, so the
     * file then reads as a whole picture with a palette one byte off (the
     * format keeps no length to tell). */
    const std::size_t n = good.size();
    const std::size_t last = format.kind == ImgKind::PCX ? n - 2 : n - 1;
    for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{13}, std::size_t{53}, std::size_t{127},
                            std::size_t{128}, std::size_t{800}, std::size_t{801}, n / 3, n / 2, n * 5 / 6, last})
        if (cut < n)
            faults.emplace_back("cut to " + std::to_string(cut) + " bytes", Bytes(good.begin(), good.begin() + cut));
    Bytes magic = good, huge = good;
    if (format.kind == ImgKind::PCX) {
        magic[0] = 11;
        put_le(&huge, 8, 65535, 2); /* Xmax */
        put_le(&huge, 10, 65535, 2); /* Ymax */
    } else if (format.kind == ImgKind::BMP) {
        magic[1] = 'X';
        put_le(&huge, 18, 100000, 4);
        put_le(&huge, 22, 100000, 4);
    } else {
        /* The RLE picture file has no signature to spoil. */
        put_le(&huge, 29, 65535, 2);
        put_le(&huge, 799, 65535, 2);
    }
    if (format.signature)
        faults.emplace_back("wrong signature", magic);
    faults.emplace_back("a header claiming a huge picture", huge);
    std::mt19937 random(27);
    Bytes noise(3000);
    for (std::uint8_t& b : noise)
        b = static_cast<std::uint8_t>(random());
    faults.emplace_back("3000 random bytes", noise);
    return faults;
}

class ImgStatusTable : public ImgTest {
protected:
    /* One load of a broken file: nothing changes, the status is
     * IMG_MALFORMED and one warning line names the file. */
    void expect_refused(const ImgFormat& format, const std::string& what, const Bytes& bytes, int flags)
    {
        const std::string p = write(std::string("broken.") + format.extensions[0], bytes);
        const auto before = dac();
        testing::internal::CaptureStderr();
        format.load(p.c_str(), 3, 4, pal, flags, fb);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string label = std::string(format.name) + ", " + what;
        EXPECT_EQ(img_status(), IMG_MALFORMED) << label;
        expect_untouched(before, label.c_str());
        EXPECT_NE(err.find("picture file " + p + " "), std::string::npos) << label << ": " << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << label << ": " << err;
    }
};

/* Every fault of every format, with the flags each loader acts on. */
TEST_F(ImgStatusTable, EveryLoaderRefusesBrokenFilesWhole)
{
    for (int k = 0; k < IMG_FORMAT_COUNT; k++) {
        const ImgFormat& format = IMG_FORMATS[k];
        const GoodFile g = good_file(format);
        for (int flags : {0, format.flags})
            for (const auto& [what, bytes] : faults_of(format, g.file))
                expect_refused(format, what, bytes, flags);
        /* A missing file: its own status. */
        const auto before = dac();
        testing::internal::CaptureStderr();
        format.load(path("missing.x").c_str(), 0, 0, pal, 0, fb);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(img_status(), IMG_MISSING) << format.name;
        expect_untouched(before, format.name);
        /* And the good file loads whole, and says so. */
        const std::string p = write(std::string("good.") + format.extensions[0], g.file);
        format.load(p.c_str(), 3, 4, pal, 0, fb);
        EXPECT_EQ(img_status(), IMG_LOADED) << format.name;
        expect_picture(g.pixels, g.width, g.height, g.colours, 3, 4, format.name);
        EXPECT_TRUE(dac_shows(g.colours)) << format.name;
        reset_fb();
        std::memset(pal, 0x5A, sizeof pal);
    }
}

/* Without a block for the copy of the rows, the run-length loaders check
 * the data first: the same outcomes. */
TEST_F(ImgStatusTable, WithoutMemoryTheDataIsCheckedFirst)
{
    std::uint8_t* (*const take)(std::size_t) = img_band_take;
    img_band_take = [](std::size_t) -> std::uint8_t* { return nullptr; };
    for (ImgKind kind : {ImgKind::PCX, ImgKind::RLE}) {
        const ImgFormat& format = *img_format_of_kind(kind);
        const GoodFile g = good_file(format);
        for (const auto& [what, bytes] : faults_of(format, g.file))
            expect_refused(format, what + " (no memory)", bytes, 0);
        const std::string p = write(std::string("good.") + format.extensions[0], g.file);
        format.load(p.c_str(), -5, 470, pal, IMG_TRANSPARENT, fb);
        EXPECT_EQ(img_status(), IMG_LOADED) << format.name;
        expect_picture(g.pixels, g.width, g.height, g.colours, -5, 470, format.name);
        EXPECT_TRUE(guards_intact());
        reset_fb();
        std::memset(pal, 0x5A, sizeof pal);
    }
    img_band_take = take;
}

/* A whole picture larger than the frame is drawn cut to it and says it is
 * too large; one placed partly off the frame is simply loaded.  The probes
 * leave the status as the last load left it. */
TEST_F(ImgStatusTable, LargerThanTheFrame)
{
    const int w = 700, h = 500;
    const Bytes pixels = test_pixels(w, h);
    Palette colours;
    distinct_palette(colours, 2);
    Bytes data;
    for (int y = 0; y < h; y++) {
        const Bytes row(pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
        const Bytes code = rle_literal(row);
        data.insert(data.end(), code.begin(), code.end());
    }
    const std::string p = write("big.pcx", pcx_file(pcx_header(0, 0, w - 1, h - 1, w), data, colours));
    img_load_pcx(p.c_str(), 0, 0, pal, 0, fb);
    EXPECT_EQ(img_status(), IMG_TOO_LARGE);
    expect_picture(pixels, w, h, colours, 0, 0, "700x500");
    ImgInfo info;
    ASSERT_TRUE(img_probe_pcx(path("big.pcx").c_str(), &info));
    EXPECT_EQ(img_status(), IMG_TOO_LARGE);

    const GoodFile g = good_file(*img_format_of_kind(ImgKind::BMP));
    const std::string b = write("small.bmp", g.file);
    img_load_bmp(b.c_str(), 620, -10, pal, 0, fb);
    EXPECT_EQ(img_status(), IMG_LOADED);
}

} // namespace

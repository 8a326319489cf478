// The table of picture formats: each entry's encoder writes what its probe
// and loader read back, and a file is told by its name or, failing that,
// by its signature.
#include "test_img_support.h"

#include "gfx/images/img_formats.h"

using namespace imgtest;

namespace {

class Formats : public ImgTest {};

} // namespace

TEST_F(Formats, EachEncoderWritesWhatItsLoaderReads)
{
    const int w = 13, h = 7;
    Bytes pixels(w * h);
    for (int i = 0; i < w * h; i++)
        pixels[i] = static_cast<std::uint8_t>(i * 29 + 1);
    Palette colours;
    distinct_palette(colours, 3);
    for (int k = 0; k < IMG_FORMAT_COUNT; k++) {
        const ImgFormat& f = IMG_FORMATS[k];
        EXPECT_EQ(img_format_of_kind(f.kind), &f) << f.name;
        Bytes bytes;
        ASSERT_TRUE(f.encode(pixels.data(), w, h, colours, &bytes)) << f.name;
        const std::string named = write(std::string("picture.") + f.extensions[0], bytes);
        EXPECT_EQ(img_format_of(named.c_str()), &f) << f.name;
        /* The name in capitals says the same. */
        std::string upper = std::string("PICTURE.") + f.extensions[0];
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(img_format_by_name(write(upper, bytes).c_str()), &f) << f.name;
        /* Without a telling name, the signature (where the format has one). */
        const std::string unnamed = write("picture.dat", bytes);
        EXPECT_EQ(img_format_of(unnamed.c_str()), f.signature ? &f : nullptr) << f.name;
        EXPECT_EQ(img_kind_of(unnamed.c_str()), f.signature ? f.kind : ImgKind::UNKNOWN) << f.name;

        ImgInfo info{};
        ASSERT_TRUE(f.probe(named.c_str(), &info)) << f.name;
        EXPECT_EQ(info.width, static_cast<std::uint32_t>(w)) << f.name;
        EXPECT_EQ(info.height, static_cast<std::uint32_t>(h)) << f.name;
        reset_fb();
        f.load(named.c_str(), 3, 2, pal, 0, fb);
        expect_picture(pixels, w, h, colours, 3, 2, f.name);
        EXPECT_TRUE(guards_intact()) << f.name;
    }
    EXPECT_EQ(img_format_of_kind(ImgKind::UNKNOWN), nullptr);
    EXPECT_EQ(img_format_of(path("missing.dat").c_str()), nullptr);
}

// showpics.cpp - makes the showcase's two pictures.
//
//   hf_showpics OUT_DIR
// writes OUT_DIR/SHOW.BMP, a landscape drawn in the showcase palette, and
// OUT_DIR/SHOW.RLE, a plasma in a rainbow palette of its own that the
// showcase matches to the colours on display.  Both 320x200, through the
// toolkit's own encoders.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/showcase_palette.h"
#include "gfx/frame.h"
#include "gfx/images/img_write.h"

namespace {

constexpr int W = APP_SHOWCASE_PIC_WIDTH;
constexpr int H = APP_SHOWCASE_PIC_HEIGHT;

/* showpics_clamp:
 *  v kept to lo..hi.
 */
int showpics_clamp(int v, int lo, int hi)
{
    return v < lo ? lo : v > hi ? hi : v;
}

/* showpics_landscape:
 *  sky, sun, two rows of hills and a road, in the showcase palette's ramps.
 */
std::vector<std::uint8_t> showpics_landscape()
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            int colour = APP_SHOW_SKY + showpics_clamp(y * 63 / 130, 0, 63);
            const double sun = std::hypot(x - 240.0, y - 56.0);
            if (sun < 26.0)
                colour = APP_SHOW_FIRE + 63 - static_cast<int>(sun * 24.0 / 26.0);
            const int far = 118 + static_cast<int>(14 * std::sin(x / 37.0) + 7 * std::sin(x / 13.0 + 2));
            if (y >= far)
                colour = APP_SHOW_LEAF + 14 + showpics_clamp((y - far) / 3, 0, 14);
            const int near = 148 + static_cast<int>(18 * std::sin(x / 53.0 + 1) + 5 * std::sin(x / 9.0));
            if (y >= near)
                colour = APP_SHOW_LEAF + 50 - showpics_clamp((y - near) * 2 / 3, 0, 40);
            if (y >= 184) {
                colour = APP_SHOW_STONE + 12 + (y - 184) / 2;
                if (y >= 191 && y <= 192 && (x / 12) % 2 == 0)
                    colour = APP_SHOW_STONE + 46; /* the road's middle line */
            }
            px[static_cast<std::size_t>(y) * W + x] = static_cast<std::uint8_t>(colour);
        }
    }
    return px;
}

/* showpics_rainbow:
 *  256 hues around the colour wheel at full saturation.
 */
void showpics_rainbow(Palette pal)
{
    for (int i = 0; i < 256; i++) {
        const double h = i * 6.0 / 256.0;
        const int sector = static_cast<int>(h);
        const double f = h - sector;
        const auto up = static_cast<std::uint8_t>(255 * f);
        const auto down = static_cast<std::uint8_t>(255 * (1 - f));
        const std::uint8_t rgb[6][3] = {
            {255, up, 0}, {down, 255, 0}, {0, 255, up}, {0, down, 255}, {up, 0, 255}, {255, 0, down},
        };
        for (int c = 0; c < 3; c++)
            pal[i * 3 + c] = rgb[sector][c];
    }
}

/* showpics_plasma:
 *  the sum of three waves, as an index into the rainbow.
 */
std::vector<std::uint8_t> showpics_plasma()
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(W) * H);
    for (int y = 0; y < H; y++) {
        for (int x = 0; x < W; x++) {
            const double v = std::sin(x / 19.0) + std::sin(y / 11.0) +
                             std::sin(std::hypot(x - 160.0, y - 100.0) / 9.0);
            const int index = static_cast<int>((v + 3.0) * 255.0 / 6.0);
            px[static_cast<std::size_t>(y) * W + x] = static_cast<std::uint8_t>(showpics_clamp(index, 0, 255));
        }
    }
    return px;
}

/* showpics_save:
 *  writes bytes to dir/name; false (with the one line on stderr) on failure.
 */
bool showpics_save(const std::string& dir, const char* name, bool encoded,
                   const std::vector<std::uint8_t>& bytes)
{
    const std::string path = dir + "/" + name;
    if (!encoded || !img_write_file(path.c_str(), bytes)) {
        std::fprintf(stderr, "hf_showpics: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "hf_showpics: usage: hf_showpics OUT_DIR\n");
        return 2; /* a wrong command line, as everywhere */
    }
    const std::string dir = argv[1];

    Palette show;
    app_showcase_palette(show);
    std::vector<std::uint8_t> bmp;
    const bool bmp_ok = img_encode_bmp(showpics_landscape().data(), W, H, show, &bmp);
    if (!showpics_save(dir, APP_SHOWCASE_BMP, bmp_ok, bmp))
        return 1;

    Palette rainbow;
    showpics_rainbow(rainbow);
    std::vector<std::uint8_t> rle;
    const bool rle_ok = img_encode_rle(showpics_plasma().data(), W, H, rainbow, &rle);
    if (!showpics_save(dir, APP_SHOWCASE_RLE, rle_ok, rle))
        return 1;
    return 0;
}

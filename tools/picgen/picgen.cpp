// picgen.cpp - the demo's background picture.
//
//   hf_picgen OUT.PCX [--png OUT.png]
//
// Paints a 640x480 evening landscape in full colour - a sky from deep blue
// to a warm glow over the horizon, a setting sun, a crescent moon and a few
// stars, three rows of hills fading into the distance, pines on the nearest
// one - then reduces it to 254 colours by median cut and ordered dithering
// and writes it as a 256-colour PCX with our encoder.  Palette index 0 is a
// near-black and index 255 a warm white, and the picture itself uses
// neither, so text in 255 (and outlines in 0) always stand out; the top rows
// where the demo writes are kept dark.  The output depends on nothing but
// this file: the same picture every time.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/frame.h"
#include "gfx/images/img_write.h"
#include "png/png_io.h"

namespace {

constexpr int W = GFX_WIDTH;
constexpr int H = GFX_HEIGHT;

struct Rgb {
    float r, g, b;
};

/* mix:
 *  a and b blended, t = 0 giving a and t = 1 giving b.
 */
Rgb mix(Rgb a, Rgb b, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

/* A key colour of a ramp. */
struct Key {
    float at;
    Rgb c;
};

/* picgen_ramp:
 *  the colour at t of a ramp through key colours at ascending positions.
 */
Rgb picgen_ramp(const Key* keys, int n, float t)
{
    if (t <= keys[0].at)
        return keys[0].c;
    for (int i = 1; i < n; i++)
        if (t <= keys[i].at)
            return mix(keys[i - 1].c, keys[i].c, (t - keys[i - 1].at) / (keys[i].at - keys[i - 1].at));
    return keys[n - 1].c;
}

/* picgen_hash:
 *  a fixed pseudo-random value in [0, 1) for an integer pair.
 */
float picgen_hash(int x, int y)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}

/* picgen_noise:
 *  smooth value noise at (x, y) in cells of the given size.
 */
float picgen_noise(float x, float y, float cell)
{
    x /= cell;
    y /= cell;
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    const float a = picgen_hash(ix, iy), b = picgen_hash(ix + 1, iy);
    const float c = picgen_hash(ix, iy + 1), d = picgen_hash(ix + 1, iy + 1);
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

/* picgen_far_ridge:
 *  the top of the farthest hills at column x.
 */
float picgen_far_ridge(float x)
{
    return 292 + 22 * std::sin(x * 0.011f + 1.3f) + 11 * std::sin(x * 0.029f + 2.1f) + 5 * std::sin(x * 0.071f);
}

/* picgen_mid_ridge:
 *  the top of the middle hills at column x.
 */
float picgen_mid_ridge(float x)
{
    return 352 + 26 * std::sin(x * 0.0075f + 0.4f) + 12 * std::sin(x * 0.021f + 1.9f) +
           4 * std::sin(x * 0.058f + 0.7f);
}

/* picgen_near_ridge:
 *  the top of the near hill at column x.
 */
float picgen_near_ridge(float x)
{
    return 408 + 30 * std::sin(x * 0.0058f + 2.4f) + 9 * std::sin(x * 0.017f + 0.2f);
}

constexpr float HORIZON = 345;
constexpr float SUN_X = 452, SUN_Y = 300, SUN_R = 17;
constexpr float MOON_X = 566, MOON_Y = 128, MOON_R = 17;

const Key SKY[] = {
    {0.00f, {12, 16, 46}},   {0.30f, {26, 30, 78}},   {0.55f, {70, 52, 118}},
    {0.75f, {150, 86, 128}}, {0.90f, {228, 136, 108}}, {1.00f, {252, 194, 128}},
};

/* picgen_haze:
 *  the evening sky's gradient and the sun's glow: what distant hills fade
 *  into.
 */
Rgb picgen_haze(int x, int y)
{
    Rgb c = picgen_ramp(SKY, 6, y / HORIZON);
    const float dx = x - SUN_X, dy = (y - SUN_Y) * 1.6f;
    const float d = std::sqrt(dx * dx + dy * dy);
    return mix(c, {255, 206, 140}, 0.75f * std::exp(-(d / 120) * (d / 120)));
}

/* picgen_sky:
 *  the haze with the sun's disc, the moon and the stars on it.
 */
Rgb picgen_sky(int x, int y)
{
    Rgb c = picgen_haze(x, y);
    const float d = std::hypot(x - SUN_X, y - SUN_Y);
    if (d < SUN_R + 1)
        c = mix(c, {255, 238, 186}, std::clamp(SUN_R + 1 - d, 0.0f, 1.0f));
    /* a crescent: the moon's disc less a disc shifted towards the sun */
    const float mx = x - MOON_X, my = y - MOON_Y;
    const float m = std::sqrt(mx * mx + my * my);
    const float sx = x - (MOON_X - 7), sy = y - (MOON_Y - 4);
    const float s = std::sqrt(sx * sx + sy * sy);
    c = mix(c, {120, 120, 170}, 0.25f * std::exp(-((m - MOON_R) / 14) * ((m - MOON_R) / 14)) * (m > MOON_R));
    if (m < MOON_R + 0.5f && s > MOON_R - 1)
        c = mix(c, {246, 236, 200}, std::clamp(MOON_R + 0.5f - m, 0.0f, 1.0f) * std::clamp(s - MOON_R + 1, 0.0f, 1.0f));
    /* stars, thinning towards the glow; none behind the demo's text rows */
    if (y >= 96 && y < 230) {
        const int cx = x / 12, cy = y / 12;
        const float h = picgen_hash(cx, cy + 1000);
        if (h < 0.16f) {
            const float px = cx * 12 + 2 + picgen_hash(cx, cy + 2000) * 8;
            const float py = cy * 12 + 2 + picgen_hash(cx, cy + 3000) * 8;
            const float r = std::hypot(x - px, y - py);
            const float bright = (1 - y / 230.0f) * (0.5f + 3 * h);
            c = mix(c, {230, 230, 250}, bright * std::clamp(1.1f - r, 0.0f, 1.0f));
        }
    }
    return c;
}

/* picgen_hills:
 *  the hill rows in front of the sky, each hazier the further away it is,
 *  lit a little from the sun's side; false when (x, y) is sky.
 */
bool picgen_hills(int x, int y, const Rgb& sky, Rgb* out)
{
    const float fx = static_cast<float>(x);
    const float sun_side = std::exp(-std::fabs(fx - SUN_X) / 220);
    const float near_top = picgen_near_ridge(fx);
    if (y >= near_top) {
        const float depth = (y - near_top) / (H - near_top + 1);
        Rgb c = mix({40, 74, 56}, {14, 30, 26}, depth * 1.4f);
        c = mix(c, {120, 104, 70}, 0.22f * sun_side * std::exp(-(y - near_top) / 18));
        const float grass = picgen_noise(fx, y * 3.0f, 9) * 0.6f + picgen_noise(fx, y * 2.0f, 3) * 0.4f;
        *out = mix(c, {10, 22, 18}, (grass - 0.5f) * 0.5f);
        return true;
    }
    const float mid_top = picgen_mid_ridge(fx);
    if (y >= mid_top) {
        Rgb c = mix({66, 78, 112}, {40, 54, 78}, (y - mid_top) / 70);
        c = mix(c, {180, 120, 110}, 0.25f * sun_side * std::exp(-(y - mid_top) / 12));
        *out = mix(c, sky, 0.12f);
        return true;
    }
    const float far_top = picgen_far_ridge(fx);
    if (y >= far_top) {
        Rgb c = mix({112, 84, 138}, {92, 74, 124}, (y - far_top) / 60);
        c = mix(c, {220, 150, 130}, 0.3f * sun_side * std::exp(-(y - far_top) / 10));
        *out = mix(c, sky, 0.3f);
        return true;
    }
    return false;
}

/* picgen_pine:
 *  whether (x, y) lies on a pine silhouette standing on the near hill at
 *  column base, of the given height.
 */
bool picgen_pine(int x, int y, int base, int height)
{
    const float foot = picgen_near_ridge(static_cast<float>(base)) + 6;
    const float top = foot - height;
    if (y < top || y > foot)
        return false;
    const float t = (y - top) / height; /* 0 at the tip, 1 at the foot */
    if (t > 0.88f)
        return std::abs(x - base) <= 1; /* trunk */
    /* three tiers, each widening downwards */
    const float tier = std::fmod(t * 3.2f, 1.0f);
    const float half = height * 0.2f * (0.35f + 0.65f * t) * (0.45f + 0.55f * tier);
    return std::fabs(x - base) <= half;
}

/* picgen_paint:
 *  the whole scene in full colour: sky, then hills, then pines.
 */
void picgen_paint(std::vector<Rgb>& img)
{
    static const int pines[][2] = {{58, 46}, {76, 34}, {92, 52}, {118, 30}, {520, 40}, {540, 58}, {566, 36},
                                   {590, 48}, {612, 30}};
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            Rgb c;
            if (!picgen_hills(x, y, picgen_haze(x, y), &c))
                c = picgen_sky(x, y);
            for (const auto& p : pines)
                if (picgen_pine(x, y, p[0], p[1]))
                    c = {12, 26, 24};
            img[y * W + x] = c;
        }
}

/* ---- colour reduction ---- */

struct Box {
    std::vector<std::array<std::uint8_t, 3>> px;
};

/* picgen_median_cut:
 *  n colours for the pixels: the box with the widest spread along one
 *  component (weighted by its pixel count) is split at its median until
 *  there are n boxes; each gives its mean colour.
 */
std::vector<std::array<int, 3>> picgen_median_cut(const std::vector<Rgb>& img, int n)
{
    std::vector<Box> boxes(1);
    for (const Rgb& c : img)
        boxes[0].px.push_back({static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 255.0f))),
                               static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 255.0f))),
                               static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 255.0f)))});
    while (static_cast<int>(boxes.size()) < n) {
        int best = -1, best_axis = 0;
        double best_score = 0;
        for (std::size_t i = 0; i < boxes.size(); i++) {
            if (boxes[i].px.size() < 2)
                continue;
            for (int a = 0; a < 3; a++) {
                int lo = 255, hi = 0;
                for (const auto& p : boxes[i].px) {
                    lo = std::min<int>(lo, p[a]);
                    hi = std::max<int>(hi, p[a]);
                }
                const double score = (hi - lo) * std::sqrt(static_cast<double>(boxes[i].px.size()));
                if (score > best_score) {
                    best_score = score;
                    best = static_cast<int>(i);
                    best_axis = a;
                }
            }
        }
        if (best < 0)
            break;
        auto& px = boxes[best].px;
        std::stable_sort(px.begin(), px.end(), [best_axis](const auto& a, const auto& b) { return a[best_axis] < b[best_axis]; });
        Box upper;
        upper.px.assign(px.begin() + px.size() / 2, px.end());
        px.resize(px.size() / 2);
        boxes.push_back(std::move(upper));
    }
    std::vector<std::array<int, 3>> colours;
    for (const Box& b : boxes) {
        double s[3] = {0, 0, 0};
        for (const auto& p : b.px)
            for (int a = 0; a < 3; a++)
                s[a] += p[a];
        std::array<int, 3> c;
        for (int a = 0; a < 3; a++) /* multiples of 4: the DAC shows them exactly */
            c[a] = std::min(252, static_cast<int>(std::lround(s[a] / b.px.size() / 4)) * 4);
        colours.push_back(c);
    }
    return colours;
}

const int BAYER[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

} // namespace

/* main:
 *  paints, reduces to 254 colours, writes the PCX (and the PNG if asked).
 */
int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && !std::strcmp(argv[2], "--png"))) {
        std::fprintf(stderr, "usage: hf_picgen OUT.PCX [--png OUT.png]\n");
        return 2;
    }
    std::vector<Rgb> img(W * H);
    picgen_paint(img);

    Palette pal = {};
    pal[0] = 8, pal[1] = 8, pal[2] = 20;          /* 0: near-black */
    pal[765] = 252, pal[766] = 248, pal[767] = 236; /* 255: warm white */
    const std::vector<std::array<int, 3>> colours = picgen_median_cut(img, 254);
    for (std::size_t i = 0; i < colours.size(); i++)
        for (int a = 0; a < 3; a++)
            pal[(i + 1) * 3 + a] = static_cast<std::uint8_t>(colours[i][a]);
    const int used = static_cast<int>(colours.size());

    /* nearest entry 1..used, remembered per 6-bit colour */
    std::vector<std::int16_t> nearest(64 * 64 * 64, -1);
    auto find = [&](int r, int g, int b) {
        const int key = (r >> 2) << 12 | (g >> 2) << 6 | (b >> 2);
        if (nearest[key] >= 0)
            return nearest[key];
        int best = 1;
        long best_d = 1L << 40;
        for (int i = 1; i <= used; i++) {
            const long dr = pal[i * 3] - r, dg = pal[i * 3 + 1] - g, db = pal[i * 3 + 2] - b;
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
        return nearest[key] = static_cast<std::int16_t>(best);
    };
    std::vector<std::uint8_t> pixels(W * H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            const float off = (BAYER[y & 3][x & 3] - 7.5f) * 0.9f;
            const Rgb& c = img[y * W + x];
            auto q = [off](float v) { return std::clamp(static_cast<int>(std::lround(v + off)), 0, 255); };
            pixels[y * W + x] = static_cast<std::uint8_t>(find(q(c.r), q(c.g), q(c.b)));
        }

    std::vector<std::uint8_t> file;
    if (!img_encode_pcx(pixels.data(), W, H, pal, &file) || !img_write_file(argv[1], file)) {
        std::fprintf(stderr, "hf_picgen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 4) {
        std::string error;
        if (!png_write_indexed(argv[3], pixels.data(), W, H, pal, &error)) {
            std::fprintf(stderr, "hf_picgen: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

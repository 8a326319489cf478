// bench_images.cpp - the picture loaders beside SDL2_image and SDL2 loading
// the same files in the same run, and the colour matching of the RLE loader.
//
// The pictures are the demo's background (run/1.PCX when it has been made,
// else a generated landscape-like picture), as PCX and, re-encoded by our
// encoder, as BMP and RLE files in the system's temporary folder.  Each
// iteration loads one whole 640x480 picture; ours also writes its palette to
// the emulated DAC, which the peers have no counterpart of.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/images/img_write.h"
#include "platform/pc_emu.h"

namespace {

/* The bench pictures, made once. */
struct BenchPictures {
    std::string pcx, bmp, rle;
    bool ok = false;
};

/* bench_images_make:
 *  the 640x480 picture as PCX, BMP and RLE files.
 */
const BenchPictures& bench_images_make()
{
    static BenchPictures files;
    if (files.ok)
        return files;
    const std::string dir = (std::filesystem::temp_directory_path() / "hanframe-bench-images").string();
    std::filesystem::create_directories(dir);
    files.pcx = dir + "/bench.pcx";
    files.bmp = dir + "/bench.bmp";
    files.rle = dir + "/bench.rle";

    std::vector<std::uint8_t> pixels(GFX_FB_SIZE);
    Palette pal;
    pc_emu_start(PcEmuConfig{});
    const std::string background = std::string(HF_RUN_DIR) + "/1.PCX";
    std::memset(pixels.data(), 0, GFX_FB_SIZE);
    if (std::filesystem::exists(background)) {
        img_load_pcx(background.c_str(), 0, 0, pal, 0, pixels.data());
    } else {
        /* bands of sky, runs of hills, a dithered pattern below */
        for (int i = 0; i < 256; i++)
            pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = static_cast<std::uint8_t>(i);
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++)
                pixels[y * GFX_WIDTH + x] = static_cast<std::uint8_t>(
                    y < 300 ? 1 + y / 4 + ((x + y) & 1) : 100 + (x / 37 + y / 11) % 50 + ((x * y) & 3));
    }
    pc_emu_stop();
    std::vector<std::uint8_t> bytes;
    files.ok = img_encode_pcx(pixels.data(), GFX_WIDTH, GFX_HEIGHT, pal, &bytes) &&
               img_write_file(files.pcx.c_str(), bytes) &&
               img_encode_bmp(pixels.data(), GFX_WIDTH, GFX_HEIGHT, pal, &bytes) &&
               img_write_file(files.bmp.c_str(), bytes) &&
               img_encode_rle(pixels.data(), GFX_WIDTH, GFX_HEIGHT, pal, &bytes) &&
               img_write_file(files.rle.c_str(), bytes);
    return files;
}

using HfLoader = void (*)(const char*, std::int16_t, std::int16_t, Palette, int, FrameBuffer);

/* bench_images_ours:
 *  one of our loaders on the emulated PC, into a frame buffer.
 */
void bench_images_ours(benchmark::State& state, HfLoader load, const std::string& path, int flags)
{
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    Palette pal;
    pc_emu_start(PcEmuConfig{});
    for (auto _ : state) {
        load(path.c_str(), 0, 0, pal, flags, fb.data());
        benchmark::ClobberMemory();
    }
    pc_emu_stop();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
}

/* BM_img_load_pcx:
 *  img_load_pcx of the 640x480 picture.
 */
void BM_img_load_pcx(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    bench_images_ours(state, img_load_pcx, f.pcx, 0);
}

/* BM_sdl2_image_load_pcx:
 *  IMG_Load of the same file into a new surface.
 */
void BM_sdl2_image_load_pcx(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    for (auto _ : state) {
        SDL_Surface* s = IMG_Load(f.pcx.c_str());
        if (!s)
            return state.SkipWithError(IMG_GetError());
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
}

/* BM_img_load_bmp:
 *  img_load_bmp of the 640x480 picture.
 */
void BM_img_load_bmp(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    bench_images_ours(state, img_load_bmp, f.bmp, 0);
}

/* BM_sdl2_load_bmp:
 *  SDL_LoadBMP of the same file into a new surface.
 */
void BM_sdl2_load_bmp(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    for (auto _ : state) {
        SDL_Surface* s = SDL_LoadBMP(f.bmp.c_str());
        if (!s)
            return state.SkipWithError(SDL_GetError());
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * GFX_FB_SIZE);
}

/* BM_img_load_matched_palette:
 *  the RLE loader in palette mode.
 */
void BM_img_load_matched_palette(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    bench_images_ours(state, img_load_matched, f.rle, 0);
}

/* BM_img_load_matched_match:
 *  the RLE loader in matching mode, which adds 768 DAC reads and the
 *  65536-distance colour map.
 */
void BM_img_load_matched_match(benchmark::State& state)
{
    const BenchPictures& f = bench_images_make();
    if (!f.ok)
        return state.SkipWithError("cannot write the bench pictures");
    bench_images_ours(state, img_load_matched, f.rle, IMG_MATCH_PALETTE);
}

/* BM_img_match_map:
 *  the colour map of the matching mode alone: 65536 distances.
 */
void BM_img_match_map(benchmark::State& state)
{
    Palette file, current;
    for (int i = 0; i < 768; i++) {
        file[i] = static_cast<std::uint8_t>(i * 7);
        current[i] = static_cast<std::uint8_t>((i * 13) & 0xFC);
    }
    ColourMap map;
    for (auto _ : state) {
        img_match_map(file, current, map);
        benchmark::DoNotOptimize(map);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 65536);
}

} // namespace

BENCHMARK(BM_img_load_pcx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sdl2_image_load_pcx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_img_load_bmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_sdl2_load_bmp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_img_load_matched_palette)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_img_load_matched_match)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_img_match_map)->Unit(benchmark::kMicrosecond);
HF_BENCH_RATIO("pcx_vs_sdl2_image", "BM_sdl2_image_load_pcx", "BM_img_load_pcx");
HF_BENCH_RATIO("bmp_vs_sdl2", "BM_sdl2_load_bmp", "BM_img_load_bmp");
/* The decode beside a plain copy of the 307200 bytes it produces
 * (BM_memcpy_307200, in bench_present.cpp): 1 would be a decode as quick as
 * the copy. */
HF_BENCH_RATIO("pcx_vs_memcpy", "BM_memcpy_307200", "BM_img_load_pcx");

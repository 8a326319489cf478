// bench_hangul.cpp - the text renderer and glyph composition, beside
// SDL2_ttf drawing the same caption with Unifont's OpenType font.
//
// Both sides of draw_vs_sdl2_ttf put the caption into a 640x480 8-bit frame
// with the frame's palette: ours with han_draw_string, SDL2_ttf with
// TTF_RenderUTF8_Solid and a blit of the rendered surface (given the
// frame's palette first, so the blit is a plain copy).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_fonts.h"
#include "bench_ratio.h"
#include "hangul/hangul.h"

namespace {

constexpr const char* BENCH_CAPTION_UTF8 = "당신이 입력한 문장은 아래에 있습니다.";
constexpr auto BENCH_CAPTION = han_johab_text("당신이 입력한 문장은 아래에 있습니다.");
constexpr const char* BENCH_UNIFONT_OTF = "/usr/share/fonts/opentype/unifont/unifont.otf";
/* A caption of hanja, symbols and syllables, a third of each, as the
 * mixed-script text of the era was written. */
constexpr auto BENCH_KS_CAPTION = han_johab_text("大韓民國 憲法 第1條 ① 대한민국은 民主共和國이다. ※「漢字」 ─ ◎");

/* bench_chars:
 *  Characters in a caption: syllables, hanja, symbols, spaces and the
 *  rest.
 */
int bench_chars(const std::uint8_t* text)
{
    int n = 0;
    for (const std::uint8_t* p = text; *p; p += *p >= 0x80 ? 2 : 1)
        n++;
    return n;
}

int bench_caption_chars()
{
    return bench_chars(BENCH_CAPTION);
}

/* bench_draw:
 *  han_draw_string of a caption with the given flags, per iteration.
 */
void bench_draw(benchmark::State& state, const std::uint8_t* caption, std::uint8_t flags)
{
    if (!bench_load_fonts(state))
        return;
    BenchFrame fb;
    for (auto _ : state) {
        han_draw_string(8, 200, caption, 255, flags, fb.bytes);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_char"] = benchmark::Counter(
        bench_chars(caption), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/* BM_han_draw_caption, BM_han_draw_caption_outline_ramp:
 *  The caption drawn plain, and with both text flags.
 */
void BM_han_draw_caption(benchmark::State& state) { bench_draw(state, BENCH_CAPTION, 0); }
void BM_han_draw_caption_outline_ramp(benchmark::State& state)
{
    bench_draw(state, BENCH_CAPTION, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP);
}

/* BM_han_draw_ks_caption, BM_han_draw_ks_caption_outline_ramp:
 *  The caption of hanja, symbols and syllables, the same two ways.
 */
void BM_han_draw_ks_caption(benchmark::State& state) { bench_draw(state, BENCH_KS_CAPTION, 0); }
void BM_han_draw_ks_caption_outline_ramp(benchmark::State& state)
{
    bench_draw(state, BENCH_KS_CAPTION, HAN_FLAG_OUTLINE | HAN_FLAG_RAMP);
}

/* BM_han_compose_all_syllables:
 *  Composes each of the 11172 syllables once per iteration.
 */
void BM_han_compose_all_syllables(benchmark::State& state)
{
    if (!bench_load_fonts(state))
        return;
    std::uint8_t out[32];
    for (auto _ : state) {
        for (char32_t c = 0xAC00; c <= 0xD7A3; c++) {
            han_compose_glyph(han_johab_from_unicode(c), out);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["ns_per_syllable"] = benchmark::Counter(
        11172, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/* BM_sdl2_ttf_draw_caption:
 *  The peer: the caption rendered by SDL2_ttf and blitted into the frame.
 */
void BM_sdl2_ttf_draw_caption(benchmark::State& state)
{
    if (TTF_Init() != 0) {
        state.SkipWithError("TTF_Init failed");
        return;
    }
    TTF_Font* font = TTF_OpenFont(BENCH_UNIFONT_OTF, 16);
    if (!font) {
        state.SkipWithError("cannot open Unifont's OpenType font (package fonts-unifont)");
        TTF_Quit();
        return;
    }
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, GFX_WIDTH, GFX_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colours[256];
    for (int i = 0; i < 256; i++)
        colours[i] = SDL_Color{static_cast<Uint8>(i), static_cast<Uint8>(255 - i), static_cast<Uint8>(i / 2), 255};
    SDL_SetPaletteColors(frame->format->palette, colours, 0, 256);
    const SDL_Color ink = colours[255];
    SDL_Rect at = {8, 200, 0, 0};
    for (auto _ : state) {
        SDL_Surface* text = TTF_RenderUTF8_Solid(font, BENCH_CAPTION_UTF8, ink);
        SDL_SetSurfacePalette(text, frame->format->palette);
        SDL_BlitSurface(text, nullptr, frame, &at);
        SDL_FreeSurface(text);
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_char"] = benchmark::Counter(
        bench_caption_chars(), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    SDL_FreeSurface(frame);
    TTF_CloseFont(font);
    TTF_Quit();
}

BENCHMARK(BM_han_draw_caption);
BENCHMARK(BM_han_draw_caption_outline_ramp);
BENCHMARK(BM_han_draw_ks_caption);
BENCHMARK(BM_han_draw_ks_caption_outline_ramp);
BENCHMARK(BM_han_compose_all_syllables);
BENCHMARK(BM_sdl2_ttf_draw_caption);
HF_BENCH_RATIO("draw_vs_sdl2_ttf", "BM_sdl2_ttf_draw_caption", "BM_han_draw_caption");

} // namespace

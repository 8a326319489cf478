// showcase.cpp - the showcase program.
//
// One screen, built up in stages, each presented:
//   1. the title, and the BMP picture loaded with its own palette (left);
//   2. the RLE picture loaded matched to that palette (right);
//   3. the palette faded out and back in on timer 0, presented every 20
//      levels so that a capture sees the fade;
//   4. the right half of the BMP picture tinted orange through a blend
//      table and gfx_remap_box;
//   5. the drawing primitives;
//   6. until a key is pressed: a strip animated by timer 1 (a bouncing ball,
//      a line turning, scrolling text and the tick count), each pass paced
//      on timer 0.
// Missing picture files leave their places empty and the showcase palette
// on display; the rest runs as usual.
#include "app/showcase.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfx/gfx.h"
#include "gfx/images/img.h"
#include "gfx/palette.h"
#include "hangul/hangul.h"
#include "input/kbd.h"
#include "session/session.h"
#include "timing/tmr.h"

namespace {

/* Where things go on the 640x480 screen. */
constexpr int APP_SHOW_PIC_Y = 36;
constexpr int APP_SHOW_BMP_X = 0;
constexpr int APP_SHOW_RLE_X = 320;
constexpr int APP_SHOW_PANEL_Y = 262;   /* primitives: 262-391 */
constexpr int APP_SHOW_STRIP_Y = 400;   /* animation: 400-447 */
constexpr int APP_SHOW_STRIP_H = 48;
constexpr int APP_SHOW_PROMPT_Y = 458;

/* Timer 0 paces the fades and the animation's passes; timer 1 moves the
 * animation. */
constexpr int APP_SHOW_FADE_TIMER = 0;
constexpr int APP_SHOW_ANIM_TIMER = 1;
constexpr int APP_SHOW_FADE_HZ = 100;
constexpr int APP_SHOW_ANIM_HZ = 60;
constexpr std::uint8_t APP_SHOW_FADE_SPEED = 60; /* at most a 60th of a second a level */
constexpr std::uint32_t APP_SHOW_PASS_RATE = 50; /* animation passes a second, at most */
constexpr int APP_SHOW_FADE_CHUNK = 20;          /* levels between presents */

/* The tint: towards orange, keeping 45% of each colour. */
constexpr std::uint8_t APP_SHOW_TINT_RED = 255;
constexpr std::uint8_t APP_SHOW_TINT_GREEN = 96;
constexpr std::uint8_t APP_SHOW_TINT_BLUE = 0;
constexpr std::uint8_t APP_SHOW_TINT_WEIGHT = 45;

constexpr auto APP_SHOW_TITLE = han_johab_text("한글 그래픽 도구 모음 - 쇼케이스");
constexpr auto APP_SHOW_BMP_CAPTION = han_johab_text("BMP 그림: 자기 팔레트");
constexpr auto APP_SHOW_RLE_CAPTION = han_johab_text("RLE 그림: 화면 팔레트에 맞춤");
constexpr auto APP_SHOW_FADE_OUT = han_johab_text("팔레트를 어둡게 합니다");
constexpr auto APP_SHOW_FADE_IN = han_johab_text("팔레트를 밝게 합니다");
constexpr auto APP_SHOW_TINT_CAPTION = han_johab_text("주황빛 혼합");
constexpr auto APP_SHOW_LINES = han_johab_text("선");
constexpr auto APP_SHOW_FILL = han_johab_text("채운 상자");
constexpr auto APP_SHOW_OUTLINE = han_johab_text("테두리");
constexpr auto APP_SHOW_STRIPES = han_johab_text("줄무늬");
constexpr auto APP_SHOW_DITHER = han_johab_text("바둑판");
constexpr auto APP_SHOW_PIXELS = han_johab_text("점");
constexpr auto APP_SHOW_MARQUEE = han_johab_text("타이머가 움직이는 그림입니다");
constexpr auto APP_SHOW_TICKS = han_johab_text("타이머 1 틱: ");
constexpr auto APP_SHOW_PROMPT = han_johab_text("아무 키나 누르십시오");

/* app_show_text_width:
 *  the width in pixels of a mixed string: 16 a syllable, 8 a single byte.
 */
int app_show_text_width(const std::uint8_t* text)
{
    int width = 0;
    while (*text) {
        if (*text >= 0x80 && text[1]) {
            width += 16;
            text += 2;
        } else {
            width += 8;
            text++;
        }
    }
    return width;
}

/* app_show_caption:
 *  a white caption with a black outline, readable over any picture.
 */
void app_show_caption(int x, int y, const std::uint8_t* text, FrameBuffer fb)
{
    han_draw_string(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), text,
                    APP_SHOW_WHITE, HAN_FLAG_OUTLINE, fb);
}

/* app_show_status:
 *  the line under the pictures that tells what the palette does.
 */
void app_show_status(const std::uint8_t* text, FrameBuffer fb)
{
    gfx_fill_box(0, 240, 639, 256, APP_SHOW_BLACK, fb);
    han_draw_string(8, 240, text, APP_SHOW_SILVER, 0, fb);
}

/* app_show_titles:
 *  the title bar and the captions of the two pictures.
 */
void app_show_titles(FrameBuffer fb)
{
    gfx_fill_box(0, 0, 639, 31, APP_SHOW_NAVY, fb);
    gfx_line(0, 32, 639, 32, APP_SHOW_FIRE + 40, fb);
    han_draw_string(16, 8, APP_SHOW_TITLE, APP_SHOW_FIRE + 24, HAN_FLAG_RAMP | HAN_FLAG_OUTLINE, fb);
}

/* app_show_pictures:
 *  the BMP picture with its palette (into pal and the DAC), then the RLE
 *  picture in the colours now on display.
 */
void app_show_pictures(Palette pal, FrameBuffer fb)
{
    img_load_bmp(APP_SHOWCASE_BMP, APP_SHOW_BMP_X, APP_SHOW_PIC_Y, pal, 0, fb);
    app_show_caption(APP_SHOW_BMP_X + 8, APP_SHOW_PIC_Y + 180, APP_SHOW_BMP_CAPTION, fb);
    gfx_present(fb);

    Palette file_palette; /* left alone in the matching mode */
    std::memcpy(file_palette, pal, sizeof(Palette));
    img_load_matched(APP_SHOWCASE_RLE, APP_SHOW_RLE_X, APP_SHOW_PIC_Y, file_palette,
                     IMG_MATCH_PALETTE, fb);
    app_show_caption(APP_SHOW_RLE_X + 8, APP_SHOW_PIC_Y + 180, APP_SHOW_RLE_CAPTION, fb);
    gfx_present(fb);
}

/* app_show_fades:
 *  fades the palette out to black and back in on timer 0, presenting every
 *  few levels; leaves the DAC at full level.
 */
void app_show_fades(const Palette pal, FrameBuffer fb)
{
    app_show_status(APP_SHOW_FADE_OUT, fb);
    gfx_present(fb);
    for (int level = 100; level > 0; level -= APP_SHOW_FADE_CHUNK) {
        pal_fade_out(APP_SHOW_FADE_SPEED, static_cast<std::uint8_t>(level),
                     static_cast<std::uint8_t>(level - APP_SHOW_FADE_CHUNK), pal);
        gfx_present(fb);
    }
    app_show_status(APP_SHOW_FADE_IN, fb);
    for (int level = 0; level <= 100; level += APP_SHOW_FADE_CHUNK) {
        /* The last chunk ends past 100, so that level 100 itself is shown. */
        const int end = level + APP_SHOW_FADE_CHUNK > 100 ? 101 : level + APP_SHOW_FADE_CHUNK;
        pal_fade_in(APP_SHOW_FADE_SPEED, static_cast<std::uint8_t>(level),
                    static_cast<std::uint8_t>(end), pal);
        gfx_present(fb);
        if (end == 101)
            break;
    }
    gfx_fill_box(0, 240, 639, 256, APP_SHOW_BLACK, fb);
}

/* app_show_tint:
 *  recolours the right half of the BMP picture towards orange with the
 *  colours of the palette on display.
 */
void app_show_tint(const Palette pal, FrameBuffer fb)
{
    ColourMap map;
    pal_blend_table(pal, APP_SHOW_TINT_RED, APP_SHOW_TINT_GREEN, APP_SHOW_TINT_BLUE,
                    APP_SHOW_TINT_WEIGHT, map);
    const int x1 = APP_SHOW_BMP_X + APP_SHOWCASE_PIC_WIDTH / 2;
    const int x2 = APP_SHOW_BMP_X + APP_SHOWCASE_PIC_WIDTH - 1;
    /* Down to just above the picture's caption, which stays white. */
    const int y1 = APP_SHOW_PIC_Y, y2 = APP_SHOW_PIC_Y + APP_SHOWCASE_PIC_HEIGHT - 25;
    gfx_remap_box(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                  static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2), map, fb);
    app_show_caption(x1 + 8, y1 + 8, APP_SHOW_TINT_CAPTION, fb);
    gfx_present(fb);
}

/* app_show_primitives:
 *  six panels: a fan of lines, filled boxes, outlines, stripes, a
 *  checkerboard and scattered pixels, each with its name.
 */
void app_show_primitives(FrameBuffer fb)
{
    gfx_fill_box(0, APP_SHOW_PANEL_Y, 639, APP_SHOW_PANEL_Y + 129, APP_SHOW_STONE + 6, fb);
    const std::uint8_t* names[6] = {APP_SHOW_LINES, APP_SHOW_FILL, APP_SHOW_OUTLINE,
                                    APP_SHOW_STRIPES, APP_SHOW_DITHER, APP_SHOW_PIXELS};
    constexpr int y = APP_SHOW_PANEL_Y + 8;
    for (int panel = 0; panel < 6; panel++) {
        const int x = 8 + panel * 106;
        const auto at_x = [x](int dx) { return static_cast<std::int16_t>(x + dx); };
        const auto at_y = [](int dy) { return static_cast<std::int16_t>(y + dy); };
        gfx_fill_box(at_x(0), at_y(0), at_x(95), at_y(95), APP_SHOW_BLACK, fb);
        switch (panel) {
        case 0: /* lines fanning out from the bottom middle */
            for (int k = 0; k <= 16; k++)
                gfx_line(at_x(48), at_y(95), at_x(k * 6 - (k == 16)), at_y(0),
                         static_cast<std::uint8_t>(APP_SHOW_SKY + 16 + k * 3), fb);
            gfx_line(at_x(0), at_y(95), at_x(95), at_y(40), APP_SHOW_YELLOW, fb);
            break;
        case 1: /* filled boxes, one inside the other */
            for (int k = 0; k < 6; k++)
                gfx_fill_box(at_x(k * 8), at_y(k * 8), at_x(95 - k * 8), at_y(95 - k * 8),
                             static_cast<std::uint8_t>(APP_SHOW_LEAF + 8 + k * 10), fb);
            break;
        case 2: /* nested outlines in the fire ramp */
            for (int k = 0; k < 12; k++)
                gfx_outline_box(at_x(k * 4), at_y(k * 4), at_x(95 - k * 4), at_y(95 - k * 4),
                                static_cast<std::uint8_t>(APP_SHOW_FIRE + 8 + k * 4), fb);
            break;
        case 3: /* stripes of two colours */
            gfx_stripe_box(at_x(0), at_y(0), at_x(95), at_y(47), APP_SHOW_CYAN, fb);
            gfx_stripe_box(at_x(0), at_y(48), at_x(95), at_y(95), APP_SHOW_MAGENTA, fb);
            break;
        case 4: /* checkerboards */
            gfx_dither_box(at_x(0), at_y(0), at_x(95), at_y(95), APP_SHOW_YELLOW, fb);
            gfx_dither_box(at_x(24), at_y(24), at_x(71), at_y(71), APP_SHOW_RED, fb);
            break;
        default: { /* a field of stars */
            std::uint32_t seed = 12345;
            for (int k = 0; k < 400; k++) {
                seed = seed * 1103515245u + 12345u;
                const int px = static_cast<int>((seed >> 16) % 96);
                seed = seed * 1103515245u + 12345u;
                const int py = static_cast<int>((seed >> 16) % 96);
                gfx_put_pixel(at_x(px), at_y(py),
                              static_cast<std::uint8_t>(APP_SHOW_STONE + 16 + k % 32), fb);
            }
            break;
        }
        }
        const int w = app_show_text_width(names[panel]);
        han_draw_string(at_x(48 - w / 2), at_y(100), names[panel], APP_SHOW_WHITE, 0, fb);
    }
    gfx_present(fb);
}

/* app_show_strip:
 *  draws the animation strip at a tick count of timer 1: a ball bouncing
 *  from side to side, a line turning once every two seconds, text
 *  scrolling through, and the count itself.
 */
void app_show_strip(std::uint32_t ticks, FrameBuffer fb)
{
    const int top = APP_SHOW_STRIP_Y, bottom = APP_SHOW_STRIP_Y + APP_SHOW_STRIP_H - 1;
    gfx_fill_box(0, static_cast<std::int16_t>(top), 639, static_cast<std::int16_t>(bottom),
                 APP_SHOW_NAVY, fb);

    /* The ball: 4 pixels a tick, there and back across the strip. */
    constexpr int ball = 20, travel = 640 - ball;
    const int along = static_cast<int>((ticks * 4) % (2 * travel));
    const int bx = along < travel ? along : 2 * travel - along;
    gfx_fill_box(static_cast<std::int16_t>(bx), static_cast<std::int16_t>(top + 2),
                 static_cast<std::int16_t>(bx + ball - 1), static_cast<std::int16_t>(top + 1 + ball),
                 static_cast<std::uint8_t>(APP_SHOW_FIRE + 32 + ticks % 32), fb);

    /* The turning line, 120 ticks a turn. */
    const double angle = 2.0 * 3.14159265358979 * static_cast<double>(ticks % 120) / 120.0;
    const int cx = 600, cy = top + 24;
    gfx_line(static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy),
             static_cast<std::int16_t>(cx + std::lround(20 * std::cos(angle))),
             static_cast<std::int16_t>(cy + std::lround(20 * std::sin(angle))), APP_SHOW_YELLOW, fb);

    /* The scrolling text, 2 pixels a tick from right to left. */
    const int width = app_show_text_width(APP_SHOW_MARQUEE);
    const int span = 640 + width;
    const int tx = 640 - static_cast<int>((ticks * 2) % static_cast<std::uint32_t>(span));
    han_draw_string(static_cast<std::int16_t>(tx), static_cast<std::int16_t>(top + 28),
                    APP_SHOW_MARQUEE, APP_SHOW_SKY + 48, 0, fb);

    /* The count: "타이머 1 틱: 1234". */
    std::uint8_t line[64];
    const std::size_t n = std::strlen(reinterpret_cast<const char*>(&APP_SHOW_TICKS.bytes[0]));
    std::memcpy(line, APP_SHOW_TICKS.bytes, n);
    std::snprintf(reinterpret_cast<char*>(line + n), sizeof line - n, "%u",
                  static_cast<unsigned>(ticks));
    han_draw_string(380, static_cast<std::int16_t>(top + 4), line, APP_SHOW_WHITE, 0, fb);
}

/* app_show_animate:
 *  redraws and presents the strip at most 50 times a second until a key
 *  goes down.
 */
void app_show_animate(FrameBuffer fb)
{
    const int w = app_show_text_width(APP_SHOW_PROMPT);
    han_draw_string(static_cast<std::int16_t>(320 - w / 2), APP_SHOW_PROMPT_Y, APP_SHOW_PROMPT,
                    APP_SHOW_FIRE + 20, HAN_FLAG_RAMP, fb);
    for (;;) {
        tmr_reset_count(APP_SHOW_FADE_TIMER);
        app_show_strip(tmr_get_count(APP_SHOW_ANIM_TIMER), fb);
        gfx_present(fb);
        if (kbd_first_key(KBD_PRESSED) != 0)
            break;
        tmr_wait(APP_SHOW_FADE_TIMER, APP_SHOW_PASS_RATE);
    }
}

} // namespace

/* app_showcase_run:
 *  the whole showcase; returns 0 in the text mode after a key press.
 */
int app_showcase_run()
{
    std::uint8_t* fb = session_open(); /* cleared to APP_SHOW_BLACK */
    if (!fb)
        return 1; /* the start said why */
    kbd_clear();
    tmr_install();
    tmr_open(APP_SHOW_FADE_TIMER);
    tmr_set_rate(APP_SHOW_FADE_TIMER, APP_SHOW_FADE_HZ);
    tmr_start(APP_SHOW_FADE_TIMER);
    tmr_open(APP_SHOW_ANIM_TIMER);
    tmr_set_rate(APP_SHOW_ANIM_TIMER, APP_SHOW_ANIM_HZ);

    Palette pal;
    app_showcase_palette(pal);
    pal_set(pal);
    app_show_titles(fb);
    app_show_pictures(pal, fb);
    app_show_fades(pal, fb);
    app_show_tint(pal, fb);
    app_show_primitives(fb);
    tmr_start(APP_SHOW_ANIM_TIMER);
    app_show_animate(fb);

    kbd_clear();
    tmr_close(APP_SHOW_ANIM_TIMER);
    tmr_close(APP_SHOW_FADE_TIMER);
    tmr_remove();
    session_close(fb);
    return 0;
}

namespace {

int app_showcase_main(int, char**)
{
    return app_showcase_run();
}

} // namespace

const HfProgram app_showcase_program = {"showcase", app_showcase_main, nullptr};

// probe.cpp - PROBE.EXE: what a PC's video BIOS, DAC, timer and keyboard
// do where the toolkit relies on them, and how fast the editor runs there.
//
// Built for DOS only and run in DOSBox (scripts/dos.sh --probe); it prints
// one fact a line on standard output:
//   - the VBE answer: version, the number of modes listed, mode 101h's window
//     attributes, granularity, size and segments;
//   - whether a mode set loads a palette of its own into the DAC;
//   - the display's refresh rate and how long its retrace lasts;
//   - the BIOS keyboard buffer's size, and what int 2Fh 1680h answers;
//   - presents a second, and editor passes a second beside them (the
//     editor runs unthrottled, one present a pass; Enter is put into the
//     key table from the timer interrupt after a fixed time);
//   - the memory the program holds: image, heap, conventional blocks;
//   - the Hanja key's lookup of a word (WORDS.DIC, its index on disk, and
//     HANJA.DIC), in milliseconds a lookup.
//   - the mouse driver: its vector, its reset's answer, its range and
//     position in mode 101h after the reset, the wheel, whether showing its
//     cursor draws into the display.
// `PROBE.EXE MOUSE` sets mode 101h and the toolkit's mouse, then prints the
// driver's position, buttons and counts each time they change, until the
// right button is pressed or a key (or 30 seconds, or the seconds of `PROBE.EXE MOUSE S`) ends it: how the
// driver follows a pointer moved from outside.
// `PROBE.EXE KEYS` instead waits for a key to be held down and measures the
// keyboard's own repeat: the delay before the first repeated make code and
// the time between the following ones, on a 1000 Hz software timer.
// `PROBE.EXE EDIT` writes the editor's 1 MB CP949 sample (bench's) to
// EDIT1MB.TXT and times the editor's opening of it: the file read, its code
// guessed and converted, and its first frame written to the console and
// presented, in the BIOS's ticks.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../bench_edit_sample.h"
#include "console/console.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd_table.h"
#include "input/mouse.h"
#include "timing/tmr.h"
#include "platform/dos/dos_counters.h"
#include "platform/dos/dos_rt.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "text/text.h"

namespace {

constexpr std::uint32_t PROBE_TICKS = 0x46C;        /* BIOS tick count, 18.2 Hz */
constexpr double PROBE_TICK_HZ = PC_PIT_CLOCK_HZ / 65536.0;
constexpr std::uint32_t PROBE_RUN_TICKS = 91;       /* 5 seconds for each rate */
constexpr std::uint8_t PROBE_ENTER = 0x1C;

std::uint32_t probe_ticks()
{
    return *reinterpret_cast<volatile std::uint32_t*>(pc_phys_ptr(PROBE_TICKS));
}

/* probe_wait_tick_edge: the moment the tick count changes. */
std::uint32_t probe_wait_tick_edge()
{
    const std::uint32_t t = probe_ticks();
    while (probe_ticks() == t) {
    }
    return probe_ticks();
}

std::uint16_t probe_read16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void probe_vbe()
{
    const PcDosBlock b = pc_dos_alloc(32);
    if (!b.ok) {
        std::printf("vbe: no conventional memory for the query\n");
        return;
    }
    std::uint8_t* block = pc_phys_ptr(b.segment * 16u);
    std::memset(block, 0, 512);
    std::memcpy(block, "VBE2", 4);
    PcRegs r{};
    r.ax = 0x4F00;
    r.di = 0;
    PcSegRegs s = pc_segment_regs();
    s.es = b.segment;
    pc_real_int(0x10, &r, &r, &s);
    if (r.ax != 0x004F || std::memcmp(block, "VESA", 4) != 0) {
        std::printf("vbe: none (4F00h answered AX=%04Xh)\n", r.ax);
        pc_dos_free(b.selector);
        return;
    }
    const std::uint16_t version = probe_read16(block + 4);
    const std::uint32_t list = probe_read16(block + 14) + probe_read16(block + 16) * 16u;
    int modes = 0;
    while (modes < 1000 && probe_read16(pc_phys_ptr(list + modes * 2u)) != 0xFFFF)
        modes++;
    std::printf("vbe: version %X.%X, %d modes listed, %u KB of video memory\n", version >> 8,
                version & 0xFF, modes, probe_read16(block + 18) * 64u);

    std::memset(block, 0, 512);
    r = PcRegs{};
    r.ax = 0x4F01;
    r.cx = 0x101;
    r.di = 0;
    pc_real_int(0x10, &r, &r, &s);
    std::printf("mode 101h: AX=%04Xh, attributes %04Xh, window A %02Xh at %04Xh, window B %02Xh at "
                "%04Xh, granularity %u KB, window %u KB, %u bytes a line\n",
                r.ax, probe_read16(block), block[2], probe_read16(block + 8), block[3],
                probe_read16(block + 10), probe_read16(block + 4), probe_read16(block + 6),
                probe_read16(block + 16));
    pc_dos_free(b.selector);
}

void probe_dac_read(std::uint8_t index, std::uint8_t rgb[3])
{
    pc_outp(0x3C7, index);
    for (int c = 0; c < 3; c++)
        rgb[c] = pc_inp(0x3C9);
}

/* probe_mode_set_palette: fills the DAC with one colour, sets mode 101h and
 * reads entries back. */
void probe_mode_set_palette()
{
    pc_outp(0x3C8, 0);
    for (int i = 0; i < 256 * 3; i++)
        pc_outp(0x3C9, 0x15);
    PcRegs r{};
    r.ax = 0x4F02;
    r.bx = 0x101;
    pc_int(0x10, &r);
    std::uint8_t e1[3], e15[3], e200[3];
    probe_dac_read(1, e1);
    probe_dac_read(15, e15);
    probe_dac_read(200, e200);
    const bool kept = e1[0] == 0x15 && e15[0] == 0x15 && e200[0] == 0x15;
    std::printf("mode set: %s (entry 1 = %u,%u,%u; 15 = %u,%u,%u; 200 = %u,%u,%u)\n",
                kept ? "the DAC keeps what it held" : "the BIOS loads a palette of its own", e1[0],
                e1[1], e1[2], e15[0], e15[1], e15[2], e200[0], e200[1], e200[2]);
}

/* probe_retrace: frames and retrace length over whole BIOS ticks, from the
 * status register's bit 3. */
void probe_retrace()
{
    std::uint32_t start = probe_wait_tick_edge();
    std::uint32_t frames = 0, polls_in = 0, polls = 0;
    bool was = (pc_inp(0x3DA) & 8) != 0;
    while (probe_ticks() - start < 36) {
        const bool now = (pc_inp(0x3DA) & 8) != 0;
        polls++;
        if (now)
            polls_in++;
        if (now && !was)
            frames++;
        was = now;
    }
    const double seconds = 36 / PROBE_TICK_HZ;
    std::printf("display: %.1f frames a second, retrace %.0f us a frame\n", frames / seconds,
                frames ? 1e6 * seconds * polls_in / polls / frames : 0.0);
}

/* The key put in from the timer interrupt: Enter once the time is up. */
PcFarPtr probe_old_timer;
std::atomic<std::uint32_t> probe_enter_at{0};

void probe_timer_handler()
{
    pc_disable_interrupts();
    const std::uint32_t at = probe_enter_at.load(std::memory_order_relaxed);
    if (at != 0 && probe_ticks() >= at) {
        kbd_table.down[PROBE_ENTER].store(1, std::memory_order_relaxed);
        kbd_table.pressed[PROBE_ENTER].store(1, std::memory_order_relaxed);
        probe_enter_at.store(0, std::memory_order_relaxed);
    }
    pc_chain(probe_old_timer);
    pc_enable_interrupts();
}

void probe_rates()
{
    std::vector<std::uint8_t> frame(GFX_FB_SIZE);
    std::uint8_t* fb = frame.data();
    gfx_init();
    gfx_clear(0, fb);
    han_load_fonts("HFONT.FNT", "EFONT.FNT");

    std::uint32_t start = probe_wait_tick_edge();
    std::uint32_t presents = 0;
    while (probe_ticks() - start < PROBE_RUN_TICKS) {
        gfx_present(fb);
        presents++;
    }
    const double present_rate = presents / (PROBE_RUN_TICKS / PROBE_TICK_HZ);

    kbd_install();
    probe_old_timer = pc_get_vector(8);
    pc_set_vector(8, pc_handler_ptr(probe_timer_handler));
    std::uint8_t text[64] = {'p', 'r', 'o', 'b', 'e', 0};
    start = probe_wait_tick_edge();
    const std::uint32_t calls = dos_pc_int_count;
    probe_enter_at.store(start + PROBE_RUN_TICKS, std::memory_order_relaxed);
    ime_edit_line(10, 10, text, 15, 50, 0, fb);
    const std::uint32_t ticks = probe_ticks() - start;
    /* Each present moves the window over five banks, so five BIOS calls. */
    const std::uint32_t passes = (dos_pc_int_count - calls) / 5;
    pc_set_vector(8, probe_old_timer);
    kbd_remove();
    gfx_text_mode();
    const double pass_rate = passes / (ticks / PROBE_TICK_HZ);
    std::printf("rates: %.1f presents a second, %.1f editor passes a second (%.2f of the present rate)\n",
                present_rate, pass_rate, pass_rate / present_rate);
}

/* probe_hanja: the Hanja key's lookup of words of 4, 9 and 127 syllables
 * (대한민국, 대한민국헌법제일조, 가... 대한민국), timed over whole BIOS
 * ticks. */
void probe_hanja()
{
    if (han_dic_open("HANJA.DIC") != HAN_DIC_OPEN || han_words_open("WORDS.DIC") != HAN_WORDS_OPEN) {
        std::printf("hanja: no HANJA.DIC or WORDS.DIC\n");
        return;
    }
    static std::uint8_t words[3][260];
    han_utf8_to_johab("대한민국", words[0], sizeof words[0]);
    han_utf8_to_johab("대한민국헌법제일조", words[1], sizeof words[1]);
    std::string longest;
    for (int n = 0; n < 123; n++)
        longest += "가";
    han_utf8_to_johab((longest + "대한민국").c_str(), words[2], sizeof words[2]);
    static ImeHanjaCandidates found;
    for (int w = 0; w < 3; w++) {
        const std::uint16_t cursor = static_cast<std::uint16_t>(std::strlen(reinterpret_cast<char*>(words[w])));
        const std::uint32_t start = probe_wait_tick_edge();
        int lookups = 0;
        while (probe_ticks() - start < 18 || lookups < 10) {
            ime_hanja_lookup(words[w], cursor, &found);
            lookups++;
        }
        const double ms = (probe_ticks() - start) / PROBE_TICK_HZ * 1000.0 / lookups;
        std::printf("hanja: a word of %u syllables, %u candidates: %.2f ms a lookup (%d lookups)\n",
                    cursor / 2u, found.count, ms, lookups);
    }
    han_words_close();
    han_dic_close();
}

void probe_memory()
{
    const DosStart* st = dos_start_block;
    std::uint8_t info[48];
    DosRegs r{};
    r.eax = 0x0500;
    r.edi = reinterpret_cast<std::uint32_t>(info);
    dos_int31(&r);
    DosRegs q{};
    q.eax = 0x0100;
    q.ebx = 0xFFFF;
    dos_int31(&q); /* fails, and tells the largest block */
    const auto* mcb = pc_phys_ptr((st->psp_segment - 1) * 16u);
    std::printf("memory: image %u KB (with bss and stack), heap %u KB, largest free %u KB; "
                "program's own DOS block %u bytes, transfer buffer %u bytes, largest free DOS block "
                "%u bytes; %s DPMI host\n",
                (st->image_end - st->image_base) / 1024, dos_heap_bytes / 1024,
                (info[0] | info[1] << 8 | info[2] << 16 | static_cast<std::uint32_t>(info[3]) << 24) / 1024,
                probe_read16(mcb + 3) * 16u, dos_xfer_size, (q.ebx & 0xFFFF) * 16u,
                st->own_host ? "our own" : "an existing");
}

/* The makes and the break of one held key, in milliseconds of timer 2. */
constexpr int PROBE_KEY_TIMER = 2;
constexpr int PROBE_MAKES = 64;
std::uint32_t probe_make_ms[PROBE_MAKES];
std::atomic<int> probe_makes{0};
std::atomic<int> probe_released{0};

void probe_key_handler()
{
    pc_disable_interrupts();
    const std::uint8_t b = pc_inp(0x60);
    const int n = probe_makes.load(std::memory_order_relaxed);
    if (b < 0x80 && n < PROBE_MAKES) {
        probe_make_ms[n] = tmr_get_count(PROBE_KEY_TIMER);
        probe_makes.store(n + 1, std::memory_order_relaxed);
    } else if (b >= 0x80 && n > 0) {
        probe_released.store(1, std::memory_order_relaxed);
    }
    pc_outp(0x20, 0x20);
    pc_enable_interrupts();
}

int probe_keys()
{
    tmr_install();
    tmr_open(PROBE_KEY_TIMER);
    tmr_set_rate(PROBE_KEY_TIMER, 1000);
    tmr_start(PROBE_KEY_TIMER);
    const PcFarPtr old = pc_get_vector(9);
    pc_set_vector(9, pc_handler_ptr(probe_key_handler));
    std::fprintf(stderr, "probe: hold a key down for two seconds\n");
    while (probe_released.load(std::memory_order_relaxed) == 0 &&
           probe_makes.load(std::memory_order_relaxed) < PROBE_MAKES)
        pc_release_time_slice();
    pc_set_vector(9, old);
    tmr_remove();
    const int n = probe_makes.load(std::memory_order_relaxed);
    if (n < 3) {
        std::printf("keyboard repeat: %d make codes, too few to measure\n", n);
        return 0;
    }
    std::printf("keyboard repeat: %d make codes, the first repeat after %u ms, then every %.1f ms\n", n,
                probe_make_ms[1] - probe_make_ms[0],
                static_cast<double>(probe_make_ms[n - 1] - probe_make_ms[1]) / (n - 2));
    return 0;
}

/* probe_edit:
 *  the editor's 1 MB sample opened to its first frame.
 */
int probe_edit()
{
    const std::vector<std::uint8_t> bytes = bench_edit_sample();
    std::FILE* f = std::fopen("EDIT1MB.TXT", "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0) {
        std::printf("edit: cannot write EDIT1MB.TXT\n");
        return 1;
    }
    std::vector<std::uint8_t> frame(GFX_FB_SIZE);
    gfx_init();
    han_load_fonts("HFONT.FNT", "EFONT.FNT");
    han_load_ks_fonts("HANJA.FNT", "SYMBOL.FNT");
    const std::uint32_t start = probe_wait_tick_edge();
    TextArea a;
    text_area_init(&a, 80, 29, true);
    TextFileForm form{};
    char why[160] = "";
    const TextReadStatus status = text_file_read("EDIT1MB.TXT", -1, &a, &form, why, sizeof why);
    const std::uint32_t read = probe_ticks();
    con_init(frame.data());
    TextView v;
    text_view_init(&v, 0, 0, TextViewColours{0, 15, 1, 15, 4, 15});
    text_view_draw(&v, &a);
    gfx_present(frame.data());
    const std::uint32_t shown = probe_ticks();
    con_init(nullptr);
    gfx_text_mode();
    if (status != TEXT_READ_OK) {
        std::printf("edit: %s\n", why);
        return 1;
    }
    std::printf("edit: %lu bytes of %s opened to the first frame in %.2f s (read and converted in %.2f s)\n",
                static_cast<unsigned long>(bytes.size()), han_code_name(form.code),
                (shown - start) / PROBE_TICK_HZ, (read - start) / PROBE_TICK_HZ);
    text_area_free(&a);
    std::remove("EDIT1MB.TXT");
    return 0;
}

PcRegs probe_mouse_call(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0, std::uint16_t dx = 0)
{
    PcRegs r{ax, bx, cx, dx, 0, 0};
    pc_int(0x33, &r);
    return r;
}

/* probe_mouse: the driver's answers in mode 101h, which the toolkit's
 * mouse_install relies on or works around. */
void probe_mouse()
{
    const auto* ivt = pc_phys_ptr(0x33 * 4);
    std::printf("mouse: int 33h vector %04X:%04X\n", probe_read16(ivt + 2), probe_read16(ivt));
    PcRegs r = probe_mouse_call(0x0000);
    std::printf("mouse: reset AX=%04Xh BX=%u\n", r.ax, r.bx);
    if (r.ax != 0xFFFF)
        return;
    r = probe_mouse_call(0x0003);
    std::printf("mouse: after the reset in mode 101h at (%d, %d)\n", static_cast<std::int16_t>(r.cx),
                static_cast<std::int16_t>(r.dx));
    probe_mouse_call(0x0004, 0, 30000, 30000);
    const PcRegs hi = probe_mouse_call(0x0003);
    probe_mouse_call(0x0004, 0, 0x8000, 0x8000);
    const PcRegs lo = probe_mouse_call(0x0003);
    std::printf("mouse: the reset's range (%d, %d) to (%d, %d)\n", static_cast<std::int16_t>(lo.cx),
                static_cast<std::int16_t>(lo.dx), static_cast<std::int16_t>(hi.cx),
                static_cast<std::int16_t>(hi.dx));
    probe_mouse_call(0x0007, 0, 0, 639);
    probe_mouse_call(0x0008, 0, 0, 479);
    probe_mouse_call(0x0004, 0, 639, 479);
    r = probe_mouse_call(0x0003);
    std::printf("mouse: with the range 640x480, set to (639, 479) reads (%d, %d)\n", r.cx, r.dx);
    r = probe_mouse_call(0x000B);
    std::printf("mouse: motion counters after setting the position %d, %d\n", static_cast<std::int16_t>(r.cx),
                static_cast<std::int16_t>(r.dx));
    r = probe_mouse_call(0x0005, 5);
    std::printf("mouse: presses of button 5: AX=%04Xh BX=%u CX=%u DX=%u\n", r.ax, r.bx, r.cx, r.dx);
    r = probe_mouse_call(0x0011);
    std::printf("mouse: 0011h (wheel) AX=%04Xh CX=%04Xh\n", r.ax, r.cx);
    gfx_set_bank(0);
    std::uint8_t* window = pc_phys_ptr(0xA0000);
    std::memset(window, 7, 65536);
    probe_mouse_call(0x0004, 0, 100, 50);
    probe_mouse_call(0x0001);
    int changed = 0;
    for (int i = 0; i < 65536; i++)
        changed += window[i] != 7;
    probe_mouse_call(0x0002);
    int left = 0;
    for (int i = 0; i < 65536; i++)
        left += window[i] != 7;
    std::printf("mouse: 0001h (show) changed %d bytes of the display, 0002h left %d\n", changed, left);
    probe_mouse_call(0x0000);
}

/* probe_mouse_trace: PROBE.EXE MOUSE. */
int probe_mouse_trace(int argc, char** argv)
{
    gfx_init();
    kbd_install();
    kbd_clear();
    const MouseStatus status = mouse_install();
    std::printf("mouse: %s\n", mouse_status_text(status));
    const std::uint32_t end = probe_ticks() + (argc > 2 ? std::atoi(argv[2]) : 30) * 18;
    MouseState last{-1, -1, 0xFF};
    while (probe_ticks() < end && kbd_first_key(KBD_PRESSED) == 0) {
        MouseState now;
        mouse_read(&now);
        std::int16_t x = 0, y = 0;
        const std::uint16_t presses = mouse_presses(MOUSE_LEFT, &x, &y);
        if (presses)
            std::printf("press %u at %d %d\n", presses, x, y);
        const std::uint16_t rights = mouse_presses(MOUSE_RIGHT, &x, &y);
        if (now.x != last.x || now.y != last.y || now.buttons != last.buttons)
            std::printf("at %d %d buttons %u\n", now.x, now.y, now.buttons);
        last = now;
        if (rights)
            break;
        pc_release_time_slice();
    }
    mouse_remove();
    kbd_remove();
    gfx_text_mode();
    return 0;
}

int probe_run(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "KEYS") == 0)
        return probe_keys();
    if (argc > 1 && std::strcmp(argv[1], "EDIT") == 0)
        return probe_edit();
    if (argc > 1 && std::strcmp(argv[1], "MOUSE") == 0)
        return probe_mouse_trace(argc, argv);
    probe_vbe();
    std::uint32_t ax = 0x1680;
    asm volatile("int $0x2f" : "+a"(ax) : : "memory", "cc");
    const auto* bda = pc_phys_ptr(0x400);
    std::printf("keyboard: BIOS buffer %u bytes; int 2Fh 1680h: AL=%02Xh\n",
                probe_read16(bda + 0x82) - probe_read16(bda + 0x80), ax & 0xFF);
    probe_mode_set_palette();
    probe_retrace();
    probe_mouse();
    gfx_text_mode();
    probe_rates();
    probe_hanja();
    probe_memory();
    return 0;
}

} // namespace

const HfProgram probe_program = {"probe", probe_run, nullptr};

int main(int argc, char** argv) { return hf_main(argc, argv, probe_program); }

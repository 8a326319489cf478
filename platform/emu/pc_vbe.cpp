// pc_vbe.cpp - the video BIOS (interrupt 10h) and the banked display.
//
// Functions:
//   AH=00h       set video mode AL (03h text, 13h recorded only); bit 7 of AL
//                keeps the display memory.
//   AX=4F00h     Return VBE Controller Information into ES:DI: 256 bytes
//                ("VESA", version 2.0, OEM string and mode list in the video
//                ROM at C0000h, memory in 64 KB units).  AX = 004Fh.
//   AX=4F01h     Return VBE Mode Information for CX into ES:DI: 256 bytes;
//                only mode 101h (640x480x256) is known, others answer 014Fh.
//   AX=4F02h     Set VBE Mode BX: mode 101h in windowed access (bit 14
//                clear); bit 15 set keeps the display memory.  AH is the
//                adapter's configured answer; AH = 01h means the mode was
//                not set.  A mode that is set loads the VGA BIOS's default
//                256-colour palette into the DAC (as does AH=00h with mode
//                13h), so a program that draws before it sets a palette
//                shows the colours it would on a PC.
//   AX=4F05h     Display Window Control: BH = 00h set window BL to position
//                DX (granularity units), BH = 01h return it in DX.  A
//                position past the video memory is refused (AX = 014Fh).
// Without a VBE (PcVideoConfig::vbe_present false) every 4Fxxh function
// leaves the registers as they were and writes nothing, as a plain VGA BIOS.
// A buffer at ES:DI must lie in conventional memory (below A0000h, not in the
// vector table); otherwise the function fails with AX = 014Fh.
// The window at A0000h shows video memory from position x granularity on;
// of two windows the writable one at segment A000h is the one mapped there
// (window B when both are).  A window whose segment is not A000h, or none
// mapped, leaves A0000h reaching no memory.  The visible picture is the
// first 307200 bytes of video memory.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/emu/pc_internal.h"

namespace {

constexpr std::uint16_t PC_VBE_MODE = 0x101;
constexpr std::uint32_t PC_VBE_ROM = 0xC0000;
constexpr std::uint32_t PC_VBE_ROM_OEM = PC_VBE_ROM + 0x100;
constexpr std::uint32_t PC_VBE_ROM_MODES = PC_VBE_ROM + 0x140;
constexpr std::uint32_t PC_VBE_VISIBLE = 640 * 480;

/* The VGA BIOS's default palette for the 256-colour modes, 6 bits a
 * component: the 16 EGA colours, 16 greys, then nine wheels of 24 hues
 * (blue, magenta, red, yellow, green, cyan and back) at three intensities
 * and three saturations each, then 8 blacks. */
struct PcVbeDac {
    std::uint8_t rgb[256][3];
};

constexpr PcVbeDac pc_vbe_default_dac_build()
{
    PcVbeDac d{};
    constexpr std::uint8_t ega[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
    };
    constexpr std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    /* Each wheel's five levels, from its lowest component to its highest. */
    constexpr std::uint8_t wheels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63}, /* high intensity */
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28}, /* medium */
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}, /* low */
    };
    /* Around a wheel each component is at one of the five levels: the
     * level index of red, green and blue at each of the 24 steps. */
    constexpr std::uint8_t red[24] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    constexpr std::uint8_t green[24] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2, 1};
    constexpr std::uint8_t blue[24] = {4, 4, 4, 4, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    for (int k = 0; k < 16; k++) {
        for (int c = 0; c < 3; c++)
            d.rgb[k][c] = ega[k][c];
        d.rgb[16 + k][0] = d.rgb[16 + k][1] = d.rgb[16 + k][2] = greys[k];
    }
    for (int w = 0; w < 9; w++) {
        for (int s = 0; s < 24; s++) {
            std::uint8_t* e = d.rgb[32 + w * 24 + s];
            e[0] = wheels[w][red[s]];
            e[1] = wheels[w][green[s]];
            e[2] = wheels[w][blue[s]];
        }
    }
    return d; /* entries 248-255 stay black */
}

constexpr PcVbeDac pc_vbe_default_dac = pc_vbe_default_dac_build();
static_assert(pc_vbe_default_dac.rgb[32][2] == 63 && pc_vbe_default_dac.rgb[40][0] == 63 &&
                  pc_vbe_default_dac.rgb[247][2] == 16 && pc_vbe_default_dac.rgb[248][0] == 0,
              "the first wheel starts at blue and reaches red; the last ends at low blue");

/* Video memory, page aligned like the memory behind a real window. */
struct PcVram {
    std::uint8_t* bytes = nullptr;
    std::size_t length = 0;
    std::uint8_t* data() { return bytes; }
    std::uint8_t* begin() { return bytes; }
    std::uint8_t* end() { return bytes + length; }
    std::size_t size() const { return length; }
    void assign(std::size_t n, std::uint8_t value)
    {
        if (n != length) {
            std::free(bytes);
            length = (n + 4095) & ~std::size_t{4095};
            bytes = static_cast<std::uint8_t*>(std::aligned_alloc(4096, length));
            length = n;
        }
        std::memset(bytes, value, n);
    }
};
PcVram pc_vbe_vram;
std::uint16_t pc_vbe_mode = 0x03;
std::uint16_t pc_vbe_pos[2] = {0, 0};
std::atomic<bool> pc_vbe_frame_pending{false};
std::atomic<std::uint64_t> pc_vbe_frames{0};
/* The call log is cut back to its newer half when it reaches this size, so a
 * long run does not grow it without end; the counts are kept whole. */
constexpr std::size_t PC_VBE_LOG_MAX = 1 << 16;
std::vector<PcBiosCall> pc_vbe_calls;
std::uint64_t pc_vbe_count[65536];
/* Where writes through a window that reaches no memory go. */
alignas(64) std::uint8_t pc_vbe_sink[65536];

void pc_vbe_put16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

/* pc_vbe_mapped_window:
 *  the window that A0000h shows, or -1.
 */
int pc_vbe_mapped_window()
{
    const PcVideoConfig& v = pc_config.video;
    const bool b_at = v.win_b_segment == 0xA000 && (v.win_b_attributes & 1);
    const bool a_at = v.win_a_segment == 0xA000 && (v.win_a_attributes & 1);
    if (b_at && (v.win_b_attributes & 4))
        return 1;
    if (a_at && (v.win_a_attributes & 4))
        return 0;
    if (a_at)
        return 0;
    if (b_at)
        return 1;
    return -1;
}

std::uint64_t pc_vbe_window_start(int window)
{
    return static_cast<std::uint64_t>(pc_vbe_pos[window]) * pc_config.video.granularity_kb * 1024u;
}

/* pc_vbe_buffer:
 *  the ES:DI buffer of a query, 256 bytes, or nullptr when it does not lie
 *  in conventional memory.
 */
std::uint8_t* pc_vbe_buffer(std::uint16_t es, std::uint16_t di)
{
    const std::uint32_t linear = static_cast<std::uint32_t>(es) * 16 + di;
    if (linear < 0x500 || linear + 256 > 0xA0000)
        return nullptr;
    return pc_mem_base() + linear;
}

void pc_vbe_controller_info(PcRegs* r, std::uint16_t es)
{
    std::uint8_t* p = pc_vbe_buffer(es, r->di);
    if (!p) {
        r->ax = 0x014F;
        return;
    }
    std::memset(p, 0, 256);
    std::memcpy(p, "VESA", 4);
    pc_vbe_put16(p + 4, 0x0200);
    pc_vbe_put16(p + 6, PC_VBE_ROM_OEM & 0xFFFF);
    pc_vbe_put16(p + 8, PC_VBE_ROM >> 4);
    pc_vbe_put16(p + 14, PC_VBE_ROM_MODES & 0xFFFF);
    pc_vbe_put16(p + 16, PC_VBE_ROM >> 4);
    pc_vbe_put16(p + 18, static_cast<std::uint16_t>(pc_config.video.memory_kb / 64));
    r->ax = 0x004F;
}

void pc_vbe_mode_info(PcRegs* r, std::uint16_t es)
{
    std::uint8_t* p = pc_vbe_buffer(es, r->di);
    if (!p || (r->cx & 0x1FF) != PC_VBE_MODE) {
        r->ax = 0x014F;
        return;
    }
    const PcVideoConfig& v = pc_config.video;
    std::memset(p, 0, 256);
    pc_vbe_put16(p + 0, 0x001B); /* supported, BIOS output, colour, graphics */
    p[2] = v.win_a_attributes;
    p[3] = v.win_b_attributes;
    pc_vbe_put16(p + 4, v.granularity_kb);
    pc_vbe_put16(p + 6, v.window_size_kb);
    pc_vbe_put16(p + 8, v.win_a_segment);
    pc_vbe_put16(p + 10, v.win_b_segment);
    pc_vbe_put16(p + 16, 640); /* BytesPerScanLine */
    pc_vbe_put16(p + 18, 640); /* XResolution */
    pc_vbe_put16(p + 20, 480); /* YResolution */
    p[22] = 8;                 /* XCharSize */
    p[23] = 16;                /* YCharSize */
    p[24] = 1;                 /* NumberOfPlanes */
    p[25] = 8;                 /* BitsPerPixel */
    p[26] = 1;                 /* NumberOfBanks */
    p[27] = 4;                 /* MemoryModel: packed pixel */
    p[29] = static_cast<std::uint8_t>(std::max<std::uint32_t>(v.memory_kb * 1024 / PC_VBE_VISIBLE, 1) - 1);
    p[30] = 1;                 /* reserved, 1 for VBE 1.2 and later */
    r->ax = 0x004F;
}

/* pc_vbe_load_default_dac:
 *  writes the default palette to the DAC through its ports, as the BIOS
 *  does on a mode set; bus lock held.
 */
void pc_vbe_load_default_dac()
{
    pc_bus_out_locked(0x3C8, 0);
    for (const auto& e : pc_vbe_default_dac.rgb)
        for (const std::uint8_t c : e)
            pc_bus_out_locked(0x3C9, c);
}

void pc_vbe_set_mode(PcRegs* r, std::uint16_t* mode_changed)
{
    const std::uint8_t ah = pc_config.video.set_mode_ah;
    if ((r->bx & 0x1FF) != PC_VBE_MODE || (r->bx & 0x4000)) {
        r->ax = 0x014F;
        return;
    }
    if (ah != 0x01) {
        if (!(r->bx & 0x8000))
            std::fill(pc_vbe_vram.begin(), pc_vbe_vram.end(), 0);
        pc_vbe_mode = PC_VBE_MODE;
        pc_vbe_pos[0] = pc_vbe_pos[1] = 0;
        pc_vbe_frame_pending = false;
        pc_vbe_load_default_dac();
        *mode_changed = PC_VBE_MODE;
    }
    r->ax = static_cast<std::uint16_t>((ah << 8) | 0x4F);
}

void pc_vbe_window_control(PcRegs* r)
{
    const int window = r->bx & 0xFF;
    const int sub = r->bx >> 8;
    if (window > 1 || sub > 1) {
        r->ax = 0x014F;
        return;
    }
    if (sub == 1) {
        r->dx = pc_vbe_pos[window];
        r->ax = 0x004F;
        return;
    }
    const std::uint64_t start = static_cast<std::uint64_t>(r->dx) * pc_config.video.granularity_kb * 1024u;
    if (start >= pc_vbe_vram.size()) {
        r->ax = 0x014F;
        return;
    }
    pc_vbe_pos[window] = r->dx;
    r->ax = 0x004F;
    /* The window now covers the last byte of the picture: once the program
     * moves on, a whole frame has been written. */
    if (pc_vbe_mode == PC_VBE_MODE && window == pc_vbe_mapped_window() && start <= PC_VBE_VISIBLE - 1 &&
        PC_VBE_VISIBLE - 1 < start + 65536)
        pc_vbe_frame_pending = true;
}

void pc_vbe_legacy_set_mode(PcRegs* r, std::uint16_t* mode_changed)
{
    const std::uint8_t mode = r->ax & 0x7F;
    if (!(r->ax & 0x80))
        std::fill(pc_vbe_vram.begin(), pc_vbe_vram.end(), 0);
    pc_vbe_mode = mode;
    pc_vbe_frame_pending = false;
    if (mode == 0x13)
        pc_vbe_load_default_dac();
    *mode_changed = mode;
    r->ax = static_cast<std::uint16_t>((r->ax & 0xFF00) | (mode == 0x03 ? 0x30 : 0x20));
}

} // namespace

void pc_vbe_int10_locked(PcRegs* r, std::uint16_t es, std::uint16_t* mode_changed)
{
    if (pc_vbe_calls.size() >= PC_VBE_LOG_MAX)
        pc_vbe_calls.erase(pc_vbe_calls.begin(), pc_vbe_calls.begin() + PC_VBE_LOG_MAX / 2);
    pc_vbe_calls.push_back(PcBiosCall{r->ax, r->bx, r->cx, r->dx});
    pc_vbe_count[r->ax]++;
    if ((r->ax >> 8) == 0x00) {
        pc_vbe_legacy_set_mode(r, mode_changed);
        return;
    }
    if ((r->ax >> 8) != 0x4F || !pc_config.video.vbe_present)
        return;
    switch (r->ax & 0xFF) {
    case 0x00:
        pc_vbe_controller_info(r, es);
        break;
    case 0x01:
        pc_vbe_mode_info(r, es);
        break;
    case 0x02:
        pc_vbe_set_mode(r, mode_changed);
        break;
    case 0x05:
        pc_vbe_window_control(r);
        break;
    default:
        r->ax = 0x014F;
        break;
    }
}

void pc_vbe_init()
{
    pc_vbe_vram.assign(static_cast<std::size_t>(std::max<std::uint32_t>(pc_config.video.memory_kb, 64)) * 1024, 0);
    pc_vbe_mode = 0x03;
    pc_vbe_pos[0] = pc_vbe_pos[1] = 0;
    pc_vbe_frame_pending = false;
    pc_vbe_frames = 0;
    pc_vbe_calls.clear();
    std::fill(std::begin(pc_vbe_count), std::end(pc_vbe_count), 0);
    std::uint8_t* rom = pc_mem_base();
    const char oem[] = "hanframe emulated VGA";
    std::memcpy(rom + PC_VBE_ROM_OEM, oem, sizeof oem);
    pc_vbe_put16(rom + PC_VBE_ROM_MODES, PC_VBE_MODE);
    pc_vbe_put16(rom + PC_VBE_ROM_MODES + 2, 0xFFFF);
}

std::uint8_t* pc_vbe_window_ptr(std::uint32_t offset_in_window)
{
    const int window = pc_vbe_mapped_window();
    if (window < 0)
        return pc_vbe_sink + offset_in_window;
    const std::uint64_t start = pc_vbe_window_start(window);
    if (start + 65536 > pc_vbe_vram.size())
        return pc_vbe_sink + offset_in_window;
    return pc_vbe_vram.data() + start + offset_in_window;
}

bool pc_vbe_take_frame()
{
    if (!pc_vbe_frame_pending.load(std::memory_order_relaxed) ||
        !pc_vbe_frame_pending.exchange(false, std::memory_order_relaxed))
        return false;
    pc_vbe_frames.fetch_add(1, std::memory_order_relaxed);
    return true;
}

const std::vector<PcBiosCall>& pc_emu_bios_calls()
{
    return pc_vbe_calls;
}

void pc_emu_clear_bios_calls()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    pc_vbe_calls.clear();
}

std::size_t pc_emu_bios_count(std::uint16_t ax)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return static_cast<std::size_t>(pc_vbe_count[ax]);
}

std::uint16_t pc_emu_video_mode()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_vbe_mode;
}

std::uint8_t* pc_emu_vram()
{
    return pc_vbe_vram.data();
}

std::uint32_t pc_emu_vram_size()
{
    return static_cast<std::uint32_t>(pc_vbe_vram.size());
}

std::uint16_t pc_emu_window_pos(int window)
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_vbe_pos[window & 1];
}

std::uint64_t pc_emu_frame_count()
{
    return pc_vbe_frames.load(std::memory_order_relaxed);
}

void pc_emu_dac(int index, std::uint8_t rgb[3])
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    pc_vga_dac_locked(index, rgb);
}

void pc_emu_scan_out(std::uint8_t* rgb)
{
    std::uint8_t wide[256][3];
    {
        std::lock_guard<std::mutex> lock(pc_bus_mutex);
        for (int i = 0; i < 256; i++) {
            std::uint8_t v[3];
            pc_vga_dac_locked(i, v);
            /* 6 bits to 8: 0 stays 0 and 63 becomes 255. */
            for (int c = 0; c < 3; c++)
                wide[i][c] = static_cast<std::uint8_t>((v[c] << 2) | (v[c] >> 4));
        }
    }
    const std::uint8_t* src = pc_vbe_vram.data();
    for (std::uint32_t i = 0; i < PC_VBE_VISIBLE; i++) {
        const std::uint8_t* w = wide[src[i]];
        rgb[i * 3 + 0] = w[0];
        rgb[i * 3 + 1] = w[1];
        rgb[i * 3 + 2] = w[2];
    }
}

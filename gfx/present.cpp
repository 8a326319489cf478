// present.cpp - VESA mode 101h (640x480x256, windowed) and banked presentation.
//
// The adapter is reached through the video BIOS (interrupt 10h) and the 64 KB
// display window at physical A0000h.  A frame buffer spans four whole 64 KB
// banks and 45056 bytes of a fifth; each bank is copied after moving the
// write window onto it.  The window position last asked for is remembered, so
// selecting the bank the window is already on costs no BIOS call.
#include "gfx/gfx.h"

#include <cstring>

#include "platform/pc.h"

std::uint8_t gfx_write_window = 0;
std::uint8_t gfx_bank_shift = 0;
std::uint16_t gfx_bank_pos[2] = {0, 0};

namespace {

constexpr std::uint32_t GFX_WINDOW_PHYS = 0xA0000;
constexpr std::uint32_t GFX_BANK_SIZE = 65536;
constexpr int GFX_BANKS = 5;
constexpr std::uint32_t GFX_LAST_BANK_BYTES = GFX_FB_SIZE - 4 * GFX_BANK_SIZE; /* 45056 */

/* A VBE information block is 256 bytes; one more paragraph leaves room for
 * the selector kept in the block's first two bytes. */
constexpr std::uint16_t GFX_BLOCK_PARAGRAPHS = 256 / 16 + 1;
constexpr std::uint16_t GFX_BLOCK_DATA = 2;

constexpr std::uint16_t VBE_MODE_640X480X256 = 0x0101;

const GfxOverlay* gfx_overlay = nullptr;

/* ModeInfoBlock fields this file reads. */
constexpr int MIB_WIN_A_ATTRIBUTES = 2;
constexpr int MIB_WIN_B_ATTRIBUTES = 3;
constexpr int MIB_WIN_GRANULARITY = 4;
constexpr int MIB_WIN_SIZE = 6;
constexpr int MIB_WIN_A_SEGMENT = 8;
constexpr int MIB_WIN_B_SEGMENT = 10;

constexpr std::uint8_t VBE_WIN_SUPPORTED_WRITABLE = 0x05;

/* gfx_bios_set_mode_3:
 *  80x25 colour text mode through function 00h.
 */
void gfx_bios_set_mode_3()
{
    PcRegs r{};
    r.ax = 0x0003;
    pc_int(0x10, &r);
}

/* gfx_fail:
 *  the one fatal path: back to the text screen and end with status -1.
 */
[[noreturn]] void gfx_fail()
{
    gfx_bios_set_mode_3();
    pc_exit(-1);
}

/* gfx_block_alloc:
 *  a 17-paragraph transfer block with its selector stored in bytes 0-1 and
 *  the rest cleared.  Conventional memory keeps whatever an earlier program
 *  left in it, which may be a VBE answer with its "VESA" signature; a BIOS
 *  without VBE writes nothing, so only a cleared block tells the two apart.
 *  No block at all is treated like a missing VBE: nothing can be asked of
 *  the BIOS without one.
 */
std::uint8_t* gfx_block_alloc(std::uint16_t* segment)
{
    PcDosBlock b = pc_dos_alloc(GFX_BLOCK_PARAGRAPHS);
    if (!b.ok)
        gfx_fail();
    std::uint8_t* block = pc_phys_ptr(static_cast<std::uint32_t>(b.segment) * 16);
    block[0] = static_cast<std::uint8_t>(b.selector & 0xFF);
    block[1] = static_cast<std::uint8_t>(b.selector >> 8);
    std::memset(block + GFX_BLOCK_DATA, 0, GFX_BLOCK_PARAGRAPHS * 16 - GFX_BLOCK_DATA);
    *segment = b.segment;
    return block;
}

/* gfx_block_free:
 *  releases a transfer block through the selector read back from it.
 */
void gfx_block_free(const std::uint8_t* block)
{
    pc_dos_free(gfx_read_le16(block));
}

/* gfx_bios_query:
 *  a VBE query (4F00h or 4F01h) whose answer lands at ES:DI = the data area
 *  of the transfer block.
 */
void gfx_bios_query(std::uint16_t ax, std::uint16_t cx, std::uint16_t segment)
{
    PcRegs r{};
    r.ax = ax;
    r.cx = cx;
    r.di = GFX_BLOCK_DATA;
    PcSegRegs s = pc_segment_regs();
    s.es = segment;
    pc_real_int(0x10, &r, &r, &s);
}

/* gfx_select:
 *  moves the write window onto a 64 KB bank unless it is there already.
 */
inline void gfx_select(std::int32_t bank)
{
    std::uint16_t position = static_cast<std::uint16_t>(bank << gfx_bank_shift);
    if (position == gfx_bank_pos[gfx_write_window])
        return;
    gfx_bank_pos[gfx_write_window] = position;
    PcRegs r{};
    r.ax = 0x4F05;
    r.bx = gfx_write_window; /* BH = 0: set window; BL = window */
    r.dx = position;
    pc_int(0x10, &r);
}

/* gfx_copy_rows:
 *  rows first..last (on the screen, first <= last) to the display, the
 *  part of each bank they cover, the banks in order, with the overlay laid
 *  over each part as it is copied.
 */
void gfx_copy_rows(int first, int last, const FrameBuffer fb, const GfxOverlay* overlay)
{
    const std::uint32_t begin = static_cast<std::uint32_t>(first) * GFX_WIDTH;
    const std::uint32_t end = static_cast<std::uint32_t>(last + 1) * GFX_WIDTH;
    for (std::uint32_t bank = begin / GFX_BANK_SIZE; bank * GFX_BANK_SIZE < end; bank++) {
        const std::uint32_t from = bank * GFX_BANK_SIZE > begin ? bank * GFX_BANK_SIZE : begin;
        const std::uint32_t to = (bank + 1) * GFX_BANK_SIZE < end ? (bank + 1) * GFX_BANK_SIZE : end;
        gfx_select(static_cast<std::int32_t>(bank));
        std::uint8_t* window = pc_phys_ptr(GFX_WINDOW_PHYS + from - bank * GFX_BANK_SIZE);
        std::memcpy(window, fb + from, to - from);
        if (overlay)
            overlay->bank(window, from, to - from);
    }
}

} // namespace

/* gfx_init:
 *  checks for the VBE, picks the write window and the bank shift, and sets
 *  mode 101h.  Does not return when the adapter cannot show the mode.
 */
void gfx_init()
{
    std::uint16_t segment = 0;
    std::uint8_t* block = gfx_block_alloc(&segment);
    gfx_bios_query(0x4F00, 0, segment);
    if (std::memcmp(block + GFX_BLOCK_DATA, "VESA", 4) != 0)
        gfx_fail();
    gfx_block_free(block);

    block = gfx_block_alloc(&segment);
    gfx_bios_query(0x4F01, VBE_MODE_640X480X256, segment);
    const std::uint8_t* mib = block + GFX_BLOCK_DATA;
    if ((mib[MIB_WIN_A_ATTRIBUTES] & VBE_WIN_SUPPORTED_WRITABLE) == VBE_WIN_SUPPORTED_WRITABLE)
        gfx_write_window = 0;
    if ((mib[MIB_WIN_B_ATTRIBUTES] & VBE_WIN_SUPPORTED_WRITABLE) == VBE_WIN_SUPPORTED_WRITABLE)
        gfx_write_window = 1;

    /* The bank shift exists only for granularities of 64 KB divided by a
     * power of two; any other value would have the search run past every
     * shift, so such an adapter is refused like one without the mode. */
    const auto granularity = static_cast<std::int16_t>(gfx_read_le16(mib + MIB_WIN_GRANULARITY));
    gfx_bank_shift = 0;
    while (gfx_bank_shift <= 6 && (64 >> gfx_bank_shift) != granularity)
        gfx_bank_shift++;
    const std::uint16_t window_size = gfx_read_le16(mib + MIB_WIN_SIZE);
    const std::uint16_t window_segment =
        gfx_read_le16(mib + (gfx_write_window == 0 ? MIB_WIN_A_SEGMENT : MIB_WIN_B_SEGMENT));
    gfx_block_free(block);
    /* Presentation copies 64 KB banks to A000h: a window of another size or
     * at another segment cannot show them. */
    if (gfx_bank_shift > 6 || window_size != 64 || window_segment != 0xA000)
        gfx_fail();

    PcRegs r{};
    r.ax = 0x4F02;
    r.bx = VBE_MODE_640X480X256;
    pc_int(0x10, &r);
    if ((r.ax >> 8) == 0x01)
        gfx_fail();
}

/* gfx_text_mode:
 *  back to the 80x25 text screen; the bank state is left as it is.
 */
void gfx_text_mode()
{
    gfx_bios_set_mode_3();
}

/* gfx_set_bank:
 *  moves the write window to a 64 KB bank of display memory.
 */
void gfx_set_bank(std::int32_t bank)
{
    gfx_select(bank);
}

/* gfx_present:
 *  copies the whole frame buffer to the display, bank by bank.  The
 *  overlay draws into each bank right after its copy, before the window
 *  moves on, so the display never shows the frame without it and the
 *  frame buffer itself is never written.
 */
void gfx_present(const FrameBuffer fb)
{
    const GfxOverlay* overlay = gfx_overlay;
    GfxRows covered[2]; /* the whole frame goes: every row the overlay touches */
    if (overlay)
        overlay->begin(covered);
    for (int bank = 0; bank < GFX_BANKS; bank++) {
        gfx_select(bank);
        const std::uint32_t count = bank == GFX_BANKS - 1 ? GFX_LAST_BANK_BYTES : GFX_BANK_SIZE;
        std::uint8_t* window = pc_phys_ptr(GFX_WINDOW_PHYS);
        std::memcpy(window, fb + bank * GFX_BANK_SIZE, count);
        if (overlay)
            overlay->bank(window, static_cast<std::uint32_t>(bank) * GFX_BANK_SIZE, count);
    }
}

/* gfx_present_rows:
 *  copies rows y1..y2 (cut to the screen) to the display: the part of each
 *  bank they cover, the banks in order.  With an overlay, the rows it
 *  covered and the rows it covers now go too, each row once: the rows it
 *  has left get the frame's own pixels back, and it is drawn where it is.
 */
void gfx_present_rows(std::int16_t y1, std::int16_t y2, const FrameBuffer fb)
{
    const GfxOverlay* overlay = gfx_overlay;
    GfxRows ranges[3] = {{y1, y2}, {0, -1}, {0, -1}};
    if (overlay)
        overlay->begin(ranges + 1);
    /* Cut to the screen, in order of their first rows, joined where they
     * meet or overlap. */
    int count = 0;
    GfxRows copy[3];
    for (GfxRows r : ranges) {
        r.first = r.first < 0 ? std::int16_t{0} : r.first;
        r.last = r.last >= GFX_HEIGHT ? std::int16_t{GFX_HEIGHT - 1} : r.last;
        if (r.first > r.last)
            continue;
        int at = count++;
        while (at > 0 && copy[at - 1].first > r.first) {
            copy[at] = copy[at - 1];
            at--;
        }
        copy[at] = r;
    }
    int joined = 0;
    for (int i = 0; i < count; i++) {
        if (joined > 0 && copy[i].first <= copy[joined - 1].last + 1) {
            if (copy[i].last > copy[joined - 1].last)
                copy[joined - 1].last = copy[i].last;
        } else {
            copy[joined++] = copy[i];
        }
    }
    for (int i = 0; i < joined; i++)
        gfx_copy_rows(copy[i].first, copy[i].last, fb, overlay);
}

/* gfx_set_overlay:
 *  the overlay gfx_present lays over each frame; nullptr for none.
 */
void gfx_set_overlay(const GfxOverlay* overlay)
{
    gfx_overlay = overlay;
}

/* gfx_clear:
 *  sets every byte of a frame buffer to one colour.
 */
void gfx_clear(std::uint8_t colour, FrameBuffer fb)
{
    std::memset(fb, colour, GFX_FB_SIZE);
}

/* gfx_clear_screen:
 *  sets the display memory of the mode to one colour, bank by bank.
 */
void gfx_clear_screen(std::uint8_t colour)
{
    for (int bank = 0; bank < GFX_BANKS; bank++) {
        gfx_select(bank);
        const std::uint32_t count = bank == GFX_BANKS - 1 ? GFX_LAST_BANK_BYTES : GFX_BANK_SIZE;
        std::memset(pc_phys_ptr(GFX_WINDOW_PHYS), colour, count);
    }
}

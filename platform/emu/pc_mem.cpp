// pc_mem.cpp - the first megabyte and conventional-memory blocks.
//
// Physical addresses 00000h-FFFFFh are one array, except the display
// window A0000h-AFFFFh, which reaches the video memory the window shows now
// (pc_vbe.cpp).  Conventional memory for pc_dos_alloc lies from segment
// 1000h upward, below the window, pc_config.dos_paragraphs long; blocks are
// handed out first fit and named by a selector, as a DPMI host would
// (functions 0100h and 0101h).
// Map: 0000h-03FFh interrupt vector table (unused: vectors are kept in
// pc_irq.cpp), 0400h-04FFh BIOS data area (46Ch: the tick count; 41Ah-43Dh:
// the keyboard buffer), C0000h-C7FFFh video BIOS ROM (the VBE strings).
#include <algorithm>
#include <vector>

#include "platform/emu/pc_internal.h"

namespace {

constexpr std::uint32_t PC_MEM_SIZE = 0x100000;
constexpr std::uint32_t PC_DOS_FIRST_SEGMENT = 0x1000;
constexpr std::uint32_t PC_DOS_LAST_SEGMENT = 0xA000; /* exclusive */
constexpr std::uint16_t PC_DOS_FIRST_SELECTOR = 0x0100;

struct PcDosEntry {
    std::uint16_t segment;
    std::uint32_t paragraphs;
    std::uint16_t selector;
};

alignas(64) std::uint8_t pc_mem[PC_MEM_SIZE];
std::vector<PcDosEntry> pc_dos_blocks; /* sorted by segment */
std::uint16_t pc_dos_next_selector = PC_DOS_FIRST_SELECTOR;

} // namespace

void pc_mem_reset()
{
    std::fill(std::begin(pc_mem), std::end(pc_mem), 0);
    pc_dos_blocks.clear();
    pc_dos_next_selector = PC_DOS_FIRST_SELECTOR;
}

std::uint8_t* pc_mem_base()
{
    return pc_mem;
}

std::uint8_t* pc_phys_ptr(std::uint32_t physical)
{
    if (physical >= PC_MEM_SIZE)
        return nullptr;
    if (physical >= 0xA0000 && physical < 0xB0000)
        return pc_vbe_window_ptr(physical - 0xA0000);
    return pc_mem + physical;
}

PcDosBlock pc_dos_alloc(std::uint16_t paragraphs)
{
    pc_machine_poll();
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    const std::uint32_t end = std::min<std::uint32_t>(PC_DOS_FIRST_SEGMENT + pc_config.dos_paragraphs,
                                                      PC_DOS_LAST_SEGMENT);
    std::uint32_t segment = PC_DOS_FIRST_SEGMENT;
    std::size_t at = 0;
    for (; at < pc_dos_blocks.size(); at++) {
        if (segment + paragraphs <= pc_dos_blocks[at].segment)
            break;
        segment = pc_dos_blocks[at].segment + pc_dos_blocks[at].paragraphs;
    }
    if (paragraphs == 0 || segment + paragraphs > end)
        return PcDosBlock{0, 0, false};
    const std::uint16_t selector = pc_dos_next_selector;
    pc_dos_next_selector = static_cast<std::uint16_t>(pc_dos_next_selector + 8);
    pc_dos_blocks.insert(pc_dos_blocks.begin() + static_cast<std::ptrdiff_t>(at),
                         PcDosEntry{static_cast<std::uint16_t>(segment), paragraphs, selector});
    return PcDosBlock{static_cast<std::uint16_t>(segment), selector, true};
}

void pc_dos_free(std::uint16_t selector)
{
    pc_machine_poll();
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    pc_dos_blocks.erase(std::remove_if(pc_dos_blocks.begin(), pc_dos_blocks.end(),
                                       [selector](const PcDosEntry& e) { return e.selector == selector; }),
                        pc_dos_blocks.end());
}

std::size_t pc_emu_dos_blocks_held()
{
    std::lock_guard<std::mutex> lock(pc_bus_mutex);
    return pc_dos_blocks.size();
}

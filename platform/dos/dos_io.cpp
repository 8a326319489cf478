// dos_io.cpp - the way to DOS: the transfer buffer and real-mode calls.
//
// Every DOS call goes through DPMI function 0300h, with the data passed in
// a transfer buffer of conventional memory that the runtime takes from the
// host (function 0100h) at start.  The system calls beneath the C library
// (dos_sys.cpp) and the pc_ operations (dos_pc.cpp) use it.
#include <cstdint>

#include "platform/dos/dos_rt.h"

std::uint16_t dos_xfer_segment = 0;
std::uint8_t* dos_xfer = nullptr;
std::uint32_t dos_xfer_size = 0;

namespace {

std::uint16_t dos_xfer_selector = 0;

/* Sizes tried for the transfer buffer, in paragraphs: 16 KB, else less. */
constexpr std::uint16_t DOS_XFER_PARAGRAPHS[] = {1024, 256, 64};

} // namespace

bool dos_real_int(std::uint8_t n, DosRealRegs* r)
{
    r->ss = 0;
    r->sp = 0; /* the host's own real-mode stack */
    r->flags = 0x0202;
    DosRegs d{};
    d.eax = 0x0300;
    d.ebx = n;
    d.ecx = 0;
    d.edi = reinterpret_cast<std::uint32_t>(r);
    return dos_int31(&d) == 0;
}

bool dos_int21(DosRealRegs* r)
{
    return dos_real_int(0x21, r) && (r->flags & 1) == 0;
}

bool dos_io_init()
{
    for (std::uint16_t paragraphs : DOS_XFER_PARAGRAPHS) {
        DosRegs r{};
        r.eax = 0x0100;
        r.ebx = paragraphs;
        if (dos_int31(&r) == 0) {
            dos_xfer_segment = static_cast<std::uint16_t>(r.eax);
            dos_xfer_selector = static_cast<std::uint16_t>(r.edx);
            dos_xfer = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(dos_xfer_segment) * 16);
            dos_xfer_size = paragraphs * 16u;
            return true;
        }
    }
    return false;
}

void dos_io_finish()
{
    if (dos_xfer_size != 0) {
        DosRegs r{};
        r.eax = 0x0101;
        r.edx = dos_xfer_selector;
        dos_int31(&r);
        dos_xfer_size = 0;
        dos_xfer = nullptr;
    }
}

// dos_heap.cpp - the heap's memory: one region, and sbrk over it.
//
// newlib's malloc asks sbrk for more memory at the top of what it has, and
// merges what is freed into the pieces beside it, so one region that only
// grows is all it needs.  The region is the largest block the DPMI host
// has (function 0500h), up to DOS_HEAP_LIMIT, taken (0501h) at the first
// call and kept until the program ends (the host frees it then).  sbrk
// moves the break inside it; what the break passes is locked (0600h), as
// interrupt handlers may read the heap and a host with virtual memory must
// not page it out.  A host without paging does nothing for a lock.
//
// Under the stub's own host in DOSBox the block is all the extended memory
// but the image: about 15 MB of DOSBox's default 16 MB (memsize), more with
// `hanframe dos --memory MB`.
#include <cerrno>
#include <cstddef>
#include <cstdint>

#include <malloc.h>
#include <unistd.h>

#include "platform/dos/dos_counters.h"
#include "platform/dos/dos_rt.h"

std::uint32_t dos_heap_bytes = 0;

namespace {

/* More than any DOS machine has; a host with virtual memory could offer
 * far more than there is. */
constexpr std::uint32_t DOS_HEAP_LIMIT = 256u << 20;
/* The least the heap settles for when a host refuses a large block. */
constexpr std::uint32_t DOS_HEAP_LEAST = 64u << 10;
constexpr std::uint32_t DOS_PAGE = 4096;

std::uint32_t dos_heap_base = 0;   /* the region: [base, end) */
std::uint32_t dos_heap_end = 0;
std::uint32_t dos_heap_break = 0;  /* what sbrk has given: [base, break) */
std::uint32_t dos_heap_locked = 0; /* locked: [base, locked) */
bool dos_heap_tried = false;

/* dos_heap_largest:
 *  the largest block the host would give now (0500h), in bytes.
 */
std::uint32_t dos_heap_largest()
{
    std::uint32_t info[12] = {};
    DosRegs r{};
    r.eax = 0x0500;
    r.edi = reinterpret_cast<std::uint32_t>(info);
    if (dos_int31(&r) != 0)
        return 0;
    return info[0];
}

/* dos_heap_take:
 *  the region: as large as the host has, up to the limit, halved while the
 *  host refuses it.
 */
void dos_heap_take()
{
    dos_heap_tried = true;
    std::uint32_t size = dos_heap_largest();
    if (size > DOS_HEAP_LIMIT)
        size = DOS_HEAP_LIMIT;
    size &= ~(DOS_PAGE - 1);
    while (size >= DOS_HEAP_LEAST) {
        DosRegs r{};
        r.eax = 0x0501;
        r.ebx = size >> 16;
        r.ecx = size & 0xFFFF;
        if (dos_int31(&r) == 0) {
            const std::uint32_t at = ((r.ebx & 0xFFFF) << 16) | (r.ecx & 0xFFFF);
            /* The host gives at least paragraphs; start on 16 bytes. */
            dos_heap_base = (at + 15) & ~15u;
            dos_heap_end = at + size;
            dos_heap_break = dos_heap_locked = dos_heap_base;
            return;
        }
        size = (size / 2) & ~(DOS_PAGE - 1);
    }
}

} // namespace

extern "C" void* sbrk(ptrdiff_t increment)
{
    if (!dos_heap_tried)
        dos_heap_take();
    const std::uint32_t old = dos_heap_break;
    if (dos_heap_base == 0 || (increment > 0 && static_cast<std::uint32_t>(increment) > dos_heap_end - old) ||
        (increment < 0 && static_cast<std::uint32_t>(-increment) > old - dos_heap_base)) {
        dos_sys_fail(ENOMEM);
        return reinterpret_cast<void*>(-1);
    }
    dos_heap_break = old + static_cast<std::uint32_t>(increment);
    if (dos_heap_break > dos_heap_locked) {
        std::uint32_t to = (dos_heap_break + DOS_PAGE - 1) & ~(DOS_PAGE - 1);
        if (to > dos_heap_end)
            to = dos_heap_end;
        dos_lock(dos_heap_locked, to - dos_heap_locked);
        dos_heap_locked = to;
    }
    if (dos_heap_break - dos_heap_base > dos_heap_bytes)
        dos_heap_bytes = dos_heap_break - dos_heap_base;
    return reinterpret_cast<void*>(old);
}

/* C11 and C++17's aligned allocations (operator new with an alignment)
 * come here; newlib 3.3 gives memalign only. */
extern "C" int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

// dos_heap.cpp - malloc and free on memory blocks from the DPMI host.
//
// The heap grows by blocks of at least DOS_HEAP_GROWTH bytes taken with
// DPMI function 0501h and never handed back before the program ends (the
// host frees them then); each is locked, as interrupt handlers may read the
// heap.  Inside them, a first-fit allocator keeps one free list in address
// order and merges a freed piece with the free neighbours it touches.  Every
// piece starts with a 16-byte header, so what malloc returns is 16-byte
// aligned.
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos_counters.h"
#include "platform/dos/dos_rt.h"

std::uint32_t dos_heap_bytes = 0;

namespace {

constexpr std::uint32_t DOS_HEAP_GROWTH = 512 * 1024;
constexpr std::uint32_t DOS_HEAP_ALIGN = 16;

struct DosPiece {
    std::uint32_t size; /* bytes, header included */
    DosPiece* next;     /* next free piece, by address (free pieces only) */
    std::uint32_t used;
    std::uint32_t unused;
};
static_assert(sizeof(DosPiece) == DOS_HEAP_ALIGN);

DosPiece* dos_heap_free = nullptr;

/* dos_heap_insert:
 *  puts a piece into the free list at its address and merges it with the
 *  pieces right before and after it.
 */
void dos_heap_insert(DosPiece* p)
{
    p->used = 0;
    DosPiece* before = nullptr;
    DosPiece* after = dos_heap_free;
    while (after && after < p) {
        before = after;
        after = after->next;
    }
    p->next = after;
    if (after && reinterpret_cast<std::uint8_t*>(p) + p->size == reinterpret_cast<std::uint8_t*>(after)) {
        p->size += after->size;
        p->next = after->next;
    }
    if (before && reinterpret_cast<std::uint8_t*>(before) + before->size == reinterpret_cast<std::uint8_t*>(p)) {
        before->size += p->size;
        before->next = p->next;
    } else if (before) {
        before->next = p;
    } else {
        dos_heap_free = p;
    }
}

/* dos_heap_grow:
 *  takes a block of at least `bytes` from the host into the free list.
 */
bool dos_heap_grow(std::uint32_t bytes)
{
    std::uint32_t size = bytes < DOS_HEAP_GROWTH ? DOS_HEAP_GROWTH : bytes;
    size = (size + 4095) & ~4095u;
    DosRegs r{};
    r.eax = 0x0501;
    r.ebx = size >> 16;
    r.ecx = size & 0xFFFF;
    if (dos_int31(&r) != 0)
        return false;
    const std::uint32_t at = ((r.ebx & 0xFFFF) << 16) | (r.ecx & 0xFFFF);
    dos_lock(at, size);
    /* The host gives at least paragraph alignment; start on 16 bytes. */
    const std::uint32_t start = (at + DOS_HEAP_ALIGN - 1) & ~(DOS_HEAP_ALIGN - 1);
    auto* p = reinterpret_cast<DosPiece*>(start);
    p->size = (size - (start - at)) & ~(DOS_HEAP_ALIGN - 1);
    dos_heap_bytes += size;
    dos_heap_insert(p);
    return true;
}

DosPiece* dos_piece_of(void* data)
{
    return reinterpret_cast<DosPiece*>(static_cast<std::uint8_t*>(data) - sizeof(DosPiece));
}

} // namespace

extern "C" {

void* malloc(size_t bytes)
{
    if (bytes > 0x7FFFFFF0u - sizeof(DosPiece))
        return nullptr;
    const std::uint32_t need =
        (static_cast<std::uint32_t>(bytes) + sizeof(DosPiece) + DOS_HEAP_ALIGN - 1) & ~(DOS_HEAP_ALIGN - 1);
    for (int attempt = 0; attempt < 2; attempt++) {
        DosPiece* before = nullptr;
        for (DosPiece* p = dos_heap_free; p; before = p, p = p->next) {
            if (p->size < need)
                continue;
            DosPiece* rest = p->next;
            if (p->size - need >= 2 * sizeof(DosPiece)) {
                auto* tail = reinterpret_cast<DosPiece*>(reinterpret_cast<std::uint8_t*>(p) + need);
                tail->size = p->size - need;
                tail->next = p->next;
                tail->used = 0;
                p->size = need;
                rest = tail;
            }
            (before ? before->next : dos_heap_free) = rest;
            p->next = nullptr;
            p->used = 1;
            return reinterpret_cast<std::uint8_t*>(p) + sizeof(DosPiece);
        }
        if (!dos_heap_grow(need))
            return nullptr;
    }
    return nullptr;
}

void free(void* data)
{
    if (data)
        dos_heap_insert(dos_piece_of(data));
}

void* calloc(size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    void* p = malloc(count * size);
    if (p)
        std::memset(p, 0, count * size);
    return p;
}

void* realloc(void* data, size_t bytes)
{
    if (!data)
        return malloc(bytes);
    const std::size_t have = dos_piece_of(data)->size - sizeof(DosPiece);
    if (bytes <= have)
        return data;
    void* p = malloc(bytes);
    if (p) {
        std::memcpy(p, data, have);
        free(data);
    }
    return p;
}

} // extern "C"

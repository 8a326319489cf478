// dos_cxx.cpp - what the C++ library needs of the C library and the
// system beneath it, on DOS.
//
// A DOS program links Debian's i386 libstdc++, libsupc++ and libgcc_eh as
// they are: new and delete, exceptions and their unwinding, RTTI, static
// objects and the standard containers, strings and algorithms are theirs.
// They were built for a Linux process; this file gives them what they
// expect from one, for a program that has one thread:
//   - the exception globals, without thread-local storage;
//   - the image's frame tables (_dl_find_object), which the unwinder
//     searches for the code of every frame it passes;
//   - a single thread (__libc_single_threaded), mutexes with nothing to
//     wait for, errno (newlib's);
//   - futexes, failing with ENOSYS, and random_device's entropy.
// The clocks of std::chrono are dos_chrono.cpp's, and the end of a program
// whose exception no one caught dos_uncaught.cpp's, each a file of its own
// so that a program links it only when it uses it.
// The C library beneath is newlib (platform/dos/newlib.cmake); the Linux
// C library's names the C++ library was built against are given here.
// What a DOS program cannot have (iostreams, threads, locales,
// thread-local storage) is refused when it is compiled or linked, before
// any of it could run: see platform/dos/refuse/ and image.ld.
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <pthread.h>

#include "platform/dos/dos_rt.h"
#include "platform/pc.h"

extern "C" {
/* image.ld: the image's first byte, the end of its data, and the search
 * table of its frame tables (.eh_frame_hdr, made by ld --eh-frame-hdr). */
extern char __image_start[];
extern char __data_end[];
extern const std::uint8_t __eh_frame_hdr_start[];
}

/* What the unwinder (libgcc_eh, built for a Linux C library on i386) asks
 * _dl_find_object to fill in, field for field. */
struct dl_find_object {
    unsigned long long dlfo_flags;
    void* dlfo_map_start;      /* the object's first byte */
    void* dlfo_map_end;        /* and the byte after its last */
    void* dlfo_link_map;
    void* dlfo_eh_frame;       /* its .eh_frame_hdr */
    void* dlfo_eh_dbase;       /* the base of DW_EH_PE_datarel */
    unsigned int dlfo_eh_dbase_pad;
    unsigned long long dlfo_reserved[7];
};
static_assert(sizeof(dl_find_object) == 88, "the unwinder's struct dl_find_object on i386");

namespace {

/* libsupc++'s per-thread exception state (its unwind-cxx.h): the
 * exceptions being handled, and how many are thrown and not yet caught. */
struct DosCxaGlobals {
    void* caught_exceptions;
    unsigned int uncaught_exceptions;
};
DosCxaGlobals dos_cxa_globals;

} // namespace

void dos_cxx_start()
{
    dos_cxa_globals = DosCxaGlobals{};
}

extern "C" {

/* ---- exceptions ---- */

void* __cxa_get_globals()
{
    return &dos_cxa_globals;
}

void* __cxa_get_globals_fast()
{
    return &dos_cxa_globals;
}

/* The unwinder's search for the frame tables of the code at address: the
 * image is the one object there is.  Its .eh_frame_hdr holds a table
 * sorted by address, so a search costs no time to set up and no memory.
 * The data base (DW_EH_PE_datarel) is unused by i386 code that is not
 * position-independent, and 0. */
int _dl_find_object(void* address, dl_find_object* result) noexcept
{
    const auto* at = static_cast<const char*>(address);
    if (at < __image_start || at >= __data_end || __eh_frame_hdr_start[0] != 1)
        return -1;
    *result = {};
    result->dlfo_map_start = __image_start;
    result->dlfo_map_end = __data_end;
    result->dlfo_eh_frame = const_cast<std::uint8_t*>(__eh_frame_hdr_start);
    return 0;
}

/* ---- one thread ---- */

char __libc_single_threaded = 1;

int pthread_mutex_lock(pthread_mutex_t*)
{
    return 0;
}

int pthread_mutex_unlock(pthread_mutex_t*)
{
    return 0;
}

/* std::shared_mutex (and the pools of <memory_resource> behind it): with
 * one thread a lock is always free. */
int pthread_rwlock_init(pthread_rwlock_t*, const pthread_rwlockattr_t*)
{
    return 0;
}

int pthread_rwlock_destroy(pthread_rwlock_t*)
{
    return 0;
}

int pthread_rwlock_rdlock(pthread_rwlock_t*)
{
    return 0;
}

int pthread_rwlock_tryrdlock(pthread_rwlock_t*)
{
    return 0;
}

int pthread_rwlock_wrlock(pthread_rwlock_t*)
{
    return 0;
}

int pthread_rwlock_trywrlock(pthread_rwlock_t*)
{
    return 0;
}

int pthread_rwlock_unlock(pthread_rwlock_t*)
{
    return 0;
}

/* Thread-specific values (std::pmr's synchronized pools keep one per
 * thread): with one thread, one value a key.  The destructors would run
 * when a thread ends; the one thread ends with the program. */
constexpr unsigned DOS_THREAD_KEYS = 64;
static void* dos_thread_values[DOS_THREAD_KEYS];
static unsigned dos_thread_keys = 0;

int pthread_key_create(pthread_key_t* key, void (*)(void*))
{
    if (dos_thread_keys == DOS_THREAD_KEYS)
        return EAGAIN;
    dos_thread_values[dos_thread_keys] = nullptr;
    *key = static_cast<pthread_key_t>(dos_thread_keys++);
    return 0;
}

int pthread_key_delete(pthread_key_t key)
{
    return static_cast<unsigned>(key) < dos_thread_keys ? 0 : EINVAL;
}

void* pthread_getspecific(pthread_key_t key)
{
    return static_cast<unsigned>(key) < dos_thread_keys ? dos_thread_values[key] : nullptr;
}

int pthread_setspecific(pthread_key_t key, const void* value)
{
    if (static_cast<unsigned>(key) >= dos_thread_keys)
        return EINVAL;
    dos_thread_values[key] = const_cast<void*>(value);
    return 0;
}

/* errno as the C++ library, built for a Linux C library, reaches it:
 * newlib's. */
int* __errno_location() noexcept
{
    return __errno();
}

/* ---- what the library reaches the system for ---- */

/* The messages of libstdc++'s exceptions are not translated. */
char* gettext(const char* message)
{
    return const_cast<char*>(message);
}

/* A futex (only with more than one thread): DOS has none. */
long syscall(long, ...)
{
    errno = ENOSYS;
    return -1;
}

/* random_device asks a device it opened; it opens none on DOS. */
int ioctl(int, unsigned long, ...)
{
    errno = ENOSYS;
    return -1;
}

/* The source of newlib's arc4random, and so of std::random_device.  DOS
 * has no entropy to give: the bytes come from the interval timer's counter
 * and the BIOS tick count, stirred (xorshift), good for a seed and no
 * more. */
int getentropy(void* buffer, std::size_t length)
{
    static std::uint32_t state = 0;
    if (length > 256) {
        errno = EIO;
        return -1;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    for (std::size_t i = 0; i < length; i++) {
        pc_outp(0x43, 0x00); /* latch counter 0 */
        const std::uint8_t low = pc_inp(0x40);
        const std::uint8_t high = pc_inp(0x40);
        std::uint32_t ticks;
        std::memcpy(&ticks, pc_phys_ptr(0x46C), sizeof ticks); /* the BIOS tick count */
        state ^= (static_cast<std::uint32_t>(high) << 8 | low) ^ (ticks << 16) ^ 0x9E3779B9u;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = static_cast<std::uint8_t>(state >> 24);
    }
    return 0;
}

} // extern "C"

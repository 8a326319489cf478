// dos_sys.cpp - what the system calls beneath newlib share: errno, DOS's
// error codes, paths and calls through the transfer buffer, DOS's time
// stamps.
//
// newlib is the C library (platform/dos/newlib.cmake); what it asks of the
// system comes from the runtime, and so does the same call made by a
// program, in a file for each concern, so that a program links only what
// it calls:
//   dos_files.cpp    open, close, read, write, lseek, fstat, isatty
//   dos_names.cpp    unlink, _rename (rename), mkdir, rmdir, stat
//   dos_clock.cpp    gettimeofday, clock_gettime, timespec_get, times (clock)
//   dos_process.cpp  getpid, kill (raise, abort), and what DOS has not
// sbrk is the heap's (dos_heap.cpp), _exit and the environment the
// process's (dos_crt.cpp).  DOS's file times are local times; with no time
// zone known, they and the clock are taken as UTC, so that time() and a
// file just written agree.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "platform/dos/dos_rt.h"

/* newlib's wrappers (_read_r and the like) read the error of a call from
 * this variable; a program that calls open() itself reads errno, which is
 * the one in the reentrancy block.  dos_sys_fail sets both. */
#undef errno
extern "C" int errno;

int dos_sys_fail(int error)
{
    errno = error;
    _REENT->_errno = error;
    return -1;
}

/* DOS's error codes as errno values. */
int dos_errno_of(std::uint32_t dos_error)
{
    switch (dos_error & 0xFFFF) {
    case 0x01: return ENOSYS; /* function number invalid */
    case 0x02:                /* file not found */
    case 0x03:                /* path not found */
    case 0x12: return ENOENT; /* no more files */
    case 0x04: return EMFILE; /* too many open files */
    case 0x05: return EACCES; /* access denied */
    case 0x06: return EBADF;  /* invalid handle */
    case 0x08: return ENOMEM;
    case 0x0F: return ENODEV; /* invalid drive */
    case 0x10: return EBUSY;  /* the current directory */
    case 0x11: return EXDEV;  /* not the same device */
    case 0x13: return EROFS;  /* write-protected */
    case 0x15: return EBUSY;  /* drive not ready */
    case 0x20:                /* sharing violation */
    case 0x21: return EACCES; /* lock violation */
    case 0x50: return EEXIST;
    default: return EIO;
    }
}

/* dos_put_path:
 *  a path into the transfer buffer at `at`, with its 0; false (and errno)
 *  when it is empty or does not fit.
 */
bool dos_put_path(const char* path, std::uint32_t at)
{
    if (!path || !*path) {
        dos_sys_fail(ENOENT);
        return false;
    }
    const std::size_t n = std::strlen(path);
    if (dos_xfer_size == 0 || at + n + 1 > dos_xfer_size || n > 127) {
        dos_sys_fail(ENAMETOOLONG);
        return false;
    }
    std::memcpy(dos_xfer + at, path, n + 1);
    return true;
}

/* dos_sys_call:
 *  int 21h AX with BX, CX, DS:DX = the transfer buffer and ES:DI = DI
 *  bytes into it; AX after it, or
 *  -1 with errno set from DOS's error.
 */
long dos_sys_call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t di)
{
    DosRealRegs r{};
    r.eax = ax;
    r.ebx = bx;
    r.ecx = cx;
    r.edi = di;
    r.ds = dos_xfer_segment;
    r.es = dos_xfer_segment;
    if (!dos_int21(&r))
        return dos_sys_fail((r.flags & 1) ? dos_errno_of(r.eax) : ENOSYS);
    return static_cast<long>(r.eax & 0xFFFF);
}

/* dos_seek_to:
 *  int 21h 42h; the new position, or -1.
 */
long long dos_seek_to(int fd, std::uint8_t how, std::int32_t offset)
{
    DosRealRegs r{};
    r.eax = 0x4200u | how;
    r.ebx = static_cast<std::uint16_t>(fd);
    r.ecx = static_cast<std::uint32_t>(offset) >> 16;
    r.edx = static_cast<std::uint32_t>(offset) & 0xFFFF;
    if (!dos_int21(&r))
        return dos_sys_fail((r.flags & 1) ? dos_errno_of(r.eax) : ENOSYS);
    return static_cast<long long>(((r.edx & 0xFFFF) << 16) | (r.eax & 0xFFFF));
}

long long dos_seconds_of(const std::tm& t)
{
    /* Days from 1970-01-01 to the date (proleptic Gregorian), after
     * H. Hinnant's days_from_civil. */
    const int y = t.tm_year + 1900 - (t.tm_mon < 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int m = t.tm_mon + 1;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + t.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    return days * 86400 + t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec;
}

long long dos_time_of_stamp(std::uint16_t date, std::uint16_t time)
{
    std::tm t{};
    t.tm_year = 80 + (date >> 9);
    t.tm_mon = ((date >> 5) & 15) - 1;
    t.tm_mday = date & 31;
    t.tm_hour = time >> 11;
    t.tm_min = (time >> 5) & 63;
    t.tm_sec = (time & 31) * 2;
    if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday == 0)
        return 0; /* no time stamp */
    return dos_seconds_of(t);
}

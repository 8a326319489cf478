// dos_sys.cpp - the system calls beneath newlib, through DOS int 21h.
//
// newlib is the C library (platform/dos/newlib.cmake); what it asks of the
// system comes from here, and so does the same call made by a program:
//   files      open, close, read, write, lseek, unlink, _rename (rename),
//              mkdir, rmdir, stat, fstat, isatty;
//   the clock  gettimeofday and clock_gettime from DOS's date and time
//              (int 21h 2Ah, 2Ch), times (clock) from the BIOS tick count;
//   the rest   getpid and kill (raise and abort), and what DOS has not
//              (fork, execve, wait, link, fcntl), each failing with ENOSYS.
// sbrk is the heap's (dos_heap.cpp), _exit and the environment the
// process's (dos_crt.cpp).
//
// A file descriptor is the DOS handle.  Data goes through the transfer
// buffer in pieces of its size.  A descriptor opened without O_BINARY (what
// fopen does without "b"), and standard input, output and error, are text:
// "\n" is written as the "\r\n" that the DOS console and DOS text files
// use, and a "\r\n" read is given as "\n".  The position of a text file
// that has been read is DOS's, which counts the "\r"s: seek in a file
// opened with "b".  DOS's file times are local times; with no time zone
// known, they and the clock are taken as UTC, so that time() and a file
// just written agree.
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/times.h>
#include <unistd.h>

#include "platform/dos/dos_rt.h"
#include "platform/pc.h"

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

namespace {

constexpr int DOS_HANDLES = 256; /* DOS gives at most FILES= of them */

struct DosHandle {
    bool text;    /* "\n" <-> "\r\n" */
    bool append;  /* every write at the end (O_APPEND) */
    bool pending; /* a byte read past a "\r" waits in `held` */
    std::uint8_t held;
};
DosHandle dos_handles[DOS_HANDLES] = {{true, false, false, 0}, {true, false, false, 0}, {true, false, false, 0}};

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

bool dos_handle_ok(int fd)
{
    return fd >= 0 && fd < DOS_HANDLES;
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
long dos_sys_call(std::uint16_t ax, std::uint16_t bx, std::uint16_t cx, std::uint16_t di = 0)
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

/* dos_read_raw:
 *  up to `size` bytes from a handle, as DOS gives them; the count, or -1.
 */
long dos_read_raw(int fd, std::uint8_t* out, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = size - done < dos_xfer_size ? size - done : dos_xfer_size;
        const long got = dos_sys_call(0x3F00, static_cast<std::uint16_t>(fd), static_cast<std::uint16_t>(n));
        if (got < 0)
            return done > 0 ? static_cast<long>(done) : -1;
        std::memcpy(out + done, dos_xfer, static_cast<std::size_t>(got));
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < n)
            break; /* the end of the file, or a line from the console */
    }
    return static_cast<long>(done);
}

/* dos_date_time:
 *  DOS's date and time (int 21h 2Ah, 2Ch) as seconds since 1970 and
 *  hundredths; the date is read again after the time, so that a midnight
 *  in between does not give the old day's date with the new day's time.
 */
void dos_date_time(long long* seconds, int* hundredths)
{
    DosRealRegs date{}, clock{}, again{};
    do {
        date = DosRealRegs{};
        date.eax = 0x2A00;
        dos_int21(&date);
        clock = DosRealRegs{};
        clock.eax = 0x2C00;
        dos_int21(&clock);
        again = DosRealRegs{};
        again.eax = 0x2A00;
        dos_int21(&again);
    } while ((again.edx & 0xFFFF) != (date.edx & 0xFFFF) || (again.ecx & 0xFFFF) != (date.ecx & 0xFFFF));
    std::tm t{};
    t.tm_year = static_cast<int>(date.ecx & 0xFFFF) - 1900;
    t.tm_mon = static_cast<int>((date.edx >> 8) & 0xFF) - 1;
    t.tm_mday = static_cast<int>(date.edx & 0xFF);
    t.tm_hour = static_cast<int>((clock.ecx >> 8) & 0xFF);
    t.tm_min = static_cast<int>(clock.ecx & 0xFF);
    t.tm_sec = static_cast<int>((clock.edx >> 8) & 0xFF);
    *seconds = dos_seconds_of(t);
    *hundredths = static_cast<int>(clock.edx & 0xFF) % 100;
}

/* dos_ticks:
 *  BIOS clock ticks (65536 / 1193182 s each) since the first call: the
 *  count at 0040:006Ch, which starts again at midnight, with a day added
 *  each time it is seen to have gone back.
 */
std::uint64_t dos_ticks()
{
    constexpr std::uint32_t DOS_TICKS_PER_DAY = 0x1800B0;
    static std::uint32_t first = 0, last = 0;
    static std::uint64_t days = 0;
    static bool started = false;
    std::uint32_t now;
    std::memcpy(&now, pc_phys_ptr(0x46C), sizeof now);
    if (!started) {
        first = last = now;
        started = true;
    }
    if (now < last)
        days++;
    last = now;
    return days * DOS_TICKS_PER_DAY + now - first;
}

/* dos_stat_of_dta:
 *  a stat record from what find-first (int 21h 4Eh) left in the DTA.
 */
void dos_stat_of_dta(const std::uint8_t* dta, struct stat* st)
{
    *st = {};
    const std::uint8_t attributes = dta[0x15];
    const std::uint16_t time = static_cast<std::uint16_t>(dta[0x16] | dta[0x17] << 8);
    const std::uint16_t date = static_cast<std::uint16_t>(dta[0x18] | dta[0x19] << 8);
    std::uint32_t size;
    std::memcpy(&size, dta + 0x1A, sizeof size);
    st->st_mode = (attributes & 0x10) ? S_IFDIR | 0755 : S_IFREG | ((attributes & 0x01) ? 0444 : 0644);
    st->st_nlink = 1;
    st->st_size = (attributes & 0x10) ? 0 : static_cast<off_t>(size);
    st->st_mtime = st->st_atime = st->st_ctime = dos_time_of_stamp(date, time);
    st->st_blksize = 512;
    st->st_blocks = (st->st_size + 511) / 512;
}

} // namespace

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

extern "C" {

/* ---- files ---- */

int open(const char* path, int flags, ...)
{
    if (!dos_put_path(path, 0))
        return -1;
    const int access = flags & O_ACCMODE;
    const std::uint16_t mode = access == O_WRONLY ? 1 : access == O_RDWR ? 2 : 0;
    long fd = -1;
    const bool exists = dos_sys_call(0x4300, 0, 0) >= 0;
    if (exists && (flags & O_CREAT) && (flags & O_EXCL))
        return dos_sys_fail(EEXIST);
    if (!exists && !(flags & O_CREAT))
        return dos_sys_fail(ENOENT);
    dos_put_path(path, 0);
    if (!exists || (flags & O_TRUNC)) {
        fd = dos_sys_call(0x3C00, 0, 0); /* create, or cut to nothing; read and write */
        if (fd >= 0 && access == O_RDONLY && (flags & O_TRUNC) == 0) {
            dos_sys_call(0x3E00, static_cast<std::uint16_t>(fd), 0);
            dos_put_path(path, 0);
            fd = dos_sys_call(0x3D00, 0, 0);
        }
    } else {
        fd = dos_sys_call(0x3D00 | mode, 0, 0);
    }
    if (fd < 0)
        return -1;
    if (!dos_handle_ok(static_cast<int>(fd))) {
        dos_sys_call(0x3E00, static_cast<std::uint16_t>(fd), 0);
        return dos_sys_fail(EMFILE);
    }
    dos_handles[fd] = DosHandle{(flags & O_BINARY) == 0, (flags & O_APPEND) != 0, false, 0};
    return static_cast<int>(fd);
}

int close(int fd)
{
    if (!dos_handle_ok(fd))
        return dos_sys_fail(EBADF);
    if (dos_sys_call(0x3E00, static_cast<std::uint16_t>(fd), 0) < 0)
        return -1;
    dos_handles[fd] = DosHandle{};
    return 0;
}

int read(int fd, void* data, size_t size)
{
    if (!dos_handle_ok(fd))
        return dos_sys_fail(EBADF);
    if (size == 0)
        return 0;
    if (size > 0x7FFFFFFF)
        size = 0x7FFFFFFF;
    auto* out = static_cast<std::uint8_t*>(data);
    DosHandle& h = dos_handles[fd];
    std::size_t have = 0;
    if (h.pending) {
        out[have++] = h.held;
        h.pending = false;
    }
    if (have < size) {
        const long got = dos_read_raw(fd, out + have, size - have);
        if (got < 0 && have == 0)
            return -1;
        if (got > 0)
            have += static_cast<std::size_t>(got);
    }
    if (!h.text)
        return static_cast<int>(have);
    /* "\r\n" -> "\n"; a "\r" at the end looks at the byte after it. */
    std::size_t w = 0;
    for (std::size_t i = 0; i < have; i++) {
        if (out[i] == '\r' && i + 1 < have && out[i + 1] == '\n')
            continue;
        if (out[i] == '\r' && i + 1 == have) {
            std::uint8_t next;
            if (dos_read_raw(fd, &next, 1) == 1) {
                if (next == '\n') {
                    out[w++] = '\n';
                    break;
                }
                h.pending = true;
                h.held = next;
            }
        }
        out[w++] = out[i];
    }
    return static_cast<int>(w);
}

int write(int fd, const void* data, size_t size)
{
    if (!dos_handle_ok(fd))
        return dos_sys_fail(EBADF);
    if (size > 0x7FFFFFFF)
        size = 0x7FFFFFFF;
    if (dos_handles[fd].append && dos_seek_to(fd, 2, 0) < 0)
        return -1;
    const bool text = dos_handles[fd].text;
    const auto* in = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0; /* bytes of `data` written */
    while (done < size) {
        /* A piece of the transfer buffer, "\n" as "\r\n" in a text file. */
        std::size_t n = 0, taken = 0;
        while (taken < size - done && n + 2 <= dos_xfer_size) {
            const std::uint8_t c = in[done + taken];
            if (c == '\n' && text)
                dos_xfer[n++] = '\r';
            dos_xfer[n++] = c;
            taken++;
        }
        const long wrote = dos_sys_call(0x4000, static_cast<std::uint16_t>(fd), static_cast<std::uint16_t>(n));
        if (wrote < 0)
            return done > 0 ? static_cast<int>(done) : -1;
        if (static_cast<std::size_t>(wrote) < n) {
            /* The disk is full: count what went out whole. */
            std::size_t out = 0, i = 0;
            while (i < taken && out < static_cast<std::size_t>(wrote)) {
                out += (text && in[done + i] == '\n') ? 2 : 1;
                if (out <= static_cast<std::size_t>(wrote))
                    i++;
            }
            done += i;
            if (done == 0)
                return dos_sys_fail(ENOSPC);
            break;
        }
        done += taken;
    }
    return static_cast<int>(done);
}

off_t lseek(int fd, off_t offset, int whence)
{
    if (!dos_handle_ok(fd))
        return dos_sys_fail(EBADF);
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END)
        return dos_sys_fail(EINVAL);
    DosHandle& h = dos_handles[fd];
    /* DOS moves to a place before the start as readily as anywhere: the
     * place is worked out first, and refused there.  A byte held after a
     * "\r" was read past, so DOS's position is one on. */
    long long base = 0;
    if (whence != SEEK_SET) {
        const long long here = dos_seek_to(fd, 1, 0);
        if (here < 0)
            return -1;
        base = here - (h.pending ? 1 : 0);
        if (whence == SEEK_END) {
            base = dos_seek_to(fd, 2, 0);
            dos_seek_to(fd, 0, static_cast<std::int32_t>(here));
            if (base < 0)
                return -1;
        }
    }
    const long long to = base + offset;
    if (to < 0)
        return dos_sys_fail(EINVAL);
    if (to > 0x7FFFFFFF)
        return dos_sys_fail(EOVERFLOW);
    if (dos_seek_to(fd, 0, static_cast<std::int32_t>(to)) < 0)
        return -1;
    h.pending = false;
    return static_cast<off_t>(to);
}

int unlink(const char* path)
{
    if (!dos_put_path(path, 0))
        return -1;
    return dos_sys_call(0x4100, 0, 0) < 0 ? -1 : 0;
}

/* rename() of newlib calls this (HAVE_RENAME).  DOS's rename (int 21h 56h)
 * will not replace a file that exists; a rename does, as everywhere. */
int _rename(const char* from, const char* to)
{
    constexpr std::uint32_t DOS_TO_AT = 256;
    if (!dos_put_path(from, 0) || !dos_put_path(to, DOS_TO_AT))
        return -1;
    if (dos_sys_call(0x5600, 0, 0, DOS_TO_AT) >= 0)
        return 0;
    if (errno != EACCES)
        return -1;
    /* DOS also says "access denied" when the new name exists: a file is
     * removed and the rename tried again, a folder is not touched. */
    struct stat st;
    if (stat(to, &st) != 0 || S_ISDIR(st.st_mode) || stat(from, &st) != 0)
        return dos_sys_fail(EACCES);
    if (unlink(to) != 0)
        return -1;
    dos_put_path(from, 0);
    dos_put_path(to, DOS_TO_AT);
    return dos_sys_call(0x5600, 0, 0, DOS_TO_AT) >= 0 ? 0 : -1;
}

int mkdir(const char* path, mode_t)
{
    if (!dos_put_path(path, 0))
        return -1;
    return dos_sys_call(0x3900, 0, 0) < 0 ? -1 : 0;
}

int rmdir(const char* path)
{
    if (!dos_put_path(path, 0))
        return -1;
    return dos_sys_call(0x3A00, 0, 0) < 0 ? -1 : 0;
}

int stat(const char* path, struct stat* st)
{
    constexpr std::uint32_t DOS_DTA_AT = 256;
    if (!st)
        return dos_sys_fail(EFAULT);
    if (!dos_put_path(path, 0))
        return -1;
    /* The DTA in the transfer buffer, and find-first on the name with every
     * attribute but the volume label. */
    DosRealRegs r{};
    r.eax = 0x1A00;
    r.ds = dos_xfer_segment;
    r.edx = DOS_DTA_AT;
    dos_int21(&r);
    if (dos_sys_call(0x4E00, 0, 0x37) >= 0) {
        dos_stat_of_dta(dos_xfer + DOS_DTA_AT, st);
        return 0;
    }
    /* A root or "." has no entry of its own; its attributes say it is a
     * folder. */
    dos_put_path(path, 0);
    DosRealRegs a{};
    a.eax = 0x4300;
    a.ds = dos_xfer_segment;
    if (!dos_int21(&a))
        return dos_sys_fail((a.flags & 1) ? dos_errno_of(a.eax) : ENOSYS);
    *st = {};
    st->st_mode = (a.ecx & 0x10) ? S_IFDIR | 0755 : S_IFREG | 0644;
    st->st_nlink = 1;
    return 0;
}

int fstat(int fd, struct stat* st)
{
    if (!dos_handle_ok(fd))
        return dos_sys_fail(EBADF);
    if (!st)
        return dos_sys_fail(EFAULT);
    DosRealRegs r{};
    r.eax = 0x4400; /* IOCTL: the handle's device information */
    r.ebx = static_cast<std::uint16_t>(fd);
    if (!dos_int21(&r))
        return dos_sys_fail(dos_errno_of(r.eax));
    *st = {};
    st->st_nlink = 1;
    st->st_blksize = 512;
    if (r.edx & 0x80) {
        st->st_mode = S_IFCHR | 0666;
        return 0;
    }
    st->st_mode = S_IFREG | 0644;
    const long long here = dos_seek_to(fd, 1, 0);
    const long long end = dos_seek_to(fd, 2, 0);
    if (here >= 0)
        dos_seek_to(fd, 0, static_cast<std::int32_t>(here));
    st->st_size = end > 0 ? static_cast<off_t>(end) : 0;
    st->st_blocks = (st->st_size + 511) / 512;
    DosRealRegs t{};
    t.eax = 0x5700; /* the file's date and time */
    t.ebx = static_cast<std::uint16_t>(fd);
    if (dos_int21(&t))
        st->st_mtime = st->st_atime = st->st_ctime =
            dos_time_of_stamp(static_cast<std::uint16_t>(t.edx), static_cast<std::uint16_t>(t.ecx));
    return 0;
}

int isatty(int fd)
{
    if (!dos_handle_ok(fd)) {
        dos_sys_fail(EBADF);
        return 0;
    }
    DosRealRegs r{};
    r.eax = 0x4400;
    r.ebx = static_cast<std::uint16_t>(fd);
    if (!dos_int21(&r)) {
        dos_sys_fail(EBADF);
        return 0;
    }
    if ((r.edx & 0x80) == 0) {
        dos_sys_fail(ENOTTY);
        return 0;
    }
    return 1;
}

/* ---- the clock ---- */

int gettimeofday(struct timeval* tv, void*)
{
    long long seconds;
    int hundredths;
    dos_date_time(&seconds, &hundredths);
    if (tv) {
        tv->tv_sec = seconds;
        tv->tv_usec = hundredths * 10000;
    }
    return 0;
}

int clock_gettime(clockid_t clock, struct timespec* ts)
{
    if (!ts)
        return dos_sys_fail(EFAULT);
    if (clock == CLOCK_REALTIME) {
        long long seconds;
        int hundredths;
        dos_date_time(&seconds, &hundredths);
        ts->tv_sec = seconds;
        ts->tv_nsec = hundredths * 10000000L;
        return 0;
    }
    if (clock == CLOCK_MONOTONIC) {
        /* 1193182 / 65536 ticks a second. */
        const std::uint64_t ns = dos_ticks() * 65536ull * 1000000000ull / 1193182ull;
        ts->tv_sec = static_cast<time_t>(ns / 1000000000ull);
        ts->tv_nsec = static_cast<long>(ns % 1000000000ull);
        return 0;
    }
    return dos_sys_fail(EINVAL);
}

int timespec_get(struct timespec* ts, int base)
{
    return base == TIME_UTC && clock_gettime(CLOCK_REALTIME, ts) == 0 ? base : 0;
}

/* clock() divides by CLOCKS_PER_SEC: times' unit is the same. */
clock_t times(struct tms* t)
{
    const auto elapsed = static_cast<clock_t>(dos_ticks() * 65536ull * CLOCKS_PER_SEC / 1193182ull);
    if (t) {
        t->tms_utime = elapsed;
        t->tms_stime = 0;
        t->tms_cutime = 0;
        t->tms_cstime = 0;
    }
    return elapsed;
}

/* ---- the process ---- */

int getpid()
{
    return 1;
}

/* raise() and abort() end here when no handler takes the signal. */
int kill(int pid, int sig)
{
    if (pid != 1)
        return dos_sys_fail(ESRCH);
    if (sig == 0)
        return 0;
    switch (sig) {
    case SIGABRT: dos_fatal("abnormal program termination");
    case SIGFPE: dos_fatal("floating-point exception");
    case SIGSEGV: dos_fatal("segmentation fault");
    case SIGILL: dos_fatal("illegal instruction");
    case SIGINT: dos_fatal("interrupted");
    default: dos_fatal("ended by a signal");
    }
}

int fork()
{
    return dos_sys_fail(ENOSYS);
}

int execve(const char*, char* const*, char* const*)
{
    return dos_sys_fail(ENOSYS);
}

int wait(int*)
{
    return dos_sys_fail(ENOSYS);
}

int link(const char*, const char*)
{
    return dos_sys_fail(ENOSYS);
}

int fcntl(int, int, ...)
{
    return dos_sys_fail(ENOSYS);
}

} // extern "C"

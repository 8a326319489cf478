// dos_files.cpp - files by their descriptors, through DOS int 21h: open,
// close, read, write, lseek, fstat, isatty.
//
// A file descriptor is the DOS handle.  Data goes through the transfer
// buffer in pieces of its size.  A descriptor opened without O_BINARY (what
// fopen does without "b"), and standard input, output and error, are text:
// "\n" is written as the "\r\n" that the DOS console and DOS text files
// use, and a "\r\n" read is given as "\n".  The position of a text file
// that has been read is DOS's, which counts the "\r"s: seek in a file
// opened with "b".
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_rt.h"

namespace {

constexpr int DOS_HANDLES = 256; /* DOS gives at most FILES= of them */

struct DosHandle {
    bool text;    /* "\n" <-> "\r\n" */
    bool append;  /* every write at the end (O_APPEND) */
    bool pending; /* a byte read past a "\r" waits in `held` */
    std::uint8_t held;
};
DosHandle dos_handles[DOS_HANDLES] = {{true, false, false, 0}, {true, false, false, 0}, {true, false, false, 0}};

bool dos_handle_ok(int fd)
{
    return fd >= 0 && fd < DOS_HANDLES;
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

} // namespace

extern "C" {

/* The name goes to DOS as it is, so that devices (CON, PRN, NUL) open as
 * files do.  O_CREAT without O_TRUNC opens a file that is there and makes
 * one that is not; O_EXCL makes one only where none is (int 21h 5Bh); a
 * file DOS makes is open for reading and writing. */
int open(const char* path, int flags, ...)
{
    if (!dos_put_path(path, 0))
        return -1;
    const int access = flags & O_ACCMODE;
    const std::uint16_t mode = access == O_WRONLY ? 1 : access == O_RDWR ? 2 : 0;
    long fd;
    if ((flags & O_CREAT) && (flags & O_EXCL)) {
        fd = dos_sys_call(0x5B00, 0, 0); /* create a new file */
        if (fd < 0 && errno == EEXIST)
            return -1;
    } else if ((flags & O_CREAT) && (flags & O_TRUNC)) {
        fd = dos_sys_call(0x3C00, 0, 0); /* create, or cut to nothing */
    } else {
        fd = dos_sys_call(0x3D00 | mode, 0, 0);
        if (fd < 0 && errno == ENOENT && (flags & O_CREAT)) {
            dos_put_path(path, 0);
            fd = dos_sys_call(0x3C00, 0, 0);
        } else if (fd >= 0 && (flags & O_TRUNC) && access != O_RDONLY &&
                   dos_sys_call(0x4000, static_cast<std::uint16_t>(fd), 0) < 0) {
            /* A write of nothing at the start cuts the file there. */
            dos_sys_call(0x3E00, static_cast<std::uint16_t>(fd), 0);
            return -1;
        }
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

} // extern "C"

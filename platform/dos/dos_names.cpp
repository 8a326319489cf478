// dos_names.cpp - files by their names, through DOS int 21h: unlink,
// _rename (newlib's rename), mkdir, rmdir, stat.
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos/dos_rt.h"

namespace {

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

extern "C" {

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

} // extern "C"

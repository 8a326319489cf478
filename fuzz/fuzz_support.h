// fuzz_support.h - what the fuzz targets share: a file that holds the
// input's bytes, a frame buffer between guard zones, and the stop on a
// broken promise.
//
// A target that finds the code under test breaking one of its promises
// prints one line saying which and traps, so that libFuzzer keeps the input
// as a crash artifact exactly as it does for a sanitizer report.
#pragma once

#include <sanitizer/common_interface_defs.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "gfx/gfx.h"

namespace fuzz {

/* fuzz_fail:
 *  reports a broken promise and stops the run.
 */
[[noreturn]] inline void fuzz_fail(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::fflush(stderr);
    /* Also where the sanitizers report, which stays open when the run
     * closes the code's own standard error (-close_fd_mask). */
    std::string summary = std::string("fuzz: ") + what;
    __sanitizer_report_error_summary(summary.c_str());
    __builtin_trap();
}

inline void fuzz_check(bool ok, const char* what)
{
    if (!ok)
        fuzz_fail(what);
}

/* A file of this process that holds whatever bytes it is given last.  It is
 * an anonymous memory file reached through /proc/self/fd when the system
 * has them (nothing is left behind), else a file in the temporary folder
 * named after the process, removed at exit. */
class FuzzFile {
public:
    explicit FuzzFile(const char* name)
    {
        fd_ = memfd_create(name, 0);
        if (fd_ >= 0) {
            path_ = "/proc/self/fd/" + std::to_string(fd_);
            if (::access(path_.c_str(), R_OK) == 0)
                return;
            ::close(fd_);
            fd_ = -1;
        }
        const char* tmp = std::getenv("TMPDIR");
        path_ = std::string(tmp && *tmp ? tmp : "/tmp") + "/hanframe-fuzz-" + std::to_string(::getpid()) + "-" + name;
        owned_ = true;
    }
    ~FuzzFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (owned_)
            std::remove(path_.c_str());
    }
    FuzzFile(const FuzzFile&) = delete;
    FuzzFile& operator=(const FuzzFile&) = delete;

    /* Makes the file hold exactly these bytes; the path to open it by. */
    const char* put(const std::uint8_t* data, std::size_t size)
    {
        if (fd_ >= 0) {
            fuzz_check(::ftruncate(fd_, 0) == 0, "cannot empty the memory file");
            std::size_t done = 0;
            while (done < size) {
                const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
                fuzz_check(n > 0, "cannot write the memory file");
                done += static_cast<std::size_t>(n);
            }
            return path_.c_str();
        }
        std::FILE* f = std::fopen(path_.c_str(), "wb");
        fuzz_check(f != nullptr, "cannot write the temporary file");
        fuzz_check(std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write the temporary file");
        return path_.c_str();
    }
    const char* path() const { return path_.c_str(); }

private:
    int fd_ = -1;
    bool owned_ = false;
    std::string path_;
};

/* A folder of this process in the temporary folder, for targets whose
 * code under test chooses by a file's name; removed with everything in it
 * when the run ends. */
class FuzzDir {
public:
    FuzzDir()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hanframe-fuzz-XXXXXX";
        fuzz_check(::mkdtemp(pattern.data()) != nullptr, "cannot make a temporary folder");
        path_ = pattern;
    }
    ~FuzzDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzDir(const FuzzDir&) = delete;
    FuzzDir& operator=(const FuzzDir&) = delete;

    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

/* fuzz_file_put:
 *  a named file that holds exactly these bytes.
 */
inline void fuzz_file_put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    fuzz_check(f != nullptr, "cannot write a temporary file");
    fuzz_check(std::fwrite(data, 1, size, f) == size && std::fclose(f) == 0, "cannot write a temporary file");
}

constexpr std::size_t FUZZ_GUARD = 65536;

/* A frame buffer with a guard zone of FUZZ_GUARD bytes on each side.  The
 * whole block starts from a fixed pattern, so that a byte written anywhere,
 * even with the value it already had elsewhere, can be seen by comparing
 * with a second block that was drawn into by a plain reference.  The
 * reference writes through put(), which notes the span it touched: once the
 * two blocks compare equal, only that span needs the pattern back. */
struct FuzzScreen {
    std::uint8_t block[FUZZ_GUARD + GFX_FB_SIZE + FUZZ_GUARD];
    std::size_t dirty_lo = 0, dirty_hi = sizeof block;

    std::uint8_t* fb() { return block + FUZZ_GUARD; }

    static const std::uint8_t* pattern()
    {
        static std::uint8_t bytes[sizeof block];
        static bool made = false;
        if (!made) {
            std::uint32_t s = 0x2468ACE1u;
            for (std::uint8_t& b : bytes) {
                s = s * 1103515245u + 12345u;
                b = static_cast<std::uint8_t>(s >> 24);
            }
            made = true;
        }
        return bytes;
    }

    /* Frame-buffer byte `at` (0 to GFX_FB_SIZE - 1) of the reference. */
    void put(std::size_t at, std::uint8_t v)
    {
        const std::size_t b = FUZZ_GUARD + at;
        block[b] = v;
        if (b < dirty_lo)
            dirty_lo = b;
        if (b + 1 > dirty_hi)
            dirty_hi = b + 1;
    }

    /* Puts the pattern back where the reference wrote, keeping the span it
     * wrote (a model's load that turns out not to be whole). */
    void revert()
    {
        if (dirty_lo < dirty_hi)
            std::memcpy(block + dirty_lo, pattern() + dirty_lo, dirty_hi - dirty_lo);
    }

    /* Sets every byte from the pattern. */
    void reset()
    {
        std::memcpy(block, pattern(), sizeof block);
        dirty_lo = sizeof block;
        dirty_hi = 0;
    }
};

/* fuzz_screens_restore:
 *  puts the pattern back into two blocks that compared equal, over the
 *  span the reference wrote (the first time: everywhere).
 */
inline void fuzz_screens_restore(FuzzScreen* a, FuzzScreen* reference)
{
    const std::size_t lo = reference->dirty_lo, hi = reference->dirty_hi;
    if (lo < hi) {
        std::memcpy(a->block + lo, FuzzScreen::pattern() + lo, hi - lo);
        std::memcpy(reference->block + lo, FuzzScreen::pattern() + lo, hi - lo);
    }
    reference->dirty_lo = a->dirty_lo = sizeof a->block;
    reference->dirty_hi = a->dirty_hi = 0;
}

/* fuzz_screen_compare:
 *  stops with the place of the first byte where got differs from want: in
 *  a guard zone (a write outside the frame buffer) or at a pixel.
 */
inline void fuzz_screen_compare(const FuzzScreen& got, const FuzzScreen& want, const char* what)
{
    if (std::memcmp(got.block, want.block, sizeof got.block) == 0)
        return;
    std::size_t at = 0;
    while (got.block[at] == want.block[at])
        at++;
    char line[200];
    if (at < FUZZ_GUARD || at >= FUZZ_GUARD + GFX_FB_SIZE) {
        const long off = at < FUZZ_GUARD ? -static_cast<long>(FUZZ_GUARD - at)
                                         : static_cast<long>(at - FUZZ_GUARD - GFX_FB_SIZE);
        std::snprintf(line, sizeof line, "%s: byte %s the frame buffer written (offset %ld), got %u want %u", what,
                      at < FUZZ_GUARD ? "before" : "after", off, got.block[at], want.block[at]);
    } else {
        const std::size_t p = at - FUZZ_GUARD;
        std::snprintf(line, sizeof line, "%s: pixel (%zu,%zu) is %u, the reference has %u", what, p % GFX_WIDTH,
                      p / GFX_WIDTH, got.block[at], want.block[at]);
    }
    fuzz_fail(line);
}

/* fuzz_le16:
 *  a little-endian 16-bit value of the input.
 */
inline std::uint16_t fuzz_le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

} // namespace fuzz

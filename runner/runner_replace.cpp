// runner_replace.cpp - a whole file replaced through C stdio: written
// beside its place under a name no file has, then renamed into it.
#include "runner/runner_replace.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

std::size_t (*runner_replace_fwrite)(const void* data, std::size_t size, std::size_t count,
                                     std::FILE* stream) = std::fwrite;
int (*runner_replace_rename)(const char* from, const char* to) = std::rename;

namespace {

/* The most bytes of a path it takes. */
constexpr std::size_t RUNNER_REPLACE_PATH_MOST = 512;

/* runner_replace_exists:
 *  whether a file opens at path.
 */
bool runner_replace_exists(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::fclose(f);
    return true;
}

/* runner_replace_is_file:
 *  whether path is a file that can be read (a folder opens on some PCs,
 *  and only a read says what it is).
 */
bool runner_replace_is_file(const char* path)
{
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::uint8_t byte;
    const bool read = std::fread(&byte, 1, 1, f) == 1 || !std::ferror(f);
    std::fclose(f);
    return read;
}

/* runner_replace_beside:
 *  a name in the folder of path that no file has: the folder, then
 *  HFnnnnnn.TMP (8.3, for DOS), the number counting from `from`; false
 *  when the path is too long or every number is taken.
 */
bool runner_replace_beside(const char* path, unsigned from, char* out, std::size_t out_size)
{
    std::size_t folder = 0;
    for (std::size_t i = 0; path[i]; i++)
        if (path[i] == '/' || path[i] == '\\' || path[i] == ':')
            folder = i + 1;
    if (folder + 13 > out_size)
        return false;
    for (unsigned n = from; n < from + 1000; n++) {
        std::memcpy(out, path, folder);
        std::snprintf(out + folder, out_size - folder, "HF%06u.TMP", n % 1000000);
        if (!runner_replace_exists(out))
            return true;
    }
    return false;
}

/* runner_replace_fail:
 *  the one line of a failure; false.
 */
bool runner_replace_fail(char* why, std::size_t why_size, const char* what, const char* path, int error)
{
    std::snprintf(why, why_size, "cannot %s %s: %s", what, path, std::strerror(error ? error : EIO));
    return false;
}

} // namespace

bool runner_replace_stdio(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size)
{
    char temp[RUNNER_REPLACE_PATH_MOST];
    if (std::strlen(path) + 14 > sizeof temp || !runner_replace_beside(path, 0, temp, sizeof temp))
        return runner_replace_fail(why, why_size, "write", path, ENAMETOOLONG);
    errno = 0;
    std::FILE* f = std::fopen(temp, "wb");
    if (!f)
        return runner_replace_fail(why, why_size, "write", path, errno);
    bool ok = size == 0 || runner_replace_fwrite(data, 1, size, f) == size;
    int error = errno;
    ok = std::fflush(f) == 0 && ok;
    if (error == 0)
        error = errno;
    ok = std::fclose(f) == 0 && ok;
    if (error == 0)
        error = errno;
    if (!ok) {
        std::remove(temp);
        return runner_replace_fail(why, why_size, "write", path, error);
    }
    if (runner_replace_rename(temp, path) == 0)
        return true;
    error = errno;
    /* A rename that will not replace a file: the old one aside first. */
    char aside[RUNNER_REPLACE_PATH_MOST];
    if (runner_replace_is_file(path) && runner_replace_beside(path, 500, aside, sizeof aside) &&
        runner_replace_rename(path, aside) == 0) {
        if (runner_replace_rename(temp, path) == 0) {
            std::remove(aside);
            return true;
        }
        error = errno;
        runner_replace_rename(aside, path);
    }
    std::remove(temp);
    return runner_replace_fail(why, why_size, "write", path, error);
}

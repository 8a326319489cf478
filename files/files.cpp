// files.cpp - whole files: read in one call, and written beside their
// place and renamed into it.
#include "files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void files_set_error(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

/* files_write_all:
 *  writes the bytes to fd, through short writes and interruptions; false
 *  with errno set when it cannot.
 */
bool files_write_all(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

/* files_new_mode:
 *  the permissions a file made by fopen would get: 0666 less the umask.
 */
mode_t files_new_mode()
{
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return 0666 & ~mask;
}

/* files_write_straight:
 *  writes to a path that is not a regular file (a device, a pipe).
 */
bool files_write_straight(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        files_set_error(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = files_write_all(fd, data, size);
    const int saved = errno;
    if (::close(fd) != 0 || !ok) {
        files_set_error(error, "cannot write " + path + ": " + std::strerror(ok ? errno : saved));
        return false;
    }
    return true;
}

} // namespace

bool files_read_stream(std::FILE* stream, std::vector<std::uint8_t>* bytes)
{
    bytes->clear();
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + n);
    return !std::ferror(stream);
}

bool files_read(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error)
{
    bytes->clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        files_set_error(error, "cannot open " + path + ": " + std::strerror(errno));
        return false;
    }
    const bool ok = files_read_stream(f, bytes);
    const int saved = errno;
    std::fclose(f);
    errno = saved;
    if (!ok)
        files_set_error(error, "cannot read " + path + ": " + std::strerror(saved));
    return ok;
}

bool files_write(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    std::string target = path;
    struct stat st;
    mode_t mode = 0;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        /* A link keeps pointing where it did: the file it names is replaced. */
        char real[PATH_MAX];
        if (::realpath(path.c_str(), real))
            target = real;
    }
    if (::stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return files_write_straight(target, data, size, error);
        mode = st.st_mode & 07777;
    } else {
        mode = files_new_mode();
    }
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = dir + "." + base + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        files_set_error(error, "cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = files_write_all(fd, data, size) && ::fchmod(fd, mode) == 0;
    int saved = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        files_set_error(error, "cannot write " + path + ": " + std::strerror(saved));
    }
    return ok;
}

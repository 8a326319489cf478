// dos_io.cpp - files, standard output and standard error through DOS.
//
// Every DOS call goes through DPMI function 0300h with the data passed in a
// transfer buffer of conventional memory that the runtime takes from the
// host (function 0100h) at start.  Streams are unbuffered: each fread or
// fwrite goes to DOS at once, in pieces of the transfer buffer's size, so
// setvbuf has nothing to change and fflush nothing to write.  A stream
// opened without "b" (and standard output and standard error) writes "\n" as
// the "\r\n" that the DOS console and DOS text files use; reads are never
// translated.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos_rt.h"

#define STB_SPRINTF_DECORATE(name) dos_stb_##name
#include <stb/stb_sprintf.h>

std::uint16_t dos_xfer_segment = 0;
std::uint8_t* dos_xfer = nullptr;
std::uint32_t dos_xfer_size = 0;

namespace {

std::uint16_t dos_xfer_selector = 0;

/* Sizes tried for the transfer buffer, in paragraphs: 16 KB, else less. */
constexpr std::uint16_t DOS_XFER_PARAGRAPHS[] = {1024, 256, 64};

constexpr int DOS_STREAMS = 12; /* stdin, stdout, stderr and nine files */

struct DosFile {
    std::uint16_t handle;
    bool open;
    bool readable;
    bool writable;
    bool text;  /* "\n" is written as "\r\n" */
    bool eof;
    bool error;
};

DosFile dos_files[DOS_STREAMS] = {
    {0, true, true, false, true, false, false},
    {1, true, false, true, true, false, false},
    {2, true, false, true, true, false, false},
};

DosFile* dos_file_of(std::FILE* stream)
{
    auto* f = reinterpret_cast<DosFile*>(stream);
    if (f < dos_files || f >= dos_files + DOS_STREAMS || !f->open)
        return nullptr;
    return f;
}

/* dos_call:
 *  one int 21h function on a handle with a count and the transfer buffer
 *  at DS:DX; AX afterwards, or -1 when DOS refused.
 */
long dos_call(std::uint16_t ax, std::uint16_t handle, std::uint16_t count)
{
    DosRealRegs r{};
    r.eax = ax;
    r.ebx = handle;
    r.ecx = count;
    r.edx = 0;
    r.ds = dos_xfer_segment;
    if (!dos_int21(&r))
        return -1;
    return static_cast<long>(r.eax & 0xFFFF);
}

/* dos_seek:
 *  moves a handle's position (int 21h 42h); the new position, or -1.
 */
long long dos_seek(std::uint16_t handle, std::uint8_t how, std::uint32_t offset)
{
    DosRealRegs r{};
    r.eax = 0x4200u | how;
    r.ebx = handle;
    r.ecx = offset >> 16;
    r.edx = offset & 0xFFFF;
    if (!dos_int21(&r))
        return -1;
    return static_cast<long long>(((r.edx & 0xFFFF) << 16) | (r.eax & 0xFFFF));
}

/* dos_open:
 *  opens (int 21h 3Dh) or creates (3Ch) the file whose name is in the
 *  transfer buffer; the handle, or -1.
 */
long dos_open(std::uint16_t ax)
{
    DosRealRegs r{};
    r.eax = ax;
    r.ecx = 0; /* attributes of a created file: none */
    r.ds = dos_xfer_segment;
    r.edx = 0;
    if (!dos_int21(&r))
        return -1;
    return static_cast<long>(r.eax & 0xFFFF);
}

} // namespace

bool dos_real_int(std::uint8_t n, DosRealRegs* r)
{
    r->ss = 0;
    r->sp = 0; /* the host's own real-mode stack */
    r->flags = 0x0202;
    DosRegs d{};
    d.eax = 0x0300;
    d.ebx = n;
    d.ecx = 0;
    d.edi = reinterpret_cast<std::uint32_t>(r);
    return dos_int31(&d) == 0;
}

bool dos_int21(DosRealRegs* r)
{
    return dos_real_int(0x21, r) && (r->flags & 1) == 0;
}

bool dos_io_init()
{
    for (std::uint16_t paragraphs : DOS_XFER_PARAGRAPHS) {
        DosRegs r{};
        r.eax = 0x0100;
        r.ebx = paragraphs;
        if (dos_int31(&r) == 0) {
            dos_xfer_segment = static_cast<std::uint16_t>(r.eax);
            dos_xfer_selector = static_cast<std::uint16_t>(r.edx);
            dos_xfer = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(dos_xfer_segment) * 16);
            dos_xfer_size = paragraphs * 16u;
            return true;
        }
    }
    return false;
}

void dos_io_finish()
{
    for (int i = 3; i < DOS_STREAMS; i++)
        if (dos_files[i].open)
            std::fclose(reinterpret_cast<std::FILE*>(&dos_files[i]));
    if (dos_xfer_size != 0) {
        DosRegs r{};
        r.eax = 0x0101;
        r.edx = dos_xfer_selector;
        dos_int31(&r);
        dos_xfer_size = 0;
        dos_xfer = nullptr;
    }
}

long dos_write(std::uint16_t handle, const void* data, std::size_t size)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t n = size - done < dos_xfer_size ? size - done : dos_xfer_size;
        std::memcpy(dos_xfer, p + done, n);
        const long wrote = dos_call(0x4000, handle, static_cast<std::uint16_t>(n));
        if (wrote < 0)
            return -1;
        done += static_cast<std::size_t>(wrote);
        if (static_cast<std::size_t>(wrote) < n)
            break; /* the disk is full */
    }
    return static_cast<long>(done);
}

extern "C" {

FILE* stdin = reinterpret_cast<FILE*>(&dos_files[0]);
FILE* stdout = reinterpret_cast<FILE*>(&dos_files[1]);
FILE* stderr = reinterpret_cast<FILE*>(&dos_files[2]);

FILE* fopen(const char* path, const char* mode)
{
    if (!path || !mode || dos_xfer_size == 0)
        return nullptr;
    const std::size_t length = std::strlen(path);
    if (length == 0 || length >= dos_xfer_size)
        return nullptr;
    const bool update = std::strchr(mode, '+') != nullptr;
    const bool binary = std::strchr(mode, 'b') != nullptr;
    DosFile* f = nullptr;
    for (int i = 3; i < DOS_STREAMS && !f; i++)
        if (!dos_files[i].open)
            f = &dos_files[i];
    if (!f)
        return nullptr;
    std::memcpy(dos_xfer, path, length + 1);
    long handle = -1;
    switch (mode[0]) {
    case 'r':
        handle = dos_open(update ? 0x3D02 : 0x3D00);
        break;
    case 'w':
        handle = dos_open(0x3C00);
        break;
    case 'a':
        handle = dos_open(update ? 0x3D02 : 0x3D01);
        if (handle < 0)
            handle = dos_open(0x3C00);
        if (handle >= 0 && dos_seek(static_cast<std::uint16_t>(handle), 2, 0) < 0) {
            dos_call(0x3E00, static_cast<std::uint16_t>(handle), 0);
            handle = -1;
        }
        break;
    default:
        return nullptr;
    }
    if (handle < 0)
        return nullptr;
    *f = DosFile{static_cast<std::uint16_t>(handle), true, mode[0] == 'r' || update,
                 mode[0] != 'r' || update, !binary, false, false};
    return reinterpret_cast<FILE*>(f);
}

int fclose(FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    if (!f)
        return EOF;
    f->open = false;
    return dos_call(0x3E00, f->handle, 0) < 0 ? EOF : 0;
}

size_t fread(void* data, size_t size, size_t count, FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    if (!f || size == 0 || count == 0)
        return 0;
    if (!f->readable || count > SIZE_MAX / size) {
        f->error = true;
        return 0;
    }
    const std::size_t want = size * count;
    auto* out = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < want) {
        const std::size_t n = want - done < dos_xfer_size ? want - done : dos_xfer_size;
        const long got = dos_call(0x3F00, f->handle, static_cast<std::uint16_t>(n));
        if (got < 0) {
            f->error = true;
            break;
        }
        std::memcpy(out + done, dos_xfer, static_cast<std::size_t>(got));
        done += static_cast<std::size_t>(got);
        if (static_cast<std::size_t>(got) < n) {
            f->eof = true;
            break;
        }
    }
    return done / size;
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    if (!f || size == 0 || count == 0)
        return 0;
    if (!f->writable || count > SIZE_MAX / size) {
        f->error = true;
        return 0;
    }
    const std::size_t want = size * count;
    const auto* in = static_cast<const std::uint8_t*>(data);
    if (!f->text) {
        const long wrote = dos_write(f->handle, in, want);
        if (wrote < 0 || static_cast<std::size_t>(wrote) < want)
            f->error = true;
        return wrote < 0 ? 0 : static_cast<std::size_t>(wrote) / size;
    }
    /* Text: fill the transfer buffer with the translated bytes, a piece at
     * a time; what was taken from the caller counts once its piece is out. */
    std::size_t taken = 0;
    while (taken < want) {
        std::size_t fill = 0, from = taken;
        while (from < want && fill + 2 <= dos_xfer_size) {
            if (in[from] == '\n')
                dos_xfer[fill++] = '\r';
            dos_xfer[fill++] = in[from++];
        }
        const long wrote = dos_call(0x4000, f->handle, static_cast<std::uint16_t>(fill));
        if (wrote < 0 || static_cast<std::size_t>(wrote) < fill) {
            f->error = true;
            break;
        }
        taken = from;
    }
    return taken / size;
}

int fseek(FILE* stream, long offset, int whence)
{
    DosFile* f = dos_file_of(stream);
    if (!f)
        return -1;
    long long base = 0;
    if (whence == SEEK_CUR || whence == SEEK_END) {
        const long long now = dos_seek(f->handle, 1, 0);
        base = whence == SEEK_CUR ? now : dos_seek(f->handle, 2, 0);
        if (now < 0 || base < 0)
            return -1;
        if (base + offset < 0 || base + offset > 0xFFFFFFFFLL) {
            dos_seek(f->handle, 0, static_cast<std::uint32_t>(now)); /* stay where it was */
            return -1;
        }
    } else if (whence != SEEK_SET || offset < 0) {
        return -1;
    }
    if (dos_seek(f->handle, 0, static_cast<std::uint32_t>(base + offset)) < 0)
        return -1;
    f->eof = false;
    return 0;
}

long ftell(FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    if (!f)
        return -1;
    const long long at = dos_seek(f->handle, 1, 0);
    return at < 0 || at > LONG_MAX ? -1 : static_cast<long>(at);
}

void rewind(FILE* stream)
{
    fseek(stream, 0, SEEK_SET);
    if (DosFile* f = dos_file_of(stream))
        f->error = false;
}

int feof(FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    return f && f->eof;
}

int ferror(FILE* stream)
{
    DosFile* f = dos_file_of(stream);
    return f && f->error;
}

void clearerr(FILE* stream)
{
    if (DosFile* f = dos_file_of(stream))
        f->eof = f->error = false;
}

int setvbuf(FILE* stream, char*, int mode, size_t)
{
    if (!dos_file_of(stream))
        return -1;
    return mode == _IOFBF || mode == _IOLBF || mode == _IONBF ? 0 : -1;
}

int fflush(FILE*)
{
    return 0;
}

int fputc(int c, FILE* stream)
{
    const unsigned char b = static_cast<unsigned char>(c);
    return fwrite(&b, 1, 1, stream) == 1 ? b : EOF;
}

int putc(int c, FILE* stream)
{
    return fputc(c, stream);
}

int putchar(int c)
{
    return fputc(c, stdout);
}

int fputs(const char* s, FILE* stream)
{
    const std::size_t n = std::strlen(s);
    return fwrite(s, 1, n, stream) == n ? 0 : EOF;
}

int puts(const char* s)
{
    return fputs(s, stdout) == 0 && fputc('\n', stdout) != EOF ? 0 : EOF;
}

int fgetc(FILE* stream)
{
    unsigned char b = 0;
    return fread(&b, 1, 1, stream) == 1 ? b : EOF;
}

int getc(FILE* stream)
{
    return fgetc(stream);
}

} // extern "C"

/* ---- the printf family, on stb_sprintf ---- */

namespace {

struct DosPrintTarget {
    FILE* stream;
    int failed;
};

char* dos_print_piece(const char* buf, void* user, int length)
{
    auto* t = static_cast<DosPrintTarget*>(user);
    if (length > 0 && fwrite(buf, 1, static_cast<std::size_t>(length), t->stream) !=
                          static_cast<std::size_t>(length))
        t->failed = 1;
    return const_cast<char*>(buf);
}

} // namespace

extern "C" {

int vfprintf(FILE* stream, const char* format, va_list args)
{
    if (!dos_file_of(stream))
        return -1;
    char piece[STB_SPRINTF_MIN];
    DosPrintTarget t{stream, 0};
    const int n = dos_stb_vsprintfcb(dos_print_piece, &t, piece, format, args);
    return t.failed ? -1 : n;
}

int fprintf(FILE* stream, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vfprintf(stream, format, args);
    va_end(args);
    return n;
}

int vprintf(const char* format, va_list args)
{
    return vfprintf(stdout, format, args);
}

int printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vfprintf(stdout, format, args);
    va_end(args);
    return n;
}

int vsnprintf(char* out, size_t size, const char* format, va_list args)
{
    return dos_stb_vsnprintf(out, size > INT_MAX ? INT_MAX : static_cast<int>(size), format, args);
}

int snprintf(char* out, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(out, size, format, args);
    va_end(args);
    return n;
}

int vsprintf(char* out, const char* format, va_list args)
{
    return dos_stb_vsprintf(out, format, args);
}

int sprintf(char* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int n = dos_stb_vsprintf(out, format, args);
    va_end(args);
    return n;
}

} // extern "C"

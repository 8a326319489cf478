// img_read.cpp - the byte reader of the picture loaders.
//
// The file is read in chunks of 64 KB; a byte past the reader's limit reads
// as 0 and sets eof, after which every further read does the same.
#include "gfx/images/img_read.h"

#include <cstring>

#include "report/report.h"

ImgReader img_reader;

/* img_read_open:
 *  opens path for reading as raw bytes and learns its size; false when it
 *  cannot be opened or its size cannot be told.  The limit starts at the
 *  file's end.
 */
bool img_read_open(ImgReader* r, const char* path)
{
    r->file = std::fopen(path, "rb");
    if (!r->file) {
        /* The loaders report nothing to their callers; a person running the
         * program learns here why a picture is missing. */
        report_warn("picture file %s cannot be opened; nothing is loaded", path);
        return false;
    }
    /* The reader keeps its own chunk: no second buffer inside stdio. */
    std::setvbuf(r->file, nullptr, _IONBF, 0);
    long size = -1;
    if (std::fseek(r->file, 0, SEEK_END) == 0)
        size = std::ftell(r->file);
    if (size < 0 || std::fseek(r->file, 0, SEEK_SET) != 0) {
        std::fclose(r->file);
        r->file = nullptr;
        return false;
    }
    r->size = r->limit = static_cast<std::uint64_t>(size);
    r->base = 0;
    r->pos = r->len = 0;
    r->eof = false;
    return true;
}

/* img_read_close:
 *  closes the file.
 */
void img_read_close(ImgReader* r)
{
    if (r->file)
        std::fclose(r->file);
    r->file = nullptr;
}

/* img_read_seek:
 *  moves to a file offset, within the chunk held when it can.
 */
void img_read_seek(ImgReader* r, std::uint64_t offset)
{
    if (offset >= r->base && offset <= r->base + r->len) {
        r->pos = static_cast<std::uint32_t>(offset - r->base);
    } else {
        r->base = offset;
        r->pos = r->len = 0;
    }
    r->eof = false;
}

/* img_read_set_limit:
 *  makes reading stop at offset limit (at most the file's size), dropping
 *  any bytes of the chunk that lie beyond it.
 */
void img_read_set_limit(ImgReader* r, std::uint64_t limit)
{
    r->limit = limit < r->size ? limit : r->size;
    if (r->base + r->len > r->limit) {
        const std::uint64_t keep = r->limit > r->base ? r->limit - r->base : 0;
        r->len = static_cast<std::uint32_t>(keep);
        if (r->pos > r->len)
            r->pos = r->len;
    }
}

/* img_read_fill:
 *  makes the chunk hold the bytes from the current position on, up to the
 *  limit; false when there are none.
 */
static bool img_read_fill(ImgReader* r)
{
    const std::uint64_t at = r->base + r->pos;
    if (at >= r->limit || r->eof)
        return false;
    std::uint64_t want = r->limit - at;
    if (want > IMG_READ_CHUNK)
        want = IMG_READ_CHUNK;
    std::size_t got = 0;
    if (std::fseek(r->file, static_cast<long>(at), SEEK_SET) == 0)
        got = std::fread(r->chunk, 1, static_cast<std::size_t>(want), r->file);
    r->base = at;
    r->pos = 0;
    r->len = static_cast<std::uint32_t>(got);
    return got > 0;
}

/* img_read_refill:
 *  the slow path of img_read_u8: a new chunk, or 0 and eof at the limit.
 */
std::uint8_t img_read_refill(ImgReader* r)
{
    if (!img_read_fill(r)) {
        r->eof = true;
        return 0;
    }
    return r->chunk[r->pos++];
}

/* img_read_block:
 *  copies up to n bytes to dst; returns how many there were before the
 *  limit (fewer sets eof).
 */
std::uint32_t img_read_block(ImgReader* r, std::uint8_t* dst, std::uint32_t n)
{
    std::uint32_t done = 0;
    while (done < n) {
        if (r->pos == r->len && !img_read_fill(r)) {
            r->eof = true;
            break;
        }
        std::uint32_t take = r->len - r->pos;
        if (take > n - done)
            take = n - done;
        std::memcpy(dst + done, r->chunk + r->pos, take);
        r->pos += take;
        done += take;
    }
    return done;
}

/* img_read_at:
 *  copies up to n bytes from file offset `at` to dst without moving the
 *  reader or touching its chunk (a trailing palette read before the image
 *  data then costs no second read of the data's first chunk); returns how
 *  many there were before the limit.
 */
std::uint32_t img_read_at(ImgReader* r, std::uint64_t at, std::uint8_t* dst, std::uint32_t n)
{
    if (at >= r->limit)
        return 0;
    if (n > r->limit - at)
        n = static_cast<std::uint32_t>(r->limit - at);
    /* what the chunk holds already needs no file access */
    if (at >= r->base && at + n <= r->base + r->len) {
        std::memcpy(dst, r->chunk + (at - r->base), n);
        return n;
    }
    if (std::fseek(r->file, static_cast<long>(at), SEEK_SET) != 0)
        return 0;
    return static_cast<std::uint32_t>(std::fread(dst, 1, n, r->file));
}

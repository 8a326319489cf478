// text_file.cpp - Korean text files to units and back: read whole, the
// code guessed as the reader guesses it, every byte the code stands for
// nothing with kept as it is; written in the file's own code or another,
// through the caller's way of replacing a file whole.
//
// Reading converts the bytes with the toolkit's conversions (cp949.h,
// utf8.h) up to each fault, and keeps the bytes at the fault.  Each stretch
// of UTF-8 converted is written back at once and compared with the bytes it
// came from: a character that would not come back the same (a form the
// conversion reads but never writes) is kept as bytes too, so that writing
// the text untouched gives back the very bytes it was read from.  Only
// plain C stdio is used, the same on every PC.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/text_internal.h"

namespace {

/* Bytes read a conversion at a time, and Johab codes written a conversion
 * at a time: the stretches the round trip compares. */
constexpr std::size_t TEXT_READ_STRETCH = 16384;
constexpr std::size_t TEXT_WRITE_RUN = 2048;

/* The most bytes one character takes in any of the codes. */
constexpr std::size_t TEXT_CHAR_MOST = 4;

/* What the conversions write into and compare with. */
std::uint8_t text_mixed[2 * TEXT_READ_STRETCH + 8];
std::uint8_t text_again[3 * TEXT_READ_STRETCH + 8];

/* text_johab_bytes:
 *  a mixed string's bytes in code, into out (out_size bytes, one more than
 *  the most it writes); the conversion's result.
 */
HanConvResult text_johab_bytes(HanCode code, const std::uint8_t* mixed, std::size_t length, std::uint8_t* out,
                               std::size_t out_size)
{
    switch (code) {
    case HAN_CODE_CP949: return han_johab_to_cp949(mixed, length, out, out_size, 0);
    case HAN_CODE_EUCKR: return han_johab_to_euckr(mixed, length, out, out_size, 0);
    case HAN_CODE_JOHAB:
        if (length + 1 > out_size)
            return HanConvResult{HAN_CONV_NO_ROOM, 0, 0, 0};
        std::memcpy(out, mixed, length);
        out[length] = 0;
        return HanConvResult{HAN_CONV_OK, length, 0, 0};
    default: {
        /* The UTF-8 conversion reads to a terminating 0, which mixed text
         * of codes alone never holds. */
        std::uint8_t saved = mixed[length];
        const_cast<std::uint8_t*>(mixed)[length] = 0;
        const HanConvResult r = han_johab_to_utf8(mixed, reinterpret_cast<char*>(out), out_size);
        const_cast<std::uint8_t*>(mixed)[length] = saved;
        return r;
    }
    }
}

/* text_encode_units:
 *  n units (the first at place `base` of the text) written in code after
 *  the o bytes already in out; false with the fault.
 */
bool text_encode_units(const TextUnit* units, std::size_t n, std::size_t base, HanCode code, HanCode kept_code,
                       std::uint8_t* out, std::size_t out_size, std::size_t* o, TextEncodeFault* fault)
{
    static std::uint8_t run[2 * TEXT_WRITE_RUN + 2];
    std::size_t i = 0;
    while (i < n) {
        const TextUnit u = units[i];
        if (u < 0x80) {
            out[(*o)++] = static_cast<std::uint8_t>(u);
            i++;
            continue;
        }
        if (text_unit_is_kept(u)) {
            if (code != kept_code) {
                *fault = TextEncodeFault{base + i, u};
                return false;
            }
            out[(*o)++] = static_cast<std::uint8_t>(u & 0xFF);
            i++;
            continue;
        }
        if (!text_unit_is_code(u)) {
            *fault = TextEncodeFault{base + i, u};
            return false;
        }
        /* A run of codes, in one conversion. */
        std::size_t k = 0;
        const std::size_t first = i;
        while (i < n && text_unit_is_code(units[i]) && k < TEXT_WRITE_RUN) {
            run[2 * k] = static_cast<std::uint8_t>(units[i] >> 8);
            run[2 * k + 1] = static_cast<std::uint8_t>(units[i] & 0xFF);
            k++;
            i++;
        }
        const HanConvResult r = text_johab_bytes(code, run, 2 * k, out + *o, out_size - *o);
        if (r.status != HAN_CONV_OK) {
            const std::size_t at = first + r.offset / 2;
            *fault = TextEncodeFault{base + at, units[at]};
            return false;
        }
        *o += r.length;
    }
    return true;
}

/* text_mixed_units:
 *  the units of a mixed string of `length` bytes, into out; how many.
 */
std::size_t text_mixed_units(const std::uint8_t* mixed, std::size_t length, TextUnit* out)
{
    std::size_t k = 0;
    for (std::size_t i = 0; i < length;) {
        if (mixed[i] >= 0x80 && i + 1 < length) {
            out[k++] = static_cast<TextUnit>(mixed[i] << 8 | mixed[i + 1]);
            i += 2;
        } else {
            out[k++] = mixed[i++];
        }
    }
    return k;
}

/* text_keep:
 *  n bytes kept as one character; how many units.
 */
std::size_t text_keep(const std::uint8_t* bytes, std::size_t n, TextUnit* out, TextFileForm* form)
{
    for (std::size_t i = 0; i < n; i++)
        out[i] = static_cast<TextUnit>((i == 0 ? TEXT_KEPT : TEXT_KEPT_MORE) | bytes[i]);
    form->kept++;
    return n;
}

/* text_fault_length:
 *  how many bytes at a fault make one kept character: a whole character
 *  the toolkit has no form for (a UTF-8 sequence, a two-byte code), else
 *  the one byte.
 */
std::size_t text_fault_length(HanCode code, const HanConvResult& r, const std::uint8_t* at, std::size_t left)
{
    std::size_t n = 1;
    if (code == HAN_CODE_UTF8 && r.status == HAN_CONV_NO_JOHAB) {
        const std::uint8_t b = at[0];
        n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    } else if (code != HAN_CODE_UTF8 && r.status == HAN_CONV_NO_JOHAB_CODE) {
        n = 2;
    }
    return n < left ? n : left;
}

/* text_decode_char:
 *  the character at the start of bytes (left of them), converted alone and
 *  written back: its units when it comes back the same, else its bytes
 *  kept.  How many bytes it took.
 */
std::size_t text_decode_char(const std::uint8_t* bytes, std::size_t left, HanCode code, TextUnit* out,
                             std::size_t* written, TextFileForm* form)
{
    const std::size_t most = left < TEXT_CHAR_MOST ? left : TEXT_CHAR_MOST;
    for (std::size_t k = 1; k <= most; k++) {
        const HanConvResult r = han_code_to_johab(code, bytes, k, text_mixed, sizeof text_mixed, 0);
        if (r.status != HAN_CONV_OK || r.length == 0)
            continue;
        std::size_t o = 0;
        TextUnit units[TEXT_CHAR_MOST];
        const std::size_t n = text_mixed_units(text_mixed, r.length, units);
        TextEncodeFault fault;
        if (n == 1 && text_encode_units(units, 1, 0, code, code, text_again, sizeof text_again, &o, &fault) &&
            o == k && std::memcmp(text_again, bytes, k) == 0) {
            out[0] = units[0];
            *written = 1;
            return k;
        }
        *written = text_keep(bytes, k, out, form);
        return k;
    }
    *written = text_keep(bytes, 1, out, form);
    return 1;
}

/* text_decode_stretch:
 *  bytes the conversion read without a fault: their units, when they come
 *  back the same, else character by character.  How many units.
 */
std::size_t text_decode_stretch(const std::uint8_t* bytes, std::size_t n, const std::uint8_t* mixed,
                                std::size_t mixed_length, HanCode code, TextUnit* out, TextFileForm* form)
{
    const std::size_t units = text_mixed_units(mixed, mixed_length, out);
    /* Each byte pair CP949, EUC-KR and Johab read as a character is the
     * one their writers give it (a test reads and writes every pair), so
     * only UTF-8, where a character has several spellings the reader takes
     * (conjoining jamo for a syllable), is written back to compare. */
    if (code != HAN_CODE_UTF8)
        return units;
    std::size_t o = 0;
    TextEncodeFault fault;
    if (text_encode_units(out, units, 0, code, code, text_again, sizeof text_again, &o, &fault) && o == n &&
        std::memcmp(text_again, bytes, n) == 0)
        return units;
    std::size_t k = 0;
    for (std::size_t i = 0; i < n;) {
        std::size_t written = 0;
        i += text_decode_char(bytes + i, n - i, code, out + k, &written, form);
        k += written;
    }
    return k;
}

/* text_file_name:
 *  the last part of a path, for the lines that name it.
 */
const char* text_file_name(const char* path)
{
    const char* name = path;
    for (const char* p = path; *p; p++)
        if (*p == '/' || *p == '\\' || *p == ':')
            name = p + 1;
    return *name ? name : path;
}

/* text_file_read_bytes:
 *  the whole file, from text_realloc; TEXT_READ_OK with *bytes and *size,
 *  or the reason, with *why.
 */
TextReadStatus text_file_read_bytes(const char* path, std::uint8_t** bytes, std::size_t* size, char* why,
                                    std::size_t why_size)
{
    const char* name = text_file_name(path);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (errno == ENOENT) {
            std::snprintf(why, why_size, "%s is a new file", name);
            return TEXT_READ_MISSING;
        }
        std::snprintf(why, why_size, "cannot open %s: %s", name, std::strerror(errno));
        return TEXT_READ_FAILED;
    }
    /* A byte read first: a folder opens as a file on some PCs, and says
     * what it is only when read. */
    std::uint8_t first = 0;
    const std::size_t got = std::fread(&first, 1, 1, f);
    long length = 0;
    if (got == 1 && (std::fseek(f, 0, SEEK_END) != 0 || (length = std::ftell(f)) < 1 ||
                     std::fseek(f, 0, SEEK_SET) != 0))
        length = -1;
    if (std::ferror(f) || length < 0) {
        std::snprintf(why, why_size, "cannot read %s: %s", name, errno ? std::strerror(errno) : "read error");
        std::fclose(f);
        return TEXT_READ_FAILED;
    }
    const std::size_t n = static_cast<std::size_t>(length);
    *bytes = n > TEXT_FILE_MOST ? nullptr : static_cast<std::uint8_t*>(text_realloc(nullptr, n + 1));
    if (!*bytes) {
        std::snprintf(why, why_size, "%s is too large: %lu KB, more than memory allows", name,
                      static_cast<unsigned long>(n / 1024));
        std::fclose(f);
        return TEXT_READ_TOO_LARGE;
    }
    if (n > 0 && std::fread(*bytes, 1, n, f) != n) {
        std::snprintf(why, why_size, "cannot read %s: %s", name,
                      std::ferror(f) && errno ? std::strerror(errno) : "it ended early");
        std::free(*bytes);
        *bytes = nullptr;
        std::fclose(f);
        return TEXT_READ_FAILED;
    }
    std::fclose(f);
    *size = n;
    return TEXT_READ_OK;
}

} // namespace

std::size_t text_file_decode(const std::uint8_t* bytes, std::size_t n, HanCode code, TextUnit* out,
                             TextFileForm* form)
{
    *form = TextFileForm{code, false, 0, 0, 0, true};
    for (std::size_t b = 0; b < n && form->ascii; b++)
        form->ascii = bytes[b] < 0x80;
    std::size_t i = 0, k = 0;
    if (code == HAN_CODE_UTF8 && n >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        form->bom = true;
        i = 3;
    }
    while (i < n) {
        const std::size_t stretch = n - i < TEXT_READ_STRETCH ? n - i : TEXT_READ_STRETCH;
        const HanConvResult r = han_code_to_johab(code, bytes + i, stretch, text_mixed, sizeof text_mixed, 0);
        const std::size_t good = r.status == HAN_CONV_OK ? stretch : r.offset;
        k += text_decode_stretch(bytes + i, good, text_mixed, r.length, code, out + k, form);
        i += good;
        if (r.status == HAN_CONV_OK)
            continue;
        /* A fault near the end of a stretch that is not the file's end may
         * be a character the stretch cut: the next stretch begins with it. */
        if (i + TEXT_CHAR_MOST > (i - good) + stretch && (i - good) + stretch < n && good > 0)
            continue;
        const std::size_t kept = text_fault_length(code, r, bytes + i, n - i);
        k += text_keep(bytes + i, kept, out + k, form);
        i += kept;
    }
    for (std::size_t p = 0; p < k; p++)
        if (out[p] == 0x0A) {
            if (p > 0 && out[p - 1] == 0x0D)
                form->crlf++;
            else
                form->lf++;
        }
    return k;
}

std::size_t text_file_encode_most(std::size_t n)
{
    return 3 * n + 4;
}

bool text_file_encode(const TextBuffer* b, HanCode code, HanCode kept_code, bool bom, std::uint8_t* out,
                      std::size_t* length, TextEncodeFault* fault)
{
    const std::size_t most = text_file_encode_most(text_buffer_length(b));
    std::size_t o = 0;
    if (bom && code == HAN_CODE_UTF8) {
        out[o++] = 0xEF;
        out[o++] = 0xBB;
        out[o++] = 0xBF;
    }
    /* The two runs either side of the gap. */
    const std::size_t after = b->capacity - b->gap_end;
    if (!text_encode_units(b->units, b->gap_start, 0, code, kept_code, out, most, &o, fault) ||
        !text_encode_units(b->units + b->gap_end, after, b->gap_start, code, kept_code, out, most, &o, fault))
        return false;
    *length = o;
    return true;
}

TextReadStatus text_file_read(const char* path, int code, TextArea* a, TextFileForm* form, char* why,
                              std::size_t why_size)
{
    std::uint8_t* bytes = nullptr;
    std::size_t n = 0;
    const TextReadStatus status = text_file_read_bytes(path, &bytes, &n, why, why_size);
    if (status != TEXT_READ_OK)
        return status;
    /* Each byte gives at most one unit. */
    auto* units = static_cast<TextUnit*>(text_realloc(nullptr, (n + 1) * sizeof(TextUnit)));
    if (!units) {
        std::free(bytes);
        std::snprintf(why, why_size, "%s is too large: %lu KB, more than memory allows", text_file_name(path),
                      static_cast<unsigned long>(n / 1024));
        return TEXT_READ_TOO_LARGE;
    }
    const HanCode c = code >= HAN_CODE_UTF8 && code <= HAN_CODE_JOHAB ? static_cast<HanCode>(code)
                                                                       : han_code_guess(bytes, n);
    const std::size_t k = text_file_decode(bytes, n, c, units, form);
    std::free(bytes);
    text_area_adopt(a, units, k, n + 1);
    /* Enter types the line end the file begins with. */
    for (std::size_t p = 0; p < k; p++)
        if (units[p] == 0x0A) {
            const bool crlf = p > 0 && units[p - 1] == 0x0D;
            a->line_end[0] = crlf ? 0x0D : 0x0A;
            a->line_end_length = crlf ? 2 : 1;
            break;
        }
    return TEXT_READ_OK;
}

void text_file_describe_fault(TextArea* a, const TextEncodeFault& fault, HanCode code, char* why,
                              std::size_t why_size)
{
    const std::size_t line = text_buffer_line_of(&a->text, fault.pos) + 1;
    std::size_t column = 1;
    for (std::size_t p = text_buffer_line_start(&a->text, fault.pos); p < fault.pos;
         p = text_buffer_next(&a->text, p))
        column++;
    if (text_unit_is_kept(fault.unit)) {
        std::snprintf(why, why_size, "%lu:%lu byte %02X (kept as the file had it): no %s form",
                      static_cast<unsigned long>(line), static_cast<unsigned long>(column), fault.unit & 0xFF,
                      han_code_name(code));
        return;
    }
    const char32_t c = han_unicode_from_johab(fault.unit);
    char named[24];
    if (c)
        std::snprintf(named, sizeof named, "U+%04X", static_cast<unsigned>(c));
    else
        std::snprintf(named, sizeof named, "Johab %04X", static_cast<unsigned>(fault.unit));
    /* The character itself, as the mixed string the status row draws. */
    std::snprintf(why, why_size, "%lu:%lu %c%c (%s): no %s form", static_cast<unsigned long>(line),
                  static_cast<unsigned long>(column), static_cast<char>(fault.unit >> 8),
                  static_cast<char>(fault.unit & 0xFF), named, han_code_name(code));
}

TextWriteStatus text_file_write(TextArea* a, const char* path, HanCode code, const TextFileForm& form,
                                TextFileReplace replace, char* why, std::size_t why_size)
{
    text_area_commit(a);
    const std::size_t most = text_file_encode_most(text_buffer_length(&a->text));
    auto* out = static_cast<std::uint8_t*>(text_realloc(nullptr, most));
    if (!out) {
        std::snprintf(why, why_size, "no memory to save %s", text_file_name(path));
        return TEXT_WRITE_NO_MEMORY;
    }
    std::size_t length = 0;
    TextEncodeFault fault{};
    if (!text_file_encode(&a->text, code, form.code, form.bom, out, &length, &fault)) {
        std::free(out);
        text_file_describe_fault(a, fault, code, why, why_size);
        return TEXT_WRITE_NO_FORM;
    }
    const bool ok = replace(path, out, length, why, why_size);
    std::free(out);
    if (!ok)
        return TEXT_WRITE_FAILED;
    text_area_mark_saved(a);
    return TEXT_WRITE_OK;
}

// text_buffer.cpp - the gap buffer: the text's units in one block, the gap
// where the last edit was, and the steps from character to character and
// line to line over it.
#include <cstdlib>
#include <cstring>

#include "text/text.h"

void* (*text_realloc)(void* block, std::size_t bytes) = std::realloc;

namespace {

/* The block grows by half again at least, and never by less than this. */
constexpr std::size_t TEXT_GROW_LEAST = 4096;

constexpr TextUnit TEXT_LF = 0x0A;
constexpr TextUnit TEXT_CR = 0x0D;

/* text_buffer_gap:
 *  the units of the gap.
 */
inline std::size_t text_buffer_gap(const TextBuffer* b)
{
    return b->gap_end - b->gap_start;
}

/* text_buffer_move_gap:
 *  puts the gap at pos.
 */
void text_buffer_move_gap(TextBuffer* b, std::size_t pos)
{
    if (pos < b->gap_start) {
        const std::size_t n = b->gap_start - pos;
        std::memmove(b->units + b->gap_end - n, b->units + pos, n * sizeof(TextUnit));
        b->gap_start -= n;
        b->gap_end -= n;
    } else if (pos > b->gap_start) {
        const std::size_t n = pos - b->gap_start;
        std::memmove(b->units + b->gap_start, b->units + b->gap_end, n * sizeof(TextUnit));
        b->gap_start += n;
        b->gap_end += n;
    }
}

/* text_buffer_lines_in:
 *  the line feeds among the units [from, to).
 */
std::size_t text_buffer_lines_in(const TextBuffer* b, std::size_t from, std::size_t to)
{
    std::size_t lines = 0;
    /* The two runs either side of the gap, each a plain array. */
    const std::size_t first_end = to < b->gap_start ? to : b->gap_start;
    for (std::size_t i = from; i < first_end; i++)
        lines += b->units[i] == TEXT_LF;
    const std::size_t gap = text_buffer_gap(b);
    for (std::size_t i = from > b->gap_start ? from : b->gap_start; i < to; i++)
        lines += b->units[i + gap] == TEXT_LF;
    return lines;
}

} // namespace

void text_buffer_init(TextBuffer* b)
{
    *b = TextBuffer{};
}

void text_buffer_free(TextBuffer* b)
{
    std::free(b->units);
    text_buffer_init(b);
}

bool text_buffer_reserve(TextBuffer* b, std::size_t units)
{
    if (units <= b->capacity)
        return true;
    if (units > SIZE_MAX / sizeof(TextUnit) / 2)
        return false;
    std::size_t capacity = b->capacity + b->capacity / 2;
    if (capacity < units)
        capacity = units;
    if (capacity < b->capacity + TEXT_GROW_LEAST)
        capacity = b->capacity + TEXT_GROW_LEAST;
    auto* grown = static_cast<TextUnit*>(text_realloc(b->units, capacity * sizeof(TextUnit)));
    if (!grown)
        return false;
    /* The units after the gap go to the end of the new block. */
    const std::size_t after = b->capacity - b->gap_end;
    std::memmove(grown + capacity - after, grown + b->gap_end, after * sizeof(TextUnit));
    b->units = grown;
    b->gap_end = capacity - after;
    b->capacity = capacity;
    return true;
}

std::size_t text_buffer_length(const TextBuffer* b)
{
    return b->capacity - text_buffer_gap(b);
}

TextUnit text_buffer_at(const TextBuffer* b, std::size_t pos)
{
    if (pos < b->gap_start)
        return b->units[pos];
    pos += text_buffer_gap(b);
    return pos < b->capacity ? b->units[pos] : 0;
}

bool text_buffer_insert(TextBuffer* b, std::size_t pos, const TextUnit* units, std::size_t n)
{
    const std::size_t length = text_buffer_length(b);
    if (pos > length)
        pos = length;
    if (n == 0)
        return true;
    if (n > SIZE_MAX / 4 - length || !text_buffer_reserve(b, length + n))
        return false;
    text_buffer_move_gap(b, pos);
    std::memcpy(b->units + pos, units, n * sizeof(TextUnit));
    b->gap_start += n;
    if (pos < b->line_pos) {
        b->line_pos += n;
        for (std::size_t i = 0; i < n; i++)
            b->line_no += units[i] == TEXT_LF;
    }
    return true;
}

void text_buffer_erase(TextBuffer* b, std::size_t pos, std::size_t n)
{
    const std::size_t length = text_buffer_length(b);
    if (pos >= length)
        return;
    if (n > length - pos)
        n = length - pos;
    if (pos < b->line_pos) {
        /* The known line start moves with the text after the erased units;
         * one among them goes back to the start of the line of pos. */
        if (pos + n <= b->line_pos) {
            b->line_no -= text_buffer_lines_in(b, pos, pos + n);
            b->line_pos -= n;
        } else {
            b->line_pos = 0;
            b->line_no = 0;
        }
    }
    text_buffer_move_gap(b, pos);
    b->gap_end += n;
}

void text_buffer_copy(const TextBuffer* b, std::size_t pos, std::size_t n, TextUnit* out)
{
    const std::size_t length = text_buffer_length(b);
    if (pos >= length)
        return;
    if (n > length - pos)
        n = length - pos;
    const std::size_t before = pos < b->gap_start ? (b->gap_start - pos < n ? b->gap_start - pos : n) : 0;
    std::memcpy(out, b->units + pos, before * sizeof(TextUnit));
    std::memcpy(out + before, b->units + pos + before + text_buffer_gap(b), (n - before) * sizeof(TextUnit));
}

std::size_t text_buffer_next(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos >= length)
        return length;
    const TextUnit u = text_buffer_at(b, pos);
    pos++;
    if (u == TEXT_CR && text_buffer_at(b, pos) == TEXT_LF && pos < length)
        return pos + 1;
    if ((u & 0xFF00) == TEXT_KEPT)
        while (pos < length && (text_buffer_at(b, pos) & 0xFF00) == TEXT_KEPT_MORE)
            pos++;
    return pos;
}

std::size_t text_buffer_prev(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos > length)
        pos = length;
    if (pos == 0)
        return 0;
    pos--;
    const TextUnit u = text_buffer_at(b, pos);
    if (u == TEXT_LF && pos > 0 && text_buffer_at(b, pos - 1) == TEXT_CR)
        return pos - 1;
    /* A further byte goes back to the byte that began its character (a
     * stray further byte, with none before it, stands alone). */
    if ((u & 0xFF00) == TEXT_KEPT_MORE) {
        std::size_t p = pos;
        while (p > 0 && (text_buffer_at(b, p - 1) & 0xFF00) == TEXT_KEPT_MORE)
            p--;
        if (p > 0 && (text_buffer_at(b, p - 1) & 0xFF00) == TEXT_KEPT)
            return p - 1;
    }
    return pos;
}

bool text_buffer_is_boundary(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos == 0 || pos == length)
        return true;
    if (pos > length)
        return false;
    const TextUnit u = text_buffer_at(b, pos);
    if (u == TEXT_LF && text_buffer_at(b, pos - 1) == TEXT_CR)
        return false;
    if ((u & 0xFF00) == TEXT_KEPT_MORE)
        return text_buffer_prev(b, pos + 1) == pos;
    return true;
}

std::size_t text_buffer_line_start(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos > length)
        pos = length;
    while (pos > 0 && text_buffer_at(b, pos - 1) != TEXT_LF)
        pos--;
    return pos;
}

std::size_t text_buffer_line_end(const TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    while (pos < length && text_buffer_at(b, pos) != TEXT_LF)
        pos++;
    if (pos > length)
        return length;
    if (pos < length && pos > 0 && text_buffer_at(b, pos - 1) == TEXT_CR)
        pos--;
    return pos;
}

std::size_t text_buffer_line_of(TextBuffer* b, std::size_t pos)
{
    const std::size_t length = text_buffer_length(b);
    if (pos > length)
        pos = length;
    if (b->line_pos > length) {
        b->line_pos = 0;
        b->line_no = 0;
    }
    std::size_t line = b->line_no;
    if (pos >= b->line_pos)
        line += text_buffer_lines_in(b, b->line_pos, pos);
    else
        line -= text_buffer_lines_in(b, pos, b->line_pos);
    b->line_pos = text_buffer_line_start(b, pos);
    b->line_no = line;
    return line;
}

std::size_t text_buffer_line_at(TextBuffer* b, std::size_t line)
{
    const std::size_t length = text_buffer_length(b);
    if (b->line_pos > length) {
        b->line_pos = 0;
        b->line_no = 0;
    }
    /* From the known line start, or from the start when that is nearer. */
    std::size_t pos = b->line_pos, at = b->line_no;
    if (line < at && line < at - line) {
        pos = 0;
        at = 0;
    }
    while (at > line) {
        pos = text_buffer_line_start(b, pos - 1);
        at--;
    }
    while (at < line) {
        std::size_t p = pos;
        while (p < length && text_buffer_at(b, p) != TEXT_LF)
            p++;
        if (p >= length)
            break;
        pos = p + 1;
        at++;
    }
    b->line_pos = pos;
    b->line_no = at;
    return pos;
}

std::size_t text_buffer_lines(TextBuffer* b)
{
    return text_buffer_line_of(b, text_buffer_length(b)) + 1;
}

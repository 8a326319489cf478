// text_find.cpp - search: the next place a pattern stands, on from the
// start after the end, ASCII letters of either case matching.
#include <cstring>

#include "text/text_internal.h"

namespace {

/* text_fold:
 *  an ASCII letter in lower case; any other unit as it is.
 */
inline TextUnit text_fold(TextUnit u)
{
    return u >= 'A' && u <= 'Z' ? static_cast<TextUnit>(u + ('a' - 'A')) : u;
}

/* text_buffer_match:
 *  whether the pattern stands at pos (its first unit already matched).
 */
bool text_buffer_match(const TextBuffer* b, const TextUnit* pattern, int n, std::size_t pos)
{
    for (int i = 1; i < n; i++)
        if (text_fold(text_buffer_at(b, pos + i)) != pattern[i])
            return false;
    return true;
}

/* text_buffer_scan:
 *  the first place in [from, to) where the folded pattern stands.
 */
bool text_buffer_scan(const TextBuffer* b, const TextUnit* pattern, int n, std::size_t from, std::size_t to,
                      std::size_t* at)
{
    const std::size_t length = text_buffer_length(b);
    if (length < static_cast<std::size_t>(n))
        return false;
    if (to > length - n + 1)
        to = length - n + 1;
    const TextUnit first = pattern[0];
    for (std::size_t p = from; p < to; p++)
        if (text_fold(text_buffer_at(b, p)) == first && text_buffer_match(b, pattern, n, p) &&
            text_buffer_is_boundary(b, p)) {
            *at = p;
            return true;
        }
    return false;
}

} // namespace

bool text_buffer_find(const TextBuffer* b, const TextUnit* pattern, int n, std::size_t from, std::size_t* at,
                      bool* wrapped)
{
    if (n <= 0 || n > TEXT_FIND_MOST)
        return false;
    TextUnit folded[TEXT_FIND_MOST];
    for (int i = 0; i < n; i++)
        folded[i] = text_fold(pattern[i]);
    *wrapped = false;
    if (text_buffer_scan(b, folded, n, from, SIZE_MAX, at))
        return true;
    *wrapped = true;
    return text_buffer_scan(b, folded, n, 0, from, at);
}

bool text_area_find(TextArea* a, const TextUnit* pattern, int n)
{
    if (n > TEXT_FIND_MOST)
        n = TEXT_FIND_MOST;
    if (n < 0)
        n = 0;
    if (n > 0)
        std::memcpy(a->find, pattern, static_cast<std::size_t>(n) * sizeof(TextUnit));
    a->find_length = n;
    text_area_commit(a);
    /* A match at the cursor is the first one found. */
    a->anchor = a->cursor;
    return text_area_find_again(a);
}

bool text_area_find_again(TextArea* a)
{
    text_area_commit(a);
    std::size_t start, end;
    std::size_t from = a->cursor;
    if (text_area_selection(a, &start, &end))
        from = text_buffer_next(&a->text, start);
    std::size_t at = 0;
    bool wrapped = false;
    if (!text_buffer_find(&a->text, a->find, a->find_length, from, &at, &wrapped)) {
        a->notice = TEXT_NOTICE_NOT_FOUND;
        return false;
    }
    text_area_set_cursor(a, at, false);
    text_area_set_cursor(a, at + static_cast<std::size_t>(a->find_length), true);
    a->goal = -1;
    if (wrapped)
        a->notice = TEXT_NOTICE_WRAPPED;
    text_area_scroll_to_cursor(a);
    return true;
}

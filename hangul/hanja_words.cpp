// hanja_words.cpp - reading WORDS.DIC: its header once, then for each
// word looked up the index records of a binary search and one block.
// Everything the file says is checked before it is used, so a damaged
// file can only make a lookup find nothing.
#include "hangul/hanja_words.h"

#include <cstdio>
#include <cstring>

#include "gfx/frame.h"
#include "hangul/johab.h"
#include "report/report.h"

bool (*han_words_fetch)(const char* path) = nullptr;

namespace {

/* The open dictionary: its path and what its header says. */
struct HanWords {
    HanWordsStatus status = HAN_WORDS_NONE;
    bool open = false;
    char path[260] = "";
    std::uint32_t keys = 0;
    std::uint32_t blocks = 0;
    std::uint16_t longest = 0;
};

HanWords han_words;

/* The block a lookup reads. */
std::uint8_t han_words_block[HAN_WORDS_BLOCK];

/* han_words_damaged:
 *  closes the dictionary as damaged, with one line saying where.
 */
HanWordsStatus han_words_damaged(const char* what)
{
    han_words.open = false;
    han_words.status = HAN_WORDS_DAMAGED;
    report_warn("dictionary %s is damaged (%s); the Hanja key converts no words", han_words.path, what);
    return HAN_WORDS_DAMAGED;
}

/* han_words_missing:
 *  the file cannot be opened: none open, one line.
 */
HanWordsStatus han_words_missing(const char* path)
{
    han_words.open = false;
    han_words.status = HAN_WORDS_MISSING;
    report_warn("dictionary %s cannot be opened; the Hanja key converts no words", path);
    return HAN_WORDS_MISSING;
}

/* han_words_read_header:
 *  checks the header of the file at han_words.path and its size: the
 *  status it comes to.
 */
HanWordsStatus han_words_read_header(std::FILE* f)
{
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::uint8_t h[HAN_WORDS_HEADER_SIZE];
    if (size < 0 || std::fseek(f, 0, SEEK_SET) != 0 || std::fread(h, 1, sizeof h, f) != sizeof h)
        return han_words_damaged("no header");
    bool zeros = true;
    for (std::uint32_t i = 22; i < HAN_WORDS_HEADER_SIZE; i++)
        zeros = zeros && h[i] == 0;
    const std::uint16_t longest = gfx_read_le16(h + 6);
    const std::uint32_t keys = gfx_read_le32(h + 8), blocks = gfx_read_le32(h + 12);
    if (std::memcmp(h, HAN_WORDS_MAGIC, 4) != 0 || gfx_read_le16(h + 4) != HAN_WORDS_VERSION ||
        gfx_read_le16(h + 16) != HAN_WORDS_BLOCK || !zeros)
        return han_words_damaged("not a word dictionary of this version");
    if (longest < 2 || longest > HAN_WORDS_MAX_SYLLABLES || keys == 0 || blocks == 0 ||
        blocks > HAN_WORDS_MAX_BLOCKS ||
        static_cast<unsigned long>(size) !=
            HAN_WORDS_HEADER_SIZE + static_cast<unsigned long>(blocks) * (HAN_WORDS_INDEX_RECORD + HAN_WORDS_BLOCK))
        return han_words_damaged("its size is not what its header says");
    han_words.keys = keys;
    han_words.blocks = blocks;
    han_words.longest = longest;
    han_words.open = true;
    han_words.status = HAN_WORDS_OPEN;
    return HAN_WORDS_OPEN;
}

/* han_words_open_file:
 *  opens the file at han_words.path and reads its header.
 */
HanWordsStatus han_words_open_file()
{
    std::FILE* f = std::fopen(han_words.path, "rb");
    if (!f)
        return han_words_missing(han_words.path);
    const HanWordsStatus status = han_words_read_header(f);
    std::fclose(f);
    return status;
}

/* han_words_compare:
 *  the order of two keys: byte by byte, a key before the keys it begins.
 */
int han_words_compare(const std::uint8_t* a, std::size_t a_bytes, const std::uint8_t* b, std::size_t b_bytes)
{
    const int c = std::memcmp(a, b, a_bytes < b_bytes ? a_bytes : b_bytes);
    if (c != 0)
        return c;
    return a_bytes < b_bytes ? -1 : a_bytes > b_bytes ? 1 : 0;
}

/* han_words_key_ok:
 *  whether `bytes` bytes at p are a key: two syllables or more, at most
 *  the longest, each a syllable or a lone jamo.
 */
bool han_words_key_ok(const std::uint8_t* p, std::size_t bytes)
{
    if (bytes < 4 || bytes % 2 != 0 || bytes > 2u * han_words.longest)
        return false;
    for (std::size_t i = 0; i < bytes; i += 2) {
        const JohabKind kind = johab_kind(static_cast<JohabCode>(p[i] << 8 | p[i + 1]));
        if (kind != JOHAB_SYLLABLE && kind != JOHAB_JAMO)
            return false;
    }
    return true;
}

/* han_words_mixed_ok:
 *  whether `bytes` bytes at p are a mixed string: no 0, every two-byte
 *  code a character of KS X 1001.
 */
bool han_words_mixed_ok(const std::uint8_t* p, std::size_t bytes)
{
    for (std::size_t i = 0; i < bytes; i++) {
        if (p[i] == 0)
            return false;
        if (p[i] >= 0x80) {
            if (i + 1 >= bytes || johab_kind(static_cast<JohabCode>(p[i] << 8 | p[i + 1])) == JOHAB_NONE)
                return false;
            i++;
        }
    }
    return true;
}

/* The index record of a block, as read. */
struct HanWordsRecord {
    std::uint8_t bytes;
    std::uint8_t key[2 * HAN_WORDS_MAX_SYLLABLES];
};

/* han_words_record:
 *  reads and checks index record `n`; false when it cannot be read or is
 *  not as described (the dictionary is then closed).
 */
bool han_words_record(std::FILE* f, std::uint32_t n, HanWordsRecord* r)
{
    std::uint8_t raw[HAN_WORDS_INDEX_RECORD];
    const long at = static_cast<long>(HAN_WORDS_HEADER_SIZE + n * HAN_WORDS_INDEX_RECORD);
    if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(raw, 1, sizeof raw, f) != sizeof raw) {
        han_words_damaged("its index is cut short");
        return false;
    }
    r->bytes = raw[0];
    if (!han_words_key_ok(raw + 1, r->bytes) || raw[1 + r->bytes] != 0) {
        han_words_damaged("an index record is no key");
        return false;
    }
    std::memcpy(r->key, raw + 1, r->bytes);
    return true;
}

/* The outcome of a lookup. */
enum HanWordsFound { HAN_WORDS_FOUND, HAN_WORDS_ABSENT, HAN_WORDS_BROKEN };

/* han_words_find:
 *  the entry of `key` in the block the index puts it in, read into
 *  han_words_block; *entry is where its candidate count stands.
 */
HanWordsFound han_words_find(std::FILE* f, const std::uint8_t* key, std::size_t bytes, std::size_t* entry)
{
    /* The last block whose first key is not after the key. */
    std::uint32_t lo = 0, hi = han_words.blocks;
    HanWordsRecord r, probe;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (!han_words_record(f, mid, &probe))
            return HAN_WORDS_BROKEN;
        if (han_words_compare(probe.key, probe.bytes, key, bytes) <= 0) {
            lo = mid + 1;
            r = probe;
        } else {
            hi = mid;
        }
    }
    if (lo == 0)
        return HAN_WORDS_ABSENT;
    const std::uint32_t block = lo - 1;
    const long at = static_cast<long>(HAN_WORDS_HEADER_SIZE + han_words.blocks * HAN_WORDS_INDEX_RECORD +
                                      block * static_cast<std::uint32_t>(HAN_WORDS_BLOCK));
    if (std::fseek(f, at, SEEK_SET) != 0 || std::fread(han_words_block, 1, HAN_WORDS_BLOCK, f) != HAN_WORDS_BLOCK) {
        han_words_damaged("a block is cut short");
        return HAN_WORDS_BROKEN;
    }
    /* The block's entries in order, each checked as it is passed. */
    const std::uint8_t* b = han_words_block;
    std::size_t p = 0;
    const std::uint8_t* before = nullptr;
    std::size_t before_bytes = 0;
    while (p < HAN_WORDS_BLOCK && b[p] != 0) {
        const std::size_t key_bytes = b[p];
        if (p + 2 + key_bytes > HAN_WORDS_BLOCK || !han_words_key_ok(b + p + 1, key_bytes) ||
            (before ? han_words_compare(before, before_bytes, b + p + 1, key_bytes) >= 0
                    : han_words_compare(r.key, r.bytes, b + p + 1, key_bytes) != 0)) {
            han_words_damaged("a block's keys are not in order");
            return HAN_WORDS_BROKEN;
        }
        const int order = han_words_compare(b + p + 1, key_bytes, key, bytes);
        const std::size_t count_at = p + 1 + key_bytes;
        if (order == 0) {
            *entry = count_at;
            return HAN_WORDS_FOUND;
        }
        if (order > 0)
            return HAN_WORDS_ABSENT;
        /* Past this entry's candidates to the next. */
        std::size_t q = count_at + 1;
        const std::uint8_t count = b[count_at];
        for (std::uint8_t n = 0; n < count && q < HAN_WORDS_BLOCK; n++) {
            q += 1u + b[q];
            if (q < HAN_WORDS_BLOCK)
                q += 1u + b[q];
        }
        if (count == 0 || q > HAN_WORDS_BLOCK) {
            han_words_damaged("an entry runs past its block");
            return HAN_WORDS_BROKEN;
        }
        before = b + p + 1;
        before_bytes = key_bytes;
        p = q;
    }
    return HAN_WORDS_ABSENT;
}

/* Where han_words_match_suffix puts the candidates. */
struct HanWordsOut {
    HanWordCandidate* out;
    std::uint16_t max;
    std::uint16_t n;
    std::uint8_t* area;
    std::size_t area_size;
    std::size_t used;
    bool full; /* a candidate did not fit: the list ends before it */
};

/* han_words_take:
 *  the candidates of the entry whose count stands at `at` in the block,
 *  checked, appended to the list as long as they fit; false when they are
 *  not as described.
 */
bool han_words_take(std::size_t at, std::uint8_t replaces, HanWordsOut* o)
{
    const std::uint8_t* b = han_words_block;
    const std::uint8_t count = b[at];
    std::size_t q = at + 1;
    for (std::uint8_t c = 0; c < count; c++) {
        if (q >= HAN_WORDS_BLOCK)
            return false;
        const std::uint8_t text_length = b[q];
        const std::size_t text = q + 1;
        if (text_length == 0 || text + text_length >= HAN_WORDS_BLOCK || !han_words_mixed_ok(b + text, text_length))
            return false;
        const std::uint8_t meaning_length = b[text + text_length];
        const std::size_t meaning = text + text_length + 1;
        if (meaning + meaning_length > HAN_WORDS_BLOCK || !han_words_mixed_ok(b + meaning, meaning_length))
            return false;
        q = meaning + meaning_length;
        o->full = o->full || o->n >= o->max || o->used + text_length + meaning_length > o->area_size;
        if (o->full)
            continue; /* the rest is checked, not kept */
        std::uint8_t* t = o->area + o->used;
        std::memcpy(t, b + text, text_length);
        std::memcpy(t + text_length, b + meaning, meaning_length);
        o->out[o->n++] = HanWordCandidate{t, text_length, replaces, t + text_length, meaning_length};
        o->used += text_length + meaning_length;
    }
    return true;
}

} // namespace

HanWordsStatus han_words_open(const char* path)
{
    han_words.open = false;
    if (!path || std::strlen(path) >= sizeof han_words.path)
        return han_words_missing(path ? path : "(none)");
    std::memcpy(han_words.path, path, std::strlen(path) + 1);
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        if (han_words_fetch) {
            han_words.status = HAN_WORDS_LATER;
            return HAN_WORDS_LATER;
        }
        return han_words_missing(path);
    }
    const HanWordsStatus status = han_words_read_header(f);
    std::fclose(f);
    return status;
}

HanWordsStatus han_words_status()
{
    return han_words.status;
}

void han_words_close()
{
    han_words.open = false;
    if (han_words.status == HAN_WORDS_OPEN || han_words.status == HAN_WORDS_LATER)
        han_words.status = HAN_WORDS_NONE;
}

std::uint16_t han_words_match_suffix(const std::uint8_t* word, std::size_t bytes, HanWordCandidate* out,
                                     std::uint16_t max, std::uint8_t* area, std::size_t area_size)
{
    if (han_words.status == HAN_WORDS_LATER) {
        /* The first lookup brings the file, once. */
        if (han_words_fetch && han_words_fetch(han_words.path))
            han_words_open_file();
        else
            han_words_missing(han_words.path);
    }
    if (!han_words.open || !word || bytes < 4 || bytes % 2 != 0)
        return 0;
    std::FILE* f = std::fopen(han_words.path, "rb");
    if (!f) {
        han_words_damaged("it can no longer be opened");
        return 0;
    }
    const std::size_t syllables = bytes / 2;
    HanWordsOut o{out, max, 0, area, area_size, 0, false};
    bool broken = false;
    for (std::size_t length = syllables < han_words.longest ? syllables : han_words.longest; length >= 2 && !broken;
         length--) {
        const std::uint8_t* key = word + 2 * (syllables - length);
        if (!han_words_key_ok(key, 2 * length))
            continue;
        std::size_t entry = 0;
        const HanWordsFound found = han_words_find(f, key, 2 * length, &entry);
        if (found == HAN_WORDS_BROKEN) {
            broken = true;
        } else if (found == HAN_WORDS_FOUND && !han_words_take(entry, static_cast<std::uint8_t>(2 * length), &o)) {
            han_words_damaged("a candidate is no mixed string of KS X 1001");
            broken = true;
        }
    }
    std::fclose(f);
    return broken ? 0 : o.n;
}

// hanja_dic.cpp - reading HANJA.DIC: the index once, a key's entries when
// the key is looked up.  Everything the file says is checked before it is
// used, so a damaged file can only make a lookup find nothing.
#include "hangul/hanja_dic.h"

#include <cstdio>
#include <cstring>

#include "hangul/utf8.h"
#include "report/report.h"

namespace {

/* The open dictionary: its path, and its index, with the end of the last
 * key's entries after the others' starts. */
struct HanDic {
    HanDicStatus status = HAN_DIC_NONE;
    bool open = false;
    char path[260] = "";
    std::uint16_t keys = 0;
    std::uint16_t key[HAN_DIC_MAX_KEYS];
    std::uint16_t count[HAN_DIC_MAX_KEYS];
    std::uint32_t start[HAN_DIC_MAX_KEYS + 1];
};

HanDic han_dic;

/* A key's entries as the last lookup read them. */
std::uint8_t han_dic_entries[HAN_DIC_MAX_ENTRY_BYTES];

std::uint16_t han_dic_le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t han_dic_le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<std::uint32_t>(p[3]) << 24;
}

/* han_dic_damaged:
 *  closes the dictionary as damaged, with one line saying where.
 */
HanDicStatus han_dic_damaged(const char* path, const char* what)
{
    han_dic.open = false;
    han_dic.status = HAN_DIC_DAMAGED;
    report_warn("dictionary %s is damaged (%s); the Hanja key does nothing", path, what);
    return HAN_DIC_DAMAGED;
}

/* han_dic_key_ok:
 *  whether a code can be a key: a syllable or a jamo, written as the
 *  conversions write it.
 */
bool han_dic_key_ok(std::uint16_t key)
{
    return han_dic_key(key) == key && key != 0;
}

/* han_dic_unreadable:
 *  a lookup that finds the key's entries damaged: the dictionary closed,
 *  nothing found.
 */
std::uint16_t han_dic_unreadable(const char* what)
{
    han_dic_damaged(han_dic.path, what);
    return 0;
}

} // namespace

JohabCode han_dic_key(JohabCode code)
{
    const JohabKind kind = johab_kind(code);
    if (kind == JOHAB_SYLLABLE)
        return code;
    if (kind == JOHAB_JAMO)
        return han_johab_from_unicode(han_unicode_from_johab(code));
    return 0;
}

HanDicStatus han_dic_open(const char* path)
{
    han_dic.open = false;
    han_dic.keys = 0;
    if (!path || std::strlen(path) >= sizeof han_dic.path) {
        han_dic.status = HAN_DIC_MISSING;
        report_warn("dictionary %s cannot be opened; the Hanja key does nothing", path ? path : "(none)");
        return HAN_DIC_MISSING;
    }
    std::FILE* f = std::fopen(path, "rb");
    if (!f) {
        han_dic.status = HAN_DIC_MISSING;
        report_warn("dictionary %s cannot be opened; the Hanja key does nothing", path);
        return HAN_DIC_MISSING;
    }
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0)
        size = std::ftell(f);
    std::uint8_t header[HAN_DIC_HEADER_SIZE];
    const bool read = size >= 0 && std::fseek(f, 0, SEEK_SET) == 0 &&
                      std::fread(header, 1, sizeof header, f) == sizeof header;
    if (!read) {
        std::fclose(f);
        return han_dic_damaged(path, "no header");
    }
    const std::uint16_t version = han_dic_le16(header + 4), keys = han_dic_le16(header + 6);
    const std::uint32_t entries = han_dic_le32(header + 8);
    if (std::memcmp(header, HAN_DIC_MAGIC, 4) != 0 || version != HAN_DIC_VERSION || han_dic_le32(header + 12)) {
        std::fclose(f);
        return han_dic_damaged(path, "not a dictionary of this version");
    }
    if (keys == 0 || keys > HAN_DIC_MAX_KEYS ||
        static_cast<unsigned long>(size) !=
            HAN_DIC_HEADER_SIZE + static_cast<unsigned long>(keys) * HAN_DIC_INDEX_RECORD + entries) {
        std::fclose(f);
        return han_dic_damaged(path, "its size is not what its header says");
    }
    /* The index, a record at a time, each checked against the one before. */
    for (std::uint16_t k = 0; k < keys; k++) {
        std::uint8_t record[HAN_DIC_INDEX_RECORD];
        if (std::fread(record, 1, sizeof record, f) != sizeof record) {
            std::fclose(f);
            return han_dic_damaged(path, "its index is cut short");
        }
        han_dic.key[k] = han_dic_le16(record);
        han_dic.count[k] = han_dic_le16(record + 2);
        han_dic.start[k] = han_dic_le32(record + 4);
        const bool ascending = k == 0 ? han_dic.start[0] == 0 : han_dic.key[k] > han_dic.key[k - 1] &&
                                                                    han_dic.start[k] > han_dic.start[k - 1];
        if (!ascending || !han_dic_key_ok(han_dic.key[k]) || han_dic.count[k] == 0 ||
            han_dic.count[k] > HAN_DIC_MAX_CANDIDATES || han_dic.start[k] >= entries) {
            std::fclose(f);
            return han_dic_damaged(path, "its index is not in order");
        }
    }
    std::fclose(f);
    han_dic.start[keys] = entries;
    /* Each key's entries: room for its candidates, and no more than a
     * lookup reads. */
    for (std::uint16_t k = 0; k < keys; k++) {
        const std::uint32_t bytes = han_dic.start[k + 1] - han_dic.start[k];
        if (bytes > HAN_DIC_MAX_ENTRY_BYTES || bytes < 3u * han_dic.count[k] ||
            bytes > (3u + 255u) * han_dic.count[k])
            return han_dic_damaged(path, "a key's entries are not the size of its candidates");
    }
    std::memcpy(han_dic.path, path, std::strlen(path) + 1);
    han_dic.keys = keys;
    han_dic.open = true;
    han_dic.status = HAN_DIC_OPEN;
    return HAN_DIC_OPEN;
}

HanDicStatus han_dic_status()
{
    return han_dic.status;
}

void han_dic_close()
{
    han_dic.open = false;
    han_dic.keys = 0;
    if (han_dic.status == HAN_DIC_OPEN)
        han_dic.status = HAN_DIC_NONE;
}

std::uint16_t han_dic_lookup(JohabCode key, HanDicCandidate* out, std::uint16_t max)
{
    if (!han_dic.open || key == 0)
        return 0;
    /* The index by binary search. */
    std::uint32_t lo = 0, hi = han_dic.keys;
    while (lo < hi) {
        const std::uint32_t mid = (lo + hi) / 2;
        if (han_dic.key[mid] < key)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo >= han_dic.keys || han_dic.key[lo] != key)
        return 0;
    const std::uint32_t first = han_dic.start[lo], bytes = han_dic.start[lo + 1] - first;
    const std::uint16_t count = han_dic.count[lo];
    const long at = static_cast<long>(HAN_DIC_HEADER_SIZE + static_cast<std::uint32_t>(han_dic.keys) * HAN_DIC_INDEX_RECORD +
                                      first);
    std::FILE* f = std::fopen(han_dic.path, "rb");
    if (!f)
        return han_dic_unreadable("it can no longer be opened");
    const bool read = std::fseek(f, at, SEEK_SET) == 0 && std::fread(han_dic_entries, 1, bytes, f) == bytes;
    std::fclose(f);
    if (!read)
        return han_dic_unreadable("a key's entries are cut short");
    /* Every candidate: a character of KS X 1001 other than a syllable, and
     * a meaning that is a mixed string within the entries. */
    std::uint32_t p = 0;
    for (std::uint16_t n = 0; n < count; n++) {
        if (p + 3 > bytes)
            return han_dic_unreadable("a key has fewer candidates than its index says");
        const JohabCode code = static_cast<JohabCode>(han_dic_entries[p] << 8 | han_dic_entries[p + 1]);
        const std::uint8_t length = han_dic_entries[p + 2];
        const JohabKind kind = johab_kind(code);
        if ((kind != JOHAB_HANJA && kind != JOHAB_SYMBOL && kind != JOHAB_JAMO) || p + 3 + length > bytes)
            return han_dic_unreadable("a candidate is no character of KS X 1001");
        const std::uint8_t* meaning = han_dic_entries + p + 3;
        for (std::uint32_t i = 0; i < length; i++) {
            if (meaning[i] == 0 || (meaning[i] >= 0x80 && (i + 1 >= length || meaning[++i] == 0)))
                return han_dic_unreadable("a meaning is no mixed string");
        }
        if (n < max)
            out[n] = HanDicCandidate{code, length, meaning};
        p += 3u + length;
    }
    if (p != bytes)
        return han_dic_unreadable("a key's entries run past its candidates");
    return count;
}

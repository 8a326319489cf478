// ksx1001.cpp - the way from Unicode to the symbols and hanja of KS X 1001,
// at run time: the tables of ksx1001_table.h turned round and sorted by the
// compiler, searched by halves.  A file of its own, so that a program that
// converts only between the Korean codes links nothing of the UTF-8 side.
#include <algorithm>

#include "hangul/utf8.h"

namespace {

/* The symbols (other than the compatibility jamo, which have combination
 * codes) and hanja of KS X 1001 by their Unicode characters: the tables of
 * ksx1001_table.h turned round and sorted by the compiler. */
constexpr std::size_t HAN_KS_REVERSE = 989 - 51 + JOHAB_HANJA_COUNT;

struct HanKsReverse {
    std::uint16_t ucs[HAN_KS_REVERSE];  /* ascending */
    JohabCode code[HAN_KS_REVERSE];     /* the code of ucs[k] */
};

constexpr HanKsReverse han_ks_reverse_build()
{
    /* Every character's code at the character, then the characters in
     * order: a sort in one pass over the plane, cheap for the compiler. */
    JohabCode by_ucs[0x10000] = {};
    for (std::uint16_t cell = 0; cell < JOHAB_SYMBOL_CELLS; cell++) {
        const JohabCode code = johab_from_ks(static_cast<std::uint8_t>(JOHAB_SYMBOL_ROW + cell / 94),
                                             static_cast<std::uint8_t>(cell % 94 + 1));
        if (johab_kind(code) == JOHAB_SYMBOL)
            by_ucs[han_ksx1001_symbol_ucs[cell]] = code;
    }
    for (std::uint16_t k = 0; k < JOHAB_HANJA_COUNT; k++)
        by_ucs[han_ksx1001_hanja_ucs[k]] = johab_from_ks(static_cast<std::uint8_t>(JOHAB_HANJA_ROW + k / 94),
                                                         static_cast<std::uint8_t>(k % 94 + 1));
    HanKsReverse r = {};
    std::size_t n = 0;
    for (std::uint32_t c = 0; c < 0x10000; c++)
        if (by_ucs[c] && n < HAN_KS_REVERSE) {
            r.ucs[n] = static_cast<std::uint16_t>(c);
            r.code[n++] = by_ucs[c];
        }
    return r;
}

constexpr HanKsReverse han_ks_reverse = han_ks_reverse_build();

/* han_ks_reverse_whole:
 *  Whether every entry is filled, each character once.
 */
constexpr bool han_ks_reverse_whole()
{
    for (std::size_t k = 1; k < HAN_KS_REVERSE; k++)
        if (han_ks_reverse.ucs[k] <= han_ks_reverse.ucs[k - 1])
            return false;
    return han_ks_reverse.ucs[0] >= 0xA1 && han_ks_reverse.code[HAN_KS_REVERSE - 1] != 0;
}
static_assert(han_ks_reverse_whole(), "938 symbols and 4888 hanja, each character once");

} // namespace

/* han_ks_from_unicode:
 *  A binary search of the table turned round.
 */
JohabCode han_ks_from_unicode(char32_t c)
{
    if (c < 0xA1 || c > 0xFFFF)
        return 0;
    const std::uint16_t* end = han_ks_reverse.ucs + HAN_KS_REVERSE;
    const std::uint16_t* at = std::lower_bound(han_ks_reverse.ucs, end, static_cast<std::uint16_t>(c));
    if (at == end || *at != c)
        return 0;
    return han_ks_reverse.code[at - han_ks_reverse.ucs];
}


// test_composed_codes.cpp - every code the composers can leave in the text
// goes through UTF-8 and back: the codes of the two-set, 390 and final
// composers, found by walking every state they reach from an empty cursor.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "hangul/cp949.h"
#include "hangul/utf8.h"
#include "ime/composer3.h"
#include "ime/ime.h"

namespace {

/* What a composer keeps between keys: the syllable at the cursor and, for
 * a three-set layout, what of its trail still holds for it. */
struct ComposerState {
    JohabCode code = 0;
    ImeTrail trail{};
};

/* composer_state_key:
 *  The state as one number, its trail cut to what the composer reads of
 *  it: a trail that does not hold for the syllable (another cursor, other
 *  jamo in its places) acts as none, and of one that holds only the places
 *  it names count.  So states that type alike are one.
 */
std::uint64_t composer_state_key(ComposerState* s)
{
    ImeTrail& t = s->trail;
    if (!ime_trail_holds(&t, 0, ime_word(s->code)) || t.joined == 0) {
        t = ImeTrail{};
    } else {
        t.word &= ime_trail_places(t.joined);
        for (int f = 0; f < 3; f++)
            if (!(t.joined & 1 << f))
                t.first[f] = 0;
    }
    return static_cast<std::uint64_t>(s->code) << 48 | static_cast<std::uint64_t>(t.word) << 32 |
           static_cast<std::uint64_t>(t.joined) << 24 | static_cast<std::uint64_t>(t.first[0]) << 16 |
           static_cast<std::uint64_t>(t.first[1]) << 8 | t.first[2];
}

/* composed_codes_walk:
 *  Every code a composer leaves in the text, composing or committed, over
 *  every key in both Shift states, Backspace and the commit (the right
 *  arrow), from every state reached from an empty cursor.  layout nullptr
 *  is the two-set composer.
 */
std::set<JohabCode> composed_codes_walk(const ImeJasoLayout* layout, std::size_t* states)
{
    std::set<JohabCode> codes;
    std::set<std::uint64_t> seen;
    std::vector<ComposerState> todo(1);
    seen.insert(composer_state_key(&todo[0]));
    auto reach = [&](const std::uint8_t* text, std::uint16_t cursor, ImeTrail trail) {
        ComposerState next;
        next.code = johab_read(text, cursor);
        next.trail = trail;
        /* The syllable goes back to the start of the text: a trail at its
         * cursor stays at it. */
        next.trail.cursor = static_cast<std::uint16_t>(trail.cursor - cursor);
        if (cursor == 2)
            codes.insert(johab_read(text, 0));
        if (next.code)
            codes.insert(next.code);
        if (seen.insert(composer_state_key(&next)).second)
            todo.push_back(next);
    };
    while (!todo.empty()) {
        const ComposerState s = todo.back();
        todo.pop_back();
        std::uint8_t text[8];
        ImeTrail trail;
        auto start = [&]() {
            std::memset(text, 0, sizeof text);
            text[0] = static_cast<std::uint8_t>(s.code >> 8);
            text[1] = static_cast<std::uint8_t>(s.code);
            trail = s.trail;
        };
        for (std::uint8_t shift = 0; shift < 2; shift++)
            for (std::uint8_t key = 0; key < 128; key++) {
                start();
                const std::uint16_t cursor = layout ? ime_compose_jaso(*layout, &trail, text, 0, key, shift)
                                                    : ime_compose_key(text, 0, key, shift);
                reach(text, cursor, trail);
            }
        start();
        if (layout)
            ime_take_back_jaso(&trail, text, 0);
        else
            ime_take_back_jamo(text, 0);
        reach(text, 0, trail);
        start();
        reach(text, ime_commit(text, 0), trail);
    }
    *states = seen.size();
    return codes;
}

/* glibc's UTF-8 of a Johab code, false when it has none. */
bool glibc_utf8(iconv_t cd, JohabCode code, std::string* out)
{
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    char buf[16];
    char *ip = in, *op = buf;
    std::size_t il = 2, ol = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == static_cast<std::size_t>(-1) || il != 0)
        return false;
    out->assign(buf, op);
    return true;
}

/* Every code each composer can make converts to UTF-8 and back to itself,
 * through the mixed-string conversions and through the readers of UTF-8
 * and Johab files; glibc's JOHAB reads the same characters wherever it has
 * one.  The syllables with a fill part (ㅓ over ㄹ from the two-set keys
 * j f, ㅇ over ㄴ from 390's j s) are among them, and the three-set
 * layouts' consonants alone as finals: glibc has none of those, which are
 * conjoining jamo here. */
TEST(ComposedCodes, EveryCodeTheComposersMakeGoesThroughUtf8AndBack)
{
    iconv_t cd = iconv_open("UTF-8", "JOHAB");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const struct {
        const char* name;
        const ImeJasoLayout* layout;
        JohabCode made; /* one code with a fill part it makes */
    } composers[] = {{"2", nullptr, 0x84E9}, {"390", &ime_jaso_390, 0xB445}, {"3final", &ime_jaso_3final, 0xB445}};
    for (const auto& composer : composers) {
        std::size_t states = 0;
        const std::set<JohabCode> codes = composed_codes_walk(composer.layout, &states);
        std::size_t partial = 0, glibc = 0;
        for (const JohabCode code : codes) {
            ASSERT_TRUE(johab_is_hangul(code)) << composer.name << std::hex << " " << code;
            const std::uint8_t text[3] = {static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code), 0};
            char utf8[HAN_UTF8_PER_CODE + 1];
            const HanConvResult r = han_johab_to_utf8(text, utf8, sizeof utf8);
            ASSERT_EQ(r.status, HAN_CONV_OK) << composer.name << std::hex << " " << code;
            std::uint8_t back[4] = {};
            ASSERT_EQ(han_utf8_to_johab(utf8, back, sizeof back).status, HAN_CONV_OK) << composer.name;
            EXPECT_EQ(johab_read(back, 0), code) << composer.name << " " << utf8;
            std::uint8_t read[4] = {};
            const HanConvResult u =
                han_code_to_johab(HAN_CODE_UTF8, reinterpret_cast<const std::uint8_t*>(utf8), r.length, read, 4, 0);
            EXPECT_TRUE(u.status == HAN_CONV_OK && johab_read(read, 0) == code) << composer.name << " " << utf8;
            const HanConvResult j = han_johab_import(text, 2, read, 4, 0);
            EXPECT_TRUE(j.status == HAN_CONV_OK && johab_read(read, 0) == code) << composer.name << std::hex << " " << code;
            partial += johab_kind(code) == JOHAB_PARTIAL;
            /* glibc has a character for exactly the codes that are one. */
            char32_t chars[HAN_CHARS_PER_CODE];
            const bool conjoining = han_johab_chars(code, chars) == 3;
            std::string theirs;
            if (glibc_utf8(cd, code, &theirs)) {
                glibc++;
                EXPECT_EQ(theirs, std::string(utf8, r.length)) << composer.name << std::hex << " " << code;
            }
            EXPECT_NE(conjoining, theirs.size() > 0) << composer.name << std::hex << " " << code;
        }
        EXPECT_EQ(codes.count(composer.made), 1u) << composer.name;
        EXPECT_GT(partial, 0u) << composer.name;
        /* Every modern syllable can be typed, whatever else is. */
        EXPECT_GE(glibc, 11172u) << composer.name;
        std::printf("%s: %zu states, %zu codes, %zu with a fill part, %zu glibc reads\n", composer.name, states,
                    codes.size(), partial, glibc);
    }
    iconv_close(cd);
}

} // namespace

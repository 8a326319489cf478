// test_peer.cpp - our composer beside libhangul's two-set keyboard "2" on
// real Korean words, and a long random typing session that must keep the
// text well formed.
#include <gtest/gtest.h>

#include <hangul.h>
#include <iconv.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "peer_words.h"
#include "type_keys.h"

namespace {

/* Our composer: every key, a commit at the end, then back to UTF-8. */
std::string ours_type(const std::vector<ImeKey>& keys)
{
    // The zero fill also ends the text, since the conversion below is given no length.
    std::uint8_t text[512] = {};
    std::uint16_t cursor = 0;
    for (const ImeKey& k : keys)
        cursor = ime_compose_key(text, cursor, k.code, k.shift);
    // The cursor stays on the syllable still being composed (after 한 alone it is still 0), so the
    // last one needs a commit. The new cursor is dropped because the conversion reads from the
    // start.
    ime_commit(text, cursor);
    char utf8[800];
    // The bracketed text equals no dictionary word, so a failed conversion is counted by the
    // caller as a difference.
    if (han_johab_to_utf8(text, utf8, sizeof utf8).status != HAN_CONV_OK)
        return "(no UTF-8 form)";
    return utf8;
}

/* UCS-4 from libhangul to UTF-8. */
void peer_append_utf8(const ucschar* s, std::string* out)
{
    for (; *s; s++) {
        const char32_t c = *s;
        // Up to three bytes are written, which covers codes through U+FFFF and so the Hangul
        // syllables and jamo: U+AC00 becomes EA B0 80.
        if (c < 0x80) {
            *out += static_cast<char>(c);
        } else if (c < 0x800) {
            *out += static_cast<char>(0xC0 | (c >> 6));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out += static_cast<char>(0xE0 | (c >> 12));
            *out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

/* libhangul: the same keys as the characters on their caps; '\b' is its
 * backspace. */
std::string peer_type(HangulInputContext* hic, const std::vector<ImeKey>& keys)
{
    std::string out;
    // One context serves all the words, so whatever the last one left must go first.
    hangul_ic_reset(hic);
    for (const ImeKey& k : keys) {
        // The commit string belongs to the latest key only and has to be collected before the next
        // one is processed.
        hangul_ic_process(hic, ime_scan_to_ascii(k.code, k.shift));
        peer_append_utf8(hangul_ic_get_commit_string(hic), &out);
    }
    // The last syllable is still in the preedit; the flush ends it and hands it over.
    peer_append_utf8(hangul_ic_flush(hic), &out);
    return out;
}

// Both composers get the same keys, and the word itself is the third side of the comparison, so a
// mistake they shared would still fail.
TEST(ImePeer, RealWordsTypeAsLibhangulTypesThem)
{
    const std::vector<std::string> words = peer_words();
    // With an empty list the loop below would pass without testing anything.
    ASSERT_GT(words.size(), 10000u) << "word list " << PEER_WORD_LIST << " (libhangul-data) missing?";
    HangulInputContext* hic = hangul_ic_new("2");
    ASSERT_NE(hic, nullptr);
    std::size_t differences = 0;
    for (const std::string& word : words) {
        std::vector<ImeKey> keys;
        // Mode 1 starts in Hangul mode, so no Shift+Space is put before the word's keys.
        ASSERT_TRUE(ime_utf8_to_keys(word.c_str(), 1, &keys).ok) << word;
        const std::string ours = ours_type(keys);
        const std::string peer = peer_type(hic, keys);
        if (ours != word || peer != word) {
            if (++differences <= 20)
                ADD_FAILURE() << word << ": ours " << ours << ", libhangul " << peer;
        }
    }
    hangul_ic_delete(hic);
    EXPECT_EQ(differences, 0u) << "of " << words.size() << " words";
    RecordProperty("words", static_cast<int>(words.size()));
}

/* Where the two differ on purpose: Backspace takes back the last jamo of
 * the composing syllable, a compound vowel or final as a whole, where
 * libhangul takes back the last key. */
struct TakeBackCase {
    const char* keys; /* '\b' is Backspace */
    const char* ours;
    const char* peer;
};

const TakeBackCase take_back_cases[] = {
    {"rhk\b", "ㄱ", "고"},    /* ㄱㅗㅏ: ㅘ goes whole */
    {"ekfr\b", "다", "달"},   /* ㄷㅏㄹㄱ: ㄺ goes whole */
    {"dkf\b", "아", "아"},    /* a single final: the same */
    {"k\b", "ㅏ", ""},        /* a syllable begun with a vowel stays */
};

// The peer column is checked as well as ours, so the test also notices when libhangul's own
// behaviour changes.
TEST(ImePeer, TakeBackDiffersFromLibhangulOnCompounds)
{
    HangulInputContext* hic = hangul_ic_new("2");
    for (const TakeBackCase& c : take_back_cases) {
        std::uint8_t text[32] = {};
        const std::uint16_t cursor = test_type(text, 0, c.keys);
        ime_commit(text, cursor);
        char utf8[64];
        han_johab_to_utf8(text, utf8, sizeof utf8);
        EXPECT_STREQ(utf8, c.ours) << test_hex(text);

        std::string peer;
        hangul_ic_reset(hic);
        for (const char* k = c.keys; *k; k++) {
            if (*k == '\b')
                hangul_ic_backspace(hic);
            else
                hangul_ic_process(hic, *k);
            peer_append_utf8(hangul_ic_get_commit_string(hic), &peer);
        }
        // For "k\b" the backspace has emptied the context, so the flush adds nothing and the peer
        // text stays "".
        peer_append_utf8(hangul_ic_flush(hic), &peer);
        EXPECT_EQ(peer, c.peer) << c.keys;
    }
    hangul_ic_delete(hic);
}

/* Field values that name a jamo or the fill. */
bool field_values_assigned(JohabCode code)
{
    // The index tables give 0 for a fill as well as for an unassigned value, so the fills (1, 2
    // and 1) are let through by name. 0x8465 splits into initial 1, medial 3 and final 5: it
    // passes with the initial fill, ㅏ and ㄴ.
    const std::uint8_t i = johab_initial(code), m = johab_medial(code), f = johab_final(code);
    return (i == 1 || johab_initial_index[i] != 0) && (m == 2 || johab_medial_index[m] != 0) &&
           (f == 1 || johab_final_index[f] != 0);
}

// After each random step the text is checked in three parts: finished codes before the cursor, the
// composing code at it, and zeros behind. The slower iconv check runs only when the buffer is
// nearly full and once at the end.
TEST(ImePeer, RandomTypingKeepsTheTextWellFormed)
{
    iconv_t cd = iconv_open("UTF-8", "JOHAB");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << "glibc iconv without JOHAB";
    // A fixed seed repeats the same stream, so the step number in a failure message is enough to
    // find it again.
    std::mt19937 random(20261222);
    static const char letters[] = "qwertyuiopasdfghjklzxcvbnm";
    constexpr std::uint16_t SIZE = 256;
    std::uint8_t text[SIZE + 4] = {};
    std::uint16_t cursor = 0;
    std::size_t codes_checked = 0, vowel_first_with_final = 0;

    /* Every code up to the composing one (included) through iconv. */
    auto check_with_iconv = [&](std::uint16_t end) {
        // The end lies two past the cursor. With nothing composing, the last pair is two zero
        // bytes, which iconv converts as two NULs.
        for (std::uint16_t p = 0; p + 1 < end; p += 2) {
            const JohabCode code = johab_read(text, p);
            codes_checked++;
            if (johab_initial(code) == 1 && johab_final(code) != 1) {
                vowel_first_with_final++; /* such as 0x8465: no Unicode form */
                continue;
            }
            char in[2] = {static_cast<char>(text[p]), static_cast<char>(text[p + 1])};
            char out[8];
            // iconv moves these pointers and lowers the counts, so each code needs fresh ones.
            char* inp = in;
            char* outp = out;
            std::size_t inleft = 2, outleft = sizeof out;
            // The call with null buffers puts the descriptor back in its initial state, so one
            // code cannot affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<std::size_t>(-1))
                << "code " << std::hex << code << " has no Unicode form";
        }
    };

    // Of 100 draws, 0 to 84 type a letter, 85 to 91 commit and 92 to 99 take back a jamo. Commits
    // and take-backs also come when nothing is composing, and must leave the text well formed then
    // too.
    for (int step = 0; step < 300000; step++) {
        const unsigned r = random() % 100;
        if (r < 85) {
            const char key = letters[random() % 26];
            cursor = ime_compose_key(text, cursor, test_letter_code(key), random() % 3 == 0 ? 1 : 0);
        } else if (r < 92) {
            cursor = ime_commit(text, cursor);
        } else {
            ime_take_back_jamo(text, cursor);
        }

        ASSERT_EQ(cursor % 2, 0);
        // A step starts with the cursor even and below 248, so at most 246, because the buffer
        // restarts from there on. The limit of 252 keeps the composing code's two bytes inside
        // SIZE.
        ASSERT_LE(cursor, SIZE - 4);
        for (std::uint16_t p = 0; p < cursor; p += 2) {
            const JohabCode code = johab_read(text, p);
            ASSERT_TRUE(johab_is_hangul(code)) << "at " << p << " step " << step;
            ASSERT_TRUE(field_values_assigned(code)) << std::hex << code << " step " << std::dec << step;
        }
        const JohabCode composing = johab_read(text, cursor);
        if (text[cursor] != 0)
            ASSERT_TRUE(johab_is_hangul(composing) && field_values_assigned(composing))
                << std::hex << composing << " step " << std::dec << step;
        else
            ASSERT_EQ(text[cursor + 1], 0) << "step " << step;
        // The four bytes past SIZE are included, so a write just beyond the text shows up here.
        for (std::uint16_t p = cursor + 2; p < SIZE + 4; p++)
            ASSERT_EQ(text[p], 0) << "byte " << p << " after the composing syllable, step " << step;

        // The codes are checked before the buffer is wiped. The whole of it is cleared, since the
        // checks above expect zeros behind the new cursor.
        if (cursor >= SIZE - 8) {
            check_with_iconv(static_cast<std::uint16_t>(cursor + 2));
            std::fill(text, text + SIZE + 4, 0);
            cursor = 0;
        }
    }
    // The text typed since the last restart has not been through iconv yet.
    check_with_iconv(static_cast<std::uint16_t>(cursor + 2));
    iconv_close(cd);
    // These two counts show that the stream really reached the cases above, so the test cannot
    // pass by checking little.
    EXPECT_GT(codes_checked, 100000u);
    EXPECT_GT(vowel_first_with_final, 0u) << "the stream should reach such syllables too";
}

} // namespace

// test_peer3.cpp - the three-set composer beside libhangul's keyboards "39"
// (390) and "3f" (final): each key of the tables, the dictionary's words,
// and random typing with letters, digits, punctuation, Shift, Space and
// Backspace, compared key by key.
//
// Both sides are written in one form for the comparison: every syllable as
// its conjoining jamo, initial (or its filler U+115F), medial (or U+1160)
// and the final if there is one (libhangul's jamo output, which tells a
// lone initial from a lone final), and characters as themselves.
// libhangul runs with its default options.  Where we do not follow it on
// purpose, the driver of libhangul below says so and brings it back in step.
#include <gtest/gtest.h>

#include <hangul.h>

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "hangul/hangul.h"
#include "hangul/utf8.h"
#include "ime/ime.h"
#include "ime/ime_keys.h"
#include "peer_words.h"

namespace {

struct PeerLayout {
    ImeLayoutId layout;
    const char* keyboard; /* libhangul's id */
    const ImeJasoLayout* table;
};
const PeerLayout peer_layouts[] = {
    {IME_LAYOUT_390, "39", &ime_jaso_390},
    {IME_LAYOUT_3FINAL, "3f", &ime_jaso_3final},
};

/* The main block's keys and Space, which libhangul knows by their US
 * characters (the keypad's *, - and + reach it as the same characters as
 * main keys, so they are left out: on our keyboard they type their own
 * characters in every layout). */
std::vector<std::uint8_t> main_keys()
{
    std::vector<std::uint8_t> keys;
    for (std::uint8_t code = 0; code < 0x37; code++)
        if (ime_scan_to_ascii(code, 0) != 0)
            keys.push_back(code);
    keys.push_back(0x39);
    return keys;
}

/* Characters of the final layout that the toolkit's text has no form for,
 * and the ASCII characters our table types instead. */
char32_t peer_stand_in(char32_t c)
{
    switch (c) {
    case 0x00B7: /* · */
        return '.';
    case 0x201C: /* “ */
    case 0x201D: /* ” */
        return '"';
    case 0x203B: /* ※ */
        return '*';
    default:
        return c;
    }
}

/* The jamo form of a Johab code: initial, medial, final if any. */
void jamo_form(JohabCode code, std::u32string* out)
{
    const std::uint8_t i = johab_initial_index[johab_initial(code)];
    const std::uint8_t m = johab_medial_index[johab_medial(code)];
    const std::uint8_t f = johab_final_index[johab_final(code)];
    *out += i ? char32_t(0x1100 + i - 1) : char32_t(0x115F);
    *out += m ? char32_t(0x1161 + m - 1) : char32_t(0x1160);
    if (f)
        *out += char32_t(0x11A7 + f);
}

/* Our side: the text up to and with the composing syllable. */
std::u32string ours_form(const std::uint8_t* text)
{
    std::u32string out;
    for (std::size_t p = 0; text[p];) {
        if (text[p] >= 0x80) {
            jamo_form(johab_read(text, static_cast<std::uint16_t>(p)), &out);
            p += 2;
        } else {
            out += char32_t(text[p++]);
        }
    }
    return out;
}

/* Our side, as the line editor types in Hangul mode: a jamo key composes,
 * any other key commits and puts its character after the syllable,
 * Backspace takes back a key of the composing syllable or, without one,
 * deletes the character before the cursor. */
struct OursTypist {
    const ImeJasoLayout* table;
    std::uint8_t text[1024] = {};
    std::uint16_t cursor = 0;
    ImeTrail trail{};

    void key(std::uint8_t code, std::uint8_t shift)
    {
        const ImeJasoKey& k = table->keys[shift][code];
        if (k.field != IME_CHARACTER) {
            cursor = ime_compose_jaso(*table, &trail, text, cursor, code, shift);
        } else if (k.value) {
            cursor = ime_commit(text, cursor);
            text[cursor++] = k.value;
        }
    }
    void backspace()
    {
        if (text[cursor] >= 0x80) {
            ime_take_back_jaso(&trail, text, cursor);
            return;
        }
        cursor = ime_edit_delete_before(text, cursor);
    }
    std::u32string form() const { return ours_form(text); }
};

/* The units of libhangul's jamo output: a syllable (initial or filler,
 * medial or filler, final if any) or one character. */
void peer_units(const ucschar* s, std::vector<std::u32string>* units)
{
    while (*s) {
        const char32_t c = *s;
        if ((c >= 0x1100 && c <= 0x1112) || c == 0x115F) {
            std::u32string u(1, c);
            s++;
            if (*s == 0x1160 || (*s >= 0x1161 && *s <= 0x1175))
                u += char32_t(*s++);
            if (*s >= 0x11A8 && *s <= 0x11C2)
                u += char32_t(*s++);
            units->push_back(u);
        } else {
            units->push_back(std::u32string(1, peer_stand_in(c)));
            s++;
        }
    }
}

/* libhangul's side, on the keys' US characters.  It differs from ours on
 * purpose in one place: its default combination table also joins two
 * initials into a compound final (ㄱ and ㅅ typed as initials become the
 * initial ㄱ with the final ㄳ, where 390 means the syllables ㄱ and ㅅ).
 * When a key does that, the driver takes it back, commits, and types it
 * again, which is what our composer does at once. */
struct PeerTypist {
    HangulInputContext* hic;
    std::vector<std::u32string> units; /* committed */
    std::size_t initials_kept_apart = 0;

    explicit PeerTypist(const char* keyboard) : hic(hangul_ic_new(keyboard))
    {
        hangul_ic_set_output_mode(hic, HANGUL_OUTPUT_JAMO);
    }
    ~PeerTypist() { hangul_ic_delete(hic); }

    std::u32string preedit() const
    {
        std::u32string out;
        for (const ucschar* s = hangul_ic_get_preedit_string(hic); *s; s++)
            out += char32_t(*s);
        return out;
    }
    void take_commit() { peer_units(hangul_ic_get_commit_string(hic), &units); }

    void key(char ascii, bool is_initial)
    {
        const std::u32string before = preedit();
        const bool lone_initial = before.size() == 2 && before[1] == 0x1160 && before[0] != 0x115F;
        const bool handled = hangul_ic_process(hic, ascii);
        take_commit();
        if (lone_initial && is_initial && preedit().size() == 3) {
            initials_kept_apart++;
            hangul_ic_backspace(hic);
            peer_units(hangul_ic_flush(hic), &units);
            hangul_ic_process(hic, ascii);
            take_commit();
        }
        if (!handled)
            units.push_back(std::u32string(1, char32_t(static_cast<unsigned char>(ascii))));
    }
    void backspace()
    {
        if (!hangul_ic_backspace(hic) && !units.empty())
            units.pop_back();
    }
    std::u32string form() const
    {
        std::u32string out;
        for (const std::u32string& u : units)
            out += u;
        return out + preedit();
    }
};

std::string hex_form(const std::u32string& s)
{
    std::string out;
    char buf[12];
    for (char32_t c : s) {
        std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

/* ---- the tables ---- */

TEST(ImePeer3, EveryKeyTypesWhatLibhangulsKeyboardTypes)
{
    for (const PeerLayout& l : peer_layouts) {
        for (std::uint8_t code : main_keys())
            for (std::uint8_t shift = 0; shift < 2; shift++) {
                OursTypist ours{l.table};
                ours.key(code, shift);
                PeerTypist peer(l.keyboard);
                peer.key(static_cast<char>(ime_scan_to_ascii(code, shift)), false);
                EXPECT_EQ(ours.form(), peer.form())
                    << l.keyboard << " key " << ime_scan_to_ascii(code, shift) << ": ours " << hex_form(ours.form())
                    << ", libhangul " << hex_form(peer.form());
            }
        /* The keys with no US character here type their own everywhere. */
        for (std::uint8_t code : {0x37, 0x4A, 0x4E})
            for (std::uint8_t shift = 0; shift < 2; shift++)
                EXPECT_EQ(l.table->keys[shift][code].value, ime_scan_to_ascii(code, shift)) << int(code);
        /* And every other code types nothing, as on the US keyboard. */
        for (int code = 0; code < 128; code++)
            for (int shift = 0; shift < 2; shift++)
                if (ime_scan_to_ascii(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(shift)) == 0) {
                    EXPECT_TRUE(l.table->keys[shift][code].field == IME_CHARACTER &&
                                l.table->keys[shift][code].value == 0)
                        << int(code);
                }
    }
}

/* ---- the dictionary's words ---- */

std::string utf8_of(const ucschar* s)
{
    std::string out;
    for (; *s; s++) {
        const char32_t c = *s;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

/* Restores the two-set layout after a test that chose another. */
class ImePeer3Layout : public ::testing::Test {
protected:
    void TearDown() override { ime_set_layout(IME_LAYOUT_2SET); }
};

TEST_F(ImePeer3Layout, RealWordsTypeAsLibhangulTypesThem)
{
    const std::vector<std::string> words = peer_words();
    ASSERT_GT(words.size(), 10000u) << "word list " << PEER_WORD_LIST << " (libhangul-data) missing?";
    for (const PeerLayout& l : peer_layouts) {
        ime_set_layout(l.layout);
        HangulInputContext* hic = hangul_ic_new(l.keyboard);
        ASSERT_NE(hic, nullptr);
        std::size_t differences = 0;
        for (const std::string& word : words) {
            std::vector<ImeKey> keys;
            ASSERT_TRUE(ime_utf8_to_keys(word.c_str(), 1, &keys).ok) << word;
            std::uint8_t text[512] = {};
            std::uint16_t cursor = 0;
            for (const ImeKey& k : keys)
                cursor = ime_compose_jaso(*l.table, nullptr, text, cursor, k.code, k.shift);
            char ours[800];
            han_johab_to_utf8(text, ours, sizeof ours);
            std::string peer;
            hangul_ic_reset(hic);
            for (const ImeKey& k : keys) {
                hangul_ic_process(hic, ime_scan_to_ascii(k.code, k.shift));
                peer += utf8_of(hangul_ic_get_commit_string(hic));
            }
            peer += utf8_of(hangul_ic_flush(hic));
            if (word != ours || word != peer) {
                if (++differences <= 20)
                    ADD_FAILURE() << l.keyboard << " " << word << ": ours " << ours << ", libhangul " << peer;
            }
        }
        hangul_ic_delete(hic);
        EXPECT_EQ(differences, 0u) << l.keyboard << ", of " << words.size() << " words";
    }
}

/* ---- random typing ---- */

TEST(ImePeer3, RandomTypingMatchesLibhangulKeyByKey)
{
    const std::vector<std::uint8_t> keys = main_keys();
    for (const PeerLayout& l : peer_layouts) {
        std::mt19937 random(20261223);
        std::size_t differences = 0, kept_apart = 0, keys_typed = 0, backspaces = 0;
        for (int stream = 0; stream < 1500 && differences < 5; stream++) {
            OursTypist ours{l.table};
            PeerTypist peer(l.keyboard);
            std::string script; /* for the failure message */
            for (int step = 0; step < 80; step++) {
                const unsigned r = random() % 100;
                if (r < 12) {
                    ours.backspace();
                    peer.backspace();
                    script += "{BS}";
                    backspaces++;
                } else {
                    const std::uint8_t code = keys[random() % keys.size()];
                    const std::uint8_t shift = random() % 3 == 0 ? 1 : 0;
                    const char ascii = static_cast<char>(ime_scan_to_ascii(code, shift));
                    ours.key(code, shift);
                    peer.key(ascii, l.table->keys[shift][code].field == IME_INITIAL);
                    script += ascii;
                    keys_typed++;
                }
                if (ours.form() != peer.form()) {
                    ADD_FAILURE() << l.keyboard << " after '" << script << "': ours " << hex_form(ours.form())
                                  << ", libhangul " << hex_form(peer.form());
                    differences++;
                    break;
                }
            }
            kept_apart += peer.initials_kept_apart;
        }
        EXPECT_EQ(differences, 0u) << l.keyboard;
        EXPECT_GT(keys_typed, 100000u);
        EXPECT_GT(backspaces, 10000u);
        EXPECT_GT(kept_apart, 0u) << l.keyboard << ": the streams should reach two initials that libhangul joins";
    }
}

} // namespace

// test_peer3.cpp - the layouts whose keys name their jamo's place beside
// libhangul's keyboards of the same name: the three-set "39" (390), "3f"
// (final), "3s" (noshift) and "32" (on the two-set keys), Ahnmatae "ahn"
// and romaja "ro".  Each key of the tables, the dictionary's words, and
// random typing with letters, digits, punctuation, Shift, Space and
// Backspace, compared key by key; and Ahnmatae's chords, in any order.
//
// Both sides are written in one form for the comparison: every syllable as
// its conjoining jamo, initial (or its filler U+115F), medial (or U+1160)
// and the final if there is one (libhangul's jamo output, which tells a
// lone initial from a lone final), and characters as themselves.
// libhangul runs with its default options.  Where we do not follow it on
// purpose, the driver of libhangul below says so and brings it back in step.
#include <gtest/gtest.h>

#include <hangul.h>

#include <algorithm>
#include <cstring>
#include <random>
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
};
const PeerLayout peer_layouts[] = {
    {IME_LAYOUT_390, "39"},      {IME_LAYOUT_3FINAL, "3f"}, {IME_LAYOUT_3NOSHIFT, "3s"},
    {IME_LAYOUT_3ON2, "32"},     {IME_LAYOUT_ROMAJA, "ro"}, {IME_LAYOUT_AHNMATAE, "ahn"},
};

/* Each test types in one layout at a time and leaves two-set behind. */
class ImePeer3 : public ::testing::Test {
protected:
    void TearDown() override { ime_set_layout(IME_LAYOUT_2SET); }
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

/* The jamo form of a Johab code: initial, medial, final if any; a symbol
 * of KS X 1001 as its character. */
void jamo_form(JohabCode code, std::u32string* out)
{
    if (johab_kind(code) == JOHAB_SYMBOL || johab_kind(code) == JOHAB_HANJA) {
        *out += han_unicode_from_johab(code);
        return;
    }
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

/* Our side, in the current layout as the line editor types in Hangul mode:
 * a jamo key composes, any other key commits and puts its character (one
 * byte or two) after the syllable, Backspace takes back a key of the
 * composing syllable or, without one, deletes the character before the
 * cursor, the right arrow commits. */
struct OursTypist {
    std::uint8_t text[1024] = {};
    std::uint16_t cursor = 0;
    ImeTrail trail{};

    void key(std::uint8_t code, std::uint8_t shift)
    {
        if (code == IME_KEY_RIGHT) {
            cursor = ime_commit(text, cursor);
        } else if (ime_hangul_is_jamo(code, shift)) {
            cursor = ime_hangul_compose(&trail, text, cursor, code, shift);
        } else if (const std::uint16_t c = ime_hangul_char(code, shift)) {
            cursor = ime_commit(text, cursor);
            if (c >= 0x80) {
                ime_write_code(text, cursor, c);
                cursor = static_cast<std::uint16_t>(cursor + 2);
            } else {
                text[cursor++] = static_cast<std::uint8_t>(c);
            }
        }
    }
    void chord(const ImeChord& keys) { cursor = ime_hangul_compose_chord(&trail, text, cursor, keys); }
    void backspace()
    {
        if (text[cursor] >= 0x80)
            ime_hangul_take_back(&trail, text, cursor);
        else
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
            units->push_back(std::u32string(1, c));
            s++;
        }
    }
}

/* libhangul's side, on the keys' US characters.  It differs from ours on
 * purpose in three places, where the driver brings it back in step:
 * - Its default combination table (the three-set layouts') also joins two
 *   initials into a compound final (ㄱ and ㅅ typed as initials become the
 *   initial ㄱ with the final ㄳ, where the layout means the syllables ㄱ
 *   and ㅅ).  When a key does that, the driver takes it back, commits, and
 *   types it again, which is what our composer does at once.
 * - Its Ahnmatae puts seven letters of old Hangul on Shift (ᅀ ᅙ ᅌ ᆞ ᇰ ᇫ
 *   ᇹ), which Johab cannot hold: ours types the key's plain jamo there, the
 *   modern letter the old one became, and the driver types the plain key.
 * - Its Ahnmatae makes the old final ᇎ of ㄹ and ㄷ, which Johab cannot
 *   hold either: ours begins the next syllable with ㄷ instead (ㄾ is ㄹ
 *   with ㅎ and then ㄷ), and the driver takes the key back, commits and
 *   types it again. */
struct PeerTypist {
    HangulInputContext* hic;
    bool ahnmatae;
    bool romaja;
    std::vector<std::u32string> units; /* committed */
    std::size_t kept_apart = 0;        /* keys the driver typed again */

    explicit PeerTypist(const char* keyboard)
        : hic(hangul_ic_new(keyboard)), ahnmatae(std::string(keyboard) == "ahn"),
          romaja(std::string(keyboard) == "ro")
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

    /* Ahnmatae's old letters on Shift: the plain key's character. */
    static char ahnmatae_plain(char ascii)
    {
        const char* old = "BGJNTW?";
        const char* plain = "bgjntw/";
        const char* at = std::strchr(old, ascii);
        return ascii && at ? plain[at - old] : ascii;
    }

    /* One key; `is_initial`: ours types an initial with it. */
    void key(char ascii, bool is_initial)
    {
        if (ahnmatae)
            ascii = ahnmatae_plain(ascii);
        const std::u32string before = preedit();
        const bool lone_initial = before.size() == 2 && before[1] == 0x1160 && before[0] != 0x115F;
        const bool handled = hangul_ic_process(hic, ascii);
        take_commit();
        const std::u32string after = preedit();
        const bool initials_joined = !ahnmatae && !romaja && is_initial && lone_initial && after.size() == 3;
        const bool old_final = ahnmatae && after.size() == 3 && after[2] == 0x11CE;
        if (initials_joined || old_final) {
            kept_apart++;
            hangul_ic_backspace(hic);
            peer_units(hangul_ic_flush(hic), &units);
            hangul_ic_process(hic, ascii);
            take_commit();
        }
        if (!handled)
            units.push_back(std::u32string(1, char32_t(static_cast<unsigned char>(ascii))));
    }
    void commit() { peer_units(hangul_ic_flush(hic), &units); }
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

TEST_F(ImePeer3, EveryKeyTypesWhatLibhangulsKeyboardTypes)
{
    for (const PeerLayout& l : peer_layouts) {
        ime_set_layout(l.layout);
        const ImeJasoLayout* table = ime_jaso_layout(l.layout);
        ASSERT_NE(table, nullptr);
        for (std::uint8_t code : main_keys())
            for (std::uint8_t shift = 0; shift < 2; shift++) {
                OursTypist ours;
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
                EXPECT_EQ(table->keys[shift][code].character, ime_scan_to_ascii(code, shift)) << int(code);
        /* And every other code types nothing, as on the US keyboard. */
        for (int code = 0; code < 128; code++)
            for (int shift = 0; shift < 2; shift++)
                if (ime_scan_to_ascii(static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(shift)) == 0) {
                    EXPECT_TRUE(table->keys[shift][code].field == IME_CHARACTER &&
                                table->keys[shift][code].character == 0)
                        << int(code);
                }
    }
}

/* ---- the dictionary's words ---- */

TEST_F(ImePeer3, RealWordsTypeAsLibhangulTypesThem)
{
    const std::vector<std::string> words = peer_words();
    ASSERT_GT(words.size(), 10000u) << "word list " << PEER_WORD_LIST << " (libhangul-data) missing?";
    for (const PeerLayout& l : peer_layouts) {
        ime_set_layout(l.layout);
        std::size_t differences = 0, commits = 0;
        for (const std::string& word : words) {
            std::vector<ImeKey> keys;
            ASSERT_TRUE(ime_utf8_to_keys(word.c_str(), 1, &keys).ok) << l.keyboard << " " << word;
            OursTypist ours;
            PeerTypist peer(l.keyboard);
            for (const ImeKey& k : keys) {
                ours.key(k.code, k.shift);
                if (k.code == IME_KEY_RIGHT) {
                    peer.commit();
                    commits++;
                } else {
                    peer.key(static_cast<char>(ime_scan_to_ascii(k.code, k.shift)),
                             ime_jaso_layout(l.layout)->keys[k.shift][k.code].field == IME_INITIAL);
                }
            }
            ours.cursor = ime_commit(ours.text, ours.cursor);
            char utf8[800];
            han_johab_to_utf8(ours.text, utf8, sizeof utf8);
            if (word != utf8 || ours.form() != peer.form()) {
                if (++differences <= 20)
                    ADD_FAILURE() << l.keyboard << " " << word << ": ours " << utf8 << " "
                                  << hex_form(ours.form()) << ", libhangul " << hex_form(peer.form());
            }
        }
        EXPECT_EQ(differences, 0u) << l.keyboard << ", of " << words.size() << " words";
        if (l.layout == IME_LAYOUT_ROMAJA) {
            EXPECT_GT(commits, 1000u) << "romaja words need the right arrow between syllables (한국: han, gug)";
        }
    }
}

/* ---- random typing ---- */

TEST_F(ImePeer3, RandomTypingMatchesLibhangulKeyByKey)
{
    const std::vector<std::uint8_t> keys = main_keys();
    for (const PeerLayout& l : peer_layouts) {
        ime_set_layout(l.layout);
        std::mt19937 random(20261223);
        std::size_t differences = 0, kept_apart = 0, keys_typed = 0, backspaces = 0;
        for (int stream = 0; stream < 1500 && differences < 5; stream++) {
            OursTypist ours;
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
                    peer.key(ascii, ime_jaso_layout(l.layout)->keys[shift][code].field == IME_INITIAL);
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
            kept_apart += peer.kept_apart;
        }
        EXPECT_EQ(differences, 0u) << l.keyboard;
        EXPECT_GT(keys_typed, 100000u);
        EXPECT_GT(backspaces, 10000u);
        if (l.layout != IME_LAYOUT_ROMAJA) {
            EXPECT_GT(kept_apart, 0u) << l.keyboard << ": the streams should reach the keys the driver types again";
        }
    }
}

/* ---- Ahnmatae's chords ---- */

/* Each syllable of the dictionary's words pressed as one chord, its keys in
 * a random order (and Shift on some), makes that syllable: the chord puts
 * them in the syllable's order and each place's keys in one that joins. */
TEST_F(ImePeer3, AhnmataeChordsInAnyOrderMakeTheirSyllable)
{
    ime_set_layout(IME_LAYOUT_AHNMATAE);
    const std::vector<std::string> words = peer_words();
    ASSERT_GT(words.size(), 10000u);
    std::mt19937 random(35);
    std::size_t differences = 0, chords = 0, three_finals = 0;
    for (std::size_t w = 0; w < words.size(); w += 7) {
        const std::string& word = words[w];
        OursTypist ours;
        for (std::size_t i = 0; i < word.size(); i += 3) {
            std::vector<ImeKey> keys;
            ASSERT_TRUE(ime_utf8_to_keys(word.substr(i, 3).c_str(), 1, &keys).ok) << word;
            ImeChord chord{};
            for (const ImeKey& k : keys)
                if (k.code != IME_KEY_RIGHT && chord.count < IME_CHORD_KEYS) {
                    chord.code[chord.count] = k.code;
                    /* Shift held where it leaves the key's jamo as it is. */
                    const ImeJasoKey& plain = ime_jaso_ahnmatae.keys[0][k.code];
                    const ImeJasoKey& shifted = ime_jaso_ahnmatae.keys[1][k.code];
                    const bool same = plain.field == shifted.field && plain.value == shifted.value;
                    chord.shift[chord.count] = static_cast<std::uint8_t>(k.shift | (same && random() % 4 == 0));
                    chord.count++;
                }
            for (int n = chord.count - 1; n > 0; n--) {
                const int m = static_cast<int>(random() % static_cast<unsigned>(n + 1));
                std::swap(chord.code[n], chord.code[m]);
                std::swap(chord.shift[n], chord.shift[m]);
            }
            three_finals += keys.size() >= 5;
            ours.cursor = ime_commit(ours.text, ours.cursor);
            ours.chord(chord);
            chords++;
        }
        ours.cursor = ime_commit(ours.text, ours.cursor);
        char utf8[800];
        han_johab_to_utf8(ours.text, utf8, sizeof utf8);
        if (word != utf8 && ++differences <= 20)
            ADD_FAILURE() << word << ": chords made " << utf8;
    }
    EXPECT_EQ(differences, 0u);
    EXPECT_GT(chords, 50000u);
    EXPECT_GT(three_finals, 100u);
}

} // namespace

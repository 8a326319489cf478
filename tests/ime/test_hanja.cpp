// test_hanja.cpp - the line editor's Hanja key, typed by key scripts (the
// runner's: {F9}, {Escape}, {PageDown}, digits as characters) on the
// headless emulated PC, with the fonts and HANJA.DIC the build made; the
// candidate list's pictures; and HANJA.DIC against libhangul's own reading
// of the lists it was made from.
#include <gtest/gtest.h>
#include <hangul.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "platform/host/host.h"
#include "platform/pc_emu.h"
#include "runner/runner.h"
#include "type_keys.h"

namespace {

/* What the program edits: the field and the text, and the dictionary it
 * opens. */
struct HanjaField {
    int x = 100, y = 60;
    std::uint8_t max = 50;
    std::string dictionary = HF_RUN_DIR "/HANJA.DIC";
    std::uint8_t text[300];
};

HanjaField g_field;
std::vector<std::vector<std::uint8_t>> g_frames; /* every frame, as palette indices */

void hanja_keep_frame()
{
    g_frames.emplace_back(pc_emu_vram(), pc_emu_vram() + GFX_FB_SIZE);
    host_headless.show_frame();
}

const HostDriver hanja_recorder = {
    "recorder", host_headless.open, host_headless.close, host_headless.pump, hanja_keep_frame, nullptr, nullptr,
};

/* The program: the fonts, the dictionary, the mouse (its pointer hidden), a
 * field on a patterned background, edited until Enter. */
int hanja_program(int, char**)
{
    gfx_init();
    std::vector<std::uint8_t> fb(GFX_FB_SIZE);
    for (std::size_t i = 0; i < fb.size(); i++)
        fb[i] = static_cast<std::uint8_t>(16 + i % 7 + i / GFX_WIDTH % 3);
    han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
    han_load_ks_fonts(HF_RUN_DIR "/HANJA.FNT", HF_RUN_DIR "/SYMBOL.FNT");
    han_dic_open(g_field.dictionary.c_str());
    kbd_install();
    mouse_install();
    gfx_present(fb.data());
    ime_edit_line(static_cast<std::int16_t>(g_field.x), static_cast<std::int16_t>(g_field.y), g_field.text, 255,
                  g_field.max, 0, fb.data());
    mouse_remove();
    kbd_remove();
    han_dic_close();
    return 0;
}

/* Runs the program with a script and the text it starts with (UTF-8);
 * false when the script does not parse or the run fails. */
bool hanja_run(const std::string& initial, const std::string& script)
{
    std::memset(g_field.text, 0, sizeof g_field.text);
    if (han_utf8_to_johab(initial.c_str(), g_field.text, g_field.max + 3u).status != HAN_CONV_OK)
        return false;
    HostHeadlessOptions options;
    std::string error;
    if (!runner_script_parse(script, &options.keys, &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    host_headless_configure(options);
    kbd_clear();
    g_frames.clear();
    char name[] = "hanja";
    char* argv[] = {name, nullptr};
    return host_run(hanja_recorder, PcEmuMode::STEPPED, hanja_program, 1, argv) == 0;
}

std::string utf8_of(const std::uint8_t* text)
{
    char out[512];
    return han_johab_to_utf8(text, out, sizeof out).status == HAN_CONV_OK ? std::string(out) : "(no UTF-8)";
}

/* A damaged copy of the dictionary: its index out of order (a key's
 * record written over with FFh), its last bytes cut, or the first
 * candidate of 한 (D065) no character. */
std::string hanja_damaged(const char* name)
{
    std::ifstream in(HF_RUN_DIR "/HANJA.DIC", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    std::string bytes = s.str();
    auto le = [&](std::size_t at, int n) {
        std::uint32_t v = 0;
        for (int k = n - 1; k >= 0; k--)
            v = v << 8 | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(k)]);
        return v;
    };
    const std::string what = name;
    if (what == "index") {
        for (std::size_t k = 16 + 8 * 100; k < 16 + 8 * 101; k++)
            bytes[k] = static_cast<char>(0xFF);
    } else if (what == "cut") {
        bytes.resize(bytes.size() - 1);
    } else {
        const std::uint32_t keys = le(6, 2);
        for (std::uint32_t k = 0; k < keys; k++)
            if (le(16 + 8 * k, 2) == 0xD065) {
                const std::size_t at = 16 + 8 * keys + le(16 + 8 * k + 4, 4);
                bytes[at] = bytes[at + 1] = 0;
            }
    }
    const std::string path = testing::TempDir() + "hanframe-dic-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

struct HanjaCase {
    const char* what;
    const char* initial;   /* UTF-8 */
    std::uint8_t max;
    const char* script;    /* a key script, Enter at its end */
    const char* dictionary; /* "" for the build's; "missing", "damaged-index" or "damaged-entries" */
    const char* text;      /* UTF-8 afterwards */
};

/* 한's 16 candidates begin 韓 漢 寒 限 閑 恨 旱 汗 翰, then 邯 罕 悍 ...;
 * 하's 下 夏 河, 가's 可 家 加; ㄱ's symbols 　！＇，．／：；？, ㅁ's
 * ＃＆＊＠§※☆★ then ○●. */
const HanjaCase hanja_cases[] = {
    {"a digit picks that candidate", "", 50, "{Shift+Space}gks{F9}2{Enter}", "", "漢"},
    {"Enter picks the highlighted one", "", 50, "{Shift+Space}gks{F9}{Enter}{Enter}", "", "韓"},
    {"Space picks it too, and types nothing", "", 50, "{Shift+Space}gks{F9} {Enter}", "", "韓"},
    {"the arrows move the highlight", "", 50, "{Shift+Space}gks{F9}{Right}{Right}{Down}{Left}{Enter}{Enter}", "",
     "寒"},
    {"the highlight does not move before the first", "", 50, "{Shift+Space}gks{F9}{Up}{Left}{Enter}{Enter}", "",
     "韓"},
    {"after paging, the digit is of that page", "", 50, "{Shift+Space}gks{F9}{PageDown}3{Enter}", "", "悍"},
    {"paging back and forth", "", 50, "{Shift+Space}gks{F9}{PageDown}{PageUp}{PageDown}{Enter}{Enter}", "", "邯"},
    {"Page Down on the last page goes to its last, Page Up a page back from there", "", 50,
     "{Shift+Space}gks{F9}{PageDown}{PageDown}{PageUp}{Enter}{Enter}", "", "旱"},
    {"Home and End", "", 50, "{Shift+Space}gks{F9}{Down}{End}{Home}{Enter}{Enter}", "", "韓"},
    {"keys that are not the list's do nothing in it", "", 50, "{Shift+Space}gks{F9}xq{Right}{Enter}{Enter}", "",
     "漢"},
    {"the highlight runs onto the next page", "", 50,
     "{Shift+Space}gks{F9}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Right}{Enter}{Enter}", "", "邯"},
    {"Escape leaves the composing syllable as it was", "", 50, "{Shift+Space}gk{F9}{Escape}s{Enter}", "", "한"},
    {"the syllable before the cursor, committed", "", 50, "{Shift+Space}gks{Right}{F9}2rk{Enter}", "", "漢가"},
    {"after a word, the last syllable", "대한", 50, "{F9}1 {Enter}", "", "대韓 "},
    {"a picked hanja is committed: the next keys start a syllable", "", 50, "{Shift+Space}gks{F9}1tks{Enter}",
     "", "韓산"},
    {"nothing to convert: an empty text", "", 50, "{F9}2{Enter}", "", "2"},
    {"nothing to convert: a letter before the cursor", "", 50, "ab{F9}c{Enter}", "", "abc"},
    {"nothing to convert: a syllable with no hanja", "", 50, "{Shift+Space}Tm{F9}1{Enter}", "", "쓰1"},
    /* With max 4 the third syllable is composed at the maximum, where ㄴ no
     * longer joins 하; the pick commits it all the same. */
    {"at the field's maximum", "", 4, "{Shift+Space}rkrkgks{F9}2{Enter}", "", "가가夏"},
    {"at the field's maximum, the syllable before the cursor", "가가", 4, "{F9}3{Enter}", "", "가加"},
    {"a symbol by its consonant", "", 50, "{Shift+Space}r{F9}2{Enter}", "", "！"},
    {"a symbol after paging", "", 50, "{Shift+Space}a{F9}{PageDown}1{Enter}", "", "●"},
    {"a symbol of a doubled consonant", "", 50, "{Shift+Space}R{F9}1{Enter}", "", "Æ"},
    /* The mouse: the list of a syllable at the field's start is a window
     * of cells 12-41 by rows 5-15 (80-255 pixels down), its frame and a
     * cell of margin around candidates a row each in cells 14-39 (x
     * 112-319) from row 6 (y 96). */
    {"a click on a candidate picks it", "", 50, "{Shift+Space}gks{F9}{Click:150,120}{Enter}", "", "漢"},
    {"a click on the row's last pixel", "", 50, "{Shift+Space}gks{F9}{Click:319,127}{Enter}", "", "漢"},
    {"a click picks on the page shown", "", 50, "{Shift+Space}gks{F9}{PageDown}{Click:180,135}{Enter}", "", "悍"},
    {"a click on a row the last page leaves empty does nothing", "", 50,
     "{Shift+Space}gks{F9}{PageDown}{Click:180,220}{Escape}{Enter}", "", "한"},
    {"a click on the margin or the frame does nothing", "", 50,
     "{Shift+Space}gks{F9}{Click:320,120}{Click:150,85}{Enter}{Enter}", "", "韓"},
    {"a click outside the list closes it as Escape does", "", 50, "{Shift+Space}gks{F9}{Click:600,400}s{Enter}",
     "", "한ㄴ"},
    {"a click in the field closes the list and moves no cursor", "", 50,
     "{Shift+Space}gk{F9}{Click:100,65}s{Enter}", "", "한"},
    {"no dictionary: F9 does nothing", "", 50, "{Shift+Space}gks{F9}2{Enter}", "missing", "한2"},
    {"a damaged index: F9 does nothing", "", 50, "{Shift+Space}gks{F9}2{Enter}", "damaged-index", "한2"},
    {"damaged entries: F9 does nothing", "", 50, "{Shift+Space}gks{F9}2{Enter}", "damaged-entries", "한2"},
    {"a cut file: F9 does nothing", "", 50, "{Shift+Space}gks{F9}2{Enter}", "cut", "한2"},
};

TEST(EditHanja, ScriptedKeys)
{
    const std::string damaged_index = hanja_damaged("index");
    const std::string damaged_entries = hanja_damaged("entries");
    const std::string cut = hanja_damaged("cut");
    for (const HanjaCase& c : hanja_cases) {
        const std::string d = c.dictionary;
        g_field.dictionary = d == ""                ? HF_RUN_DIR "/HANJA.DIC"
                             : d == "missing"       ? "/no/such/HANJA.DIC"
                             : d == "damaged-index" ? damaged_index
                             : d == "cut"           ? cut
                                                    : damaged_entries;
        g_field.max = c.max;
        testing::internal::CaptureStderr();
        ASSERT_TRUE(hanja_run(c.initial, c.script)) << c.what;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(utf8_of(g_field.text), c.text) << c.what;
        /* Nothing past max + 2 bytes, and zeros after the text. */
        const std::size_t length = std::strlen(reinterpret_cast<char*>(g_field.text));
        EXPECT_LE(length, c.max + 2u) << c.what;
        for (std::size_t p = length; p < sizeof g_field.text; p++)
            ASSERT_EQ(g_field.text[p], 0) << c.what << ": byte " << p;
        /* A dictionary that is not there or damaged says so in one line;
         * a good one says nothing. */
        if (d.empty()) {
            EXPECT_EQ(err, "") << c.what;
        } else {
            EXPECT_NE(err.find("the Hanja key does nothing"), std::string::npos) << c.what << ": " << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << c.what << ": " << err;
        }
    }
    g_field = HanjaField{};
}

/* The list beside the field: while it is open, the field's row as it was
 * and the box below it; once it closes, every pixel outside the field as
 * it was before F9. */
TEST(EditHanja, TheListIsDrawnBesideTheFieldAndItsAreaRestored)
{
    g_field = HanjaField{};
    ASSERT_TRUE(hanja_run("", "{Shift+Space}gks{Wait}{Wait}{F9}{Wait}{Wait}{Wait}{Escape}{Wait}{Wait}{Enter}"));
    EXPECT_EQ(utf8_of(g_field.text), "한");
    /* The frames: before the list, with it, after it. */
    const auto outside_field = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
        for (int y = 0; y < GFX_HEIGHT; y++)
            for (int x = 0; x < GFX_WIDTH; x++) {
                const bool field = y >= g_field.y && y < g_field.y + 16 && x >= g_field.x &&
                                   x < g_field.x + 8 * g_field.max + 24;
                if (!field && a[y * GFX_WIDTH + x] != b[y * GFX_WIDTH + x])
                    return false;
            }
        return true;
    };
    ASSERT_GE(g_frames.size(), 8u);
    int with_list = -1, after = -1;
    const std::vector<std::uint8_t>& first = g_frames[1];
    for (std::size_t f = 2; f < g_frames.size(); f++) {
        const bool same = outside_field(g_frames[f], first);
        if (!same && with_list < 0)
            with_list = static_cast<int>(f);
        if (same && with_list >= 0 && after < 0)
            after = static_cast<int>(f);
    }
    ASSERT_GE(with_list, 0) << "no frame shows the list";
    ASSERT_GT(after, with_list) << "the area under the list is not put back";
    /* The list: a window in the first row of cells at least 2 pixels below
     * the field, from the syllable's cell, its frame (┌ with its line
     * through the middle of its two cells) in the text's colour on palette
     * index 0. */
    const std::vector<std::uint8_t>& shown = g_frames[static_cast<std::size_t>(with_list)];
    const int bx = g_field.x / 8 * 8, by = (g_field.y + 18 + 15) / 16 * 16;
    EXPECT_EQ(shown[(by + 7) * GFX_WIDTH + bx + 10], 255) << "the frame's top line";
    EXPECT_EQ(shown[(by + 16) * GFX_WIDTH + bx], 0) << "the paper beside its left side";
    EXPECT_EQ(shown[(by + 16) * GFX_WIDTH + bx + 8], 255) << "its left side";
    for (int x = 0; x < GFX_WIDTH; x++)
        for (int y = 0; y < by; y++) {
            if (y >= g_field.y && y < g_field.y + 16)
                continue;
            ASSERT_EQ(shown[y * GFX_WIDTH + x], first[y * GFX_WIDTH + x]) << "above the list at " << x << "," << y;
        }
}

/* A field near the bottom of the screen has its list above it, and one at
 * the right edge has it moved left: the whole box on the screen. */
TEST(EditHanja, TheListStaysOnTheScreen)
{
    struct Place {
        int x, y;
    };
    for (const Place& p : {Place{600, 460}, Place{0, 0}, Place{520, 200}}) {
        g_field = HanjaField{};
        g_field.x = p.x;
        g_field.y = p.y;
        g_field.max = 2;
        ASSERT_TRUE(hanja_run("", "{Shift+Space}gks{F9}{Wait}{Wait}3{Enter}")) << p.x << "," << p.y;
        EXPECT_EQ(utf8_of(g_field.text), "寒") << p.x << "," << p.y;
    }
    g_field = HanjaField{};
}

/* ---- the dictionary against libhangul ---- */

/* utf8_char:
 *  the UTF-8 of one code point.
 */
std::string utf8_char(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

/* dic_compare:
 *  For every key, libhangul's hanja_table_match_exact on the list the
 *  dictionary was made from, its values filtered to the single characters
 *  of KS X 1001, against the dictionary's candidates: the same characters
 *  in the same order, and the comments as their meanings.  The keys and
 *  candidates counted.
 */
void dic_compare(const char* list, char32_t first_key, char32_t last_key, std::size_t* keys, std::size_t* candidates)
{
    HanjaTable* table = hanja_table_load(list);
    ASSERT_NE(table, nullptr) << list;
    static HanDicCandidate ours[HAN_DIC_MAX_CANDIDATES];
    for (char32_t key = first_key; key <= last_key; key++) {
        std::vector<std::string> want, meanings;
        if (HanjaList* l = hanja_table_match_exact(table, utf8_char(key).c_str())) {
            for (int n = 0; n < hanja_list_get_size(l); n++) {
                const std::string value = hanja_list_get_nth_value(l, static_cast<unsigned>(n));
                char32_t c = 0;
                const std::size_t bytes = han_utf8_next(reinterpret_cast<const unsigned char*>(value.c_str()), &c);
                if (bytes == 0 || bytes != value.size() || han_johab_from_unicode(c) == 0)
                    continue;
                want.push_back(value);
                meanings.push_back(hanja_list_get_nth_comment(l, static_cast<unsigned>(n)));
            }
            hanja_list_delete(l);
        }
        const std::uint16_t n = han_dic_lookup(han_johab_from_unicode(key), ours, HAN_DIC_MAX_CANDIDATES);
        ASSERT_EQ(n, want.size()) << utf8_char(key);
        for (std::uint16_t k = 0; k < n; k++) {
            const std::uint8_t code[3] = {static_cast<std::uint8_t>(ours[k].code >> 8),
                                          static_cast<std::uint8_t>(ours[k].code & 0xFF), 0};
            ASSERT_EQ(utf8_of(code), want[k]) << utf8_char(key) << " candidate " << k;
            /* The meaning, as the comment converted (marks for what has no
             * Johab form), cut at 255 bytes. */
            std::vector<std::uint8_t> m(meanings[k].size() + 1);
            const HanConvResult r = han_code_to_johab(HAN_CODE_UTF8, reinterpret_cast<const std::uint8_t*>(meanings[k].data()),
                                                      meanings[k].size(), m.data(), m.size(), HAN_CONV_FLAG_MARK);
            ASSERT_EQ(r.status, HAN_CONV_OK);
            ASSERT_LE(ours[k].meaning_length, r.length);
            ASSERT_EQ(std::memcmp(ours[k].meaning, m.data(), ours[k].meaning_length), 0) << utf8_char(key);
            if (r.length <= 255) {
                ASSERT_EQ(ours[k].meaning_length, r.length) << utf8_char(key);
            }
        }
        *keys += n > 0;
        *candidates += n;
    }
    hanja_table_delete(table);
}

TEST(HanjaDictionary, TheSameCandidatesAsLibhangulFindsInOrder)
{
    ASSERT_EQ(han_dic_open(HF_RUN_DIR "/HANJA.DIC"), HAN_DIC_OPEN);
    std::size_t syllables = 0, hanja = 0, consonants = 0, symbols = 0;
    dic_compare("/usr/share/libhangul/hanja/hanja.txt", 0xAC00, 0xD7A3, &syllables, &hanja);
    dic_compare("/usr/share/libhangul/hanja/mssymbol.txt", 0x3131, 0x314E, &consonants, &symbols);
    EXPECT_EQ(syllables, 480u);
    EXPECT_EQ(consonants, 18u);
    EXPECT_GT(hanja, 5000u);
    EXPECT_GT(symbols, 900u);
    han_dic_close();
}

/* The keys are found by the character: a jamo written as a final alone is
 * looked up as its initial, and a code of no syllable or jamo has no key. */
TEST(HanjaDictionary, KeysAreTheCharacters)
{
    EXPECT_EQ(han_dic_key(0x8841), 0x8841);  /* ㄱ */
    EXPECT_EQ(han_dic_key(0x8442), 0x8841);  /* ㄱ as a final alone */
    EXPECT_EQ(han_dic_key(0xD065), 0xD065);  /* 한 */
    EXPECT_EQ(han_dic_key(0xF7D3), 0);       /* 漢 */
    EXPECT_EQ(han_dic_key(0x8441), 0);       /* all fill */
    ASSERT_EQ(han_dic_open(HF_RUN_DIR "/HANJA.DIC"), HAN_DIC_OPEN);
    HanDicCandidate c[4];
    EXPECT_EQ(han_dic_lookup(0x8442, c, 4), 0) << "not a key as written";
    EXPECT_GT(han_dic_lookup(han_dic_key(0x8442), c, 4), 4);
    han_dic_close();
    EXPECT_EQ(han_dic_lookup(0x8841, c, 4), 0) << "closed";
}

} // namespace

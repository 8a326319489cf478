// test_edit.cpp - the line editor, driven the way a typist drives it: per
// present, the next make and break codes of a script go to the emulated
// keyboard controller, so the editor sees keys between presents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "input/mouse.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "type_keys.h"
#include "tests/editor_machine.h"

namespace {

constexpr std::uint8_t SHIFT = 0x2A, SPACE = 0x39, BACKSPACE = 0x0E, ENTER = 0x1C, RIGHT = 0x4D;
constexpr std::uint8_t BREAK = 0x80;
constexpr std::uint8_t UP_CODE = 0x48, DOWN_CODE = 0x50;
#define UP "\x1e"
#define DOWN "\x1f"
constexpr std::uint8_t BACKGROUND = 7;
constexpr int FIELD_X = 40, FIELD_Y = 100;

/* What a test sees of one presented frame: the first run of palette index
 * 255 on the field's bottom row (the cursor), as a column offset from the
 * field and a width; -1 when there is none. */
struct CursorSeen {
    int column = -1, width = 0;
};

/* One step of a script, between two presents: scan codes, and a click of
 * the mouse's left button at (click_x, click_y) from the field's corner. */
struct EditEvent {
    std::vector<std::uint8_t> bytes;
    bool click = false;
    int click_x = 0, click_y = 0;
    EditEvent(std::initializer_list<std::uint8_t> b = {}) : bytes(b) {}
};

/* Scripts: a lower-case letter, digit, punctuation or space is that key,
 * pressed and released within one present; an upper-case letter or a
 * character typed with Shift holds Shift around its key; '~' is
 * Shift+Space, '\b' Backspace, '>' the cursor-pad right arrow (with its E0h
 * prefix); UP and DOWN (control bytes in the script) the cursor pad's
 * arrows; "[...]" presses the keys inside within one present; "@X;" is a
 * click X pixels right of the field's left edge, in its middle row, and
 * "@X,Y;" one at (X, Y) from its corner.  After each key or click come
 * `gap` idle presents, a typist's pace. */
std::vector<EditEvent> script_events(const char* script, int gap)
{
    std::vector<EditEvent> events;
    auto plain_code = [](char c, std::uint8_t* code, bool* shifted) {
        for (std::uint8_t shift = 0; shift < 2; shift++)
            for (std::uint8_t k = 0; k < 128; k++)
                if (ime_scan_to_ascii(k, shift) == static_cast<std::uint8_t>(c)) {
                    *code = k;
                    *shifted = shift != 0;
                    return;
                }
        ADD_FAILURE() << "no key types " << c;
    };
    auto idle = [&] {
        for (int g = 0; g < gap; g++)
            events.push_back({});
    };
    for (const char* s = script; *s; s++) {
        if (*s == '@') {
            EditEvent click;
            click.click = true;
            char* end = nullptr;
            click.click_x = static_cast<int>(std::strtol(s + 1, &end, 10));
            click.click_y = 8;
            if (*end == ',')
                click.click_y = static_cast<int>(std::strtol(end + 1, &end, 10));
            s = end; /* the ';' */
            events.push_back(click);
        } else if (*s == '[') {
            std::vector<std::uint8_t> group;
            for (s++; *s && *s != ']'; s++) {
                if (*s == '>') {
                    group.insert(group.end(), {0xE0, RIGHT, 0xE0, RIGHT | BREAK});
                    continue;
                }
                std::uint8_t code = 0;
                bool shifted = false;
                plain_code(*s, &code, &shifted);
                group.insert(group.end(), {code, static_cast<std::uint8_t>(code | BREAK)});
            }
            EditEvent e;
            e.bytes = group;
            events.push_back(e);
        } else if (*s == '\b') {
            events.push_back({BACKSPACE, BACKSPACE | BREAK});
        } else if (*s == '>') {
            events.push_back({0xE0, RIGHT, 0xE0, RIGHT | BREAK});
        } else if (*s == UP[0] || *s == DOWN[0]) {
            const std::uint8_t code = *s == UP[0] ? UP_CODE : DOWN_CODE;
            events.push_back({0xE0, code, 0xE0, static_cast<std::uint8_t>(code | BREAK)});
        } else {
            std::uint8_t code = SPACE;
            bool shifted = true;
            if (*s != '~')
                plain_code(*s, &code, &shifted);
            if (shifted) {
                /* Shift stays down until the pass that types the key. */
                events.push_back({SHIFT});
                events.push_back({code, static_cast<std::uint8_t>(code | BREAK)});
                events.push_back({});
                events.push_back({SHIFT | BREAK});
            } else {
                events.push_back({code, static_cast<std::uint8_t>(code | BREAK)});
            }
        }
        idle();
    }
    return events;
}

class EditLine : public ::testing::Test {
protected:
    std::vector<std::uint8_t> fb = std::vector<std::uint8_t>(GFX_FB_SIZE, BACKGROUND);
    std::vector<EditEvent> events;
    std::size_t next_event = 0;
    std::vector<CursorSeen> frames; /* every presented frame */
    int field_x = FIELD_X, field_y = FIELD_Y;
    bool ran_out = false;
    std::size_t settle = 3; /* idle passes after the script before Enter */
    ImeHistory* history = nullptr; /* the Up and Down arrows' lines, if any */

    void SetUp() override
    {
        test_editor_machine_start();
        mouse_install();
        PcEmuHooks hooks;
        hooks.on_frame = [this] { on_frame(); };
        pc_emu_set_hooks(hooks);
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        mouse_remove();
        kbd_remove();
        ime_edit_alloc = std::malloc;
        ime_set_layout(IME_LAYOUT_2SET);
        std::memset(&han_fonts, 0, sizeof han_fonts);
    }

    static void send(const std::vector<std::uint8_t>& bytes)
    {
        for (std::uint8_t b : bytes)
            ASSERT_TRUE(pc_emu_key_byte(b));
    }

    /* Runs between presents: notes the frame just shown, then feeds the
     * next event.  After the script, once the keys have settled and the
     * cursor is in its visible phase (passes 0-19 of every 40), Enter. */
    void on_frame()
    {
        CursorSeen seen;
        const std::uint8_t* row = pc_emu_vram() + (field_y + 15) * GFX_WIDTH;
        for (int c = 0; c < GFX_WIDTH - field_x; c++)
            if (field_x + c >= 0 && row[field_x + c] == 255) {
                seen.column = c;
                while (field_x + c < GFX_WIDTH && row[field_x + c] == 255)
                    seen.width++, c++;
                break;
            }
        frames.push_back(seen);
        const std::size_t shown = frames.size() - 1; /* the pass that drew it */
        if (next_event < events.size()) {
            const EditEvent& e = events[next_event++];
            send(e.bytes);
            if (e.click) {
                pc_emu_mouse_move(field_x + e.click_x, field_y + e.click_y);
                pc_emu_mouse_button(MOUSE_LEFT, true);
                pc_emu_mouse_button(MOUSE_LEFT, false);
            }
        } else if (shown >= events.size() + settle && shown % 40 < 20) {
            send({ENTER, ENTER | BREAK});
            next_event = events.size() + 1;
        } else if (frames.size() > events.size() + 200) {
            ran_out = true;
            send({ENTER, ENTER | BREAK});
        }
    }

    /* Edits a buffer holding `initial` (UTF-8) with the script; gives the
     * cursor of the last frame that showed one before Enter. */
    CursorSeen edit(std::uint8_t* text, const char* initial, std::uint8_t max, std::uint8_t flags,
                    const char* script, int gap = 2)
    {
        ASSERT_RESULT_OK(han_utf8_to_johab(initial, text, max + 3u));
        events = script_events(script, gap);
        next_event = 0;
        frames.clear();
        ime_edit_line_history(static_cast<std::int16_t>(field_x), static_cast<std::int16_t>(field_y), text, 255,
                              max, flags, history, fb.data());
        EXPECT_FALSE(ran_out);
        for (std::size_t f = frames.size(); f-- > 0;)
            if (frames[f].column >= 0 && f % 40 < 20)
                return frames[f];
        return CursorSeen{};
    }

    static void ASSERT_RESULT_OK(const HanConvResult& r) { ASSERT_EQ(r.status, HAN_CONV_OK); }
};

struct EditCase {
    const char* what;
    const char* initial; /* UTF-8 */
    std::uint8_t max, flags;
    int gap;
    const char* script; /* '~' is Shift+Space: the editor starts in English */
    const char* bytes;  /* the text afterwards */
    int cursor, width;  /* where the cursor shows at the end, and how wide */
};

const EditCase edit_cases[] = {
    /* Backspace takes back jamo of the composing syllable */
    {"닭 less its final", "", 50, 0, 2, "~ekfr\b", "94 61", 0, 16},
    {"닭 down to ㄷ", "", 50, 0, 2, "~ekfr\b\b", "94 41", 0, 16},
    {"닭 down to nothing", "", 50, 0, 2, "~ekfr\b\b\b", "", 0, 16},
    {"ㅏ alone is not taken back", "", 50, 0, 2, "~k\b", "84 61", 0, 16},
    {"right arrow commits ㅏ, Backspace deletes it", "", 50, 0, 2, "~k>\b", "", 0, 16},
    {"a committed syllable is deleted whole", "", 50, 0, 2, "~gks>\b", "", 0, 16},
    {"Space ends a syllable", "", 50, 0, 2, "~gks ", "D0 65 20", 3, 16},
    {"digit after 이", "", 50, 0, 2, "~dl1", "B7 A1 31", 3, 16},
    {"Backspace deletes only the digit after A1h", "", 50, 0, 2, "~dl1\b", "B7 A1", 2, 16},
    {"Backspace after a space takes the composing ㄱ too", "", 50, 0, 2, "~gks r\b", "D0 65", 2, 16},
    {"Shift characters in Hangul mode", "", 50, 0, 2, "~gk!", "D0 61 21", 3, 16},
    /* The demo's text */
    {"Backspace deletes 음 whole", "문자없음", 50, 0, 2, "\b", "A2 85 B8 61 B4 F4", 6, 8},
    {"ㅏ after 음 starts a syllable", "문자없음", 50, 0, 2, "~k", "A2 85 B8 61 B4 F4 B7 71 84 61", 8,
     16},
    /* English mode */
    {"English letters", "", 50, 0, 2, "ab", "61 62", 2, 8},
    {"Shift+a in English", "", 50, 0, 2, "A", "41", 1, 8},
    {"Backspace in English", "", 50, 0, 2, "ab\b", "61", 1, 8},
    /* Backspace at cursor 1 empties the text, composing syllable included */
    {"a, then ㄱ, Backspace", "", 50, 0, 2, "a~r\b", "", 0, 16},
    {"... and ㄱ again, nothing left over", "", 50, 0, 2, "a~r\br", "88 41", 0, 16},
    /* Length limits */
    {"max 4: three syllables", "", 4, 0, 2, "~rkrkrk", "88 61 88 61 88 61", 4, 16},
    {"max 4: further letters ignored", "", 4, 0, 2, "~rkrkrkrk", "88 61 88 61 88 61", 4, 16},
    {"max 4: a digit commits and goes at max", "", 4, 0, 2, "~rkrk1", "88 61 88 61 31", 5, 16},
    {"max 4 in English", "", 4, 0, 2, "abcdef", "61 62 63 64", 4, 8},
    /* The mode switch */
    {"Shift+Space with English only types a space", "", 50, IME_FLAG_ENGLISH_ONLY, 2, "~", "20", 1, 8},
    {"Shift+Space commits 한 and goes English", "", 50, 0, 2, "~gks~", "D0 65", 2, 8},
    {"back and forth", "", 50, 0, 2, "~r~a", "88 41 61", 3, 8},
    /* One key per pass, lowest make code first */
    {"g k s latched together: ㄴ then 하", "", 50, 0, 2, "~[gks]", "90 41 D0 61", 2, 16},
    /* A pass that deletes or commits drops the pending key */
    {"Backspace right behind m drops it", "", 50, 0, 0, "~rkm\b", "88 41", 0, 16},
    {"right arrow right behind m drops it", "", 50, 0, 0, "~rkm>", "88 61", 2, 16},
    /* The right arrow stays latched until it is the pending key */
    {"right arrow commits the next syllable too", "", 50, 0, 2, "~rk[>r]k", "88 61 88 41 84 61", 4,
     16},
    /* A click in the field puts the cursor at the nearest boundary: 문자없음
     * has its boundaries at 0, 16, 32, 48, 64 pixels */
    {"a click on the boundary after 문: ㄱ goes in there", "문자없음", 50, 0, 2, "@16;~r",
     "A2 85 88 41 B8 61 B4 F4 B7 71", 2, 16},
    {"the left half of 자 is before it", "문자없음", 50, 0, 2, "@23;~r", "A2 85 88 41 B8 61 B4 F4 B7 71", 2,
     16},
    {"the right half after it", "문자없음", 50, 0, 2, "@24;~r", "A2 85 B8 61 88 41 B4 F4 B7 71", 4, 16},
    {"a whole syllable typed in the middle, the rest after it", "문자없음", 50, 0, 2, "@33;~gks",
     "A2 85 B8 61 D0 65 B4 F4 B7 71", 4, 16},
    {"past the text's end: at the end", "문자없음", 50, 0, 2, "@300;a", "A2 85 B8 61 B4 F4 B7 71 61", 9, 8},
    {"at the field's left edge: the start", "문자없음", 50, 0, 2, "@0;a", "61 A2 85 B8 61 B4 F4 B7 71", 1, 8},
    {"above the field: nothing moves", "문자없음", 50, 0, 2, "@16,-1;a", "A2 85 B8 61 B4 F4 B7 71 61", 9, 8},
    {"left of the field: nothing moves", "문자없음", 50, 0, 2, "@-1;a", "A2 85 B8 61 B4 F4 B7 71 61", 9, 8},
    {"the field's last row counts", "ab", 50, 0, 2, "@4,15;x", "61 78 62", 2, 8},
    {"the composing 하 is committed first", "", 50, 0, 2, "~gk@0;r", "88 41 D0 61", 0, 16},
    {"... and after a second click ㄴ is a syllable of its own, before 하", "", 50, 0, 2, "~gk@0;rk@16;s",
     "88 61 90 41 D0 61", 2, 16},
    {"Backspace after a click takes the character before it", "문자없음", 50, 0, 2, "@16;\b",
     "B8 61 B4 F4 B7 71", 0, 8},
    {"Backspace there in Hangul mode, after 자", "문자없음", 50, 0, 2, "@32;~\b", "A2 85 B4 F4 B7 71", 2,
     16},
    {"ASCII: the right half of a", "ab", 50, 0, 2, "@4;x", "61 78 62", 2, 8},
    {"the limit counts the text after the cursor: max 10, 8 bytes there", "문자없음", 10, 0, 2, "@0;abc",
     "61 62 A2 85 B8 61 B4 F4 B7 71", 2, 8},
    {"Shift+Space commits ㄱ, a click goes back before 나", "가나", 50, 0, 2, "~r~@16;x",
     "88 61 78 90 61 88 41", 3, 8},
};

TEST_F(EditLine, ScriptedKeys)
{
    for (const EditCase& c : edit_cases) {
        std::uint8_t text[300];
        std::memset(text, 0, sizeof text);
        std::fill(fb.begin(), fb.end(), BACKGROUND);
        const CursorSeen cursor = edit(text, c.initial, c.max, c.flags, c.script, c.gap);
        EXPECT_EQ(test_hex(text), c.bytes) << c.what;
        for (std::size_t p = std::strlen(reinterpret_cast<char*>(text)); p < sizeof text; p++)
            ASSERT_EQ(text[p], 0) << c.what << ": byte " << p << " after the text";
        EXPECT_EQ(cursor.column, 8 * c.cursor) << c.what;
        EXPECT_EQ(cursor.width, c.width) << c.what;
    }
}

/* The same cases in the three-set layouts, where the keys name each jamo's
 * place: the right hand's k h u y i ; n j l o 0 ' p m are the initials
 * ㄱ ㄴ ㄷ ㄹ ㅁ ㅂ ㅅ ㅇ ㅈ ㅊ ㅋ ㅌ ㅍ ㅎ, f r t c e v / b g d ㅏ ㅐ ㅓ ㅔ ㅕ ㅗ ㅗ ㅜ
 * ㅡ ㅣ, and x s w z q a 1 the finals ㄱ ㄴ ㄹ ㅁ ㅅ ㅇ ㅎ, the same in 390 and
 * final; their Shift layers differ.  Backspace takes back one key's jamo. */
constexpr std::uint8_t IN_390 = 1, IN_FINAL = 2, IN_BOTH = 3;

struct EditCase3 {
    const char* what;
    std::uint8_t layouts; /* IN_390, IN_FINAL or IN_BOTH */
    const char* initial;
    std::uint8_t max, flags;
    int gap;
    const char* script;
    const char* bytes;
    int cursor, width;
};

const EditCase3 edit_cases_3set[] = {
    /* Backspace takes back the last key's jamo */
    {"닭 typed ㄹ ㄱ: back to 달", IN_BOTH, "", 50, 0, 2, "~ufwx\b", "94 69", 0, 16},
    {"... then 다", IN_BOTH, "", 50, 0, 2, "~ufwx\b\b", "94 61", 0, 16},
    {"... then ㄷ", IN_BOTH, "", 50, 0, 2, "~ufwx\b\b\b", "94 41", 0, 16},
    {"... then nothing", IN_BOTH, "", 50, 0, 2, "~ufwx\b\b\b\b", "", 0, 16},
    {"ㄺ from its own key goes whole (390 Shift+d)", IN_390, "", 50, 0, 2, "~ufD\b", "94 61", 0, 16},
    {"ㄺ from its own key goes whole (final Shift+2)", IN_FINAL, "", 50, 0, 2, "~uf@\b", "94 61", 0, 16},
    {"ㄲ typed twice goes back to ㄱ", IN_BOTH, "", 50, 0, 2, "~kk\b", "88 41", 0, 16},
    {"과 from the right-hand ㅗ goes back to 고", IN_BOTH, "", 50, 0, 2, "~k/f\b", "89 A1", 0, 16},
    {"ㅏ alone is taken back", IN_BOTH, "", 50, 0, 2, "~f\b", "", 0, 16},
    {"right arrow commits ㅏ, Backspace deletes it", IN_BOTH, "", 50, 0, 2, "~f>\b", "", 0, 16},
    {"a committed syllable is deleted whole", IN_BOTH, "", 50, 0, 2, "~mfs>\b", "", 0, 16},
    /* Composing by place */
    {"a final never moves: 각 then ㅏ", IN_BOTH, "", 50, 0, 2, "~kfxf", "88 62 84 61", 2, 16},
    {"ㄲ from two strokes", IN_BOTH, "", 50, 0, 2, "~kkf", "8C 61", 0, 16},
    {"an initial after a vowel begins the next syllable", IN_BOTH, "", 50, 0, 2, "~fk", "84 61 88 41", 2, 16},
    {"ㄱ and ㅅ as initials stay two syllables", IN_BOTH, "", 50, 0, 2, "~kn", "88 41 AC 41", 2, 16},
    /* Characters in Hangul mode */
    {"Space ends a syllable", IN_BOTH, "", 50, 0, 2, "~mfs ", "D0 65 20", 3, 16},
    {"digit after 이 (390 Shift+m)", IN_390, "", 50, 0, 2, "~jdM", "B7 A1 31", 3, 16},
    {"digit after 이 (final Shift+j)", IN_FINAL, "", 50, 0, 2, "~jdJ", "B7 A1 31", 3, 16},
    {"Backspace deletes only the digit (390)", IN_390, "", 50, 0, 2, "~jdM\b", "B7 A1", 2, 16},
    {"Backspace deletes only the digit (final)", IN_FINAL, "", 50, 0, 2, "~jdJ\b", "B7 A1", 2, 16},
    {"the digit keys are jamo: 1 is the final ㅎ", IN_BOTH, "", 50, 0, 2, "~jf1", "B4 7D", 0, 16},
    {"Shift+k: 5 in 390", IN_390, "", 50, 0, 2, "~K", "35", 1, 16},
    {"Shift+k: 2 in final", IN_FINAL, "", 50, 0, 2, "~K", "32", 1, 16},
    {"Shift characters: ! from Shift+b in 390", IN_390, "", 50, 0, 2, "~mfB", "D0 61 21", 3, 16},
    {"Shift characters: ! from Shift+/ in final", IN_FINAL, "", 50, 0, 2, "~mf?", "D0 61 21", 3, 16},
    {"Backspace after a space takes the composing ㄱ too", IN_BOTH, "", 50, 0, 2, "~mfs k\b", "D0 65", 2, 16},
    /* The demo's text */
    {"Backspace deletes 음 whole", IN_BOTH, "문자없음", 50, 0, 2, "\b", "A2 85 B8 61 B4 F4", 6, 8},
    {"ㅏ after 음 starts a syllable", IN_BOTH, "문자없음", 50, 0, 2, "~f", "A2 85 B8 61 B4 F4 B7 71 84 61", 8,
     16},
    /* English mode is the US keyboard */
    {"English letters and digits", IN_BOTH, "", 50, 0, 2, "ab1K", "61 62 31 4B", 4, 8},
    {"a, then ㄱ, Backspace", IN_BOTH, "", 50, 0, 2, "a~k\b", "", 0, 16},
    {"... and ㄱ again, nothing left over", IN_BOTH, "", 50, 0, 2, "a~k\bk", "88 41", 0, 16},
    /* Length limits */
    /* The initial of a third syllable puts the cursor at max: its vowel
     * finds no room (in two-set the final moves there with the vowel). */
    {"max 4: the third syllable only begun", IN_BOTH, "", 4, 0, 2, "~kfkfkf", "88 61 88 61 88 41", 4, 16},
    {"max 4: further jamo ignored", IN_BOTH, "", 4, 0, 2, "~kfkfkfkf", "88 61 88 61 88 41", 4, 16},
    {"max 4: a digit commits and goes at max (390)", IN_390, "", 4, 0, 2, "~kfkfM", "88 61 88 61 31", 5, 16},
    {"max 4: a digit commits and goes at max (final)", IN_FINAL, "", 4, 0, 2, "~kfkfJ", "88 61 88 61 31", 5, 16},
    /* The mode switch */
    {"Shift+Space commits 한 and goes English", IN_BOTH, "", 50, 0, 2, "~mfs~", "D0 65", 2, 8},
    {"back and forth", IN_BOTH, "", 50, 0, 2, "~k~a", "88 41 61", 3, 8},
    /* One key per pass, lowest make code first: s (final ㄴ), f, m */
    {"m f s latched together: ㄴ, ㅏ, ㅎ apart", IN_BOTH, "", 50, 0, 2, "~[mfs]", "84 45 84 61 D0 41", 4, 16},
    /* A pass that deletes or commits drops the pending key */
    {"Backspace right behind g drops it", IN_BOTH, "", 50, 0, 0, "~kfg\b", "88 41", 0, 16},
    {"right arrow right behind g drops it", IN_BOTH, "", 50, 0, 0, "~kfg>", "88 61", 2, 16},
    {"right arrow commits the next syllable too", IN_BOTH, "", 50, 0, 2, "~kf[>k]f", "88 61 88 41 84 61", 4,
     16},
    /* A click commits the composing syllable and its keys are forgotten */
    {"닭, a click before it, 가 there", IN_BOTH, "", 50, 0, 2, "~ufwx@0;kf", "88 61 94 6A", 0, 16},
    {"... and Backspace takes back 가's ㅏ, not 닭's ㄱ", IN_BOTH, "", 50, 0, 2, "~ufwx@0;kf\b", "88 41 94 6A",
     0, 16},
};

TEST_F(EditLine, ScriptedKeysThreeSet)
{
    for (const auto& [layout, in] : {std::pair{IME_LAYOUT_390, IN_390}, std::pair{IME_LAYOUT_3FINAL, IN_FINAL}}) {
        ime_set_layout(layout);
        for (const EditCase3& c : edit_cases_3set) {
            if ((c.layouts & in) == 0)
                continue;
            std::uint8_t text[300];
            std::memset(text, 0, sizeof text);
            std::fill(fb.begin(), fb.end(), BACKGROUND);
            const CursorSeen cursor = edit(text, c.initial, c.max, c.flags, c.script, c.gap);
            const std::string what = std::string(ime_layout_name(layout)) + ": " + c.what;
            EXPECT_EQ(test_hex(text), c.bytes) << what;
            for (std::size_t p = std::strlen(reinterpret_cast<char*>(text)); p < sizeof text; p++)
                ASSERT_EQ(text[p], 0) << what << ": byte " << p << " after the text";
            EXPECT_EQ(cursor.column, 8 * c.cursor) << what;
            EXPECT_EQ(cursor.width, c.width) << what;
        }
    }
}

TEST_F(EditLine, CursorBlinksTwentyPassesOnTwentyOff)
{
    std::uint8_t text[64] = {};
    settle = 45;
    edit(text, "ab", 50, 0, "", 0);
    ASSERT_GE(frames.size(), 41u);
    for (std::size_t f = 0; f < 41; f++) {
        EXPECT_EQ(frames[f].column >= 0, f % 40 < 20) << "pass " << f;
        if (frames[f].column >= 0) {
            EXPECT_EQ(frames[f].column, 16) << "pass " << f;
        }
    }
}

TEST_F(EditLine, KeysLatchedBeforeTheCall)
{
    /* Enter latched before the call ends the editing after the first pass. */
    std::uint8_t text[64] = {};
    send({0x1E, 0x9E, ENTER, ENTER | BREAK});
    ime_edit_line(FIELD_X, FIELD_Y, text, 255, 50, 0, fb.data());
    EXPECT_EQ(test_hex(text), "");
    EXPECT_EQ(frames.size(), 1u) << "one pass (the frame on leaving is noted later)";
    EXPECT_EQ(kbd_first_key(KBD_PRESSED), 0) << "the tables are cleared on leaving";

    /* Other keys latched before the call are typed. */
    send({0x1E, 0x9E});
    edit(text, "", 50, 0, "");
    EXPECT_EQ(test_hex(text), "61");
}

TEST_F(EditLine, StripRestoresTheBackgroundUnderDeletedText)
{
    /* Solid glyphs for a and b; a patterned background. */
    std::memset(han_fonts.ascii_glyphs['a'], 0xFF, 16);
    std::memset(han_fonts.ascii_glyphs['b'], 0xFF, 16);
    for (std::size_t i = 0; i < fb.size(); i++)
        fb[i] = static_cast<std::uint8_t>(1 + i % 5);
    const std::vector<std::uint8_t> background = fb;

    std::uint8_t text[64] = {};
    edit(text, "", 50, 0, "ab\b");
    EXPECT_EQ(test_hex(text), "61");
    auto at = [&](const std::vector<std::uint8_t>& v, int x, int y) { return v[y * GFX_WIDTH + x]; };
    for (int y = FIELD_Y; y < FIELD_Y + 15; y++)
        for (int x = 0; x < 8; x++) {
            EXPECT_EQ(at(fb, FIELD_X + x, y), 255) << "a at " << x << "," << y;
            EXPECT_EQ(at(fb, FIELD_X + 8 + x, y), at(background, FIELD_X + 8 + x, y))
                << "where b was, " << x << "," << y;
        }
    /* The cursor under the cell after a (its visible phase at the end). */
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(at(fb, FIELD_X + 8 + x, FIELD_Y + 15), 255);
    /* Nothing outside the field changed. */
    for (int x = 0; x < GFX_WIDTH; x++) {
        EXPECT_EQ(at(fb, x, FIELD_Y - 1), at(background, x, FIELD_Y - 1));
        EXPECT_EQ(at(fb, x, FIELD_Y + 16), at(background, x, FIELD_Y + 16));
    }
    /* The last frame on the display is the frame buffer as left. */
    EXPECT_EQ(std::memcmp(pc_emu_vram(), fb.data(), GFX_FB_SIZE), 0);
}

TEST_F(EditLine, WithoutAStripFromTheHeapEditingLooksTheSame)
{
    std::memset(han_fonts.ascii_glyphs['a'], 0xFF, 16);
    std::memset(han_fonts.ascii_glyphs['b'], 0xF0, 16);
    for (std::size_t i = 0; i < fb.size(); i++)
        fb[i] = static_cast<std::uint8_t>(1 + i % 3);
    const std::vector<std::uint8_t> start = fb;

    std::uint8_t text[64] = {};
    edit(text, "", 50, 0, "abb\b");
    const std::vector<std::uint8_t> with_heap = fb;

    fb = start;
    std::memset(text, 0, sizeof text);
    ime_edit_alloc = [](std::size_t) -> void* { return nullptr; };
    edit(text, "", 50, 0, "abb\b");
    EXPECT_EQ(test_hex(text), "61 62");
    EXPECT_TRUE(fb == with_heap);
}

TEST_F(EditLine, FieldPartlyOffScreenWritesOnlyInsideTheFrameBuffer)
{
    /* Outside the documented placement: the frame buffer is exactly 307200
     * bytes, so the sanitizer build catches any write past it. */
    std::memset(han_fonts.ascii_glyphs['a'], 0xFF, 16);
    const int places[][2] = {{600, 470}, {-20, -8}, {-1000, 200}, {630, 479}};
    for (const auto& p : places) {
        field_x = p[0];
        field_y = p[1] < 0 ? 0 : (p[1] > 464 ? 464 : p[1]); /* where on_frame looks */
        std::uint8_t text[64] = {};
        events = script_events("aaaa\b", 2);
        next_event = 0;
        frames.clear();
        send({}); /* nothing latched */
        ime_edit_line(static_cast<std::int16_t>(p[0]), static_cast<std::int16_t>(p[1]), text, 255, 50, 0,
                      fb.data());
        EXPECT_EQ(test_hex(text), "61 61 61") << p[0] << "," << p[1];
    }
}

/* A line the cursor was moved in by a click is whole when Up keeps it and
 * Down brings it back, and whole in the history after Enter. */
TEST_F(EditLine, AClickedLineIsKeptWholeByTheHistory)
{
    ImeHistory h{};
    history = &h;
    std::uint8_t text[64] = {};
    edit(text, "", 50, 0, "cd");
    std::memset(text, 0, sizeof text);
    std::fill(fb.begin(), fb.end(), BACKGROUND);
    const CursorSeen cursor = edit(text, "", 50, 0, "ab@8;x" UP DOWN);
    EXPECT_EQ(test_hex(text), "61 78 62");
    EXPECT_EQ(cursor.column, 24) << "at the end of the line brought back";
    std::memset(text, 0, sizeof text);
    std::fill(fb.begin(), fb.end(), BACKGROUND);
    edit(text, "", 50, 0, UP);
    EXPECT_EQ(test_hex(text), "61 78 62") << "the newest line, which Enter kept whole";
    std::memset(text, 0, sizeof text);
    std::fill(fb.begin(), fb.end(), BACKGROUND);
    edit(text, "", 50, 0, UP UP);
    EXPECT_EQ(test_hex(text), "63 64");
    history = nullptr;
}

TEST_F(EditLine, UpAndDownBringBackEarlierLinesInTheModeOfTheMoment)
{
    ImeHistory h{};
    history = &h;
    struct Step {
        const char* script;
        const char* bytes; /* the text afterwards */
        int cursor, width;
    };
    const Step steps[] = {
        {"ab", "61 62", 2, 8},
        {"~gks", "D0 65", 0, 16},   /* 한 joins the history */
        {"", "", 0, 8},             /* an empty line does not */
        {"xy" UP, "D0 65", 2, 8},   /* the newest, the mode kept; the same again is not added */
        {UP UP UP, "61 62", 2, 8},  /* no further back than the oldest */
        {"q" UP DOWN, "71", 1, 8},  /* back down to the user's own text */
        {UP DOWN DOWN "z", "7A", 1, 8},
        {"~" UP UP "r", "71 88 41", 1, 16}, /* Hangul mode: ㄱ after the recalled q */
        {UP "\b\b", "", 0, 8},    /* a recalled line edits as any */
        {"~dk" UP UP UP DOWN, "7A", 1, 16},
    };
    for (const Step& st : steps) {
        std::uint8_t text[64] = {};
        std::fill(fb.begin(), fb.end(), BACKGROUND);
        const CursorSeen cursor = edit(text, "", 50, 0, st.script);
        EXPECT_EQ(test_hex(text), st.bytes) << st.script;
        EXPECT_EQ(cursor.column, 8 * st.cursor) << st.script;
        EXPECT_EQ(cursor.width, st.width) << st.script;
    }
    /* ab, 한, ab, q, z, qㄱ, z: a recalled line joins again unless it is
     * the newest already. */
    EXPECT_EQ(h.count, 7);
    /* A line longer than the field comes back cut at a whole character. */
    std::uint8_t text[8] = {};
    edit(text, "", 2, 0, UP UP);
    EXPECT_EQ(test_hex(text), "71");
    history = nullptr;
    std::memset(text, 0, sizeof text);
    edit(text, "", 3, 0, UP "a");
    EXPECT_EQ(test_hex(text), "61") << "without a history the arrows do nothing";

    /* Twenty lines more: the ring keeps the newest sixteen. */
    history = &h;
    for (char c = 'a'; c < 'a' + 20; c++) {
        const char line[2] = {c, 0};
        std::memset(text, 0, sizeof text);
        edit(text, "", 3, 0, line);
    }
    EXPECT_EQ(h.count, IME_HISTORY_LINES);
    std::string back;
    for (int i = 0; i < 18; i++)
        back += UP;
    std::memset(text, 0, sizeof text);
    edit(text, "", 3, 0, back.c_str());
    EXPECT_EQ(test_hex(text), "65") << "e, the oldest of the sixteen";
}

} // namespace

// test_edit_load.cpp - the line editor under a million random keys.
//
// Between two presents the emulated keyboard gets one random key: any key
// but Enter, Shift (left and right) held and let go at random, Space with
// and without Shift (the mode switch), Backspace, the cursor-pad right
// arrow with its prefix, keys held down with their repeated make codes.
// After every pass: the text is within max and well formed, the buffer
// beyond it untouched, the field shows the background wherever the text and
// cursor are not, and nothing around the frame buffer has changed.  Then
// Enter ends the editing, no key is left down, a second edit still takes
// keys, and the process has not grown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "hangul/johab.h"
#include "ime/ime.h"
#include "input/kbd_table.h"
#include "platform/pc.h"
#include "platform/pc_emu.h"
#include "tests/resident_memory.h"
#include "tests/editor_machine.h"

namespace {

constexpr std::uint8_t ENTER = 0x1C, BACKSPACE = 0x0E, SPACE = 0x39, RIGHT = 0x4D;
constexpr std::uint8_t LSHIFT = 0x2A, RSHIFT = 0x36, BREAK = 0x80;
constexpr std::size_t GUARD = 4096;
constexpr std::uint8_t GUARD_BYTE = 0xEE;
constexpr std::uint8_t TEXT_COLOUR = 255;

/* The plain build types a million keys; the sanitizer builds, each pass
 * many times slower there, a tenth of them. */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr long KEYS = 100000;
#else
constexpr long KEYS = 1000000;
#endif

/* Where a field lies and how long its text may be: the demo's, the longest
 * that fits at the left edge of the bottom row, and a short one in the top
 * right-hand corner (each with the 24 pixels the cursor may reach past its
 * text). */
struct Field {
    int x, y;
    std::uint8_t max;
};
const Field FIELDS[] = {{161, 19, 50}, {0, 464, 77}, {600, 0, 2}};

class EditLoad : public ::testing::Test {
protected:
    std::vector<std::uint8_t> mem = std::vector<std::uint8_t>(GFX_FB_SIZE + 2 * GUARD, GUARD_BYTE);
    std::uint8_t* fb = mem.data() + GUARD;
    std::vector<std::uint8_t> background = std::vector<std::uint8_t>(GFX_FB_SIZE);
    const std::vector<std::uint8_t> guard_pattern = std::vector<std::uint8_t>(GUARD, GUARD_BYTE);
    /* the text buffer, max + 3 bytes, between guards */
    std::vector<std::uint8_t> text_mem;
    std::uint8_t* text = nullptr;
    Field field{};
    std::mt19937 rng{2026};
    long keys_left = 0;
    long passes = 0;
    bool failed = false;
    std::vector<std::uint8_t> held; /* keys whose break is still to come */
    bool shift_down[2] = {false, false};
    std::vector<std::uint8_t> finish; /* keys typed after the load */
    std::size_t finish_at = 0;

    void SetUp() override
    {
        test_editor_machine_start();
        han_load_fonts(HF_RUN_DIR "/HFONT.FNT", HF_RUN_DIR "/EFONT.FNT");
        for (std::uint32_t i = 0; i < GFX_FB_SIZE; i++)
            background[i] = static_cast<std::uint8_t>((i * 7 + i / GFX_WIDTH * 3) % 255); /* never 255 */
        PcEmuHooks hooks;
        hooks.on_frame = [this] { on_frame(); };
        pc_emu_set_hooks(hooks);
    }
    void TearDown() override
    {
        pc_emu_set_hooks(PcEmuHooks{});
        kbd_remove();
        std::memset(&han_fonts, 0, sizeof han_fonts);
        pc_emu_stop();
    }

    /* the last bytes sent, for the failure message */
    std::uint8_t log[64] = {};
    std::size_t logged = 0;
    void send(std::uint8_t b)
    {
        log[logged++ % 64] = b;
        if (!pc_emu_key_byte(b) && !failed) {
            ADD_FAILURE() << "the keyboard controller refused a byte";
            failed = true;
        }
    }

    /* One random key, as a typist with a cat on the keyboard would. */
    void random_key()
    {
        std::uniform_int_distribution<int> pick(0, 99), code(1, 0x7F), letter(0x10, 0x32);
        const int p = pick(rng);
        if (!held.empty() && p < 12) {
            /* a held key repeats, or at last comes up */
            const std::size_t i = static_cast<std::size_t>(pick(rng)) % held.size();
            if (pick(rng) < 60) {
                send(held[i]);
            } else {
                send(held[i] | BREAK);
                held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
        if (p < 20) {
            const int side = pick(rng) & 1;
            send(static_cast<std::uint8_t>((side ? RSHIFT : LSHIFT) | (shift_down[side] ? BREAK : 0)));
            shift_down[side] = !shift_down[side];
            return;
        }
        std::uint8_t k;
        if (p < 50)
            k = static_cast<std::uint8_t>(letter(rng));
        else if (p < 58)
            k = SPACE;
        else if (p < 76)
            k = BACKSPACE;
        else if (p < 84) {
            send(0xE0); /* the cursor-pad arrow */
            k = RIGHT;
        } else
            k = static_cast<std::uint8_t>(code(rng));
        if (k == ENTER)
            k = SPACE;
        send(k);
        if (pick(rng) < 8 && held.size() < 4)
            held.push_back(k);
        else
            send(k | BREAK);
    }

    void release_everything()
    {
        for (std::uint8_t k : held)
            send(k | BREAK);
        held.clear();
        for (int side = 0; side < 2; side++)
            if (shift_down[side])
                send(static_cast<std::uint8_t>((side ? RSHIFT : LSHIFT) | BREAK));
        shift_down[0] = shift_down[1] = false;
    }

    void fail(const std::string& why)
    {
        if (failed)
            return;
        std::string recent;
        for (std::size_t i = logged > 64 ? logged - 64 : 0; i < logged; i++) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", log[i % 64]);
            recent += hex;
        }
        std::string bytes;
        for (std::size_t i = 0; text && text[i]; i++) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", text[i]);
            bytes += hex;
        }
        ADD_FAILURE() << "last bytes sent: " << recent << "\ntext: " << bytes << "\n"
                      << "pass " << passes << " (field at " << field.x << "," << field.y << ", max "
                      << int(field.max) << "): " << why;
        failed = true;
    }

    /* What is wrong with a mixed string, "" when nothing: a single byte is
     * a character the layout types (20h-7Eh); a Hangul code has a second
     * byte and in each field the fill value or an assigned one.  (Codes
     * begun with a vowel and given a final, as the composer makes them,
     * have no Unicode form, so the UTF-8 conversion is no test here.) */
    static std::string malformed(const std::uint8_t* t)
    {
        for (std::size_t i = 0; t[i];) {
            if (t[i] < 0x80) {
                if (t[i] < 0x20 || t[i] > 0x7E)
                    return "byte " + std::to_string(i) + " is " + std::to_string(t[i]);
                i++;
                continue;
            }
            if (!t[i + 1])
                return "the code at byte " + std::to_string(i) + " has no second byte";
            const JohabCode c = johab_read(t, static_cast<std::uint16_t>(i));
            const int ini = johab_initial(c), med = johab_medial(c), fin = johab_final(c);
            if ((ini != 1 && !johab_initial_index[ini]) || (med != 2 && !johab_medial_index[med]) ||
                (fin != 1 && !johab_final_index[fin])) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "%04X", c);
                return "the code " + std::string(hex) + " at byte " + std::to_string(i) +
                       " has a field no Johab code uses";
            }
            i += 2;
        }
        return "";
    }

    /* Whether every pixel of row[from, to) is the background's or the text
     * colour: eight at a time, a byte being bad where it differs from both
     * (the top bit of each non-zero byte of a word, found without carries
     * between bytes). */
    static bool text_or_background(const std::uint8_t* row, const std::uint8_t* back, int from, int to)
    {
        constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
        auto nonzero = [](std::uint64_t v) { return (((v & LOW7) + LOW7) | v) & ~LOW7; };
        int x = from;
        for (; x + 8 <= to; x += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, row + x, 8);
            std::memcpy(&b, back + x, 8);
            if (nonzero(a ^ b) & nonzero(~a))
                return false;
        }
        for (; x < to; x++)
            if (row[x] != back[x] && row[x] != TEXT_COLOUR)
                return false;
        return true;
    }

    /* The checks after a pass. */
    void check_pass()
    {
        /* In Hangul mode the syllable begun at max - 2 can be committed by
         * the next key, which starts one more: max + 2 bytes at most. */
        const std::size_t len = std::strlen(reinterpret_cast<const char*>(text));
        if (len > field.max + 2u)
            return fail("the text is " + std::to_string(len) + " bytes long");
        for (std::size_t i = len; i < field.max + 3u; i++)
            if (text[i] != 0)
                return fail("byte " + std::to_string(i) + " after the text is not 0");
        if (std::memcmp(text_mem.data(), guard_pattern.data(), GUARD) != 0 ||
            std::memcmp(text_mem.data() + GUARD + field.max + 3, guard_pattern.data(), GUARD) != 0)
            return fail("a byte around the text buffer changed");
        if (const std::string why = malformed(text); !why.empty())
            return fail("the text is not well formed: " + why);
        if (std::memcmp(mem.data(), guard_pattern.data(), GUARD) != 0 ||
            std::memcmp(mem.data() + GUARD + GFX_FB_SIZE, guard_pattern.data(), GUARD) != 0)
            return fail("a byte around the frame buffer changed");
        /* The field's rows: the text and cursor may cover [x, x + 8 len + 16);
         * every other pixel shows the background again, but for the pixels
         * past the strip that the cursor reaches on the bottom row, which
         * the strip does not hold: 8 for a cursor at max + 1, 16 for one at
         * max + 2 (Shift+Space commits a syllable at max, max + 1 and puts
         * the cursor after it; a second Shift+Space widens it to 16). */
        const int text_end = field.x + 8 * static_cast<int>(len) + 16;
        const int strip_end = field.x + 8 * field.max + 16;
        for (int r = 0; r < 16; r++) {
            const int y = field.y + r;
            const std::uint8_t* row = fb + y * GFX_WIDTH;
            const std::uint8_t* back = background.data() + y * GFX_WIDTH;
            /* left of the field and right of all it may reach: unchanged */
            const int reach = std::min(GFX_WIDTH, strip_end + 16);
            if (std::memcmp(row, back, static_cast<std::size_t>(field.x)) != 0 ||
                std::memcmp(row + reach, back + reach, static_cast<std::size_t>(GFX_WIDTH - reach)) != 0)
                return fail("row " + std::to_string(y) + " changed outside the field");
            /* text and cursor: background or the text colour (a loop
             * without branches, which the compiler makes vector code) */
            const int text_reach = std::min(text_end, reach);
            bool bad = !text_or_background(row, back, field.x, text_reach);
            /* beyond the text: background, or the stale cursor on the
             * bottom row */
            for (int x = text_reach; x < reach; x++)
                bad |= (row[x] != back[x]) &
                       !(row[x] == TEXT_COLOUR && r == 15 && x >= strip_end && x < strip_end + 16);
            if (bad)
                return fail("row " + std::to_string(y) + " of the field shows neither background nor text");
        }
        /* The rest of the frame buffer, now and then (it is large). */
        if (passes % 4096 == 0) {
            const int top = field.y, bottom = field.y + 16;
            if (std::memcmp(fb, background.data(), static_cast<std::size_t>(top) * GFX_WIDTH) != 0 ||
                (bottom < GFX_HEIGHT &&
                 std::memcmp(fb + bottom * GFX_WIDTH, background.data() + bottom * GFX_WIDTH,
                             static_cast<std::size_t>(GFX_HEIGHT - bottom) * GFX_WIDTH) != 0))
                return fail("the frame buffer changed outside the field");
        }
    }

    void on_frame()
    {
        passes++;
        check_pass();
        if (failed || keys_left == 0) {
            if (finish_at == 0)
                release_everything();
            if (failed) {
                send(ENTER);
                send(ENTER | BREAK);
            } else if (finish_at < finish.size()) {
                send(finish[finish_at++]);
            }
            return;
        }
        keys_left--;
        random_key();
    }

    /* Edits the field with `keys` random keys, then types `after` (make
     * and break codes) and Enter. */
    void edit(const Field& f, long keys, std::vector<std::uint8_t> after)
    {
        field = f;
        text_mem.assign(2 * GUARD + f.max + 3u, GUARD_BYTE);
        text = text_mem.data() + GUARD;
        std::memset(text, 0, f.max + 3u);
        std::memcpy(fb, background.data(), GFX_FB_SIZE);
        keys_left = keys;
        passes = 0;
        finish = std::move(after);
        finish.insert(finish.end(), {ENTER, ENTER | BREAK});
        finish_at = 0;
        ime_edit_line(static_cast<std::int16_t>(f.x), static_cast<std::int16_t>(f.y), text, TEXT_COLOUR, f.max,
                      0, fb);
    }
};

} // namespace

TEST_F(EditLoad, AMillionRandomKeysKeepTextStripAndMemoryWhole)
{
    /* A first edit makes the process touch what editing needs (the
     * emulated PC keeps its last 65536 video BIOS calls). */
    edit(FIELDS[0], 20000, {});
    const long before = test_resident_kb();
    for (const Field& f : FIELDS) {
        edit(f, KEYS / 3, {});
        ASSERT_FALSE(failed);
        for (int k = 0; k < 128; k++)
            ASSERT_EQ(kbd_table.down[k].load(), 0) << "key " << k << " is still down after the edit";
    }
    const long after = test_resident_kb();
    std::printf("%ld random keys: resident memory %ld KB before, %ld KB after\n", KEYS, before, after);
    RecordProperty("resident_kb_before", std::to_string(before));
    RecordProperty("resident_kb_after", std::to_string(after));
    if (TEST_RESIDENT_TELLS) {
        EXPECT_LE(after - before, TEST_RESIDENT_SLACK_KB);
    }

    /* The editor still answers: an empty field takes "ok" (the editor
     * starts in English). */
    edit(FIELDS[0], 0, {0x18, 0x98, 0x25, 0xA5});
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "ok");
}

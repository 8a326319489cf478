// fuzz_hanjadic.cpp - HANJA.DIC of any length and content: han_dic_open,
// han_dic_lookup, and the line editor's Hanja key over it.
//
// Input: the number of keys to look up (the low 4 bits of the first byte;
// bit 4: type the Hanja key into the editor), the keys (16-bit,
// little-endian), then, in the editor, the keys typed after F9 (8 bytes,
// each picking one of the candidate list's keys), then the file.  Every
// lookup gives at most HAN_DIC_MAX_CANDIDATES candidates, each a character
// of KS X 1001 other than a syllable, each meaning read to its end here
// (so a pointer outside the entries is an AddressSanitizer report).  In the
// editor, on the stepped emulated PC, a syllable is composed and F9 typed,
// then the keys of the input, then Enter at every frame: the editor must
// return within a few frames of that, its text no longer than the field
// holds.
#include <vector>

#include "fuzz_support.h"
#include "gfx/gfx.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "input/kbd.h"
#include "platform/pc_emu.h"
#include "report/report.h"

using namespace fuzz;

namespace {

FuzzFile* fuzz_hanjadic_file;

/* The list's keys an input byte picks: the digits 1-9, Enter, Space,
 * Escape, the arrows and the page keys. */
const std::uint8_t fuzz_hanjadic_keys[] = {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                           0x1C, 0x39, 0x01, 0x4B, 0x48, 0x4D, 0x50, 0x49, 0x51};

/* The typist: a make and break code a frame from the script, then Enter
 * at every frame; frames counted. */
struct FuzzTypist {
    std::vector<std::uint8_t> script;
    std::size_t next = 0;
    std::size_t frames = 0;
};

FuzzTypist fuzz_typist;

void fuzz_hanjadic_frame()
{
    fuzz_typist.frames++;
    fuzz_check(fuzz_typist.frames < fuzz_typist.script.size() + 200, "the editor does not end on Enter: it hangs");
    const std::uint8_t make = fuzz_typist.next < fuzz_typist.script.size() ? fuzz_typist.script[fuzz_typist.next++]
                                                                           : 0x1C;
    const bool extended = make == 0x4B || make == 0x48 || make == 0x4D || make == 0x50 || make == 0x49 ||
                          make == 0x51;
    if (extended)
        pc_emu_key_byte(0xE0);
    pc_emu_key_byte(make);
    if (extended)
        pc_emu_key_byte(0xE0);
    pc_emu_key_byte(static_cast<std::uint8_t>(make | 0x80));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_hanjadic_file = new FuzzFile("hanja-dic");
    report_set_stream(nullptr);
    PcEmuConfig config;
    config.io_cost_ns = 0;
    pc_emu_start(config);
    gfx_init();
    kbd_install();
    PcEmuHooks hooks;
    hooks.on_frame = fuzz_hanjadic_frame;
    pc_emu_set_hooks(hooks);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t keys = data[0] & 15;
    const bool edit = data[0] & 16;
    std::size_t at = 1;
    if (size < at + 2 * keys + 8)
        return 0;
    const std::uint8_t* key_bytes = data + at;
    at += 2 * keys;
    const std::uint8_t* typed = data + at;
    at += 8;
    const char* path = fuzz_hanjadic_file->put(data + at, size - at);
    const HanDicStatus status = han_dic_open(path);
    fuzz_check(status == HAN_DIC_OPEN || status == HAN_DIC_DAMAGED, "han_dic_open of a file gave another status");

    static HanDicCandidate found[HAN_DIC_MAX_CANDIDATES];
    JohabCode first_found = 0;
    for (std::size_t k = 0; k < keys; k++) {
        const JohabCode key = fuzz_le16(key_bytes + 2 * k);
        const std::uint16_t n = han_dic_lookup(key, found, HAN_DIC_MAX_CANDIDATES);
        fuzz_check(n <= HAN_DIC_MAX_CANDIDATES, "a lookup gave more candidates than a key holds");
        unsigned sum = 0;
        for (std::uint16_t c = 0; c < n; c++) {
            const JohabKind kind = johab_kind(found[c].code);
            fuzz_check(kind == JOHAB_HANJA || kind == JOHAB_SYMBOL || kind == JOHAB_JAMO,
                       "a candidate is no character of KS X 1001 but a syllable");
            for (std::uint8_t b = 0; b < found[c].meaning_length; b++)
                sum += found[c].meaning[b];
        }
        (void)sum;
        if (n && !first_found)
            first_found = key;
    }

    if (edit && han_dic_status() == HAN_DIC_OPEN) {
        /* The key found first, as the composing syllable (or 한), then F9
         * and the input's keys. */
        static std::vector<std::uint8_t> fb(GFX_FB_SIZE);
        std::uint8_t text[64] = {};
        const JohabCode composing = johab_kind(first_found) == JOHAB_SYLLABLE ? first_found : 0xD065;
        text[0] = static_cast<std::uint8_t>(composing >> 8);
        text[1] = static_cast<std::uint8_t>(composing & 0xFF);
        fuzz_typist = FuzzTypist{};
        fuzz_typist.script.push_back(0x43); /* F9 */
        for (int k = 0; k < 8; k++)
            fuzz_typist.script.push_back(fuzz_hanjadic_keys[typed[k] % sizeof fuzz_hanjadic_keys]);
        kbd_clear();
        ime_edit_line(8, 100, text, 255, 20, 0, fb.data());
        fuzz_check(std::strlen(reinterpret_cast<const char*>(text)) <= 22, "the text grew past the field");
    }
    han_dic_close();
    return 0;
}

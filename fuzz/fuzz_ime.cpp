// fuzz_ime.cpp - ime_compose_key and ime_take_back_jamo on a caller's
// arbitrary text.
//
// Input: the cursor (16-bit, little-endian, taken modulo the text's length
// + 1), the text up to the first 0 byte, then one byte per operation: FFh
// takes back a jamo, FEh commits, any other byte feeds key (byte & 7Fh)
// with Shift held when bit 7 is set.  The buffer is a heap block that ends
// 4 bytes after the furthest cursor the operations can reach, so a write
// past what the composer may touch is an AddressSanitizer report.
//
// After every operation: the cursor stayed or moved by 2 (commit and a key
// that starts a syllable), and only by 2 when there was a syllable to
// leave; no byte outside [cursor, cursor + 4) changed; a key that is not a
// letter key changed nothing; and, when the syllable at the cursor was well
// formed (or absent) before, every code the operation wrote is well formed:
// each field is its fill or a value the Johab code assigns.
#include <vector>

#include "fuzz_support.h"
#include "hangul/johab.h"
#include "ime/ime.h"

using namespace fuzz;

namespace {

constexpr std::uint8_t FUZZ_IME_TAKE_BACK = 0xFF;
constexpr std::uint8_t FUZZ_IME_COMMIT = 0xFE;

/* fuzz_ime_well_formed:
 *  a Hangul code whose three fields are each fill or assigned.
 */
bool fuzz_ime_well_formed(JohabCode s)
{
    if (!johab_is_hangul(s))
        return false;
    const std::uint8_t i = johab_initial(s), m = johab_medial(s), f = johab_final(s);
    return (i == 1 || johab_initial_index[i] != 0) && (m == 2 || johab_medial_index[m] != 0) &&
           (f == 1 || johab_final_index[f] != 0);
}

/* fuzz_ime_fine:
 *  what may stand at the cursor: no syllable, or a well-formed one.
 */
bool fuzz_ime_fine(const std::uint8_t* text, std::uint16_t at)
{
    return text[at] < 0x80 || fuzz_ime_well_formed(johab_read(text, at));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::uint8_t* text_in = data + 2;
    std::size_t length = 0;
    while (2 + length < size && text_in[length] != 0)
        length++;
    if (length > 60000)
        return 0;
    const std::uint8_t* ops = text_in + length + 1;
    const std::size_t nops = 2 + length < size ? size - 3 - length : 0;
    std::uint16_t cursor = static_cast<std::uint16_t>(fuzz_le16(data) % (length + 1));
    const std::size_t room = cursor + 2 * nops + 4 > length + 1 ? cursor + 2 * nops + 4 : length + 1;
    if (room > 65535)
        return 0;

    std::vector<std::uint8_t> buffer(room, 0);
    std::memcpy(buffer.data(), text_in, length);
    std::vector<std::uint8_t> before;
    for (std::size_t k = 0; k < nops; k++) {
        std::uint8_t* text = buffer.data();
        before = buffer;
        const bool was_fine = fuzz_ime_fine(text, cursor);
        const bool had_syllable = text[cursor] >= 0x80;
        const std::uint8_t op = ops[k];
        std::uint16_t next = cursor;
        bool letter = true;
        if (op == FUZZ_IME_TAKE_BACK) {
            ime_take_back_jamo(text, cursor);
        } else if (op == FUZZ_IME_COMMIT) {
            next = ime_commit(text, cursor);
            fuzz_check(next == (had_syllable ? cursor + 2 : cursor), "ime_commit moved the cursor wrongly");
        } else {
            const std::uint8_t key = op & 0x7F;
            letter = ime_letter_table[key] == 1;
            next = ime_compose_key(text, cursor, key, op >> 7);
            fuzz_check(next == cursor || (next == cursor + 2 && had_syllable),
                       "ime_compose_key moved the cursor other than past the syllable");
        }
        const std::size_t after = cursor + 4u;
        fuzz_check(std::memcmp(buffer.data(), before.data(), cursor) == 0 &&
                       std::memcmp(buffer.data() + after, before.data() + after, room - after) == 0,
                   "a byte outside the composing syllable and the next changed");
        if (!letter)
            fuzz_check(std::memcmp(buffer.data() + cursor, before.data() + cursor, 4) == 0,
                       "a key that is no letter key changed the text");
        if (was_fine && op != FUZZ_IME_COMMIT) {
            fuzz_check(fuzz_ime_fine(text, cursor), "the composer wrote a code that is not well formed");
            if (next != cursor)
                fuzz_check(fuzz_ime_well_formed(johab_read(text, next)),
                           "the composer started a syllable that is not well formed");
        }
        cursor = next;
    }
    return 0;
}

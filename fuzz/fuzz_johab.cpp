// fuzz_johab.cpp - han_utf8_to_johab and han_johab_to_utf8 on arbitrary
// bytes, into output buffers of every size.
//
// Input: a byte of choices (bit 0: which direction is tried first), the
// output size for it (0-255: the conversion has to stop cleanly for lack
// of room), then the text, which ends at its first 0 byte or the input's
// end.  The output lives in a heap block of exactly that size, so a byte
// written past it is an AddressSanitizer report.  Every result must keep
// the output terminated within its size, give an offset inside the input
// on an error, and be what a conversion with room to spare gives, cut at
// the same place.  A text that converts whole must convert back to itself
// or, where conjoining jamo come back as the syllable they make, to a text
// of the same codes (UTF-8 to Johab and back), or to a text that then
// stays the same (Johab to UTF-8 and back).
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "hangul/hangul.h"

using namespace fuzz;

namespace {

/* The direction being tried: from UTF-8 or from a mixed string. */
HanConvResult fuzz_johab_convert(bool from_utf8, const std::uint8_t* text, std::uint8_t* out, std::size_t out_size)
{
    if (from_utf8)
        return han_utf8_to_johab(reinterpret_cast<const char*>(text), out, out_size);
    return han_johab_to_utf8(text, reinterpret_cast<char*>(out), out_size);
}

/* fuzz_johab_check:
 *  one conversion into a buffer of out_size bytes, compared with one into a
 *  buffer big enough for any text; returns the roomy result and its bytes.
 */
HanConvResult fuzz_johab_check(bool from_utf8, const std::uint8_t* text, std::size_t length, std::size_t out_size,
                               std::vector<std::uint8_t>* roomy_out)
{
    const std::size_t room = length / 2 * HAN_UTF8_PER_CODE + 2 + length;
    roomy_out->assign(room, 0xCC);
    const HanConvResult roomy = fuzz_johab_convert(from_utf8, text, roomy_out->data(), room);
    fuzz_check(roomy.status != HAN_CONV_NO_ROOM, "a conversion ran out of the room its header promises");
    fuzz_check(roomy.length < room && (*roomy_out)[roomy.length] == 0, "the output is not terminated after its length");
    if (roomy.status != HAN_CONV_OK)
        fuzz_check(roomy.offset < length, "an error offset lies outside the text");

    std::unique_ptr<std::uint8_t[]> out(out_size ? new std::uint8_t[out_size] : nullptr);
    if (out_size)
        std::memset(out.get(), 0xCC, out_size);
    const HanConvResult r = fuzz_johab_convert(from_utf8, text, out.get(), out_size);
    if (out_size == 0) {
        fuzz_check(r.status == HAN_CONV_NO_ROOM || (roomy.status != HAN_CONV_OK && r.status == roomy.status),
                   "a conversion into no room did not say so");
        return roomy;
    }
    fuzz_check(r.length < out_size && out[r.length] == 0, "a cut output is not terminated after its length");
    fuzz_check(std::memcmp(out.get(), roomy_out->data(), r.length) == 0,
               "a cut output is not the start of the whole one");
    if (r.status == HAN_CONV_NO_ROOM) {
        fuzz_check(r.length <= roomy.length, "a cut output is longer than the whole one");
        fuzz_check(r.offset <= length, "the offset of a full output lies outside the text");
    } else {
        fuzz_check(r.status == roomy.status && r.length == roomy.length && r.offset == roomy.offset,
                   "a conversion with room enough differs from one with room to spare");
    }
    char line[128];
    han_conv_describe(r, line, sizeof line);
    return roomy;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const bool utf8_first = (data[0] & 1) == 0;
    const std::size_t out_size = data[1];
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    text.resize(std::strlen(text.c_str()));
    const auto* t = reinterpret_cast<const std::uint8_t*>(text.c_str());

    for (int pass = 0; pass < 2; pass++) {
        const bool from_utf8 = (pass == 0) == utf8_first;
        std::vector<std::uint8_t> out;
        const HanConvResult r = fuzz_johab_check(from_utf8, t, text.size(), out_size, &out);
        if (r.status != HAN_CONV_OK)
            continue;
        /* Back again. */
        std::vector<std::uint8_t> back;
        const HanConvResult b = fuzz_johab_check(!from_utf8, out.data(), r.length, out_size, &back);
        fuzz_check(b.status == HAN_CONV_OK, "a converted text does not convert back");
        if (from_utf8) {
            /* Conjoining jamo of a whole syllable come back as the
             * syllable, and an initial over the medial filler as the jamo
             * alone: such a text converts again to the same codes. */
            const bool same = b.length == text.size() && std::memcmp(back.data(), t, b.length) == 0;
            std::vector<std::uint8_t> again;
            const HanConvResult a =
                same ? r : fuzz_johab_check(true, back.data(), b.length, out_size, &again);
            fuzz_check(same || (a.status == HAN_CONV_OK && a.length == r.length &&
                                std::memcmp(again.data(), out.data(), a.length) == 0),
                       "UTF-8 to Johab and back is neither the same text nor the same codes");
        } else {
            /* Several codes may stand for one character; their UTF-8 comes
             * back as the one code that character converts to. */
            std::vector<std::uint8_t> again;
            const HanConvResult a = fuzz_johab_check(false, back.data(), b.length, out_size, &again);
            fuzz_check(a.status == HAN_CONV_OK && a.length == r.length &&
                           std::memcmp(again.data(), out.data(), a.length) == 0,
                       "Johab to UTF-8 and back does not settle");
        }
    }
    return 0;
}

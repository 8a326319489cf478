// fuzz_hanjawords.cpp - WORDS.DIC of any length and content: han_words_open,
// and the Hanja key's lookup and pick over it (ime_hanja_lookup,
// ime_hanja_apply) on words of the input.
//
// Input: the number of words to look up (the low 4 bits of the first byte),
// then each word as its length in bytes (one byte) and its bytes, then the
// file.  Every lookup gives at most IME_HANJA_MOST candidates, each a text
// of 1 byte or more that replaces an even number of bytes of the word, no
// more than the word has, its text and meaning read to their ends here (so
// a pointer outside the key's area is an AddressSanitizer report).  Each
// pick, on a copy of the text in a field of 40 bytes, leaves a text no
// longer than the field holds with zeros after it.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "hangul/hangul.h"
#include "ime/ime.h"
#include "report/report.h"

using namespace fuzz;

namespace {

FuzzFile* fuzz_hanjawords_file;

/* The field the picks go into: max bytes and the editor's 3 after them. */
constexpr std::uint8_t FUZZ_HANJAWORDS_MAX = 40;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_hanjawords_file = new FuzzFile("hanja-words");
    report_set_stream(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t words = data[0] & 15;
    std::size_t at = 1;
    std::vector<std::vector<std::uint8_t>> word_list;
    for (std::size_t w = 0; w < words; w++) {
        if (at >= size)
            return 0;
        const std::size_t n = data[at++];
        if (at + n > size)
            return 0;
        word_list.emplace_back(data + at, data + at + n);
        at += n;
    }
    const char* path = fuzz_hanjawords_file->put(data + at, size - at);
    const HanWordsStatus status = han_words_open(path);
    fuzz_check(status == HAN_WORDS_OPEN || status == HAN_WORDS_DAMAGED,
               "han_words_open of a file gave another status");

    static ImeHanjaCandidates found;
    for (const std::vector<std::uint8_t>& word : word_list) {
        /* The word as a text of its own, the cursor after it (a stray 0 in
         * it ends it there). */
        std::uint8_t text[FUZZ_HANJAWORDS_MAX + 3] = {};
        const std::size_t n = word.size() < FUZZ_HANJAWORDS_MAX ? word.size() : FUZZ_HANJAWORDS_MAX;
        if (n)
            std::memcpy(text, word.data(), n);
        const std::uint16_t cursor = static_cast<std::uint16_t>(std::strlen(reinterpret_cast<char*>(text)));
        std::memset(text + cursor, 0, sizeof text - cursor);
        if (!ime_hanja_lookup(text, cursor, &found))
            continue;
        fuzz_check(found.count <= IME_HANJA_MOST, "more candidates than the list takes");
        fuzz_check(found.start < found.end && found.end <= cursor + 2u, "the word is not before the cursor");
        for (std::uint16_t c = 0; c < found.count; c++) {
            const HanWordCandidate& k = found.list[c];
            fuzz_check(k.text_length >= 1, "a candidate of no text");
            fuzz_check(k.replaces >= 2 && k.replaces % 2 == 0 && k.replaces <= found.end - found.start,
                       "a candidate replaces what is no ending of the word");
            unsigned sum = 0;
            for (std::uint8_t b = 0; b < k.text_length; b++)
                sum += k.text[b];
            for (std::uint8_t b = 0; b < k.meaning_length; b++)
                sum += k.meaning[b];
            (void)sum;
            std::uint8_t copy[sizeof text];
            std::memcpy(copy, text, sizeof text);
            const std::uint16_t after = ime_hanja_apply(copy, cursor, FUZZ_HANJAWORDS_MAX, found, c);
            const std::size_t length = std::strlen(reinterpret_cast<char*>(copy));
            fuzz_check(length <= FUZZ_HANJAWORDS_MAX + 2u && after <= FUZZ_HANJAWORDS_MAX + 2u,
                       "a pick made the text longer than its field");
            for (std::size_t p = length; p < sizeof copy; p++)
                fuzz_check(copy[p] == 0, "a pick left bytes after the text");
        }
    }
    han_words_close();
    return 0;
}

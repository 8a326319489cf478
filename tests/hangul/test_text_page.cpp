// test_text_page.cpp - text files read forgivingly into a page's text, and
// that text broken into rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hangul/text_page.h"

namespace {

std::string mixed(const char* utf8)
{
    std::vector<std::uint8_t> out(std::string(utf8).size() + 1);
    EXPECT_EQ(han_utf8_to_johab(utf8, out.data(), out.size()).status, HAN_CONV_OK) << utf8;
    return std::string(reinterpret_cast<char*>(out.data()));
}

/* ---- reading ---- */

struct ReadCase {
    const char* name;
    std::string file;
    const char* from; /* the code given, or nullptr to guess */
    HanTextStatus status;
    HanCode code;
    std::string text; /* the page's text, mixed */
    std::size_t marks;
    HanConvStatus first;   /* the first mark's fault, or the refusal's */
    std::size_t at;        /* its place in the file */
};

const std::string HAN = "\xC7\xD1"; /* 한 in CP949 */
const std::string GEUL = "\xB1\xDB"; /* 글 */

const ReadCase read_cases[] = {
    {"cp949_with_one_ff", "ok" + HAN + "\xFF" + GEUL + "\r\n", nullptr, HAN_TEXT_OK, HAN_CODE_CP949,
     mixed("ok한?글\n"), 1, HAN_CONV_BAD_CODE, 4},
    {"cp949_cut_in_its_last_character", HAN + GEUL + "\xC7", nullptr, HAN_TEXT_OK, HAN_CODE_CP949,
     mixed("한글?"), 1, HAN_CONV_CUT_CODE, 4},
    {"utf8_with_a_byte_order_mark", "\xEF\xBB\xBF한글\tx", nullptr, HAN_TEXT_OK, HAN_CODE_UTF8,
     mixed("한글    x"), 0, HAN_CONV_OK, 0},
    /* A bad byte far into UTF-8, and a character cut at its end: one mark
     * each, the cut one for its two bytes, the places counted from the
     * file's first byte (the mark's three bytes among them). */
    {"utf8_with_a_bad_byte_and_a_cut_end", "\xEF\xBB\xBF가나다\x80라\xED\x95", nullptr, HAN_TEXT_OK,
     HAN_CODE_UTF8, mixed("가나다?라?"), 2, HAN_CONV_BAD_UTF8, 12},
    {"utf8_without_johab_form", "a\xE0\xB8\x81" "b", nullptr, HAN_TEXT_OK, HAN_CODE_UTF8, "a?b", 1,
     HAN_CONV_NO_JOHAB, 1},
    {"johab_bad_code", "\xD0\x65\x84\x41!", "JOHAB", HAN_TEXT_OK, HAN_CODE_JOHAB, mixed("한?!"), 1,
     HAN_CONV_BAD_CODE, 2},
    {"given_code_over_the_guess", HAN, "EUC-KR", HAN_TEXT_OK, HAN_CODE_EUCKR, mixed("한"), 0, HAN_CONV_OK, 0},
    /* A byte-order mark in a file read as CP949 is two characters of its
     * own, no mark to skip. */
    {"mark_in_cp949", "\xEF\xBB\xBF", "CP949", HAN_TEXT_OK, HAN_CODE_CP949, "\xF2\xBB?", 1,
     HAN_CONV_CUT_CODE, 2},
    {"line_ends", "a\r\nb\rc\n\n", nullptr, HAN_TEXT_OK, HAN_CODE_UTF8, "a\nb\nc\n\n", 0, HAN_CONV_OK, 0},
    {"tabs_after_two_byte_codes", "한\tx\t\ty", nullptr, HAN_TEXT_OK, HAN_CODE_UTF8,
     mixed("한") + std::string(6, ' ') + "x" + std::string(7 + 8, ' ') + "y", 0, HAN_CONV_OK, 0},
    {"zero_byte", std::string("text\0more", 9), nullptr, HAN_TEXT_NOT_TEXT, HAN_CODE_UTF8, "", 0, HAN_CONV_OK, 4},
    {"utf16", std::string("\xFF\xFE" "a\0", 4), nullptr, HAN_TEXT_NOT_TEXT, HAN_CODE_UTF8, "", 0, HAN_CONV_OK, 3},
    {"empty", "", nullptr, HAN_TEXT_OK, HAN_CODE_UTF8, "", 0, HAN_CONV_OK, 0},
};

class TextRead : public testing::TestWithParam<ReadCase> {};

TEST_P(TextRead, MarksAndCountsWhatIsNoText)
{
    const ReadCase& c = GetParam();
    const auto* in = reinterpret_cast<const std::uint8_t*>(c.file.data());
    HanCode given;
    if (c.from) {
        ASSERT_TRUE(han_code_from_name(c.from, &given));
    }
    const std::size_t room = han_text_room(in, c.file.size());
    /* Guard bytes on both sides: the tidy text is made in the buffer the
     * file is converted into. */
    std::vector<std::uint8_t> out(room + 32, 0xEE);
    const HanTextRead r = han_text_read(in, c.file.size(), c.from ? &given : nullptr, 0, out.data() + 16, room);
    ASSERT_EQ(r.status, c.status);
    EXPECT_EQ(r.fault.offset, c.at);
    for (int k = 0; k < 16; k++) {
        EXPECT_EQ(out[k], 0xEE);
        EXPECT_EQ(out[16 + room + k], 0xEE);
    }
    if (r.status != HAN_TEXT_OK)
        return;
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out.data() + 16), r.length), c.text);
    EXPECT_EQ(out[16 + r.length], 0);
    EXPECT_EQ(r.marks, c.marks);
    EXPECT_EQ(r.fault.status, c.first);
    if (c.marks) {
        /* What the strict reading refuses, at the same place. */
        const HanTextRead s = han_text_read(in, c.file.size(), c.from ? &given : nullptr, HAN_TEXT_STRICT,
                                            out.data() + 16, room);
        EXPECT_EQ(s.status, HAN_TEXT_REFUSED);
        EXPECT_EQ(s.fault.status, c.first);
        EXPECT_EQ(s.fault.offset, c.at);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TextRead, testing::ValuesIn(read_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* A file of 300 KB of CP949 with one 0xFF in its middle: the text comes
 * through whole, with one mark, its place the byte's. */
TEST(TextReadLarge, OneBadByteLosesOneCharacter)
{
    std::string file;
    while (file.size() < 300000)
        file += HAN + GEUL + " CP949\r\n";
    const std::size_t at = file.size() / 2 & ~static_cast<std::size_t>(1);
    file.insert(at, "\xFF");
    const auto* in = reinterpret_cast<const std::uint8_t*>(file.data());
    std::vector<std::uint8_t> out(han_text_room(in, file.size()));
    const HanTextRead r = han_text_read(in, file.size(), nullptr, 0, out.data(), out.size());
    ASSERT_EQ(r.status, HAN_TEXT_OK);
    EXPECT_EQ(r.code, HAN_CODE_CP949);
    EXPECT_EQ(r.marks, 1u);
    EXPECT_EQ(r.fault.offset, at);
    EXPECT_EQ(r.fault.value, 0xFFu);
    /* each CR dropped, the bad byte a mark of one byte */
    EXPECT_EQ(r.length, file.size() - static_cast<std::size_t>(std::count(file.begin(), file.end(), '\r')));
}

/* An empty file may come as no bytes at all (an empty vector's data). */
TEST(TextReadLarge, NoBytesAtAll)
{
    std::uint8_t out[1] = {0xEE};
    ASSERT_EQ(han_text_room(nullptr, 0), 1u);
    const HanTextRead r = han_text_read(nullptr, 0, nullptr, 0, out, sizeof out);
    EXPECT_EQ(r.status, HAN_TEXT_OK);
    EXPECT_EQ(r.length, 0u);
    EXPECT_EQ(out[0], 0);
}

/* ---- rows ---- */

struct RowsCase {
    const char* name;
    std::string text; /* mixed */
    int cells;
    std::vector<std::string> rows;
};

const RowsCase rows_cases[] = {
    {"empty", "", 8, {}},
    {"one_line_without_end", "abc", 8, {"abc"}},
    {"line_ends", "ab\n\ncd\n", 8, {"ab", "", "cd"}},
    {"ascii_fills_a_row", "abcdefghij", 8, {"abcdefgh", "ij"}},
    {"syllables_fill_a_row", mixed("가나다라마바"), 8, {mixed("가나다라"), mixed("마바")}},
    /* Seven cells used, a syllable wants two: it starts the next row. */
    {"syllable_never_split", mixed("abc가나다"), 8, {mixed("abc가나"), mixed("다")}},
    {"row_of_exactly_cells", mixed("abcdefgh\n가"), 8, {"abcdefgh", mixed("가")}},
    /* A row one cell wide still takes a syllable whole. */
    {"narrower_than_a_syllable", mixed("가a"), 1, {mixed("가"), "a"}},
};

class TextRows : public testing::TestWithParam<RowsCase> {};

TEST_P(TextRows, BreakBeforeACharacter)
{
    const RowsCase& c = GetParam();
    const auto* text = reinterpret_cast<const std::uint8_t*>(c.text.data());
    const std::size_t n = han_text_rows(text, c.text.size(), c.cells, nullptr, 0);
    ASSERT_EQ(n, c.rows.size());
    std::vector<HanTextRow> rows(n + 1, HanTextRow{0xFFFF, 0xFFFF});
    ASSERT_EQ(han_text_rows(text, c.text.size(), c.cells, rows.data(), n), n);
    for (std::size_t k = 0; k < n; k++)
        EXPECT_EQ(c.text.substr(rows[k].start, rows[k].length), c.rows[k]) << k;
    EXPECT_EQ(rows[n].start, 0xFFFFu); /* nothing past max_rows */
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRows, testing::ValuesIn(rows_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

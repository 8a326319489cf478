// test_johab.cpp - the Johab code: fields, setters, index tables, the kinds
// of codes, and the symbol and hanja area against glibc's JOHAB.
#include <gtest/gtest.h>
#include <iconv.h>

#include <set>

#include "hangul/johab.h"

namespace {

struct JohabSplitCase {
    const char* name;
    std::uint8_t first, second;  /* the two bytes in a string */
    std::uint8_t initial, medial, final;
    std::uint8_t ci, vi, fi;
};

const JohabSplitCase johab_split_cases[] = {
    {"han", 0xD0, 0x65, 20, 3, 5, 19, 1, 4},   /* 한 */
    {"ha", 0xD0, 0x61, 20, 3, 1, 19, 1, 0},    /* 하 */
    {"mun", 0xA2, 0x85, 8, 20, 5, 7, 14, 4},   /* 문 */
    {"ja", 0xB8, 0x61, 14, 3, 1, 13, 1, 0},    /* 자 */
    {"eops", 0xB4, 0xF4, 13, 7, 20, 12, 5, 18}, /* 없 */
    {"eum", 0xB7, 0x71, 13, 27, 17, 12, 19, 16}, /* 음 */
    {"fill", 0x84, 0x41, 1, 2, 1, 0, 0, 0},
    {"bare_8000", 0x80, 0x00, 0, 0, 0, 0, 0, 0},
    {"past_area", 0xFF, 0xFF, 31, 31, 31, 0, 0, 0},
};

class JohabSplit : public testing::TestWithParam<JohabSplitCase> {};

TEST_P(JohabSplit, FieldsAndIndexesFromStringBytes)
{
    const JohabSplitCase& c = GetParam();
    const std::uint8_t text[] = {'x', c.first, c.second, 0};
    const JohabCode code = johab_read(text, 1);
    EXPECT_EQ(code, c.first * 256 + c.second);
    EXPECT_EQ(johab_is_hangul(code), 1);
    EXPECT_EQ(johab_initial(code), c.initial);
    EXPECT_EQ(johab_medial(code), c.medial);
    EXPECT_EQ(johab_final(code), c.final);
    /* The byte-wise split gives the same fields. */
    EXPECT_EQ((c.first & 0x7C) >> 2, c.initial);
    EXPECT_EQ(((c.first & 3) << 3) + (c.second >> 5), c.medial);
    EXPECT_EQ(c.second & 0x1F, c.final);
    EXPECT_EQ(johab_initial_index[c.initial], c.ci);
    EXPECT_EQ(johab_medial_index[c.medial], c.vi);
    EXPECT_EQ(johab_final_index[c.final], c.fi);
}

INSTANTIATE_TEST_SUITE_P(Codes, JohabSplit, testing::ValuesIn(johab_split_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JohabCode, SettersReplaceOnlyTheirField)
{
    EXPECT_EQ(johab_fill(), 0x8441);
    EXPECT_EQ(johab_set_final(0xD065, 1), 0xD061);               /* 한 -> 하 */
    EXPECT_EQ(johab_set_medial(johab_fill(), 3), 0x8461);         /* ㅏ alone */
    EXPECT_EQ(johab_set_initial(johab_fill(), 2), 0x8841);        /* ㄱ alone */
    EXPECT_EQ(johab_set_initial(0x0000, 2), 0x0800);              /* stays non-Hangul */
    EXPECT_EQ(johab_is_hangul(johab_set_initial(0x0000, 2)), 0);
    /* Building 문 field by field from the fill. */
    JohabCode c = johab_fill();
    c = johab_set_initial(c, 8);
    c = johab_set_medial(c, 20);
    c = johab_set_final(c, 5);
    EXPECT_EQ(c, 0xA285);
    /* Each setter clears its old value first, keeping bit 15 and the rest. */
    EXPECT_EQ(johab_set_initial(0xFFFF, 0), 0x83FF);
    EXPECT_EQ(johab_set_medial(0xFFFF, 0), 0xFC1F);
    EXPECT_EQ(johab_set_final(0xFFFF, 0), 0xFFE0);
    EXPECT_EQ(johab_set_medial(0x8000, 31), 0x83E0);
}

TEST(JohabCode, HangulFlagIsBit15Only)
{
    EXPECT_EQ(johab_is_hangul(0x7FFF), 0);
    EXPECT_EQ(johab_is_hangul(0x8000), 1);
    EXPECT_EQ(johab_is_hangul(0x0041), 0);
}

/* The assigned field values map one to one onto 1..count in value order,
 * every other value onto 0. */
TEST(JohabCode, IndexTablesNumberTheAssignedValues)
{
    struct Table {
        const std::uint8_t* index;
        std::set<int> assigned;
    };
    std::set<int> initials, medials, finals;
    for (int v = 2; v <= 20; v++)
        initials.insert(v);
    for (int v : {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29})
        medials.insert(v);
    for (int v = 2; v <= 29; v++)
        if (v != 18)
            finals.insert(v);
    for (const Table& t : {Table{johab_initial_index, initials}, Table{johab_medial_index, medials},
                           Table{johab_final_index, finals}}) {
        int next = 1;
        for (int v = 0; v < 32; v++) {
            if (t.assigned.count(v))
                EXPECT_EQ(t.index[v], next++) << "value " << v;
            else
                EXPECT_EQ(t.index[v], 0) << "value " << v;
        }
    }
}

/* ---- kinds, and the symbol and hanja area ---- */

struct JohabKindCase {
    const char* name;
    JohabCode code;
    JohabKind kind;
    std::uint8_t row, column; /* KS X 1001 place, 0 outside the area */
};

const JohabKindCase johab_kind_cases[] = {
    {"syllable_han", 0xD065, JOHAB_SYLLABLE, 0, 0},      /* 한 */
    {"syllable_ga", 0x8861, JOHAB_SYLLABLE, 0, 0},       /* 가 */
    {"jamo_initial", 0x8841, JOHAB_JAMO, 0, 0},          /* ㄱ */
    {"jamo_medial", 0x8461, JOHAB_JAMO, 0, 0},           /* ㅏ */
    {"jamo_final", 0x8444, JOHAB_JAMO, 0, 0},            /* ㄳ */
    {"all_fill", 0x8441, JOHAB_NONE, 0, 0},
    {"initial_and_final", 0x8844, JOHAB_PARTIAL, 0, 0},  /* ㄱ over ㄳ, no vowel */
    {"vowel_and_final", 0x84E9, JOHAB_PARTIAL, 0, 0},    /* ㅓ over ㄹ, no initial */
    {"unassigned_final", 0x8852, JOHAB_NONE, 0, 0},      /* ㄱ, fill, final 18 */
    {"past_initials", 0xD461, JOHAB_NONE, 0, 0},
    {"not_hangul", 0x7FFF, JOHAB_NONE, 0, 0},
    {"ideographic_space", 0xD931, JOHAB_SYMBOL, 1, 1},   /* KS A1A1 */
    {"row_1_column_78", 0xD97E, JOHAB_SYMBOL, 1, 78},    /* √ A1EE */
    {"row_1_column_79", 0xD991, JOHAB_SYMBOL, 1, 79},    /* A1EF */
    {"row_1_last", 0xD9A0, JOHAB_SYMBOL, 1, 94},         /* A1FE */
    {"euro", 0xD9E6, JOHAB_SYMBOL, 2, 70},               /* A2E6, which glibc adds */
    {"circled_ieung_u", 0xD9E8, JOHAB_SYMBOL, 2, 72},    /* A2E8 */
    {"row_2_empty_cell", 0xD9E9, JOHAB_NONE, 2, 73},
    {"row_4_jamo_cell", 0xDAA1, JOHAB_NONE, 4, 1},       /* ㄱ has its combination code */
    {"row_4_filler", 0xDAD4, JOHAB_SYMBOL, 4, 52},       /* U+3164, past the jamo */
    {"box_corner", 0xDBA3, JOHAB_SYMBOL, 6, 3},          /* ┌ A6A3 */
    {"row_12_last", 0xDEFE, JOHAB_NONE, 12, 94},
    {"first_hanja", 0xE031, JOHAB_HANJA, 42, 1},         /* 伽 CAA1 */
    {"last_hanja", 0xF9FE, JOHAB_HANJA, 93, 94},         /* 詰 FDFE */
    {"trail_7f", 0xE07F, JOHAB_NONE, 0, 0},
    {"trail_90", 0xE090, JOHAB_NONE, 0, 0},
    {"trail_30", 0xE030, JOHAB_NONE, 0, 0},
    {"lead_d8", 0xD831, JOHAB_NONE, 0, 0},
    {"lead_df", 0xDF31, JOHAB_NONE, 0, 0},
    {"lead_fa", 0xFAA1, JOHAB_NONE, 0, 0},
};

class JohabKinds : public testing::TestWithParam<JohabKindCase> {};

TEST_P(JohabKinds, KindAndPlace)
{
    const JohabKindCase& c = GetParam();
    EXPECT_EQ(johab_kind(c.code), c.kind);
    EXPECT_EQ(johab_ks_row(c.code), c.row);
    EXPECT_EQ(johab_ks_column(c.code), c.column);
    if (c.row) {
        EXPECT_EQ(johab_from_ks(c.row, c.column), c.code);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, JohabKinds, testing::ValuesIn(johab_kind_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* Every cell of the grid: the rows of the area have a code each, which
 * reads back as that row and column and as its index among the symbol
 * cells or the hanja; every other row and column has none. */
TEST(JohabArea, EveryCellOfTheGridReadsBack)
{
    std::set<JohabCode> codes;
    for (int row = 0; row <= 95; row++) {
        for (int col = 0; col <= 95; col++) {
            const JohabCode code = johab_from_ks(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
            const bool symbols = row >= 1 && row <= 12, hanja = row >= 42 && row <= 93;
            if (!(symbols || hanja) || col < 1 || col > 94) {
                EXPECT_EQ(code, 0) << row << " " << col;
                continue;
            }
            ASSERT_TRUE(codes.insert(code).second) << row << " " << col;
            EXPECT_EQ(johab_ks_row(code), row);
            EXPECT_EQ(johab_ks_column(code), col);
            EXPECT_EQ(johab_symbol_cell(code), symbols ? (row - 1) * 94 + col - 1 : JOHAB_SYMBOL_CELLS);
            EXPECT_EQ(johab_hanja_index(code), hanja ? (row - 42) * 94 + col - 1 : JOHAB_HANJA_COUNT);
            /* No code of the area is a syllable or jamo. */
            EXPECT_TRUE(johab_kind(code) == JOHAB_SYMBOL || johab_kind(code) == JOHAB_HANJA ||
                        johab_kind(code) == JOHAB_NONE);
        }
    }
    EXPECT_EQ(codes.size(), 64u * 94u);
}

/* Every code from D800 on, read by glibc's JOHAB and written back in
 * EUC-KR: it reads exactly the codes johab_kind calls symbols and hanja,
 * each as the character of the KS X 1001 cell johab_ks_row and
 * johab_ks_column give. */
TEST(JohabArea, EveryCodeIsWhereGlibcsJohabPutsIt)
{
    iconv_t cd = iconv_open("EUC-KR", "JOHAB");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int symbols = 0, hanja = 0;
    for (unsigned code = 0xD800; code <= 0xFFFF; code++) {
        char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        unsigned char out[8];
        char* ip = in;
        char* op = reinterpret_cast<char*>(out);
        std::size_t il = 2, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const bool read = iconv(cd, &ip, &il, &op, &ol) != static_cast<std::size_t>(-1) && il == 0;
        const JohabKind kind = johab_kind(static_cast<JohabCode>(code));
        ASSERT_EQ(read, kind == JOHAB_SYMBOL || kind == JOHAB_HANJA) << std::hex << code;
        if (!read)
            continue;
        ASSERT_EQ(sizeof out - ol, 2u) << std::hex << code;
        EXPECT_EQ(out[0] - 0xA0, johab_ks_row(static_cast<JohabCode>(code))) << std::hex << code;
        EXPECT_EQ(out[1] - 0xA0, johab_ks_column(static_cast<JohabCode>(code))) << std::hex << code;
        (kind == JOHAB_SYMBOL ? symbols : hanja)++;
    }
    iconv_close(cd);
    EXPECT_EQ(symbols, 989 - 51); /* the jamo keep their combination codes */
    EXPECT_EQ(hanja, 4888);
}

} // namespace

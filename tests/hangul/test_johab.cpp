// test_johab.cpp - the Johab code: fields, setters, index tables.
#include <gtest/gtest.h>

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

} // namespace

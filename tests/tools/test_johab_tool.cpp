// `hanframe johab encode|decode`, run as a process.
#include <gtest/gtest.h>

#include "tests/tools/tool_run.h"

#include <string>

namespace {

using JohabRun = ToolRun;

// The shell parses args as part of the command line, so callers quote what must arrive as one
// argument.
JohabRun johab_tool(const std::string& args)
{
    return tool_run("johab " + args);
}

struct JohabPair {
    const char* name;
    const char* utf8;
    // Compared exactly with what encode prints, so it needs upper-case digits and single spaces
    // between bytes.
    const char* hex;
};

class JohabTool : public testing::TestWithParam<JohabPair> {};

TEST_P(JohabTool, EncodesAndDecodes)
{
    const JohabPair& p = GetParam();
    const JohabRun e = johab_tool(std::string("encode '") + p.utf8 + "'");
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, std::string(p.hex) + "\n");
    // Decoding starts from the table's hex, not from encode's output, so a matching mistake in
    // both directions cannot cancel out.
    const JohabRun d = johab_tool(std::string("decode '") + p.hex + "'");
    EXPECT_EQ(d.status, 0) << d.err;
    EXPECT_EQ(d.out, std::string(p.utf8) + "\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, JohabTool,
                         testing::Values(JohabPair{"syllable_and_letter", "한A", "D0 65 41"},
                                         JohabPair{"demo_text", "문자없음", "A2 85 B8 61 B4 F4 B7 71"},
                                         JohabPair{"lone_jamo", "ㄱㅏ ㄳ", "88 41 84 61 20 84 44"},
                                         JohabPair{"hanja", "漢字", "F7 D3 F1 AE"},
                                         JohabPair{"symbols", "①·┌", "DC E7 D9 34 DB A3"},
                                         /* ㅓ over ㄹ, as the two-set keys j f leave it */
                                         JohabPair{"fill_part", "\u115F\u1165\u11AF", "84 E9"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JohabToolDecode, TakesHexWithOrWithoutSpaces)
{
    // 글 is 8B 69, split here between two arguments, so the bytes have to be joined across
    // arguments before they are paired into codes.
    const JohabRun r = johab_tool("decode d065 '41 8B' 69");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "한A글\n");
}

struct JohabFault {
    const char* name;
    const char* args;
    // A fragment to be found anywhere in the message, not the whole of it.
    const char* says;
};

class JohabToolErrors : public testing::TestWithParam<JohabFault> {};

TEST_P(JohabToolErrors, OneLineAndAFailingStatus)
{
    const JohabFault& f = GetParam();
    const JohabRun r = johab_tool(f.args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("hanframe johab: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(f.says), std::string::npos) << r.err;
    // The first newline must also be the last character. Empty output would pass this too, as npos
    // equals 0 - 1, but the prefix check above rejects it.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
}

// The shell's printf makes the lone lead byte 0xC3 for bad_utf8. The names become test name
// suffixes, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, JohabToolErrors,
                         testing::Values(JohabFault{"outside_ks_x_1001", "encode '漢丂'", "U+4E02"},
                                         JohabFault{"bad_utf8", "encode \"$(printf '\\303')\"", "UTF-8"},
                                         JohabFault{"cut_code", "decode D0", "second byte"},
                                         JohabFault{"all_fill", "decode 84 41", "0x8441"},
                                         JohabFault{"odd_digits", "decode D06", "odd"},
                                         JohabFault{"not_hex", "decode 'xy'", "hex"},
                                         JohabFault{"nul_byte", "decode 41 00 42", "00"},
                                         JohabFault{"unknown_word", "frobnicate", "usage"},
                                         JohabFault{"nothing", "", "usage"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// `hanframe iconv`: text between UTF-8, CP949, EUC-KR and Johab, on files
// that glibc's iconv wrote, run as a process the way a person runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "tests/tools/tool_run.h"

namespace {

/* Syllables of KS X 1001 and outside it (똠, 쀍, 햏), jamo, ASCII, CR LF. */
const char* const SAMPLE_ALL = "한글 Hangul 똠방각하, 쀍 햏!\r\nㄱㄴㄷ ㅏㅑ ㄳ 1234 {[~]}\n끝.\n";
/* What EUC-KR can hold of it. */
const char* const SAMPLE_KS = "한글 Hangul 방각하, ㄱㄴㄷ ㅏㅑ ㄳ {[~]}\r\n끝.\n";

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/* The sample in one code, as glibc's iconv writes it. */
std::string iconv_file(const std::string& utf8, const char* code)
{
    const std::string in = tool_stem() + ".utf8", out = tool_stem() + "." + code;
    write_file(in, utf8);
    const ToolRun r = tool_run_command(std::string("iconv -f UTF-8 -t ") + code + " " + in + " -o " + out);
    EXPECT_EQ(r.status, 0) << r.err;
    return out;
}

struct RoundCase {
    const char* name;
    const char* from;
    const char* to;
    bool ks_only; /* the sample EUC-KR can hold */
};

const RoundCase round_cases[] = {
    {"utf8_to_cp949", "UTF-8", "CP949", false},   {"cp949_to_utf8", "CP949", "UTF-8", false},
    {"cp949_to_johab", "CP949", "JOHAB", false},  {"johab_to_cp949", "JOHAB", "CP949", false},
    {"utf8_to_johab", "UTF-8", "JOHAB", false},   {"johab_to_utf8", "JOHAB", "UTF-8", false},
    {"utf8_to_euckr", "UTF-8", "EUC-KR", true},   {"euckr_to_utf8", "EUC-KR", "UTF-8", true},
    {"euckr_to_cp949", "EUC-KR", "CP949", true},  {"cp949_to_euckr", "CP949", "EUC-KR", true},
    {"euckr_to_johab", "EUC-KR", "JOHAB", true},  {"johab_to_euckr", "JOHAB", "EUC-KR", true},
    {"cp949_to_cp949", "CP949", "CP949", false},
};

class IconvTool : public testing::TestWithParam<RoundCase> {};

/* From a file iconv wrote, the bytes iconv writes in the other code. */
TEST_P(IconvTool, ConvertsAsIconvDoes)
{
    const RoundCase& c = GetParam();
    const char* sample = c.ks_only ? SAMPLE_KS : SAMPLE_ALL;
    const std::string in = iconv_file(sample, c.from), want = tool_read_file(iconv_file(sample, c.to));
    const ToolRun r = tool_run(std::string("iconv -f ") + c.from + " -t " + c.to + " " + in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, want);
    /* And back again, through -o. */
    const std::string there = tool_stem() + ".there", back = tool_stem() + ".back";
    write_file(there, r.out);
    const ToolRun b = tool_run(std::string("iconv -t ") + c.from + " -f " + c.to + " -o " + back + " " + there);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, "");
    EXPECT_EQ(tool_read_file(back), tool_read_file(in));
}

/* The article of the constitution (hanja, symbols, a box; all of it KS X
 * 1001): nothing left out, exit status 0, the bytes iconv writes. */
TEST_P(IconvTool, ConvertsTheConstitutionAsIconvDoes)
{
    const RoundCase& c = GetParam();
    const std::string text = tool_read_file(HF_SOURCE_DIR "/tests/app/constitution.txt");
    ASSERT_FALSE(text.empty());
    const std::string in = iconv_file(text, c.from), want = tool_read_file(iconv_file(text, c.to));
    const ToolRun r = tool_run(std::string("iconv -f ") + c.from + " -t " + c.to + " " + in);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, want);
}

INSTANTIATE_TEST_SUITE_P(Codes, IconvTool, testing::ValuesIn(round_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* Names in any case and the other names; standard input with no file and
 * with "-"; several files one after the other. */
TEST(IconvToolArguments, NamesInputsAndOutputs)
{
    const std::string cp = iconv_file(SAMPLE_ALL, "CP949"), utf8 = tool_read_file(iconv_file(SAMPLE_ALL, "UTF-8"));
    const char* names[] = {"cp949", "uhc", "Uhc", "CP949"};
    for (const char* name : names) {
        const ToolRun r = tool_run(std::string("iconv -f ") + name + " -t utf8 " + cp);
        ASSERT_EQ(r.status, 0) << name << r.err;
        EXPECT_EQ(r.out, utf8) << name;
    }
    ToolRun r = tool_run("iconv --from-code=UHC --to-code=Utf-8 < " + cp);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, utf8);
    r = tool_run("iconv -f cp949 -t utf-8 " + cp + " - " + cp + " < " + cp);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, utf8 + utf8 + utf8);
    r = tool_run("iconv -l");
    ASSERT_EQ(r.status, 0);
    for (const char* name : {"UTF-8", "CP949", "UHC", "EUC-KR", "JOHAB"})
        EXPECT_NE(r.out.find(name), std::string::npos) << name;
}

/* A syllable with a fill part goes between Johab and UTF-8 both ways, as
 * its conjoining jamo. */
TEST(IconvToolArguments, SyllablesWithAFillPart)
{
    const std::string johab = tool_stem() + ".johab", utf8 = tool_stem() + ".utf8";
    write_file(johab, "a\x84\xE9\xB4\x45\n");
    ToolRun r = tool_run("iconv -f johab -t utf-8 " + johab + " -o " + utf8);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tool_read_file(utf8), "a\u115F\u1165\u11AF\u110B\u1160\u11AB\n");
    r = tool_run("iconv -f utf-8 -t johab " + utf8);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "a\x84\xE9\xB4\x45\n");
}

struct FaultCase {
    const char* name;
    const char* args;
    std::string input; /* given on standard input */
    int status;
    std::string out;        /* what is written all the same */
    const char* err_has;    /* in the one line on standard error */
};

const FaultCase fault_cases[] = {
    /* A character outside KS X 1001 (Thai ก), and ㉾, which glibc's CP949
     * lacks. */
    {"outside_stops", "-f utf-8 -t cp949", "a가กz", 1, "a\xB0\xA1", "U+0E01 (ก) at byte 4"},
    {"outside_left_out", "-c -f utf-8 -t cp949", "a가กz", 1, "a\xB0\xA1z", "left out"},
    {"circled_ieung_u_into_cp949", "-f euc-kr -t cp949", "x\xA2\xE8", 1, "x", "U+327E (㉾) at byte 1 has no CP949 form"},
    {"circled_ieung_u_left_out", "-c -f euc-kr -t cp949", "x\xA2\xE8y", 1, "xy", "left out"},
    {"stray_byte_stops", "-f cp949 -t johab", "ab\x80" "cd", 1, "ab", "invalid byte 0x80 at byte 2"},
    {"stray_byte_left_out", "-c -f cp949 -t johab", "ab\x80" "cd", 1, "abcd", "left out"},
    {"lead_byte_at_end", "-f euc-kr -t utf-8", "ok\xB0", 1, "ok", "has no second byte"},
    {"bad_utf8", "-f utf-8 -t cp949", "x\xED\xA0\x80", 1, "x", "invalid UTF-8 at byte 1"},
    {"extension_into_euckr", "-f utf-8 -t euc-kr", "\xEB\xB0\xA9\xEB\x98\xA0!", 1, "\xB9\xE6",
     "U+B620 (똠) at byte 3 is not in KS X 1001"},
    /* A syllable with a fill part (ㅓ over ㄹ, as the two-set keys j f
     * leave it) has no form in CP949 or EUC-KR. */
    {"fill_part_into_cp949", "-f johab -t cp949", "a\x84\xE9", 1, "a",
     "U+115F U+1165 U+11AF (\u115F\u1165\u11AF) at byte 1 has no CP949 form"},
    {"fill_part_left_out", "-c -f utf-8 -t euc-kr", "a\u115F\u1165\u11AFb", 1, "ab", "left out"},
    {"extension_into_euckr_left_out", "-c -f utf-8 -t euc-kr", "\xEB\xB0\xA9\xEB\x98\xA0!", 1,
     "\xB9\xE6!", "left out"},
    /* A wrong command line: status 2. */
    {"unknown_code", "-f latin-9 -t utf-8", "x", 2, "", "not supported"},
    {"no_codes", "-t utf-8", "x", 2, "", "usage"},
    {"missing_file", "-f cp949 -t utf-8 /no/such/file", "", 1, "", "cannot open input file /no/such/file"},
    {"unknown_option", "-f cp949 -t utf-8 --fast", "", 2, "", "unknown"},
};

class IconvToolFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(IconvToolFaults, ExitStatusAndOneLine)
{
    const FaultCase& c = GetParam();
    const std::string in = tool_stem() + ".in";
    write_file(in, c.input);
    const ToolRun r = tool_run(std::string("iconv ") + c.args + " < " + in);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err; /* one line */
}

INSTANTIATE_TEST_SUITE_P(Inputs, IconvToolFaults, testing::ValuesIn(fault_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* Where iconv's -c leaves the same out, the same bytes come out. */
TEST(IconvToolFaultsIconv, LeavesOutWhatIconvLeavesOut)
{
    const std::string in = tool_stem() + ".utf8";
    write_file(in, SAMPLE_ALL);
    const ToolRun theirs = tool_run_command("iconv -c -f UTF-8 -t EUC-KR " + in);
    const ToolRun ours = tool_run("iconv -c -f UTF-8 -t EUC-KR " + in);
    EXPECT_EQ(ours.status, 1);
    EXPECT_EQ(ours.out, theirs.out);
}

} // namespace

// test_utf8.cpp - UTF-8 <-> mixed strings, at run time and compile time,
// checked against glibc's JOHAB converter.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "hangul/hangul.h"

namespace {

/* ---- compile time ---- */
constexpr auto prompt = han_johab_text("문장을 입력하시오 :");
// A code is bit 15 followed by three five-bit fields for initial, medial and final: 0xA285 splits
// into 8, 20 and 5, which are ㅁ, ㅜ and ㄴ.
static_assert(prompt.bytes[0] == 0xA2 && prompt.bytes[1] == 0x85);  /* 문 */
// A syllable takes two bytes and the space one, so 문장을 fills bytes 0-5, the space is byte 6, 입력
// fills 7-10 and 하 starts at 11.
static_assert(prompt.bytes[6] == ' ' && prompt.bytes[11] == 0xD0 && prompt.bytes[12] == 0x61); /* 하 */
// From C++20 on, a u8 literal is made of char8_t instead of char, so this also checks that
// han_johab_text takes that form.
constexpr auto demo_initial = han_johab_text(u8"문자없음");
static_assert(demo_initial.bytes[2] == 0xB8 && demo_initial.bytes[3] == 0x61 &&
              demo_initial.bytes[4] == 0xB4 && demo_initial.bytes[5] == 0xF4 &&
              demo_initial.bytes[6] == 0xB7 && demo_initial.bytes[7] == 0x71 &&
              demo_initial.bytes[8] == 0);
// A letter alone still fills all three fields, with fill values for the missing parts: 0x8841 is
// initial 2, medial 2 (fill), final 1 (fill); 0x8461 is initial 1 (fill), medial 3, final 1.
static_assert(han_johab_from_unicode(U'ㄱ') == 0x8841 && han_johab_from_unicode(U'ㅏ') == 0x8461);
static_assert(han_unicode_from_johab(0xD065) == U'한');
/* Hanja and symbols at compile time: 漢 (KS F9D3, row 89 column 51), ①
 * (A8E7, row 8 column 71), · (A1A4, two UTF-8 bytes), ㉾ (A2E8). */
constexpr auto hanja_text = han_johab_text("漢①·㉾");
// Two rows of 94 columns share a first byte, and the second byte tells them apart. In the
// even-numbered row it is the column plus 0xA0: column 71 of row 8 gives E7. In the odd-numbered
// row low columns add 0x30, so column 4 of row 1 gives 34. Row 89 is the second hanja row under F7
// by this count from E0, yet odd, because hanja start at row 42.
static_assert(hanja_text.bytes[0] == 0xF7 && hanja_text.bytes[1] == 0xD3 && hanja_text.bytes[2] == 0xDC &&
              hanja_text.bytes[3] == 0xE7 && hanja_text.bytes[4] == 0xD9 && hanja_text.bytes[5] == 0x34 &&
              hanja_text.bytes[6] == 0xD9 && hanja_text.bytes[7] == 0xE8 && hanja_text.bytes[8] == 0);
// 0xDAD4 is row 4, column 52, the Hangul filler. It converts although the letters of the same row
// are refused in that area, as row_4_jamo_cell below expects.
static_assert(han_unicode_from_johab(0xF7D3) == U'漢' && han_unicode_from_johab(0xDAD4) == 0x3164);

TEST(Utf8Text, CompileTimeTextIsAMixedString)
{
    const std::uint8_t* p = prompt;
    std::vector<std::uint8_t> run(64);
    ASSERT_EQ(han_utf8_to_johab("문장을 입력하시오 :", run.data(), run.size()).status, HAN_CONV_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(run.data()));
    constexpr auto ascii = han_johab_text("Enter:");
    // The inner cast runs the object's own conversion to a byte pointer; reinterpret_cast can't
    // call it on a class object.
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<const std::uint8_t*>(ascii)), "Enter:");
}

/* ---- against iconv ---- */

/* iconv of one character; empty when iconv refuses it. */
std::string iconv_one(const char* to, const char* from, const std::string& in)
{
    iconv_t cd = iconv_open(to, from);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    std::string out(16, '\0');
    char* ip = const_cast<char*>(in.data());
    char* op = out.data();
    std::size_t il = in.size(), ol = out.size();
    const std::size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // Input left over counts as a refusal too, so a result always stands for the whole character.
    if (r == static_cast<std::size_t>(-1) || il != 0)
        return "";
    // iconv lowers ol by what it writes: a two-byte code leaves 14 of 16, and the string shrinks
    // to 2.
    out.resize(out.size() - ol);
    return out;
}

// Writes the three-byte form only, so c must lie in U+0800-U+FFFF. U+AC00 gives EA B0 80.
std::string utf8_of(char32_t c)
{
    std::string s;
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
    return s;
}

// Each character goes through both converters in both directions. The ASSERTs stop at the first
// mismatch, so a systematic error doesn't print thousands of failures.
TEST(Utf8Iconv, SyllablesAndCompatibilityJamoBothWays)
{
    std::vector<char32_t> chars;
    for (char32_t c = 0xAC00; c <= 0xD7A3; c++)
        chars.push_back(c);
    for (char32_t c = 0x3131; c <= 0x3163; c++)
        chars.push_back(c);
    ASSERT_EQ(chars.size(), 11172u + 51u);
    std::uint8_t johab[8];
    char utf8[8];
    for (char32_t c : chars) {
        const std::string u = utf8_of(c);
        const std::string theirs = iconv_one("JOHAB", "UTF-8", u);
        // An empty string from iconv_one, meaning iconv refused the character, fails here before
        // it is compared with anything.
        ASSERT_EQ(theirs.size(), 2u) << std::hex << "U+" << static_cast<unsigned>(c);
        const HanConvResult r = han_utf8_to_johab(u.c_str(), johab, sizeof johab);
        ASSERT_EQ(r.status, HAN_CONV_OK) << std::hex << "U+" << static_cast<unsigned>(c);
        ASSERT_EQ(r.length, 2u);
        ASSERT_EQ(std::string(reinterpret_cast<char*>(johab), 2), theirs) << std::hex << "U+" << static_cast<unsigned>(c);
        /* and back */
        ASSERT_EQ(iconv_one("UTF-8", "JOHAB", theirs), u);
        const HanConvResult back = han_johab_to_utf8(johab, utf8, sizeof utf8);
        ASSERT_EQ(back.status, HAN_CONV_OK) << std::hex << "U+" << static_cast<unsigned>(c);
        ASSERT_EQ(std::string(utf8), u) << std::hex << "U+" << static_cast<unsigned>(c);
    }
}

/* ---- run time ---- */

TEST(Utf8Convert, MixedTextBothWays)
{
    const char* text = "Hi 한글 ㄱㅏ!";
    std::uint8_t johab[32];
    const HanConvResult r = han_utf8_to_johab(text, johab, sizeof johab);
    ASSERT_EQ(r.status, HAN_CONV_OK);
    // The adjacent ㄱ and ㅏ stay two separate codes, 8841 and 8461; they aren't joined into 가.
    const std::uint8_t want[] = {'H', 'i', ' ', 0xD0, 0x65, 0x8B, 0x69, ' ', 0x88, 0x41, 0x84, 0x61, '!', 0};
    ASSERT_EQ(r.length, sizeof want - 1);
    // The length leaves out the terminator, but this comparison takes in all 14 bytes, the final 0
    // included.
    EXPECT_EQ(std::memcmp(johab, want, sizeof want), 0);
    char back[64];
    ASSERT_EQ(han_johab_to_utf8(johab, back, sizeof back).status, HAN_CONV_OK);
    EXPECT_STREQ(back, text);
}

struct Utf8ErrorCase {
    const char* name;
    const char* utf8;
    HanConvStatus status;
    // Counted in bytes of the input, while kept counts bytes of output: in "가é" the fault is at
    // offset 3, with 2 bytes kept.
    std::size_t offset;
    // The code point when the UTF-8 is well formed but has no JOHAB code; the first byte of the
    // sequence when it is malformed.
    std::uint32_t value;
    std::size_t kept; /* bytes converted before the fault */
};

// A malformed sequence is reported at its first byte, even if a later one is wrong or absent. C0
// AF would be an overlong '/', ED A0 80 is U+D800 and F4 90 80 80 is U+110000, one past the last
// code point.
const Utf8ErrorCase utf8_error_cases[] = {
    {"thai", "Aก", HAN_CONV_NO_JOHAB, 1, 0x0E01, 1},
    {"latin", "가é", HAN_CONV_NO_JOHAB, 3, 0xE9, 2},
    {"old_jamo", "\xE1\x84\x80", HAN_CONV_NO_JOHAB, 0, 0x1100, 0}, /* conjoining ㄱ */
    /* Hanja outside KS X 1001 (Unified Ideographs it has no cell for). */
    {"hanja_outside", "漢一丂", HAN_CONV_NO_JOHAB, 6, 0x4E02, 4},
    /* The won sign: glibc's EUC-KR writes it as ￦ (A3DC), one way only;
     * it is no character of KS X 1001. */
    {"won_sign", "\xE2\x82\xA9", HAN_CONV_NO_JOHAB, 0, 0x20A9, 0},
    {"past_the_bmp", "\xF0\x9F\x98\x80", HAN_CONV_NO_JOHAB, 0, 0x1F600, 0},
    {"stray_continuation", "ab\x80", HAN_CONV_BAD_UTF8, 2, 0x80, 2},
    {"cut_sequence", "\xEA\xB0", HAN_CONV_BAD_UTF8, 0, 0xEA, 0},
    {"overlong", "\xC0\xAF", HAN_CONV_BAD_UTF8, 0, 0xC0, 0},
    {"overlong_three", "\xE0\x80\xAF", HAN_CONV_BAD_UTF8, 0, 0xE0, 0},
    {"surrogate", "\xED\xA0\x80", HAN_CONV_BAD_UTF8, 0, 0xED, 0},
    {"past_unicode", "\xF4\x90\x80\x80", HAN_CONV_BAD_UTF8, 0, 0xF4, 0},
    {"byte_ff", "\xFF", HAN_CONV_BAD_UTF8, 0, 0xFF, 0},
};

class Utf8Errors : public testing::TestWithParam<Utf8ErrorCase> {};

TEST_P(Utf8Errors, StopAtTheFaultWithItsPlace)
{
    const Utf8ErrorCase& c = GetParam();
    std::uint8_t out[16];
    // With no zero in the buffer beforehand, the 0 expected at out[c.kept] must come from the
    // converter.
    std::memset(out, 0xEE, sizeof out);
    const HanConvResult r = han_utf8_to_johab(c.utf8, out, sizeof out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.length, c.kept);
    EXPECT_EQ(out[c.kept], 0); /* what came before stays a terminated string */
    char line[96];
    han_conv_describe(r, line, sizeof line);
    EXPECT_EQ(std::strchr(line, '\n'), nullptr);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Inputs, Utf8Errors, testing::ValuesIn(utf8_error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

struct JohabErrorCase {
    const char* name;
    std::vector<std::uint8_t> text;
    HanConvStatus status;
    std::size_t offset;
    // The whole two-byte code, or just the first byte when the text ends after it.
    std::uint32_t value;
};

const JohabErrorCase johab_error_cases[] = {
    {"lead_byte_at_end", {'a', 0xD0}, HAN_CONV_CUT_CODE, 1, 0xD0},
    {"all_fill", {0x84, 0x41}, HAN_CONV_NO_UNICODE, 0, 0x8441},
    {"bare_8000", {0x80, 0x01}, HAN_CONV_NO_UNICODE, 0, 0x8001},
    {"unassigned_final", {0x88, 0x72}, HAN_CONV_NO_UNICODE, 0, 0x8872}, /* final value 18 */
    {"no_final_value_0", {0x88, 0x60}, HAN_CONV_NO_UNICODE, 0, 0x8860},
    {"unassigned_medial", {0x89, 0x01}, HAN_CONV_NO_UNICODE, 0, 0x8901}, /* medial 8 */
    {"initial_past_area", {0xD4, 0x61}, HAN_CONV_NO_UNICODE, 0, 0xD461},
    {"initial_and_final_unassigned", {0x88, 0x52}, HAN_CONV_NO_UNICODE, 0, 0x8852}, /* final 18 */
    {"empty_symbol_cell", {0xD9, 0xE9}, HAN_CONV_NO_UNICODE, 0, 0xD9E9},
    {"row_4_jamo_cell", {0xDA, 0xA1}, HAN_CONV_NO_UNICODE, 0, 0xDAA1}, /* ㄱ is 8841 */
    {"no_column", {0xE0, 0x7F}, HAN_CONV_NO_UNICODE, 0, 0xE07F},
    {"between_areas", {0xDF, 0xA1}, HAN_CONV_NO_UNICODE, 0, 0xDFA1},
};

class JohabErrors : public testing::TestWithParam<JohabErrorCase> {};

TEST_P(JohabErrors, CodesWithNoCharacterAreRefused)
{
    const JohabErrorCase& c = GetParam();
    std::vector<std::uint8_t> text = c.text;
    // The terminator is what cuts lead_byte_at_end: D0 is followed by 0 instead of a second byte.
    text.push_back(0);
    char out[16];
    const HanConvResult r = han_johab_to_utf8(text.data(), out, sizeof out);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.offset, c.offset);
    EXPECT_EQ(r.value, c.value);
}

INSTANTIATE_TEST_SUITE_P(Codes, JohabErrors, testing::ValuesIn(johab_error_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* A syllable with a fill part, as the composers leave one, is its
 * conjoining jamo with a filler for the part that is fill, and reads back
 * as the same code; conjoining jamo of a whole syllable (as text in NFD
 * has it) read as its code too, and a run with no character in it (both
 * fillers) stops at its first jamo. */
TEST(Utf8Convert, SyllablesWithAFillPartAreConjoiningJamo)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> johab;
        const char* utf8;
    } cases[] = {
        {"vowel over final", {0x84, 0xE9}, "ᅟᅥᆯ"},        /* ㅓ ㄹ, two-set j f */
        {"compound vowel over final", {0x85, 0xC5}, "ᅟᅪᆫ"}, /* ㅘ ㄴ, h k s */
        {"initial over final", {0x88, 0x49}, "ᄀᅠᆯ"},      /* ㄱ ㄹ */
        {"initial over compound final", {0xB4, 0x45}, "ᄋᅠᆫ"}, /* ㅇ ㄴ, 390 j s */
        {"between text", {'a', 0x84, 0xE9, 0xD0, 0x65, 'b'}, "aᅟᅥᆯ한b"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> text = c.johab;
        text.push_back(0);
        char out[64];
        const HanConvResult r = han_johab_to_utf8(text.data(), out, sizeof out);
        ASSERT_EQ(r.status, HAN_CONV_OK) << c.name;
        EXPECT_STREQ(out, c.utf8) << c.name;
        std::uint8_t back[64];
        ASSERT_EQ(han_utf8_to_johab(out, back, sizeof back).status, HAN_CONV_OK) << c.name;
        EXPECT_EQ(std::vector<std::uint8_t>(back, back + c.johab.size() + 1), text) << c.name;
    }
    std::uint8_t back[16];
    ASSERT_EQ(han_utf8_to_johab("한그", back, sizeof back).status, HAN_CONV_OK);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 5), (std::vector<std::uint8_t>{0xD0, 0x65, 0x8B, 0x61, 0}))
        << "한 and 그 in NFD";
    ASSERT_EQ(han_utf8_to_johab("ᄀᅠ", back, sizeof back).status, HAN_CONV_OK);
    EXPECT_EQ(johab_read(back, 0), 0x8841) << "an initial over the medial filler is the jamo alone";
    const HanConvResult fillers = han_utf8_to_johab("xᅟᅠ", back, sizeof back);
    EXPECT_EQ(fillers.status, HAN_CONV_NO_JOHAB);
    EXPECT_EQ(fillers.offset, 1u);
    EXPECT_EQ(fillers.value, 0x115Fu);
    static constexpr auto typed = han_johab_text("ᅟᅥᆯ");
    EXPECT_EQ(johab_read(typed, 0), 0x84E9) << "the compiler converts them too";
}

/* Every combination code that stands for something reads back from its
 * characters as itself: a syllable or a compatibility jamo from its one
 * character, every other one (a fill part, a lone final that is not its
 * jamo's code) from its three conjoining jamo. */
TEST(Utf8Convert, EveryCombinationCodeReadsBackAsItself)
{
    std::size_t conjoining = 0;
    for (std::uint32_t code = 0x8000; code < 0xD400; code++) {
        char32_t c[HAN_CHARS_PER_CODE] = {};
        JohabCode back = 0;
        const std::size_t n = han_johab_chars(static_cast<JohabCode>(code), c);
        const JohabKind kind = johab_kind(static_cast<JohabCode>(code));
        ASSERT_EQ(n == 0, kind == JOHAB_NONE) << std::hex << code;
        if (n == 1) {
            back = han_johab_from_unicode(c[0]);
        } else if (n == 3) {
            ASSERT_EQ(han_johab_from_conjoining(c[0], c[1], c[2], &back), 3u) << std::hex << code;
        }
        if (n != 0) {
            ASSERT_EQ(back, code) << std::hex << code;
        }
        if (kind == JOHAB_PARTIAL) {
            ASSERT_EQ(n, 3u) << std::hex << code;
        }
        conjoining += n == 3;
    }
    /* 19 initials and 21 vowels over 27 finals, and the 16 finals whose
     * jamo is the initial alone */
    EXPECT_EQ(conjoining, (19u + 21u) * 27u + 16u);
}

/* A final alone is its compatibility jamo when that jamo's code is the
 * final alone (ㄳ, which begins no syllable); a consonant whose jamo is
 * its initial alone (ㄱ is 8841) is, as a final alone, the conjoining
 * final with both fillers, so that it reads back as itself. */
TEST(Utf8Convert, LoneFinalsReadBackAsThemselves)
{
    const std::uint8_t finals[] = {0x84, 0x42, 0x84, 0x44, 0x88, 0x41, 0};
    char out[32];
    ASSERT_EQ(han_johab_to_utf8(finals, out, sizeof out).status, HAN_CONV_OK);
    EXPECT_STREQ(out, "\u115F\u1160\u11A8ㄳㄱ");
    std::uint8_t back[16];
    ASSERT_EQ(han_utf8_to_johab(out, back, sizeof back).status, HAN_CONV_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(back), reinterpret_cast<const char*>(finals));
}

/* A full output buffer ends the conversion without writing past it. */
TEST(Utf8Convert, SmallBuffersAreNeverOverrun)
{
    for (std::size_t size = 0; size < 8; size++) {
        // The four bytes past the size given to the converter are guards and must keep their fill.
        std::vector<std::uint8_t> out(size + 4, 0xEE);
        const HanConvResult r = han_utf8_to_johab("A한B", out.data(), size);
        // Needs 1 + 2 + 1 bytes and the terminator, so 5 is the smallest size that succeeds.
        EXPECT_EQ(r.status, size >= 5 ? HAN_CONV_OK : HAN_CONV_NO_ROOM) << size;
        for (std::size_t k = size; k < out.size(); k++)
            EXPECT_EQ(out[k], 0xEE) << size;
        // Size 0 has no room even for a terminator; any other size must end up terminated, failed
        // conversions included.
        if (size > 0) {
            EXPECT_NE(std::memchr(out.data(), 0, size), nullptr) << size;
        }

        std::vector<char> back(size + 4, '\x55');
        const std::uint8_t text[] = {'A', 0xD0, 0x65, 'B', 0};
        const HanConvResult b = han_johab_to_utf8(text, back.data(), size);
        // 한 takes three bytes in UTF-8, so this direction needs 6.
        EXPECT_EQ(b.status, size >= 6 ? HAN_CONV_OK : HAN_CONV_NO_ROOM) << size;
        for (std::size_t k = size; k < back.size(); k++)
            EXPECT_EQ(back[k], '\x55') << size;
    }
    /* A symbol of two UTF-8 bytes and a hanja of three, each way. */
    for (std::size_t size = 0; size < 10; size++) {
        std::vector<std::uint8_t> out(size + 4, 0xEE);
        const HanConvResult r = han_utf8_to_johab("·漢", out.data(), size);
        EXPECT_EQ(r.status, size >= 5 ? HAN_CONV_OK : HAN_CONV_NO_ROOM) << size;
        for (std::size_t k = size; k < out.size(); k++)
            EXPECT_EQ(out[k], 0xEE) << size;
        std::vector<char> back(size + 4, '\x55');
        const std::uint8_t text[] = {0xD9, 0x34, 0xF7, 0xD3, 0};
        const HanConvResult b = han_johab_to_utf8(text, back.data(), size);
        EXPECT_EQ(b.status, size >= 6 ? HAN_CONV_OK : HAN_CONV_NO_ROOM) << size;
        // Only whole characters are kept: · needs 2 bytes and a terminator, so sizes 3-5 hold it
        // alone, and smaller ones hold nothing.
        EXPECT_EQ(b.length, size >= 6 ? 5u : size >= 3 ? 2u : 0u) << size;
        for (std::size_t k = size; k < back.size(); k++)
            EXPECT_EQ(back[k], '\x55') << size;
    }
}

} // namespace

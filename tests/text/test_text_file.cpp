// The text area's files: every character of each code read and written
// back to the same bytes, with either line end; bad bytes kept and written
// back as they were; the save refused for a character the code lacks; and
// the files that cannot be read, or written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "text_test.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const HanCode all_codes[] = {HAN_CODE_UTF8, HAN_CODE_CP949, HAN_CODE_EUCKR, HAN_CODE_JOHAB};

/* encode_units:
 *  the units in code through the area's own writer; empty with ok false
 *  when it refuses.
 */
Bytes encode_units(const std::vector<TextUnit>& units, HanCode code, HanCode kept_code, bool bom, bool* ok,
                   TextEncodeFault* fault = nullptr)
{
    TextBuffer b;
    text_buffer_init(&b);
    EXPECT_TRUE(text_buffer_insert(&b, 0, units.data(), units.size()));
    Bytes out(text_file_encode_most(units.size()));
    std::size_t length = 0;
    TextEncodeFault f{};
    *ok = text_file_encode(&b, code, kept_code, bom, out.data(), &length, &f);
    if (fault)
        *fault = f;
    text_buffer_free(&b);
    out.resize(*ok ? length : 0);
    return out;
}

std::vector<TextUnit> decode_bytes(const Bytes& bytes, HanCode code, TextFileForm* form)
{
    std::vector<TextUnit> units(bytes.size() + 1);
    units.resize(text_file_decode(bytes.data(), bytes.size(), code, units.data(), form));
    return units;
}

/* The code's own bytes for one character, by the toolkit's conversions
 * (empty when the code has no form for it). */
Bytes char_bytes(JohabCode c, HanCode code)
{
    std::uint8_t mixed[3] = {static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c & 0xFF), 0};
    std::uint8_t out[8] = {};
    HanConvResult r{};
    switch (code) {
    case HAN_CODE_UTF8: r = han_johab_to_utf8(mixed, reinterpret_cast<char*>(out), sizeof out); break;
    case HAN_CODE_CP949: r = han_johab_to_cp949(mixed, 2, out, sizeof out, 0); break;
    case HAN_CODE_EUCKR: r = han_johab_to_euckr(mixed, 2, out, sizeof out, 0); break;
    case HAN_CODE_JOHAB: return Bytes(mixed, mixed + 2);
    }
    return r.status == HAN_CONV_OK ? Bytes(out, out + r.length) : Bytes();
}

/* ---- round trips ---- */

struct RoundTripCase {
    HanCode code;
    bool crlf;
};

class FileRoundTrip : public testing::TestWithParam<RoundTripCase> {};

/* Every syllable, jamo, symbol and hanja the code holds, forty to a line:
 * read as units, with nothing kept, and written back byte for byte. */
TEST_P(FileRoundTrip, EveryCharacterOfTheCode)
{
    const RoundTripCase& c = GetParam();
    Bytes file;
    std::vector<TextUnit> expected;
    int on_line = 0;
    std::size_t lines = 0;
    for (std::uint32_t code = 0x8000; code <= 0xFFFF; code++) {
        const auto j = static_cast<JohabCode>(code);
        if (johab_kind(j) == JOHAB_NONE)
            continue;
        /* A jamo has several Johab codes (ㄱ as an initial alone, as a final
         * alone); the other codes write its one form and read it back as
         * the first. */
        if (c.code != HAN_CODE_JOHAB && han_johab_from_unicode(han_unicode_from_johab(j)) != j)
            continue;
        const Bytes b = char_bytes(static_cast<JohabCode>(code), c.code);
        if (b.empty())
            continue;
        file.insert(file.end(), b.begin(), b.end());
        expected.push_back(static_cast<TextUnit>(code));
        if (++on_line == 40) {
            on_line = 0;
            lines++;
            for (const char x : std::string(c.crlf ? "\r\n" : "\n") + "ASCII ~!\t") {
                file.push_back(static_cast<std::uint8_t>(x));
                expected.push_back(static_cast<TextUnit>(x));
            }
        }
    }
    ASSERT_GT(expected.size(), 2350u);
    TextFileForm form{};
    const std::vector<TextUnit> units = decode_bytes(file, c.code, &form);
    EXPECT_EQ(form.kept, 0u);
    EXPECT_EQ(c.crlf ? form.crlf : form.lf, lines);
    ASSERT_EQ(units, expected);
    bool ok = false;
    EXPECT_EQ(encode_units(units, c.code, c.code, form.bom, &ok), file);
    EXPECT_TRUE(ok);
}

INSTANTIATE_TEST_SUITE_P(Codes, FileRoundTrip,
                         testing::Values(RoundTripCase{HAN_CODE_UTF8, false}, RoundTripCase{HAN_CODE_UTF8, true},
                                         RoundTripCase{HAN_CODE_CP949, false}, RoundTripCase{HAN_CODE_CP949, true},
                                         RoundTripCase{HAN_CODE_EUCKR, false}, RoundTripCase{HAN_CODE_EUCKR, true},
                                         RoundTripCase{HAN_CODE_JOHAB, false}, RoundTripCase{HAN_CODE_JOHAB, true}),
                         [](const auto& info) {
                             return std::string(han_code_name(info.param.code)).substr(0, 3) +
                                    (info.param.crlf ? "_crlf" : "_lf");
                         });

/* Every pair of bytes CP949, EUC-KR and Johab read as one character is
 * written back as that pair: the reading of these codes is not written
 * back to be compared, and this is why it need not be. */
TEST(FileRoundTrip, EveryPairReadAsACharacterIsWrittenBackAsItself)
{
    for (const HanCode code : {HAN_CODE_CP949, HAN_CODE_EUCKR, HAN_CODE_JOHAB}) {
        std::size_t characters = 0;
        for (int lead = 0x80; lead <= 0xFF; lead++)
            for (int trail = 0x00; trail <= 0xFF; trail++) {
                const std::uint8_t pair[2] = {static_cast<std::uint8_t>(lead), static_cast<std::uint8_t>(trail)};
                std::uint8_t mixed[8];
                const HanConvResult r = han_code_to_johab(code, pair, 2, mixed, sizeof mixed, 0);
                if (r.status != HAN_CONV_OK || r.length != 2)
                    continue;
                characters++;
                bool ok = false;
                const TextUnit unit = static_cast<TextUnit>(mixed[0] << 8 | mixed[1]);
                ASSERT_EQ(encode_units({unit}, code, code, false, &ok), Bytes(pair, pair + 2))
                    << han_code_name(code) << " " << std::hex << lead << " " << trail;
            }
        EXPECT_GT(characters, code == HAN_CODE_EUCKR ? 8000u : 17000u) << han_code_name(code);
    }
}

/* Bytes that are no text at all, in every code: whatever is kept, the
 * same bytes come back. */
TEST(FileRoundTrip, RandomBytesComeBackTheSame)
{
    std::mt19937 rng(34);
    for (const HanCode code : all_codes)
        for (int round = 0; round < 60; round++) {
            Bytes file(1 + rng() % 3000);
            /* Some of it text, some of it noise. */
            for (std::uint8_t& b : file)
                b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 'a' + rng() % 26 : rng());
            TextFileForm form{};
            const std::vector<TextUnit> units = decode_bytes(file, code, &form);
            for (std::size_t i = 0; i < units.size(); i++)
                ASSERT_TRUE(units[i] < 0x80 || text_unit_is_kept(units[i]) || text_unit_is_code(units[i]));
            bool ok = false;
            ASSERT_EQ(encode_units(units, code, code, form.bom, &ok), file)
                << han_code_name(code) << " round " << round;
        }
}

struct BadBytesCase {
    const char* name;
    HanCode code;
    Bytes file;
    std::size_t kept;     /* characters kept as bytes */
    std::size_t units;    /* units read */
    bool bom;
};

const BadBytesCase bad_bytes_cases[] = {
    {"cp949_stray_ff", HAN_CODE_CP949, {'a', 0xFF, 'b', 0xB0, 0xA1}, 1, 4, false},
    {"cp949_cut_at_the_end", HAN_CODE_CP949, {0xB0, 0xA1, 0xB0}, 1, 2, false},
    {"cp949_lead_before_a_line_end", HAN_CODE_CP949, {0xB0, '\n', 'x'}, 1, 3, false},
    {"cp949_nul_and_cr", HAN_CODE_CP949, {0, '\r', 'a', '\r', '\n'}, 0, 5, false},
    {"utf8_emoji_is_one_character", HAN_CODE_UTF8, {'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}, 1, 6, false},
    {"utf8_latin_without_a_johab_form", HAN_CODE_UTF8, {0xC3, 0xA9}, 1, 2, false},
    {"utf8_overlong", HAN_CODE_UTF8, {0xC0, 0xAF, 'x'}, 2, 3, false},
    {"utf8_cut_at_the_end", HAN_CODE_UTF8, {0xEA, 0xB0}, 2, 2, false},
    {"utf8_byte_order_mark", HAN_CODE_UTF8, {0xEF, 0xBB, 0xBF, 0xEA, 0xB0, 0x80}, 0, 1, true},
    {"johab_stray", HAN_CODE_JOHAB, {0x88, 0x61, 0xFF, 0x41}, 1, 3, false},
};

class FileBadBytes : public testing::TestWithParam<BadBytesCase> {};

TEST_P(FileBadBytes, AreKeptAndWrittenBack)
{
    const BadBytesCase& c = GetParam();
    TextFileForm form{};
    const std::vector<TextUnit> units = decode_bytes(c.file, c.code, &form);
    EXPECT_EQ(form.kept, c.kept) << test_utf8(units);
    EXPECT_EQ(units.size(), c.units) << test_utf8(units);
    EXPECT_EQ(form.bom, c.bom);
    bool ok = false;
    EXPECT_EQ(encode_units(units, c.code, c.code, form.bom, &ok), c.file);
    /* In another code a kept byte has no form. */
    const HanCode other = c.code == HAN_CODE_UTF8 ? HAN_CODE_CP949 : HAN_CODE_UTF8;
    encode_units(units, other, c.code, false, &ok);
    EXPECT_EQ(ok, c.kept == 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FileBadBytes, testing::ValuesIn(bad_bytes_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileBadBytes, AKeptCharacterStepsAsOne)
{
    TextFileForm form{};
    const std::vector<TextUnit> units = decode_bytes({'a', 0xF0, 0x9F, 0x98, 0x80, 'b'}, HAN_CODE_UTF8, &form);
    TextBuffer b;
    text_buffer_init(&b);
    ASSERT_TRUE(text_buffer_insert(&b, 0, units.data(), units.size()));
    EXPECT_EQ(text_buffer_next(&b, 1), 5u);
    EXPECT_EQ(text_buffer_prev(&b, 5), 1u);
    EXPECT_FALSE(text_buffer_is_boundary(&b, 3));
    text_buffer_free(&b);
}

/* ---- a code that lacks a character ---- */

TEST(FileEncode, NamesTheFirstCharacterTheCodeLacks)
{
    /* 똠 is CP949's but not EUC-KR's; ㅓ over ㄹ without an initial (what
     * the two-set composer makes of j f) is no character of CP949. */
    struct Case {
        const char* name;
        std::vector<TextUnit> units;
        HanCode code;
        std::size_t pos;
        const char* line;
    };
    const std::vector<TextUnit> ttom = test_units("ab\n가똠");
    const Case cases[] = {
        {"euckr_lacks_a_cp949_syllable", ttom, HAN_CODE_EUCKR, 4, "2:2 "},
        {"cp949_lacks_a_fill_syllable", {'x', '\n', 'y', 0x84E9}, HAN_CODE_CP949, 3, "2:2 "},
    };
    for (const Case& c : cases) {
        bool ok = true;
        TextEncodeFault fault{};
        encode_units(c.units, c.code, c.code, false, &ok, &fault);
        EXPECT_FALSE(ok) << c.name;
        EXPECT_EQ(fault.pos, c.pos) << c.name;
        EXPECT_EQ(fault.unit, c.units[c.pos]) << c.name;
        TextArea a;
        text_area_init(&a, 80, 24, false);
        ASSERT_TRUE(text_area_set_text(&a, c.units.data(), c.units.size()));
        char why[160];
        text_file_describe_fault(&a, fault, c.code, why, sizeof why);
        EXPECT_EQ(std::string(why).substr(0, 4), c.line) << why;
        /* The character itself, as the status row draws it. */
        EXPECT_EQ(static_cast<std::uint8_t>(why[4]), c.units[c.pos] >> 8) << c.name;
        EXPECT_NE(std::string(why).find(std::string(": no ") + han_code_name(c.code) + " form"), std::string::npos)
            << why;
        text_area_free(&a);
    }
}

/* ---- files ---- */

class FileOnDisk : public testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char name[] = "/tmp/hf_text_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        text_realloc = std::realloc;
        std::system(("rm -rf " + dir).c_str());
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    void write(const std::string& p, const Bytes& bytes) const
    {
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Bytes read(const std::string& p) const
    {
        Bytes out;
        std::FILE* f = std::fopen(p.c_str(), "rb");
        if (!f)
            return out;
        for (int c; (c = std::fgetc(f)) != EOF;)
            out.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
        return out;
    }
};

/* The area's replace, straight to the file (the tests of hf_file_replace
 * hold the writing beside and renaming). */
bool plain_replace(const char* path, const void* data, std::size_t size, char* why, std::size_t why_size)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f) {
        std::snprintf(why, why_size, "cannot write %s", path);
        return false;
    }
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

bool failing_replace(const char*, const void*, std::size_t, char* why, std::size_t why_size)
{
    std::snprintf(why, why_size, "cannot write: disk full");
    return false;
}

TEST_F(FileOnDisk, ReadsGuessesAndWritesBackUntouched)
{
    /* CP949 with CR LF, a stray byte among it. */
    const Bytes file = {0xC7, 0xD1, 0xB1, 0xDB, '\r', '\n', 0xFF, 'a', '\r', '\n'};
    write(path("cp949.txt"), file);
    TextArea a;
    text_area_init(&a, 80, 24, false);
    TextFileForm form{};
    char why[160] = "";
    ASSERT_EQ(text_file_read(path("cp949.txt").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_OK) << why;
    EXPECT_EQ(form.code, HAN_CODE_CP949);
    EXPECT_EQ(form.kept, 1u);
    EXPECT_EQ(test_text_utf8(a), "한글\r\n\\xFFa\r\n");
    EXPECT_FALSE(text_area_modified(&a));
    /* Enter types the file's own line end. */
    test_type(&a, "{C+End}x{Enter}");
    EXPECT_EQ(test_text_utf8(a), "한글\r\n\\xFFa\r\nx\r\n");
    test_type(&a, "{C+z}");
    EXPECT_FALSE(text_area_modified(&a));
    ASSERT_EQ(text_file_write(&a, path("cp949.txt").c_str(), form.code, form, plain_replace, why, sizeof why),
              TEXT_WRITE_OK)
        << why;
    EXPECT_EQ(read(path("cp949.txt")), file);
    text_area_free(&a);
}

TEST_F(FileOnDisk, FromOverridesTheGuess)
{
    /* 88 61 is 가 in Johab, and a syllable of CP949's too, which the
     * guess takes on a tie. */
    write(path("j.txt"), {0x88, 0x61});
    TextArea a;
    text_area_init(&a, 80, 24, false);
    TextFileForm form{};
    char why[160];
    ASSERT_EQ(text_file_read(path("j.txt").c_str(), HAN_CODE_JOHAB, &a, &form, why, sizeof why), TEXT_READ_OK);
    EXPECT_EQ(form.code, HAN_CODE_JOHAB);
    EXPECT_EQ(test_text_utf8(a), "가");
    text_area_free(&a);
}

TEST_F(FileOnDisk, SaveAsAnotherCodeOrRefused)
{
    write(path("u.txt"), {0xEB, 0x98, 0xA0, '\n'}); /* 똠 in UTF-8 */
    TextArea a;
    text_area_init(&a, 80, 24, false);
    TextFileForm form{};
    char why[160];
    ASSERT_EQ(text_file_read(path("u.txt").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_OK);
    EXPECT_EQ(form.code, HAN_CODE_UTF8);
    test_type(&a, "x");
    EXPECT_EQ(text_file_write(&a, path("c.txt").c_str(), HAN_CODE_CP949, form, plain_replace, why, sizeof why),
              TEXT_WRITE_OK);
    EXPECT_EQ(read(path("c.txt")), (Bytes{'x', 0x8C, 0x63, '\n'}));
    EXPECT_FALSE(text_area_modified(&a));
    /* EUC-KR has no 똠: nothing written, the text still as it was saved. */
    test_type(&a, "y");
    EXPECT_EQ(text_file_write(&a, path("e.txt").c_str(), HAN_CODE_EUCKR, form, plain_replace, why, sizeof why),
              TEXT_WRITE_NO_FORM);
    EXPECT_EQ(std::string(why).substr(0, 4), "1:3 ");
    EXPECT_FALSE(std::ifstream(path("e.txt")).good());
    EXPECT_TRUE(text_area_modified(&a));
    text_area_free(&a);
}

TEST_F(FileOnDisk, AFailedWriteKeepsTheTextAndSaysWhy)
{
    TextArea a;
    text_area_init(&a, 80, 24, false);
    test_set_text(&a, "keep me");
    test_type(&a, "!");
    TextFileForm form{HAN_CODE_UTF8, false, 0, 0, 0, false};
    char why[160];
    EXPECT_EQ(text_file_write(&a, path("x.txt").c_str(), HAN_CODE_UTF8, form, failing_replace, why, sizeof why),
              TEXT_WRITE_FAILED);
    EXPECT_STREQ(why, "cannot write: disk full");
    EXPECT_TRUE(text_area_modified(&a));
    EXPECT_EQ(test_text_utf8(a), "!keep me");
    text_area_free(&a);
}

TEST_F(FileOnDisk, WhatCannotBeReadLeavesTheAreaAsItWas)
{
    TextArea a;
    text_area_init(&a, 80, 24, false);
    test_set_text(&a, "before");
    TextFileForm form{HAN_CODE_UTF8, false, 0, 0, 0, false};
    char why[160];
    EXPECT_EQ(text_file_read(path("missing.txt").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_MISSING);
    EXPECT_STREQ(why, "missing.txt is a new file");
    ::mkdir(path("folder").c_str(), 0755);
    EXPECT_EQ(text_file_read(path("folder").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_FAILED);
    EXPECT_EQ(std::string(why).rfind("cannot read folder: ", 0), 0u) << why;
    if (::geteuid() != 0) {
        write(path("locked.txt"), {'a'});
        ::chmod(path("locked.txt").c_str(), 0);
        EXPECT_EQ(text_file_read(path("locked.txt").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_FAILED);
        EXPECT_EQ(std::string(why).rfind("cannot open locked.txt: ", 0), 0u) << why;
    }
    /* More than memory allows: refused before the area changes. */
    write(path("big.txt"), Bytes(100000, 'a'));
    text_realloc = [](void* block, std::size_t bytes) -> void* {
        return bytes > 50000 ? nullptr : std::realloc(block, bytes);
    };
    EXPECT_EQ(text_file_read(path("big.txt").c_str(), -1, &a, &form, why, sizeof why), TEXT_READ_TOO_LARGE);
    EXPECT_STREQ(why, "big.txt is too large: 97 KB, more than memory allows");
    text_realloc = std::realloc;
    EXPECT_EQ(test_text_utf8(a), "before");
    text_area_free(&a);
}

TEST(FileMemory, AnEditWithoutMemoryIsRefusedAndUndoGoesWithoutIt)
{
    TextArea a;
    text_area_init(&a, 80, 24, false);
    test_set_text(&a, "abc");
    text_realloc = [](void*, std::size_t) -> void* { return nullptr; };
    /* The text has room (its block came with some), the history none. */
    test_type(&a, "x");
    EXPECT_EQ(text_area_take_notice(&a), TEXT_NOTICE_NO_UNDO);
    EXPECT_EQ(test_text_utf8(a), "xabc");
    EXPECT_TRUE(text_area_modified(&a));
    /* Pasting more than the block holds. */
    std::vector<TextUnit> many(100000, 'm');
    text_realloc = std::realloc;
    ASSERT_TRUE(text_clipboard_set(many.data(), many.size()));
    text_realloc = [](void*, std::size_t) -> void* { return nullptr; };
    test_type(&a, "{C+v}");
    EXPECT_EQ(text_area_take_notice(&a), TEXT_NOTICE_NO_MEMORY);
    EXPECT_EQ(test_text_utf8(a), "xabc");
    text_realloc = std::realloc;
    text_clipboard_set(nullptr, 0);
    text_area_free(&a);
}

} // namespace

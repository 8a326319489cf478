// HFRUN.COM, the helper that starts the DOS program, and what goes into and
// comes out of it: its code held to its NASM source, the fields after the
// code, the status file, DOS's names and command tail, and the program's
// output as printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/tool_run.h"
#include "tools/hanframe/dos/dos_tool.h"

namespace {

std::string helper_code()
{
    std::size_t size;
    const std::uint8_t* code = dos_helper_code(&size);
    return std::string(reinterpret_cast<const char*>(code), size);
}

} // namespace

TEST(DosHelper, TheCodeIsWhatNasmMakesOfItsSource)
{
    if (!*HF_NASM)
        GTEST_SKIP() << "NASM is missing (Debian package nasm)";
    const std::string out = tool_stem() + "-hfrun.com";
    const ToolRun r = tool_run_command(std::string(HF_NASM) + " -f bin -o " + out + " " HF_SOURCE_DIR
                                       "/tools/hanframe/dos/hfrun.asm");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tool_read_file(out), helper_code());
    std::remove(out.c_str());
}

TEST(DosHelper, ThePathAndTheTailFollowTheCodeInTheirFields)
{
    std::string image, error;
    ASSERT_TRUE(dos_helper_image("E:\\DEMO.EXE", " --layout 390", &image, &error)) << error;
    const std::string code = helper_code();
    ASSERT_EQ(image.size(), code.size() + 2 * DOS_HELPER_FIELD);
    EXPECT_EQ(image.substr(0, code.size()), code);
    const std::string path = image.substr(code.size(), DOS_HELPER_FIELD);
    EXPECT_EQ(path, std::string("E:\\DEMO.EXE") + std::string(DOS_HELPER_FIELD - 11, '\0'));
    const std::string tail = image.substr(code.size() + DOS_HELPER_FIELD);
    EXPECT_EQ(tail.substr(0, 15), std::string("\x0D --layout 390\r"));
    EXPECT_EQ(tail.substr(15), std::string(DOS_HELPER_FIELD - 15, '\0'));

    /* The longest tail DOS holds fills the field to its last byte. */
    const std::string longest = " " + std::string(DOS_TAIL_MAX - 1, 'a');
    ASSERT_TRUE(dos_helper_image("C:\\A.EXE", longest, &image, &error)) << error;
    EXPECT_EQ(static_cast<unsigned char>(image[code.size() + DOS_HELPER_FIELD]), DOS_TAIL_MAX);
    EXPECT_EQ(image.back(), '\r');

    EXPECT_FALSE(dos_helper_image(std::string(DOS_HELPER_FIELD, 'A'), "", &image, &error));
    EXPECT_EQ(error, "the program's name is too long for DOS");
    EXPECT_FALSE(dos_helper_image("C:\\A.EXE", longest + "a", &image, &error));
}

TEST(DosHelper, TheStatusFileSaysWhetherTheProgramRanAndHowItEnded)
{
    struct Case {
        std::string bytes;
        bool written, started;
        unsigned status;
    } cases[] = {
        {"", false, false, 0},                  /* DOS ended before the helper wrote it */
        {std::string("\x03", 1), false, false, 0}, /* cut short */
        {std::string("\x00\x00", 2), true, true, 0},
        {std::string("\xFF\x00", 2), true, true, 255}, /* ERRORLEVEL 255 */
        {std::string("\x02\x01", 2), true, false, 2},  /* DOS's error 2: file not found */
    };
    for (const Case& c : cases) {
        const DosHelperStatus s = dos_helper_status(c.bytes);
        EXPECT_EQ(s.written, c.written) << c.bytes.size();
        if (!c.written)
            continue;
        EXPECT_EQ(s.started, c.started);
        EXPECT_EQ(s.status, c.status);
    }
}

TEST(DosHelper, OnlyNamesDosOpensAsTheyStandAreEightThree)
{
    for (const char* name : {"DEMO.EXE", "demo.exe", "A", "ABCDEFGH.COM", "A-B_C~1.EX", "12345678"})
        EXPECT_TRUE(dos_is_83(name)) << name;
    for (const char* name : {"", ".EXE", "ABCDEFGHI.EXE", "A.EXEC", "A.B.C", "MY PROG.EXE", "A+B.EXE", "A;B.EXE",
                             "A[1].EXE", "\xED\x95\x9C.EXE", "A\tB"})
        EXPECT_FALSE(dos_is_83(name)) << name;
    EXPECT_EQ(dos_upper("demo.exe"), "DEMO.EXE");
    EXPECT_EQ(dos_upper("Mix-9.c"), "MIX-9.C");
}

TEST(DosHelper, TheTailQuotesBlanksAndRefusesWhatDosCannotCarry)
{
    const std::string longest(DOS_TAIL_MAX - 1, 'a'); /* with its blank, all DOS holds */
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string tail;
    } cases[] = {
        {{}, true, ""},
        {{"READ.TXT"}, true, " READ.TXT"},
        {{"a b", "", "c\td"}, true, " \"a b\" \"\" \"c\td\""},
        {{"--layout", "390", "--", "x"}, true, " --layout 390 -- x"},
        {{longest}, true, " " + longest},
        {{longest + "a"}, false, "the arguments take 127 characters, and a DOS command line holds 126"},
        {{"say \"hi\""}, false, "the argument 'say \"hi\"' has a character a DOS command line cannot carry"},
        {{"two\r\nlines"}, false, "the argument 'two\r\nlines' has a character a DOS command line cannot carry"},
    };
    for (const Case& c : cases) {
        std::string tail, error;
        EXPECT_EQ(dos_tail(c.args, &tail, &error), c.ok) << c.tail;
        EXPECT_EQ(c.ok ? tail : error, c.tail);
    }
}

TEST(DosHelper, WhatTheProgramWroteIsPrintedAsHanframeRunPrintsAResult)
{
    struct Case {
        std::string bytes;
        const char* printed;
    } cases[] = {
        {"", ""},
        {"hello\r\n", "hello\n"},
        {"one\r\ntwo\nthree", "one\ntwo\nthree"}, /* DOS's and Unix's line ends, and none at the end */
        {"\x88\x61\xD0\x65 \x8B\x69\r\n", "가한 글\n"},  /* Johab codes */
        {std::string("a\0b\r\n", 5), "ab\n"},         /* a NUL is no character */
        {"a\rb\r\n", "a\rb\n"},                       /* only a CR before the line end goes */
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos_text_utf8(c.bytes), c.printed) << c.printed;
}

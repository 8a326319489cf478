// Every tool that writes a file writes it whole or not at all: a run that
// fails (a missing input, a malformed one, an output that cannot be
// written) leaves an existing output file as it was, and nothing beside it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <dirent.h>

#include <fstream>
#include <set>
#include <string>

#include "tests/tools/tool_run.h"

namespace {

void write_file(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> names_in(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

struct OutputCase {
    const char* name;
    const char* command; /* IN: the input, OUT: the output file */
    const char* output;  /* the output's file name */
};

/* Each command with the input IN and the output OUT. */
const OutputCase output_cases[] = {
    {"iconv", "iconv -f CP949 -t UTF-8 IN -o OUT", "out.txt"},
    {"render", "render --file IN -o OUT", "out.png"},
    {"convert_png", "convert IN OUT", "out.png"},
    {"convert_bmp", "convert IN OUT", "out.bmp"},
    {"view", "view IN -o OUT", "out.png"},
    {"run_capture", "run --program reader --keys {Escape} --png OUT -- IN", "out.png"},
};

std::string replace(std::string s, const std::string& what, const std::string& with)
{
    for (std::size_t at; (at = s.find(what)) != std::string::npos;)
        s.replace(at, what.size(), with);
    return s;
}

class OutputFiles : public testing::TestWithParam<OutputCase> {};

} // namespace

TEST_P(OutputFiles, AFailedRunLeavesTheOldFileAsItWas)
{
    const OutputCase& c = GetParam();
    const std::string dir = tool_stem() + "-out";
    ASSERT_EQ(tool_run_command("mkdir -p '" + dir + "'").status, 0);
    /* A malformed input for each kind of command: a file that is no text
     * (bytes no code reads are marks, but a 0 byte is no text at all),
     * named as a picture of every format the commands guess from names. */
    const std::string bad_text = dir + "/bad.txt", bad_picture = dir + "/bad.pcx";
    write_file(bad_text, std::string("abc\0\xFF\xFF" "def\n", 9));
    write_file(bad_picture, std::string(60, '\x07'));
    const bool picture = std::string(c.command).find("convert") == 0 || std::string(c.command).find("view") == 0;
    const std::string out = dir + "/" + c.output;
    for (const std::string& input : {dir + "/missing" + (picture ? ".pcx" : ".txt"), picture ? bad_picture : bad_text}) {
        write_file(out, "keep me\n");
        chmod(out.c_str(), 0640);
        const std::set<std::string> before = names_in(dir);
        const std::string line = replace(replace(c.command, "IN", "'" + input + "'"), "OUT", "'" + out + "'");
        const ToolRun r = tool_run("" + line);
        EXPECT_EQ(r.status, 1) << line << ": " << r.err;
        EXPECT_EQ(tool_read_file(out), "keep me\n") << line;
        struct stat st;
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u) << line;
        EXPECT_EQ(names_in(dir), before) << line << ": something was left beside the output";
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputFiles, testing::ValuesIn(output_cases),
                         [](const auto& info) { return std::string(info.param.name); });

/* A run that works replaces the file whole and keeps its permissions; an
 * output that cannot be written is one line and leaves nothing behind. */
TEST(OutputFilesWritten, ReplaceTheOldFileAndKeepItsPermissions)
{
    const std::string dir = tool_stem() + "-ok";
    ASSERT_EQ(tool_run_command("mkdir -p '" + dir + "'").status, 0);
    const std::string in = dir + "/in.txt", out = dir + "/out.txt";
    write_file(in, "\xC7\xD1\xB1\xDB\n"); /* 한글 in CP949 */
    write_file(out, std::string(5000, 'x'));
    chmod(out.c_str(), 0600);
    ToolRun r = tool_run("iconv -f CP949 -t UTF-8 '" + in + "' -o '" + out + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(tool_read_file(out), "한글\n");
    struct stat st;
    ASSERT_EQ(stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::set<std::string> before = names_in(dir);
    r = tool_run("iconv -f CP949 -t UTF-8 '" + in + "' -o '" + dir + "/no/such/folder/out.txt'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hanframe iconv: cannot write " + dir + "/no/such/folder/out.txt: No such file or directory\n");
    EXPECT_EQ(names_in(dir), before);
}

// hf_file_replace through C stdio (the DOS runner's and the page's): the
// new bytes whole or the old file as it was, and nothing left beside it;
// a save cut short by a full disk, and a rename that will not replace a
// file, as DOS's will not.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runner/runner_replace.h"

namespace {

class Replace : public testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        char name[] = "/tmp/hf_replace_XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override
    {
        runner_replace_fwrite = std::fwrite;
        runner_replace_rename = std::rename;
        ::chmod(dir.c_str(), 0755);
        std::system(("rm -rf " + dir).c_str());
    }
    std::string path(const char* name) const { return dir + "/" + name; }
    void write(const std::string& p, const std::string& bytes) const
    {
        std::FILE* f = std::fopen(p.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::string read(const std::string& p) const
    {
        std::string out;
        std::FILE* f = std::fopen(p.c_str(), "rb");
        if (!f)
            return "(none)";
        for (int c; (c = std::fgetc(f)) != EOF;)
            out += static_cast<char>(c);
        std::fclose(f);
        return out;
    }
    /* The names in the folder, sorted. */
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        DIR* d = opendir(dir.c_str());
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
        std::sort(out.begin(), out.end());
        return out;
    }
    bool replace(const std::string& p, const std::string& bytes, std::string* why = nullptr)
    {
        char line[300] = "";
        const bool ok = runner_replace_stdio(p.c_str(), bytes.data(), bytes.size(), line, sizeof line);
        if (why)
            *why = line;
        return ok;
    }
};

TEST_F(Replace, WritesANewFileAndReplacesAnOldOne)
{
    ASSERT_TRUE(replace(path("NOTES.TXT"), "first"));
    EXPECT_EQ(read(path("NOTES.TXT")), "first");
    ASSERT_TRUE(replace(path("NOTES.TXT"), std::string("\0second\r\n", 9)));
    EXPECT_EQ(read(path("NOTES.TXT")), std::string("\0second\r\n", 9));
    ASSERT_TRUE(replace(path("NOTES.TXT"), ""));
    EXPECT_EQ(read(path("NOTES.TXT")), "");
    EXPECT_EQ(names(), std::vector<std::string>{"NOTES.TXT"});
}

TEST_F(Replace, ADiskFullPartWayLeavesTheOldFileWhole)
{
    write(path("NOTES.TXT"), "the old text");
    /* Half the bytes go, then the disk is full. */
    runner_replace_fwrite = [](const void* data, std::size_t size, std::size_t count, std::FILE* f) {
        const std::size_t done = std::fwrite(data, size, count / 2, f);
        errno = ENOSPC;
        return done;
    };
    std::string why;
    EXPECT_FALSE(replace(path("NOTES.TXT"), std::string(100000, 'n'), &why));
    EXPECT_EQ(why, "cannot write " + path("NOTES.TXT") + ": No space left on device");
    EXPECT_EQ(read(path("NOTES.TXT")), "the old text");
    EXPECT_EQ(names(), std::vector<std::string>{"NOTES.TXT"});
}

TEST_F(Replace, ARenameThatWillNotReplaceGoesThroughASecondName)
{
    write(path("NOTES.TXT"), "old");
    /* DOS's rename: never over a file that is there. */
    runner_replace_rename = [](const char* from, const char* to) {
        if (std::FILE* f = std::fopen(to, "rb")) {
            std::fclose(f);
            errno = EACCES;
            return -1;
        }
        return std::rename(from, to);
    };
    ASSERT_TRUE(replace(path("NOTES.TXT"), "new"));
    EXPECT_EQ(read(path("NOTES.TXT")), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"NOTES.TXT"});
    /* A temporary name taken already is passed over, and kept. */
    write(path("HF000000.TMP"), "someone's");
    ASSERT_TRUE(replace(path("NOTES.TXT"), "newer"));
    EXPECT_EQ(read(path("NOTES.TXT")), "newer");
    EXPECT_EQ(read(path("HF000000.TMP")), "someone's");
    EXPECT_EQ((names()), (std::vector<std::string>{"HF000000.TMP", "NOTES.TXT"}));
}

TEST_F(Replace, ARenameThatFailsPutsTheOldFileBack)
{
    write(path("NOTES.TXT"), "old");
    /* The old file goes aside, and then the new one cannot take its place. */
    runner_replace_rename = [](const char* from, const char* to) {
        const std::string f = from;
        if (f.size() >= 12 && f.compare(f.size() - 12, 12, "HF000000.TMP") == 0) {
            errno = EACCES;
            return -1;
        }
        return std::rename(from, to);
    };
    std::string why;
    EXPECT_FALSE(replace(path("NOTES.TXT"), "new", &why));
    EXPECT_EQ(why, "cannot write " + path("NOTES.TXT") + ": Permission denied");
    EXPECT_EQ(read(path("NOTES.TXT")), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"NOTES.TXT"});
}

TEST_F(Replace, AFolderOrAFolderThatCannotBeWrittenIsRefused)
{
    ::mkdir(path("FOLDER").c_str(), 0755);
    write(path("FOLDER") + "/INSIDE.TXT", "x");
    std::string why;
    EXPECT_FALSE(replace(path("FOLDER"), "new", &why));
    EXPECT_EQ(why.rfind("cannot write " + path("FOLDER") + ": ", 0), 0u) << why;
    EXPECT_EQ(read(path("FOLDER") + "/INSIDE.TXT"), "x");
    EXPECT_EQ(names(), std::vector<std::string>{"FOLDER"});
    if (::geteuid() != 0) {
        write(path("NOTES.TXT"), "old");
        ::chmod(dir.c_str(), 0555);
        EXPECT_FALSE(replace(path("NOTES.TXT"), "new", &why));
        EXPECT_EQ(why, "cannot write " + path("NOTES.TXT") + ": Permission denied");
        ::chmod(dir.c_str(), 0755);
        EXPECT_EQ(read(path("NOTES.TXT")), "old");
    }
}

} // namespace

// files_write: a file is either what it was or all of the new bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/files.h"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

int entries(const std::string& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        n++;
    return n;
}

class Files : public testing::Test {
protected:
    void SetUp() override
    {
        dir = testing::TempDir() + "hanframe-files-" + std::to_string(getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

} // namespace

TEST_F(Files, NewAndReplacedFilesHoldExactlyTheBytes)
{
    const std::string path = dir + "/a.bin";
    ASSERT_TRUE(files_write(path, "first version, longer", 21));
    EXPECT_EQ(read_file(path), "first version, longer");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a new file gets fopen's permissions";

    chmod(path.c_str(), 0604);
    ASSERT_TRUE(files_write(path, "2nd", 3));
    EXPECT_EQ(read_file(path), "2nd");
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0604u) << "a replaced file keeps its permissions";
    ASSERT_TRUE(files_write(path, "", 0));
    EXPECT_EQ(read_file(path), "");
    EXPECT_EQ(entries(dir), 1) << "nothing is left beside the file";
}

/* A link keeps pointing where it did, and the file it names is replaced. */
TEST_F(Files, ALinkStaysALink)
{
    const std::string real = dir + "/real.txt", link = dir + "/link.txt";
    ASSERT_TRUE(files_write(real, "old", 3));
    ASSERT_EQ(symlink("real.txt", link.c_str()), 0);
    ASSERT_TRUE(files_write(link, "new", 3));
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(read_file(real), "new");
    EXPECT_EQ(entries(dir), 2);
}

/* A device is written straight: /dev/null stays the device it is. */
TEST_F(Files, ADeviceIsWrittenStraight)
{
    struct stat before, after;
    ASSERT_EQ(stat("/dev/null", &before), 0);
    EXPECT_TRUE(files_write("/dev/null", "bytes", 5));
    ASSERT_EQ(stat("/dev/null", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(before.st_rdev, after.st_rdev);
}

/* Where the bytes cannot go, the reason is one line and the old file, if
 * any, stays as it was: a folder that is not there, a folder that cannot
 * be written (a test running as root writes anywhere, so that case needs
 * a user without the right), and a path that is a folder. */
TEST_F(Files, AFailureLeavesTheOldFileAndNothingBesideIt)
{
    std::string error;
    EXPECT_FALSE(files_write(dir + "/none/x.txt", "x", 1, &error));
    EXPECT_EQ(error, "cannot write " + dir + "/none/x.txt: No such file or directory");

    const std::string folder = dir + "/folder";
    std::filesystem::create_directories(folder);
    EXPECT_FALSE(files_write(folder, "x", 1, &error));
    EXPECT_NE(error.find("cannot write " + folder), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    if (geteuid() != 0) {
        const std::string locked = dir + "/locked", kept = locked + "/kept.txt";
        std::filesystem::create_directories(locked);
        ASSERT_TRUE(files_write(kept, "kept", 4));
        chmod(locked.c_str(), 0555);
        EXPECT_FALSE(files_write(kept, "lost", 4, &error));
        EXPECT_EQ(read_file(kept), "kept");
        EXPECT_EQ(entries(locked), 1);
        chmod(locked.c_str(), 0755);
    }
    EXPECT_EQ(entries(dir), 1);
}

// The editor as a program, headless through `hanframe run`: what it does
// with a command line it cannot take, a file larger than memory allows, a
// folder, and the first frame of a file (the key scripts that end in a
// save are edit_scripts.txt's).
#include <gtest/gtest.h>
#include <png.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

/* note_in_status_row:
 *  whether the status row of a frame has a note's ink in it (dark red,
 *  where the rest of the row is grey and dark blue).
 */
bool note_in_status_row(const std::string& png)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str()))
        return false;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return false;
    for (std::size_t y = 464; y < 480; y++)
        for (std::size_t x = 0; x < 640; x++) {
            const std::uint8_t* p = &rgb[(y * 640 + x) * 3];
            if (p[0] > 100 && p[1] < 40 && p[2] < 40)
                return true;
        }
    return false;
}

TEST(Editor, AWrongCommandLineIsOneLineAndStatusTwo)
{
    struct Case {
        const char* args;
        const char* line;
    };
    const Case cases[] = {
        {"", "hanframe run: usage: edit [--from CODE] [--lf | --crlf] FILE\n"},
        {"a.txt b.txt", "hanframe run: usage: edit [--from CODE] [--lf | --crlf] FILE\n"},
        {"--from KOI8 a.txt", "hanframe run: --from takes UTF-8, CP949, EUC-KR or JOHAB, not KOI8\n"},
        {"--wrap a.txt", "hanframe run: usage: edit [--from CODE] [--lf | --crlf] FILE\n"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool_run(std::string("run --program edit --keys '{Escape}' -- ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, c.line) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST(Editor, AFileLargerThanMemoryAllowsIsRefusedBeforeTheScreen)
{
    /* 300 MB of nothing, which takes no room on the disk. */
    const std::string big = tool_stem() + "-big.txt";
    std::FILE* f = std::fopen(big.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 300l << 20), 0);
    std::fclose(f);
    const ToolRun r = tool_run("run --program edit --keys '{Escape}' -- '" + big + "'");
    const std::string name = big.substr(big.rfind('/') + 1);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hanframe run: " + name + " is too large: 307200 KB, more than memory allows\n");
    std::remove(big.c_str());
}

TEST(Editor, AFolderOrAMissingFileOpensWithANoteAndTheTextStays)
{
    const std::string dir = tool_stem() + "-dir";
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    for (const std::string& path : {dir, dir + "/new.txt"}) {
        const std::string png = tool_stem() + ".png";
        /* Typed text, a save that fails or works, and out. */
        const ToolRun r =
            tool_run("run --program edit --keys 'abc{Escape}y{Escape}n' --png-at 1:" + png + " -- '" + path + "'");
        EXPECT_EQ(r.status, 0) << path << ": " << r.err;
        EXPECT_EQ(r.err, "") << path;
        EXPECT_TRUE(note_in_status_row(png)) << path << ": the status row says nothing";
        std::remove(png.c_str());
    }
    /* The folder is as it was; the new file holds what was typed. */
    struct stat st;
    EXPECT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(tool_read_file(dir + "/new.txt"), "abc");
    tool_run_command("rm -rf '" + dir + "'");
}

} // namespace

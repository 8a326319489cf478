// `hanframe keyboard`: each layout's key table drawn as a keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/tool_run.h"

/* Each layout gives a picture of its own, the same one every time. */
TEST(KeyboardTool, DrawsEachLayoutAsAPictureOfItsOwn)
{
    constexpr int LAYOUTS = 7;
    std::string pictures[LAYOUTS];
    const char* const layouts[LAYOUTS] = {"2", "390", "3final", "3noshift", "3on2", "romaja", "ahnmatae"};
    for (int l = 0; l < LAYOUTS; l++) {
        const std::string png = tool_stem() + "-" + layouts[l] + ".png";
        const ToolRun r = tool_run(std::string("keyboard --layout ") + layouts[l] + " -o " + png);
        ASSERT_EQ(r.status, 0) << layouts[l] << ": " << r.err;
        EXPECT_EQ(r.out + r.err, "");
        pictures[l] = tool_read_file(png);
        EXPECT_EQ(pictures[l].substr(1, 3), "PNG") << layouts[l];
        ASSERT_EQ(tool_run(std::string("keyboard --layout ") + layouts[l] + " -o " + png).status, 0);
        EXPECT_EQ(tool_read_file(png), pictures[l]) << layouts[l];
    }
    for (int a = 0; a < LAYOUTS; a++)
        for (int b = a + 1; b < LAYOUTS; b++)
            EXPECT_NE(pictures[a], pictures[b]) << layouts[a] << " " << layouts[b];
    /* Two-set is the default. */
    const std::string png = tool_stem() + "-default.png";
    ASSERT_EQ(tool_run("keyboard -o " + png).status, 0);
    EXPECT_EQ(tool_read_file(png), pictures[0]);
}

TEST(KeyboardTool, FailuresAreOneLineAndNonZero)
{
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"keyboard --layout 391 -o /tmp/x.png", "--layout wants 2, 390, 3final, 3noshift, 3on2, romaja or ahnmatae, not '391'"},
        {"keyboard --layout 390", "no output file"},
        {"keyboard -o /nonexistent/dir/x.png", "/nonexistent/dir/x.png"},
        {"keyboard --scale 0 -o /tmp/x.png", "--scale"},
        {"keyboard --fonts nosuchface -o /tmp/x.png", "nosuchface"},
        {"keyboard --bogus", "unexpected argument"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool_run(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
}

// test_menu.cpp - the menu example as a person runs it, headless with the
// key script of menu_script.txt: its screens at each stage are the guide's
// pictures (docs/images/menu*.png), which the DOS and web tests hold
// DOSBox's and the page's screens to with the same script, and it prints
// the name typed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

/* One stage: the guide's picture and the frame the host shows it as. */
struct MenuStage {
    std::string picture;
    int frame;
};

/* What menu_script.txt holds. */
struct MenuScript {
    std::string keys, result;
    std::vector<MenuStage> stages;
};

MenuScript menu_script()
{
    MenuScript m;
    std::ifstream in(HF_SOURCE_DIR "/tests/console/menu_script.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "script")
            words >> m.keys;
        else if (what == "result")
            words >> m.result;
        else if (what == "stage") {
            MenuStage s;
            words >> s.picture >> s.frame;
            m.stages.push_back(s);
        }
    }
    return m;
}

} // namespace

TEST(MenuExample, ScriptedStagesShowTheGuidesPicturesAndTheNameIsTheResult)
{
    const MenuScript m = menu_script();
    ASSERT_FALSE(m.keys.empty());
    ASSERT_EQ(m.stages.size(), 4u);
    const std::string stem = tool_stem();
    std::string pngs;
    for (const MenuStage& s : m.stages)
        pngs += " --png-at " + std::to_string(s.frame) + ":" + stem + "-" + s.picture;
    const ToolRun r = tool_run_command("cd " HF_RUN_DIR " && ./hanframe-menu --keys '" + m.keys + "'" + pngs);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, m.result + "\n");
    EXPECT_EQ(r.err, "");
    for (const MenuStage& s : m.stages) {
        const std::string got = stem + "-" + s.picture;
        EXPECT_TRUE(tool_read_file(got) == tool_read_file(HF_SOURCE_DIR "/docs/images/" + s.picture))
            << "frame " << s.frame << " is not docs/images/" << s.picture << " (it is in " << got << ")";
    }
}

TEST(MenuExample, EscapeEndsItAtOnceAndWithoutItsFontsItSaysSo)
{
    const ToolRun r = tool_run_command("cd " HF_RUN_DIR " && ./hanframe-menu --keys '{Escape}'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "no name, no result";
    const ToolRun lost = tool_run_command("cd / && " HF_RUN_DIR "/hanframe-menu --keys '{Escape}'");
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.err.find("HFONT.FNT"), std::string::npos) << lost.err;
}

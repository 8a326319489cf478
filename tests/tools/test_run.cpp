// `hanframe run`, the scripted runner, as a person uses it: the built tool
// run as a process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/tools/tool_run.h"

namespace {

using RunResult = ToolRun;

// Unlike a helper tied to one command, this expects the arguments to begin with the command's
// name, run.
RunResult hanframe(const std::string& args)
{
    return tool_run(args);
}

} // namespace

TEST(RunTool, PrintsTheSentenceAndItsJohabBytes)
{
    // After Shift+Space the letters are typed as two-set jamo: g, k, s make 한 and r, m, f make 글.
    // The output holds only what was typed after the four Backspaces.
    const RunResult r = hanframe("run --keys '{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}gks rmf{Enter}{Enter}' --johab");
    EXPECT_EQ(r.status, 0) << r.err;
    // Johab packs a set top bit and three 5-bit jamo codes into two bytes: 한 is 1 10100 00011
    // 00101, or D065, and 글 is 8B69. The space between them stays the single byte 20.
    EXPECT_EQ(r.out, "한 글\nD06520" "8B69\n");
    EXPECT_EQ(r.err, "");
}

/* A syllable begun with a vowel and given a final (ㅓ over ㄹ, two-set j f)
 * is printed as its conjoining jamo, not lost. */
TEST(RunTool, PrintsASyllableWithAFillPart)
{
    const RunResult r = hanframe("run --keys '{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}jf gks{Enter}{Enter}' --johab");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "\u115F\u1165\u11AF 한\n84E920D065\n");
}

TEST(RunTool, TypesKoreanTextAsTwoSetKeys)
{
    // The pieces are played in the order given, so the text lands between the Backspaces and the
    // Enters. The script has no Shift+Space: --hangul must change between Korean and Latin input
    // by itself.
    const RunResult r = hanframe("run --keys '{Backspace}{Backspace}{Backspace}{Backspace}' --hangul '닭 있어요 Hi' --keys '{Enter}{Enter}'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "닭 있어요 Hi\n");
}

/* --layout: the editor and the --hangul typing in a three-set layout,
 * wherever the option stands; the sentence comes back as it was typed. */
TEST(RunTool, TypesKoreanTextInEachLayout)
{
    // The text mixes double finals, doubled consonants, digits, punctuation and Latin letters,
    // which the layouts place on different keys.
    const std::string text = "닭 있어요, 값 390원! Hi 까치";
    for (const char* layout : {"2", "390", "3final"})
        for (bool layout_first : {true, false}) {
            const std::string typed = "--keys '{Backspace}{Backspace}{Backspace}{Backspace}' --hangul '" + text +
                                      "' --keys '{Enter}{Enter}'";
            const std::string option = std::string("--layout ") + layout;
            // When the option comes last it must still govern the --hangul text before it, so keys
            // cannot be fixed for a layout until all the arguments are read.
            const RunResult r = hanframe("run " + (layout_first ? option + " " + typed : typed + " " + option));
            EXPECT_EQ(r.status, 0) << layout << ": " << r.err;
            EXPECT_EQ(r.out, text + "\n") << layout;
        }
    /* In 390 the digit keys are jamo: "1" typed as a key is the final ㅎ,
     * and Shift+m is the digit; a final alone (ㄳ, which two-set cannot
     * type) is a syllable of its own. */
    const RunResult keys = hanframe("run --layout 390 --keys '{Backspace}{Backspace}{Backspace}{Backspace}"
                                    "{Shift+Space}jf1M' --hangul 'ㄳ' --keys '{Enter}{Enter}'");
    EXPECT_EQ(keys.status, 0) << keys.err;
    // j, f and 1 give 앟, the capital M gives the digit 1, and ㄳ comes from the --hangul part.
    EXPECT_EQ(keys.out, "앟1ㄳ\n");
}

TEST(RunTool, WritesTheFramesAskedForAndTheSameScriptGivesTheSamePictures)
{
    const std::string stem = tool_stem();
    const std::string a = stem + "-a.png", b = stem + "-b.png", third = stem + "-3.png";
    const std::string script = "run --keys '{Shift+Space}gk{Enter}{Enter}' ";
    // Only this run also saves frame 3. Its last picture must still equal that of the second run,
    // so saving a frame on the way must not disturb the program.
    ASSERT_EQ(hanframe(script + "--png " + a + " --png-at 3:" + third).status, 0);
    ASSERT_EQ(hanframe(script + "--png " + b).status, 0);
    const std::string first = tool_read_file(a);
    EXPECT_GT(first.size(), 1000u);
    EXPECT_EQ(first.substr(1, 3), "PNG");
    EXPECT_EQ(first, tool_read_file(b));
    EXPECT_NE(tool_read_file(third), first) << "frame 3 still shows the editor, the last one the result";
}

/* --fonts FACE runs the demo from the face's font folder: the same
 * sentence, drawn in the face's style. */
TEST(RunTool, RunsFromAFaceFontFolder)
{
    if (tool_read_file(HF_RUN_DIR "/fonts/batang/HFONT.FNT").empty())
        GTEST_SKIP() << "no batang font was built (Debian package xfonts-baekmuk)";
    const std::string face = tool_stem() + "-face.png", plain = tool_stem() + "-plain.png";
    const std::string script = "run --keys '{Backspace}{Backspace}{Backspace}{Backspace}' --hangul '올을' --keys '{Enter}{Enter}' ";
    const RunResult r = hanframe(script + "--fonts batang --png " + face);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "올을\n");
    // The text must be the same with either font folder; only the picture may differ.
    ASSERT_EQ(hanframe(script + "--png " + plain).out, "올을\n");
    EXPECT_GT(tool_read_file(face).size(), 1000u);
    EXPECT_NE(tool_read_file(face), tool_read_file(plain));
}

TEST(RunTool, FailuresAreOneLineAndNonZero)
{
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"run --keys 'abc'", "ran out"},
        {"run --keys '{Nope}'", "unknown key"},
        {"run --hangul '漢字'", "no key types"},
        {"run --keys '{Enter}{Enter}' --png-at 999:/tmp/x.png", "frame 999"},
        {"run --keys '{Enter}{Enter}' --png /nonexistent/dir/x.png", "/nonexistent/dir/x.png"},
        {"run --program nosuch", "unknown program"},
        {"run --bogus", "unexpected argument"},
        {"run --fonts nosuchface", "nosuchface"},
        {"run --layout 4", "--layout wants 2, 390 or 3final"},
    };
    for (const Case& c : cases) {
        const RunResult r = hanframe(c.args);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
        // Nothing may reach standard output on failure, not even the sentence when the keys
        // sufficed but a picture could not be saved.
        EXPECT_EQ(r.out, "") << c.args;
    }
}

TEST(RunTool, TheProgramsOwnMainsRunHeadlessThroughTheSameRunner)
{
    const std::string keys = "--keys '{Backspace}{Backspace}{Backspace}{Backspace}{Shift+Space}gks rmf{Enter}{Enter}'";
    // The programs are binaries of their own, so the command line is run directly and from the run
    // folder. The keys are those of the first test, and the output must match it too.
    const RunResult demo = tool_run_command("cd " HF_RUN_DIR " && ./hanframe-demo " + keys + " --johab");
    EXPECT_EQ(demo.status, 0) << demo.err;
    EXPECT_EQ(demo.out, "한 글\nD065208B69\n");
    const RunResult stuck = tool_run_command("cd " HF_RUN_DIR " && ./hanframe-showcase --headless");
    // No keys are given, so the program is left waiting for input; the runner must end it with
    // status 3 and a message that starts with the program's own name.
    EXPECT_EQ(stuck.status, 3);
    EXPECT_EQ(stuck.err.rfind("hanframe-showcase: the key script ran out", 0), 0u) << stuck.err;
}

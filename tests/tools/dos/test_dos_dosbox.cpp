// DOSBox as a PC of `hanframe dos`: an X key for every key a script can
// name or type, its configuration for a run, the screens in the emulated
// PC's colours, and a key no PC key types found before the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/hanframe/dos/dos_dosbox.h"

namespace {

bool dosbox_lacks_f9(HostPcKey key)
{
    return key.make != 0x43 && dos_pc_dosbox.can_type(key);
}

bool dosbox_lacks_shift(HostPcKey key)
{
    return key.make != 0x2A;
}

} // namespace

TEST(DosDosbox, EveryKeyAScriptNamesOrTypesHasAnXKey)
{
    std::size_t count;
    const RunnerKeyName* names = runner_key_names(&count);
    for (std::size_t i = 0; i < count; i++)
        EXPECT_TRUE(dos_pc_dosbox.can_type(names[i].key)) << names[i].name;
    for (int c = 0x20; c < 0x7F; c++) {
        const RunnerCharKey k = runner_key_of_char(static_cast<char>(c));
        if (k.key.make) {
            EXPECT_TRUE(dos_pc_dosbox.can_type(k.key)) << static_cast<char>(c);
        }
    }
    EXPECT_TRUE(dos_pc_dosbox.can_type(HostPcKey{0x2A, 0})) << "the Shift a script holds";
    /* The keypad's 6 and the right arrow are two keys. */
    EXPECT_STRNE(dos_dosbox_keysym(HostPcKey{0x4D, 0}), dos_dosbox_keysym(HostPcKey{0x4D, 1}));
    EXPECT_EQ(dos_dosbox_keysym(HostPcKey{0x45, 0}), nullptr) << "Num Lock: no script names it";
}

TEST(DosDosbox, AKeyThePcCannotTypeIsFoundBeforeTheRun)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    ASSERT_TRUE(runner_script_parse("ab{Wait}{F9}1{Shift+F9}", &keys, &error)) << error;
    EXPECT_EQ(dos_untypable(keys, dos_pc_dosbox.can_type), 0u);
    EXPECT_EQ(dos_untypable(keys, dosbox_lacks_f9), 4u);
    EXPECT_EQ(runner_key_describe(keys[3]), "{F9}");
    /* a key held with Shift needs the Shift too: "a" does not, "A" does */
    keys.clear();
    ASSERT_TRUE(runner_script_parse("a{Wait}A", &keys, &error)) << error;
    EXPECT_EQ(dos_untypable(keys, dosbox_lacks_shift), 3u);
}

TEST(DosDosbox, TheConfigurationMountsTheDrivesAndRunsTheCommandFromC)
{
    DosPcSetup setup;
    setup.scratch = "/tmp/run";
    setup.c_dir = "/home/me/data";
    setup.command = DOS_HELPER_COMMAND;
    setup.cycles = "fixed 3000";
    setup.memory = 32;
    std::string conf = dos_dosbox_conf(setup, "/tmp/run/dosbox.map");
    for (const char* line : {"mapperfile=/tmp/run/dosbox.map\n", "machine=svga_s3\n", "cycles=fixed 3000\n",
                             "memsize=32\n",
                             "nosound=true\n", "scaler=none\n"})
        EXPECT_NE(conf.find(line), std::string::npos) << line;
    const std::string autoexec = "[autoexec]\nmount c \"/home/me/data\"\nmount d \"/tmp/run/d\"\nc:\nD:\\HFRUN.COM\nexit\n";
    EXPECT_EQ(conf.substr(conf.size() - autoexec.size()), autoexec);
    /* The program's folder, when it is another, is E: */
    setup.e_dir = "/opt/dos";
    conf = dos_dosbox_conf(setup, "/tmp/run/dosbox.map");
    EXPECT_NE(conf.find("mount d \"/tmp/run/d\"\nmount e \"/opt/dos\"\nc:\n"), std::string::npos) << conf;
    /* Every binding is one line: a DOSBox key and an SDL key. */
    const std::string mapper = dos_dosbox_mapper();
    EXPECT_NE(mapper.find("key_f9 \"key 290\"\n"), std::string::npos);
    EXPECT_EQ(mapper.back(), '\n');
}

TEST(DosScreen, TheColoursAreTheDacsSixBitsWidenedAsTheEmulatedPcWidensThem)
{
    std::uint8_t palette[768] = {};
    const std::uint8_t components[] = {0xFF, 0x80, 0x03, 0x04, 0x7F, 0x00};
    const std::uint8_t widened[] = {0xFF, 0x82, 0x00, 0x04, 0x7D, 0x00};
    for (int i = 0; i < 6; i++)
        palette[3 + i] = components[i]; /* entries 1 and 2 */
    const std::uint8_t pixels[] = {1, 2, 0, 1};
    DosScreen screen;
    dos_screen_from_indexed(pixels, 2, 2, palette, &screen);
    EXPECT_EQ(screen.width, 2);
    EXPECT_EQ(screen.height, 2);
    const std::vector<std::uint8_t> want = {
        widened[0], widened[1], widened[2], widened[3], widened[4], widened[5],
        0, 0, 0, widened[0], widened[1], widened[2]};
    EXPECT_EQ(screen.rgb, want);
    EXPECT_FALSE(dos_screen_is_mode(screen));
    screen.width = 640;
    screen.height = 480;
    EXPECT_TRUE(dos_screen_is_mode(screen));
}

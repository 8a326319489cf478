// The front ends' key handling: host key positions to scan codes, and the
// scripted runner's key scripts; the PNG reader the tools share.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/png_io.h"

TEST(HostKeys, HostPositionsBecomeSet1Codes)
{
    struct Case {
        int sdl;
        std::vector<std::uint8_t> down, up;
    } cases[] = {
        {SDL_SCANCODE_A, {0x1E}, {0x9E}},
        {SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
        {SDL_SCANCODE_RSHIFT, {0x36}, {0xB6}},
        {SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
        {SDL_SCANCODE_KP_6, {0x4D}, {0xCD}},
        {SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}}, /* cursor pad: prefixed */
        {SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
        {SDL_SCANCODE_F13, {}, {}}, /* no such key on a PC keyboard */
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> down, up;
        host_pc_key_bytes(host_pc_key_of_sdl(c.sdl), true, &down);
        host_pc_key_bytes(host_pc_key_of_sdl(c.sdl), false, &up);
        EXPECT_EQ(down, c.down) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl));
        EXPECT_EQ(up, c.up) << SDL_GetScancodeName(static_cast<SDL_Scancode>(c.sdl));
    }
}

TEST(HostKeys, ScriptsNameKeysByWhatTheyType)
{
    std::vector<HostScriptKey> keys;
    std::string error;
    ASSERT_TRUE(host_script_parse("gK !{Enter}{Shift+Space}{Shift+t}{Right}{Backspace}{a}{Wait}", &keys, &error))
        << error;
    const std::vector<std::array<int, 3>> expected = {
        {0x22, 0, 0}, /* g */
        {0x25, 0, 1}, /* K: Shift with k */
        {0x39, 0, 0}, /* space */
        {0x02, 0, 1}, /* !: Shift with 1 */
        {0x1C, 0, 0}, {0x39, 0, 1}, {0x14, 0, 1}, {0x4D, 1, 0}, {0x0E, 0, 0}, {0x1E, 0, 0},
        {0x00, 0, 0}, /* {Wait}: no key */
    };
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); i++) {
        EXPECT_EQ(keys[i].make, expected[i][0]) << i;
        EXPECT_EQ(keys[i].extended, expected[i][1]) << i;
        EXPECT_EQ(keys[i].shift, expected[i][2]) << i;
    }
}

TEST(HostKeys, MalformedScriptsAreRefusedWithAReason)
{
    /* The last: a key name with a line break in it, found by fuzzing; the
     * reason still takes one line. */
    for (const char* script :
         {"{Enter", "{Bogus}", "a\tb", "\xED\x95\x9C", "{Shift+}", "{Shift+Wait}", "*{zmmDD\nDDDD}\n0."}) {
        std::vector<HostScriptKey> keys;
        std::string error;
        EXPECT_FALSE(host_script_parse(script, &keys, &error)) << script;
        EXPECT_FALSE(error.empty()) << script;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

/* A PNG whose image data ends early: libpng stops with an error in the
 * middle of the rows.  The reader says the file is damaged and, as the
 * AddressSanitizer build checks at exit, frees everything it took (found by
 * fuzzing: the row table leaked). */
TEST(HostPng, DamagedImageDataIsRefusedWithoutLeaking)
{
    const std::string dir = std::string(HF_BINARY_DIR) + "/test-host";
    std::filesystem::create_directories(dir);
    const std::string whole = dir + "/whole.png", cut = dir + "/cut.png";
    std::vector<std::uint8_t> pixels(16 * 3);
    for (std::size_t i = 0; i < pixels.size(); i++)
        pixels[i] = static_cast<std::uint8_t>(i * 37);
    std::uint8_t palette[768] = {};
    ASSERT_TRUE(png_write_indexed(whole, pixels.data(), 16, 3, palette));

    std::vector<char> bytes(std::filesystem::file_size(whole));
    std::FILE* f = std::fopen(whole.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    /* Without IEND (12 bytes) and the end of the image data. */
    f = std::fopen(cut.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size() - 20, f), bytes.size() - 20);
    std::fclose(f);

    PngIndexed back;
    ASSERT_TRUE(png_read_indexed(whole, &back));
    EXPECT_EQ(back.pixels, pixels);
    std::string error;
    EXPECT_FALSE(png_read_indexed(cut, &back, &error));
    EXPECT_EQ(error.rfind(cut + " is damaged", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

/* A PNG that claims 16384 x 16384 pixels in a few hundred bytes (as fuzzing
 * made them) is refused as damaged before the picture's 256 MB are taken:
 * the read is made in a child process, whose peak resident memory must not
 * grow by more than a little.  A large picture that compresses as well as
 * deflate allows is still read. */
TEST(HostPng, AFileTooShortForItsSizeIsRefusedBeforeItsPixelsAreTaken)
{
    const std::string dir = std::string(HF_BINARY_DIR) + "/test-host";
    std::filesystem::create_directories(dir);
    const std::string small = dir + "/small.png", claims = dir + "/claims.png", flat = dir + "/flat.png";
    std::vector<std::uint8_t> pixels(16 * 3, 7);
    std::uint8_t palette[768] = {};
    ASSERT_TRUE(png_write_indexed(small, pixels.data(), 16, 3, palette));
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(small));
    std::FILE* f = std::fopen(small.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    /* IHDR's width and height (bytes 16-23), then its CRC over type and data */
    for (int at : {16, 20}) {
        bytes[at] = 0;
        bytes[at + 1] = 0;
        bytes[at + 2] = 0x40;
        bytes[at + 3] = 0;
    }
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; i++) {
        crc ^= bytes[i];
        for (int k = 0; k < 8; k++)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; k++)
        bytes[29 + k] = static_cast<std::uint8_t>(crc >> (24 - 8 * k));
    f = std::fopen(claims.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);

    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        PngIndexed back;
        std::string error;
        const bool read = png_read_indexed(claims, &back, &error);
        getrusage(RUSAGE_SELF, &after);
        if (after.ru_maxrss - before.ru_maxrss > 32 * 1024)
            _exit(2);
        _exit(read || error != claims + " is damaged (too short for its size)" ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not refused as too short; 2: its pixels were taken";

    std::vector<std::uint8_t> zeros(3000 * 3000, 0);
    ASSERT_TRUE(png_write_indexed(flat, zeros.data(), 3000, 3000, palette));
    PngIndexed back;
    ASSERT_TRUE(png_read_indexed(flat, &back));
    EXPECT_EQ(back.width, 3000);
    EXPECT_EQ(back.pixels, zeros);
}

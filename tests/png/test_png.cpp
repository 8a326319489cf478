// PNG files: damaged and lying files are refused without leaking or taking
// the memory they claim.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "png/png_io.h"

/* A PNG whose image data ends early: libpng stops with an error in the
 * middle of the rows.  The reader says the file is damaged and, as the
 * AddressSanitizer build checks at exit, frees everything it took (found by
 * fuzzing: the row table leaked). */
TEST(Png, DamagedImageDataIsRefusedWithoutLeaking)
{
    const std::string dir = std::string(HF_BINARY_DIR) + "/test-png";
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
TEST(Png, AFileTooShortForItsSizeIsRefusedBeforeItsPixelsAreTaken)
{
    const std::string dir = std::string(HF_BINARY_DIR) + "/test-png";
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

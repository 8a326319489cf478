// test_dosimage.cpp - hf_dosimage, run as a process on small ELF files made
// here: what it writes for a good one, and one line and status 1 for each
// kind of bad input.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tools/tool_run.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint32_t get32(const std::string& b, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; i++)
        v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + i])) << (8 * i);
    return v;
}

constexpr std::uint32_t BASE = 0x400000;

/* The pieces of a small static i386 ELF, as ld lays one out with
 * --emit-relocs: .text (16 bytes at BASE, ENDBR32 at the function _start,
 * an absolute address at 8), .data (8 bytes at BASE + 16, an absolute
 * address at 0), .bss (32 bytes), .rel.text, .rel.data, .symtab. */
struct ElfFixture {
    std::uint32_t machine = 3;
    std::uint32_t entry = BASE;
    std::uint32_t text_reloc_type = 1;  // R_386_32
    std::uint32_t text_reloc_offset = BASE + 8;
    std::uint32_t data_reloc_symbol = 1;  // 1: .text's section symbol; 3: an absolute symbol
};

/* elf_make:
 *  The ELF file the fixture describes.
 */
Bytes elf_make(const ElfFixture& f)
{
    constexpr std::size_t EH = 52, TEXT = 64, DATA = 80, REL_TEXT = 96, REL_DATA = 112, SYMTAB = 128;
    constexpr std::size_t SYMS = 4, SHOFF = SYMTAB + SYMS * 16, SHNUM = 7;
    Bytes b(SHOFF + SHNUM * 40, 0);
    std::memcpy(b.data(), "\x7f" "ELF", 4);
    b[4] = 1;  // 32-bit
    b[5] = 1;  // little-endian
    b[6] = 1;
    put16(b, 16, 2);  // ET_EXEC
    put16(b, 18, f.machine);
    put32(b, 20, 1);
    put32(b, 24, f.entry);
    put32(b, 32, SHOFF);
    put16(b, 40, EH);
    put16(b, 46, 40);
    put16(b, 48, SHNUM);

    const std::uint8_t text[16] = {0xf3, 0x0f, 0x1e, 0xfb, 0xb8, 0, 0, 0, 0x10, 0x00, 0x40, 0x00, 0xc3, 0x90, 0x90, 0x90};
    std::memcpy(b.data() + TEXT, text, sizeof text);
    put32(b, DATA, BASE + 4);
    // .rel.text: an absolute word, and a call (PC-relative: no adjustment).
    put32(b, REL_TEXT, f.text_reloc_offset);
    put32(b, REL_TEXT + 4, 1 << 8 | f.text_reloc_type);
    put32(b, REL_TEXT + 8, BASE + 5);
    put32(b, REL_TEXT + 12, 1 << 8 | 2);
    // .rel.data: an absolute word against .text, or against a constant.
    put32(b, REL_DATA, BASE + 16);
    put32(b, REL_DATA + 4, f.data_reloc_symbol << 8 | 1);
    // .symtab: null, .text's section symbol, _start (a function), a constant.
    put32(b, SYMTAB + 16 + 4, BASE);
    b[SYMTAB + 16 + 12] = 3;  // STT_SECTION
    put16(b, SYMTAB + 16 + 14, 1);
    put32(b, SYMTAB + 32 + 4, BASE);
    b[SYMTAB + 32 + 12] = 0x12;  // global function
    put16(b, SYMTAB + 32 + 14, 1);
    put32(b, SYMTAB + 48 + 4, 0x1234);
    put16(b, SYMTAB + 48 + 14, 0xfff1);  // SHN_ABS

    // type, flags, addr, offset, size, link, info, entsize
    const std::uint32_t sh[SHNUM][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0},
        {1, 6, BASE, TEXT, 16, 0, 0, 0},             // .text: alloc, exec
        {1, 3, BASE + 16, DATA, 8, 0, 0, 0},         // .data: alloc, write
        {8, 3, BASE + 32, DATA + 8, 32, 0, 0, 0},    // .bss
        {9, 0, 0, REL_TEXT, 16, 6, 1, 8},            // .rel.text
        {9, 0, 0, REL_DATA, 8, 6, 2, 8},             // .rel.data
        {2, 0, 0, SYMTAB, SYMS * 16, 0, 1, 16},      // .symtab
    };
    for (std::size_t i = 0; i < SHNUM; i++) {
        const std::size_t at = SHOFF + i * 40;
        put32(b, at + 4, sh[i][0]);
        put32(b, at + 8, sh[i][1]);
        put32(b, at + 12, sh[i][2]);
        put32(b, at + 16, sh[i][3]);
        put32(b, at + 20, sh[i][4]);
        put32(b, at + 24, sh[i][5]);
        put32(b, at + 28, sh[i][6]);
        put32(b, at + 36, sh[i][7]);
    }
    return b;
}

/* A stand-in stub: an MZ header whose page count gives its own 64 bytes. */
Bytes stub_make()
{
    Bytes b(64, 0);
    b[0] = 'M';
    b[1] = 'Z';
    put16(b, 2, 64);
    put16(b, 4, 1);
    return b;
}

void write_file(const std::string& path, const Bytes& b)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

struct DosImageRun {
    ToolRun run;
    std::string exe;  // what it wrote, empty when nothing
    bool exe_exists;
};

DosImageRun dosimage_run(const Bytes& stub, const Bytes& elf, const std::string& extra = "")
{
    const std::string stem = tool_stem();
    write_file(stem + ".stub", stub);
    write_file(stem + ".elf", elf);
    std::remove((stem + ".exe").c_str());
    DosImageRun r;
    r.run = tool_run_command(std::string(HF_BINARY_DIR "/tools/dosimage/hf_dosimage --stub ") + stem + ".stub " +
                             extra + " " + stem + ".elf " + stem + ".exe");
    std::FILE* f = std::fopen((stem + ".exe").c_str(), "rb");
    r.exe_exists = f != nullptr;
    if (f)
        std::fclose(f);
    r.exe = tool_read_file(stem + ".exe");
    for (const char* ext : {".stub", ".elf", ".exe"})
        std::remove((stem + ext).c_str());
    return r;
}

TEST(DosImage, WritesStubHeaderBytesAndRelocations)
{
    const DosImageRun r = dosimage_run(stub_make(), elf_make({}), "--stack 70001");
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(r.run.err, "");
    ASSERT_EQ(r.exe.size(), 64u + 32 + 24 + 2 * 4);
    EXPECT_EQ(r.exe.substr(0, 2), "MZ");
    EXPECT_EQ(r.exe.substr(64, 4), "HF32");
    EXPECT_EQ(get32(r.exe, 64 + 4), BASE);   // link base
    EXPECT_EQ(get32(r.exe, 64 + 8), 24u);    // .text and .data
    EXPECT_EQ(get32(r.exe, 64 + 12), 40u);   // from the end of .data to the end of .bss
    EXPECT_EQ(get32(r.exe, 64 + 16), 0u);    // entry
    EXPECT_EQ(get32(r.exe, 64 + 20), 70016u); // stack, rounded up to 16
    EXPECT_EQ(get32(r.exe, 64 + 24), 2u);    // the two absolute words; not the call
    EXPECT_EQ(get32(r.exe, 64 + 28), 0u);
    // ENDBR32 at _start became NOPs; the rest is as linked.
    EXPECT_EQ(r.exe.substr(96, 4), std::string(4, '\x90'));
    EXPECT_EQ(static_cast<std::uint8_t>(r.exe[96 + 4]), 0xb8);
    EXPECT_EQ(get32(r.exe, 96 + 8), BASE + 16);
    EXPECT_EQ(get32(r.exe, 96 + 16), BASE + 4);
    EXPECT_EQ(get32(r.exe, 120), 8u);   // relocations, sorted
    EXPECT_EQ(get32(r.exe, 124), 16u);
}

TEST(DosImage, LeavesWordsAgainstConstantsAlone)
{
    ElfFixture f;
    f.data_reloc_symbol = 3;
    const DosImageRun r = dosimage_run(stub_make(), elf_make(f));
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    EXPECT_EQ(get32(r.exe, 64 + 24), 1u);
    EXPECT_EQ(get32(r.exe, 120), 8u);
    EXPECT_EQ(get32(r.exe, 64 + 20), 1u << 20); // the stack a program gets unless it asks
}

/* The loader reads the header through the equates the tool writes from the
 * one definition of the format. */
TEST(DosImage, WritesTheHeaderAsNasmEquates)
{
    const std::string path = ::testing::TempDir() + "dos_image.inc";
    const ToolRun r = tool_run_command(HF_BINARY_DIR "/tools/dosimage/hf_dosimage --nasm-include " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = tool_read_file(path);
    std::remove(path.c_str());
    for (const char* line : {"DOS_IMAGE_MAGIC          equ 032334648h\n", "DOS_IMAGE_HEADER_BYTES   equ 020h\n",
                             "DOS_IMAGE_FILE_BYTES     equ 08h\n", "DOS_IMAGE_STACK_BYTES    equ 014h\n",
                             "DOS_IMAGE_RELOC_COUNT    equ 018h\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(DosImage, BadInputGetsOneLineAndNoOutput)
{
    ElfFixture x86_64, got32x, outside, entry;
    x86_64.machine = 62;
    got32x.text_reloc_type = 43;
    outside.text_reloc_offset = BASE + 22;  // a word would end past .data
    entry.entry = BASE + 40;                // in .bss
    Bytes truncated = elf_make({});
    truncated.resize(truncated.size() - 100);
    Bytes short_elf = elf_make({});
    short_elf.resize(30);
    Bytes bad_stub = stub_make();
    bad_stub[0] = 'Z';
    Bytes long_stub = stub_make();
    long_stub.push_back(0);
    const struct {
        const char* name;
        Bytes stub, elf;
        std::string extra, message;
    } cases[] = {
        {"not ELF", stub_make(), Bytes(200, 7), "", "not an ELF file"},
        {"short", stub_make(), short_elf, "", "not an ELF file"},
        {"truncated", stub_make(), truncated, "", "ELF file is truncated"},
        {"x86-64", stub_make(), elf_make(x86_64), "", "not a static i386 executable"},
        {"GOT32X without a GOT", stub_make(), elf_make(got32x), "", "GOT-relative relocation without a global offset table"},
        {"reloc outside", stub_make(), elf_make(outside), "", "relocation outside the image's data"},
        {"entry in bss", stub_make(), elf_make(entry), "", "entry point lies outside the image"},
        {"stub not MZ", bad_stub, elf_make({}), "", "stub is not an MZ program"},
        {"stub length", long_stub, elf_make({}), "", "stub's MZ header does not give its own length"},
        {"stack", stub_make(), elf_make({}), "--stack 12", "--stack wants a byte count from 65536 to 64 MiB"},
    };
    for (const auto& c : cases) {
        const DosImageRun r = dosimage_run(c.stub, c.elf, c.extra);
        /* a wrong command line is 2, a file it cannot make into a program 1 */
        EXPECT_EQ(r.run.status, c.extra.empty() ? 1 : 2) << c.name;
        EXPECT_EQ(r.run.err, "hf_dosimage: " + c.message + "\n") << c.name;
        EXPECT_FALSE(r.exe_exists) << c.name;
    }
}

TEST(DosImage, MissingInputIsNamed)
{
    const ToolRun r = tool_run_command(HF_BINARY_DIR "/tools/dosimage/hf_dosimage --stub /nonexistent/stub.bin a.elf b.exe");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "hf_dosimage: cannot read /nonexistent/stub.bin\n");
}

}  // namespace

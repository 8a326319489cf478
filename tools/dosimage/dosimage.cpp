// dosimage.cpp - makes a DOS executable from the real-mode stub and a 32-bit ELF.
//
//   hf_dosimage --stub STUB.BIN [--stack BYTES] PROGRAM.ELF OUT.EXE
//   hf_dosimage --nasm-include OUT.INC
//
// The ELF is a static i386 executable linked by platform/dos/image.ld with
// its relocations kept (--emit-relocs).  The output is the stub (an MZ
// program that brings up protected mode and loads the rest of its own file)
// followed by the image: its header, its code and data, and the offsets of
// the words the loader moves.  The format is platform/dos/dos_image.h's,
// and so is that of the runtime's table of patched x87 instructions; the
// second form of the command writes the header's constants and offsets as
// NASM equates, for the loader (stub.asm) to include.
//
// Two changes are made to the code:
// - An ENDBR32 (F3 0F 1E FB) at the start of a function becomes four NOPs.
//   Debian builds libgcc with branch protection, whose marker is a NOP only
//   from the Pentium Pro on; a 386, a 486, a Pentium and DOSBox raise
//   invalid opcode on it.  Nothing on DOS enables the protection it serves.
// - The x87 instructions of the Pentium Pro (FCOMI, FCOMIP, FUCOMI,
//   FUCOMIP, FCMOVcc), which libgcc and the C++ library use, do not raise
//   invalid opcode in DOSBox: it passes over them without doing them.  Each
//   one in the code (found by objdump's disassembly) becomes UD2 (0F 0B),
//   which raises it everywhere, and its two bytes go into the runtime's
//   table dos_x87_patches, where the runtime's handler finds what to carry
//   out (platform/dos/dos_cpu.cpp).  A program without that table (one
//   that links no runtime) is left as it is.
//
// The C++ library is position-independent code: what it reaches through
// the global offset table (R_386_GOT32, and R_386_GOT32X that ld could not
// turn into a direct reference) reads an address the static link wrote
// into a GOT entry, and no relocation of its own says so.  Each such entry
// that holds the address of a symbol in the image is listed as well.
//
// Every fault in the input (not an i386 ELF, a relocation kind that would
// need more than an added constant, sections out of order, a stub whose MZ
// header disagrees with its length) stops the tool with one line on stderr
// and status 1.
#include <algorithm>
#include <cstdint>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "platform/dos/dos_image.h"
#include "report/report.h"

namespace {

// ELF constants (i386 System V ABI).
constexpr std::uint16_t ELF_ET_EXEC = 2;
constexpr std::uint16_t ELF_EM_386 = 3;
constexpr std::uint32_t ELF_SHT_PROGBITS = 1;
constexpr std::uint32_t ELF_SHT_NOBITS = 8;
constexpr std::uint32_t ELF_SHT_SYMTAB = 2;
constexpr std::uint32_t ELF_SHT_REL = 9;
constexpr std::uint32_t ELF_SHT_INIT_ARRAY = 14;
constexpr std::uint32_t ELF_SHT_FINI_ARRAY = 15;
constexpr std::uint32_t ELF_SHF_ALLOC = 2;
constexpr std::uint16_t ELF_SHN_UNDEF = 0;
constexpr std::uint16_t ELF_SHN_ABS = 0xfff1;
constexpr std::uint8_t ELF_STT_FUNC = 2;
constexpr std::uint8_t DOSIMAGE_ENDBR32[4] = {0xf3, 0x0f, 0x1e, 0xfb};
constexpr std::uint32_t R_386_NONE = 0;
constexpr std::uint32_t R_386_32 = 1;
constexpr std::uint32_t R_386_PC32 = 2;
constexpr std::uint32_t R_386_PLT32 = 4;
constexpr std::uint32_t R_386_GOT32 = 3;
constexpr std::uint32_t R_386_GOTOFF = 9;
constexpr std::uint32_t R_386_GOTPC = 10;
constexpr std::uint32_t R_386_GOT32X = 43;

struct DosImageSection {
    std::uint32_t type, flags, addr, offset, size, link, info, entsize;
};

struct DosImage {
    std::uint32_t base = 0, file_bytes = 0, bss_bytes = 0, entry = 0;
    std::uint32_t patches_at = 0, patches_size = 0; /* dos_x87_patches, 0 without it */
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint32_t> relocs;
};

[[noreturn]] void dosimage_fail(const std::string& what)
{
    report_fail("%s", what.c_str());
    std::exit(REPORT_FAIL_STATUS);
}

/* dosimage_usage_fail:
 *  the one line of a wrong command line, and its status.
 */
[[noreturn]] void dosimage_usage_fail(const std::string& what)
{
    report_usage("%s", what.c_str());
    std::exit(REPORT_USAGE_STATUS);
}

/* dosimage_u16, dosimage_u32:
 *  Little-endian fields of the input, checked against its length.
 */
std::uint16_t dosimage_u16(const std::vector<std::uint8_t>& d, std::uint64_t at)
{
    if (at + 2 > d.size())
        dosimage_fail("ELF file is truncated");
    return static_cast<std::uint16_t>(d[at] | d[at + 1] << 8);
}

std::uint32_t dosimage_u32(const std::vector<std::uint8_t>& d, std::uint64_t at)
{
    if (at + 4 > d.size())
        dosimage_fail("ELF file is truncated");
    return static_cast<std::uint32_t>(d[at]) | static_cast<std::uint32_t>(d[at + 1]) << 8 |
           static_cast<std::uint32_t>(d[at + 2]) << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

void dosimage_store_u32(std::uint8_t* at, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void dosimage_put_u32(std::vector<std::uint8_t>& d, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/* dosimage_read_sections:
 *  The section headers of a static i386 ELF, after its file header is
 *  checked; the entry address in *entry.
 */
std::vector<DosImageSection> dosimage_read_sections(const std::vector<std::uint8_t>& elf, std::uint32_t* entry)
{
    if (elf.size() < 52 || std::memcmp(elf.data(), "\x7f" "ELF", 4) != 0)
        dosimage_fail("not an ELF file");
    if (elf[4] != 1 || elf[5] != 1)
        dosimage_fail("not a 32-bit little-endian ELF file");
    if (dosimage_u16(elf, 16) != ELF_ET_EXEC || dosimage_u16(elf, 18) != ELF_EM_386)
        dosimage_fail("not a static i386 executable");
    *entry = dosimage_u32(elf, 24);
    const std::uint32_t shoff = dosimage_u32(elf, 32);
    const std::uint16_t shentsize = dosimage_u16(elf, 46);
    const std::uint16_t shnum = dosimage_u16(elf, 48);
    if (shentsize < 40 || shnum == 0)
        dosimage_fail("ELF file has no section headers");
    std::vector<DosImageSection> sections(shnum);
    for (std::uint16_t i = 0; i < shnum; i++) {
        const std::uint64_t at = shoff + static_cast<std::uint64_t>(i) * shentsize;
        DosImageSection& s = sections[i];
        s.type = dosimage_u32(elf, at + 4);
        s.flags = dosimage_u32(elf, at + 8);
        s.addr = dosimage_u32(elf, at + 12);
        s.offset = dosimage_u32(elf, at + 16);
        s.size = dosimage_u32(elf, at + 20);
        s.link = dosimage_u32(elf, at + 24);
        s.info = dosimage_u32(elf, at + 28);
        s.entsize = dosimage_u32(elf, at + 36);
    }
    return sections;
}

/* dosimage_load:
 *  The image the allocated sections make: those with contents first (the
 *  file bytes, copied), then those without (the bss), and the entry's
 *  offset.
 */
DosImage dosimage_load(const std::vector<std::uint8_t>& elf, const std::vector<DosImageSection>& sections,
                       std::uint32_t entry)
{
    DosImage img;
    std::uint64_t lo = UINT64_MAX, file_end = 0, bss_end = 0;
    for (const DosImageSection& s : sections) {
        if (!(s.flags & ELF_SHF_ALLOC) || s.size == 0)
            continue;
        lo = std::min<std::uint64_t>(lo, s.addr);
        const std::uint64_t end = static_cast<std::uint64_t>(s.addr) + s.size;
        if (s.type == ELF_SHT_NOBITS)
            bss_end = std::max(bss_end, end);
        else
            file_end = std::max(file_end, end);
    }
    if (lo == UINT64_MAX)
        dosimage_fail("ELF file has nothing to load");
    bss_end = std::max(bss_end, file_end);
    if (bss_end - lo > DOS_IMAGE_MAX_BYTES)
        dosimage_fail("image is too large");
    for (const DosImageSection& s : sections)
        if ((s.flags & ELF_SHF_ALLOC) && s.size != 0 && s.type == ELF_SHT_NOBITS && s.addr < file_end)
            dosimage_fail("a bss section lies before the end of the data");
    img.base = static_cast<std::uint32_t>(lo);
    img.file_bytes = static_cast<std::uint32_t>(file_end - lo);
    img.bss_bytes = static_cast<std::uint32_t>(bss_end - file_end);
    if (entry < lo || entry >= file_end)
        dosimage_fail("entry point lies outside the image");
    img.entry = entry - img.base;

    img.bytes.assign(img.file_bytes, 0);
    for (const DosImageSection& s : sections) {
        if (!(s.flags & ELF_SHF_ALLOC) || s.size == 0 || s.type == ELF_SHT_NOBITS)
            continue;
        if (static_cast<std::uint64_t>(s.offset) + s.size > elf.size())
            dosimage_fail("ELF file is truncated");
        std::memcpy(img.bytes.data() + (s.addr - img.base), elf.data() + s.offset, s.size);
    }
    return img;
}

/* dosimage_symbol_is:
 *  Whether the symbol table entry at `at` (of the table whose strings are
 *  `strtab`) is named `want`.
 */
bool dosimage_symbol_is(const std::vector<std::uint8_t>& elf, const DosImageSection& strtab, std::uint64_t at,
                        const char* want)
{
    const std::uint32_t name = dosimage_u32(elf, at);
    const std::size_t n = std::strlen(want) + 1;
    return name < strtab.size && static_cast<std::uint64_t>(strtab.offset) + name + n <= elf.size() &&
           std::memcmp(elf.data() + strtab.offset + name, want, n) == 0;
}

/* dosimage_read_symbols:
 *  What the symbol tables tell: each function that starts with ENDBR32
 *  gets its four NOPs (see the top of this file); the address of the
 *  global offset table (for the GOT-relative relocations) goes to *got and
 *  *have_got, and where the runtime's table dos_x87_patches is into img.
 */
void dosimage_read_symbols(const std::vector<std::uint8_t>& elf, const std::vector<DosImageSection>& sections,
                           DosImage& img, std::uint32_t* got, bool* have_got)
{
    *got = 0;
    *have_got = false;
    for (const DosImageSection& symtab : sections) {
        if (symtab.type != ELF_SHT_SYMTAB)
            continue;
        const bool named = symtab.link < sections.size();
        for (std::uint64_t at = symtab.offset; at + 16 <= static_cast<std::uint64_t>(symtab.offset) + symtab.size;
             at += 16) {
            if (at + 16 > elf.size())
                dosimage_fail("ELF file is truncated");
            const std::uint32_t value = dosimage_u32(elf, at + 4);
            const std::uint8_t info = elf[at + 12];
            if ((info & 0xf) == ELF_STT_FUNC && img.file_bytes >= 4 && value >= img.base &&
                value - img.base <= img.file_bytes - 4) {
                std::uint8_t* code = img.bytes.data() + (value - img.base);
                if (std::memcmp(code, DOSIMAGE_ENDBR32, 4) == 0)
                    std::memset(code, 0x90, 4);
            }
            if (!named)
                continue;
            const DosImageSection& strtab = sections[symtab.link];
            if (dosimage_symbol_is(elf, strtab, at, "_GLOBAL_OFFSET_TABLE_")) {
                *got = value;
                *have_got = true;
            }
            if (dosimage_symbol_is(elf, strtab, at, "dos_x87_patches")) {
                img.patches_at = value;
                img.patches_size = dosimage_u32(elf, at + 8);
            }
        }
    }
}

/* dosimage_read_relocations:
 *  The offsets of the words the loader moves, from the relocations that
 *  --emit-relocs kept for the allocated sections (debug information is not
 *  loaded), sorted, each once.
 */
void dosimage_read_relocations(const std::vector<std::uint8_t>& elf, const std::vector<DosImageSection>& sections,
                               DosImage& img, std::uint32_t got, bool have_got)
{
    const std::size_t shnum = sections.size();
    for (const DosImageSection& rel : sections) {
        if (rel.type != ELF_SHT_REL || rel.info >= shnum || rel.link >= shnum)
            continue;
        const DosImageSection& target = sections[rel.info];
        if (!(target.flags & ELF_SHF_ALLOC) || target.size == 0)
            continue;
        if (target.type != ELF_SHT_PROGBITS && target.type != ELF_SHT_INIT_ARRAY &&
            target.type != ELF_SHT_FINI_ARRAY)
            dosimage_fail("relocations for a section without contents");
        const DosImageSection& symtab = sections[rel.link];
        for (std::uint32_t k = 0; k + 8 <= rel.size; k += 8) {
            const std::uint32_t r_offset = dosimage_u32(elf, static_cast<std::uint64_t>(rel.offset) + k);
            const std::uint32_t r_info = dosimage_u32(elf, static_cast<std::uint64_t>(rel.offset) + k + 4);
            const std::uint32_t type = r_info & 0xff, sym = r_info >> 8;
            std::uint16_t shndx = ELF_SHN_UNDEF;
            if (sym != 0)
                shndx = dosimage_u16(elf, static_cast<std::uint64_t>(symtab.offset) + sym * 16ull + 14);
            // A symbol with no section is a constant: it does not move.
            const bool moves = shndx != ELF_SHN_UNDEF && shndx != ELF_SHN_ABS;
            switch (type) {
            case R_386_NONE:
                break;
            case R_386_32:
                if (!moves)
                    break;
                if (r_offset < img.base || r_offset - img.base > img.file_bytes - 4 || img.file_bytes < 4)
                    dosimage_fail("relocation outside the image's data");
                img.relocs.push_back(r_offset - img.base);
                break;
            case R_386_PC32:
            case R_386_PLT32:
                // Relative to the next instruction, inside the image: moves
                // with it.  Relative to a constant it would need adjusting.
                if (!moves && shndx == ELF_SHN_ABS)
                    dosimage_fail("PC-relative reference to an absolute symbol");
                break;
            case R_386_GOTOFF:
            case R_386_GOTPC:
                break;  // distances inside the image
            case R_386_GOT32:
            case R_386_GOT32X: {
                // The field is the entry's distance from the GOT; the entry
                // holds the symbol's address, which moves with the image.
                if (!have_got)
                    dosimage_fail("GOT-relative relocation without a global offset table");
                if (r_offset < img.base || r_offset - img.base > img.file_bytes - 4 || img.file_bytes < 4)
                    dosimage_fail("relocation outside the image's data");
                const std::uint32_t entry = got + dosimage_u32(img.bytes, r_offset - img.base);
                if (entry < img.base || entry - img.base > img.file_bytes - 4)
                    dosimage_fail("GOT entry outside the image's data");
                const std::uint32_t value = dosimage_u32(elf, static_cast<std::uint64_t>(symtab.offset) + sym * 16ull + 4);
                if (dosimage_u32(img.bytes, entry - img.base) != value)
                    dosimage_fail("GOT entry that does not hold its symbol's address");
                if (moves)
                    img.relocs.push_back(entry - img.base);
                break;
            }
            default:
                dosimage_fail("relocation type " + std::to_string(type) + " cannot be moved by an added constant");
            }
        }
    }
    std::sort(img.relocs.begin(), img.relocs.end());
    img.relocs.erase(std::unique(img.relocs.begin(), img.relocs.end()), img.relocs.end());
    for (std::size_t i = 1; i < img.relocs.size(); i++)
        if (img.relocs[i] - img.relocs[i - 1] < 4)
            dosimage_fail("overlapping relocations");
}

/* dosimage_parse:
 *  The loadable bytes, bss size, entry and absolute-address relocations of
 *  a static i386 ELF.
 */
DosImage dosimage_parse(const std::vector<std::uint8_t>& elf)
{
    std::uint32_t entry = 0, got = 0;
    bool have_got = false;
    const std::vector<DosImageSection> sections = dosimage_read_sections(elf, &entry);
    DosImage img = dosimage_load(elf, sections, entry);
    dosimage_read_symbols(elf, sections, img, &got, &have_got);
    dosimage_read_relocations(elf, sections, img, got, have_got);
    return img;
}

/* dosimage_patch_x87:
 *  Turns each Pentium Pro x87 instruction of the code into UD2 and lists
 *  it in the runtime's table (see the top of this file; its format is
 *  DosX87Patches).
 */
void dosimage_patch_x87(const char* elf_path, DosImage& img)
{
    constexpr std::uint32_t head = offsetof(DosX87Patches, entries);
    if (img.patches_size < head || img.file_bytes < head || img.patches_at < img.base ||
        img.patches_at - img.base > img.file_bytes - head)
        return;
    const std::uint32_t at = img.patches_at - img.base;
    std::uint8_t* table = img.bytes.data() + at;
    if (dosimage_u32(img.bytes, at + offsetof(DosX87Patches, magic)) != DOS_X87_MAGIC)
        dosimage_fail("dos_x87_patches is not the runtime's table");
    const std::uint32_t capacity = dosimage_u32(img.bytes, at + offsetof(DosX87Patches, capacity));
    if (head + capacity * static_cast<std::uint64_t>(sizeof(DosX87Patch)) > img.patches_size ||
        at + head + capacity * static_cast<std::uint64_t>(sizeof(DosX87Patch)) > img.file_bytes)
        dosimage_fail("dos_x87_patches is smaller than it says");
    const std::string command = std::string("objdump -d -w '") + elf_path + "'";
    if (std::strchr(elf_path, '\'') != nullptr)
        dosimage_fail("the ELF file's path has a quote");
    std::FILE* dis = popen(command.c_str(), "r");
    if (!dis)
        dosimage_fail("cannot run objdump (Debian binutils)");
    std::map<std::uint32_t, std::uint16_t> found;
    char line[512];
    while (std::fgets(line, sizeof line, dis)) {
        // "  401234:\tdb e9                \tfucomi %st(1),%st"
        char* tab1 = std::strchr(line, '\t');
        char* tab2 = tab1 ? std::strchr(tab1 + 1, '\t') : nullptr;
        if (!tab2)
            continue;
        const char* op = tab2 + 1;
        if (std::strncmp(op, "fcomi", 5) != 0 && std::strncmp(op, "fucomi", 6) != 0 && std::strncmp(op, "fcmov", 5) != 0)
            continue;
        const std::uint32_t address = static_cast<std::uint32_t>(std::strtoul(line, nullptr, 16));
        *tab2 = 0; // the raw bytes alone
        unsigned b0 = 0, b1 = 0;
        char rest = 0;
        if (std::sscanf(tab1 + 1, "%x %x %c", &b0, &b1, &rest) != 2 || (b0 != 0xDA && b0 != 0xDB && b0 != 0xDF) ||
            b1 < 0xC0)
            dosimage_fail("an x87 instruction of the Pentium Pro that is not two bytes");
        if (address < img.base || address - img.base > img.file_bytes - 2)
            dosimage_fail("an x87 instruction outside the image");
        std::uint8_t* code = img.bytes.data() + (address - img.base);
        if (code[0] != b0 || code[1] != b1)
            dosimage_fail("objdump and the ELF file disagree");
        found[address - img.base] = static_cast<std::uint16_t>(b0 | b1 << 8);
    }
    if (pclose(dis) != 0)
        dosimage_fail("objdump (Debian binutils) could not read the ELF file");
    if (found.size() > capacity)
        dosimage_fail("more x87 instructions of the Pentium Pro than dos_x87_patches holds (" +
                      std::to_string(found.size()) + ")");
    std::uint32_t n = 0;
    for (const auto& [offset, bytes] : found) {
        std::uint8_t* code = img.bytes.data() + offset;
        code[0] = 0x0F;
        code[1] = 0x0B;
        std::uint8_t* entry = table + head + n * sizeof(DosX87Patch);
        dosimage_store_u32(entry + offsetof(DosX87Patch, offset), offset);
        entry[offsetof(DosX87Patch, op)] = static_cast<std::uint8_t>(bytes);
        entry[offsetof(DosX87Patch, modrm)] = static_cast<std::uint8_t>(bytes >> 8);
        n++;
    }
    dosimage_store_u32(table + offsetof(DosX87Patches, count), n);
}

/* dosimage_check_stub:
 *  The stub is an MZ program whose header gives exactly its own length: the
 *  loader reads the image from that offset of its file.
 */
void dosimage_check_stub(const std::vector<std::uint8_t>& stub)
{
    if (stub.size() < 64 || stub[0] != 'M' || stub[1] != 'Z')
        dosimage_fail("stub is not an MZ program");
    const std::uint32_t last = static_cast<std::uint32_t>(stub[2] | stub[3] << 8);
    const std::uint32_t pages = static_cast<std::uint32_t>(stub[4] | stub[5] << 8);
    const std::uint32_t length = last == 0 ? pages * 512 : (pages - 1) * 512 + last;
    if (pages == 0 || length != stub.size())
        dosimage_fail("stub's MZ header does not give its own length");
}

/* dosimage_write_file:
 *  The whole of `bytes` into a new file (files_write); the tool fails when
 *  it cannot.
 */
void dosimage_write_file(const char* path, const std::vector<std::uint8_t>& bytes)
{
    if (!files_write(path, bytes.data(), bytes.size()))
        dosimage_fail(std::string("cannot write ") + path);
}

/* dosimage_nasm_include:
 *  The image header's constants and field offsets (dos_image.h) as NASM
 *  equates, for the loader.
 */
std::vector<std::uint8_t> dosimage_nasm_include()
{
    const struct {
        const char* name;
        std::uint32_t value;
    } equates[] = {
        {"DOS_IMAGE_MAGIC", DOS_IMAGE_MAGIC},
        {"DOS_IMAGE_MAX_BYTES", DOS_IMAGE_MAX_BYTES},
        {"DOS_IMAGE_HEADER_BYTES", sizeof(DosImageHeader)},
        {"DOS_IMAGE_LINK_BASE", offsetof(DosImageHeader, link_base)},
        {"DOS_IMAGE_FILE_BYTES", offsetof(DosImageHeader, file_bytes)},
        {"DOS_IMAGE_BSS_BYTES", offsetof(DosImageHeader, bss_bytes)},
        {"DOS_IMAGE_ENTRY", offsetof(DosImageHeader, entry)},
        {"DOS_IMAGE_STACK_BYTES", offsetof(DosImageHeader, stack_bytes)},
        {"DOS_IMAGE_RELOC_COUNT", offsetof(DosImageHeader, reloc_count)},
    };
    std::string text = "; dos_image.inc - the image header of platform/dos/dos_image.h, written by\n"
                       "; hf_dosimage --nasm-include: edit the header, not this file.\n";
    for (const auto& e : equates) {
        char line[96];
        std::snprintf(line, sizeof line, "%-24s equ 0%Xh\n", e.name, e.value);
        text += line;
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

/* dosimage_header:
 *  The image header of img with a stack of `stack` bytes, as its bytes.
 */
std::vector<std::uint8_t> dosimage_header(const DosImage& img, std::uint32_t stack)
{
    const DosImageHeader h = {DOS_IMAGE_MAGIC, img.base, img.file_bytes, img.bss_bytes, img.entry, stack,
                              static_cast<std::uint32_t>(img.relocs.size()), 0};
    std::vector<std::uint8_t> out(sizeof h);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, magic), h.magic);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, link_base), h.link_base);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, file_bytes), h.file_bytes);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, bss_bytes), h.bss_bytes);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, entry), h.entry);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, stack_bytes), h.stack_bytes);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, reloc_count), h.reloc_count);
    dosimage_store_u32(out.data() + offsetof(DosImageHeader, reserved), h.reserved);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    report_set_name("hf_dosimage");
    const char* usage = "usage: hf_dosimage --stub STUB.BIN [--stack BYTES] PROGRAM.ELF OUT.EXE\n"
                        "       hf_dosimage --nasm-include OUT.INC";
    const char* stub_path = nullptr;
    const char* in_path = nullptr;
    const char* out_path = nullptr;
    const char* include_path = nullptr;
    std::uint32_t stack = DOS_IMAGE_DEFAULT_STACK;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--stub" && i + 1 < argc) {
            stub_path = argv[++i];
        } else if (a == "--nasm-include" && i + 1 < argc) {
            include_path = argv[++i];
        } else if (a == "--stack" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 0);
            if (*end != '\0' || v < DOS_IMAGE_LEAST_STACK || v > DOS_IMAGE_MAX_BYTES)
                dosimage_usage_fail("--stack wants a byte count from " + std::to_string(DOS_IMAGE_LEAST_STACK) +
                                    " to 64 MiB");
            stack = static_cast<std::uint32_t>((v + 15) & ~15ul);
        } else if (a == "--help") {
            std::printf("%s\n", usage);
            return 0;
        } else if (!in_path) {
            in_path = argv[i];
        } else if (!out_path) {
            out_path = argv[i];
        } else {
            dosimage_usage_fail("unexpected argument " + a);
        }
    }
    if (include_path && !stub_path && !in_path) {
        dosimage_write_file(include_path, dosimage_nasm_include());
        return 0;
    }
    if (!stub_path || !in_path || !out_path || include_path)
        dosimage_usage_fail(usage);

    std::vector<std::uint8_t> stub, elf;
    if (!files_read(stub_path, &stub))
        dosimage_fail(std::string("cannot read ") + stub_path);
    if (!files_read(in_path, &elf))
        dosimage_fail(std::string("cannot read ") + in_path);
    dosimage_check_stub(stub);
    DosImage img = dosimage_parse(elf);
    dosimage_patch_x87(in_path, img);

    std::vector<std::uint8_t> out = stub;
    const std::vector<std::uint8_t> header = dosimage_header(img, stack);
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), img.bytes.begin(), img.bytes.end());
    for (std::uint32_t r : img.relocs)
        dosimage_put_u32(out, r);
    dosimage_write_file(out_path, out);
    return 0;
}

// dosimage.cpp - makes a DOS executable from the real-mode stub and a 32-bit ELF.
//
//   hf_dosimage --stub STUB.BIN [--stack BYTES] PROGRAM.ELF OUT.EXE
//
// The ELF is a static i386 executable linked by platform/dos/image.ld with
// its relocations kept (--emit-relocs).  The output is the stub (an MZ
// program that brings up protected mode and loads the rest of its own file)
// followed by the image:
//
//   offset  size  field
//   0       4     magic "HF32"
//   4       4     link base: the address the ELF was linked at
//   8       4     file bytes: code and data, copied as they stand
//   12      4     bss bytes: zeroed after the file bytes
//   16      4     entry offset, from the start of the image
//   20      4     stack bytes, above the bss
//   24      4     relocation count
//   28      4     reserved, 0
//   32      ...   the file bytes, then one 32-bit offset per relocation:
//                 a 32-bit word in the file bytes that holds an address
//                 inside the image, to which the loader adds
//                 (load address - link base).
//
// All fields are little-endian.
//
// The x87 instructions of the Pentium Pro (FCOMI, FCOMIP, FUCOMI, FUCOMIP,
// FCMOVcc), which libgcc and the C++ library use, do not raise invalid
// opcode in DOSBox: it passes over them without doing them.  Each one in
// the code (found by objdump's disassembly) becomes UD2 (0F 0B), which
// raises it everywhere, and its two bytes go into the runtime's table
// dos_x87_patches, where the runtime's handler finds what to carry out
// (platform/dos/dos_cpu.cpp).  A program without that table (one that
// links no runtime) is left as it is.
//
// The C++ library is position-independent code: what it reaches through
// the global offset table (R_386_GOT32, and R_386_GOT32X that ld could not
// turn into a direct reference) reads an address the static link wrote
// into a GOT entry, and no relocation of its own says so.  Each such entry
// that holds the address of a symbol in the image is listed as well.
//
// One change is made to the code: an ENDBR32 (F3 0F 1E FB) at the start of
// a function becomes four NOPs.  Debian builds libgcc with branch
// protection, whose marker is a NOP only from the Pentium Pro on; a 386,
// a 486, a Pentium and DOSBox raise invalid opcode on it.  Nothing on DOS
// enables the protection it serves.  Every fault in the input (not an i386 ELF,
// a relocation kind that would need more than an added constant, sections
// out of order, a stub whose MZ header disagrees with its length) stops
// the tool with one line on stderr and status 1.
#include <algorithm>
#include <cstdint>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/files.h"
#include "report/report.h"

namespace {

constexpr std::uint32_t DOSIMAGE_MAGIC = 0x32334648;  // "HF32"
constexpr std::uint32_t DOSIMAGE_DEFAULT_STACK = 256 * 1024;
constexpr std::uint32_t DOSIMAGE_MAX_BYTES = 64u << 20;  // far beyond any program here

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

void dosimage_put_u32(std::vector<std::uint8_t>& d, std::uint32_t v)
{
    for (int i = 0; i < 4; i++)
        d.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

/* dosimage_parse:
 *  The loadable bytes, bss size, entry and absolute-address relocations of
 *  a static i386 ELF.
 */
DosImage dosimage_parse(const std::vector<std::uint8_t>& elf)
{
    if (elf.size() < 52 || std::memcmp(elf.data(), "\x7f" "ELF", 4) != 0)
        dosimage_fail("not an ELF file");
    if (elf[4] != 1 || elf[5] != 1)
        dosimage_fail("not a 32-bit little-endian ELF file");
    if (dosimage_u16(elf, 16) != ELF_ET_EXEC || dosimage_u16(elf, 18) != ELF_EM_386)
        dosimage_fail("not a static i386 executable");
    const std::uint32_t entry = dosimage_u32(elf, 24);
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

    // The image spans the allocated sections: those with contents first,
    // then those without (bss).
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
    if (bss_end - lo > DOSIMAGE_MAX_BYTES)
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

    // ENDBR32 at function entries (see the top of this file).
    for (const DosImageSection& symtab : sections) {
        if (symtab.type != ELF_SHT_SYMTAB)
            continue;
        for (std::uint64_t at = symtab.offset; at + 16 <= static_cast<std::uint64_t>(symtab.offset) + symtab.size;
             at += 16) {
            if (at + 16 > elf.size())
                dosimage_fail("ELF file is truncated");
            const std::uint32_t value = dosimage_u32(elf, at + 4);
            const std::uint8_t info = elf[at + 12];
            if ((info & 0xf) != ELF_STT_FUNC || value < img.base || value - img.base > img.file_bytes - 4 ||
                img.file_bytes < 4)
                continue;
            std::uint8_t* code = img.bytes.data() + (value - img.base);
            if (std::memcmp(code, DOSIMAGE_ENDBR32, 4) == 0)
                std::memset(code, 0x90, 4);
        }
    }

    // Where the global offset table is, for the GOT-relative relocations,
    // and the runtime's table of patched x87 instructions.
    bool have_got = false;
    std::uint32_t got = 0;
    std::uint32_t patches_at = 0, patches_size = 0;
    for (const DosImageSection& symtab : sections) {
        if (symtab.type != ELF_SHT_SYMTAB || symtab.link >= shnum)
            continue;
        const DosImageSection& strtab = sections[symtab.link];
        for (std::uint64_t at = symtab.offset; at + 16 <= static_cast<std::uint64_t>(symtab.offset) + symtab.size;
             at += 16) {
            const std::uint32_t name = dosimage_u32(elf, at);
            const char want[] = "_GLOBAL_OFFSET_TABLE_";
            if (static_cast<std::uint64_t>(strtab.offset) + name + sizeof want > elf.size() || name >= strtab.size)
                continue;
            if (std::memcmp(elf.data() + strtab.offset + name, want, sizeof want) == 0) {
                got = dosimage_u32(elf, at + 4);
                have_got = true;
            }
            const char table[] = "dos_x87_patches";
            if (static_cast<std::uint64_t>(strtab.offset) + name + sizeof table <= elf.size() &&
                std::memcmp(elf.data() + strtab.offset + name, table, sizeof table) == 0) {
                patches_at = dosimage_u32(elf, at + 4);
                patches_size = dosimage_u32(elf, at + 8);
            }
        }
    }

    // Relocations that --emit-relocs kept, for the allocated sections only
    // (debug information is not loaded).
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
    img.patches_at = patches_at;
    img.patches_size = patches_size;
    std::sort(img.relocs.begin(), img.relocs.end());
    img.relocs.erase(std::unique(img.relocs.begin(), img.relocs.end()), img.relocs.end());
    for (std::size_t i = 1; i < img.relocs.size(); i++)
        if (img.relocs[i] - img.relocs[i - 1] < 4)
            dosimage_fail("overlapping relocations");
    return img;
}

/* dosimage_patch_x87:
 *  Turns each Pentium Pro x87 instruction of the code into UD2 and lists
 *  it in the runtime's table (see the top of this file):
 *    magic "HFX7", capacity, count, then per instruction its offset in the
 *    image (32 bits), its two bytes and two bytes of padding.
 */
void dosimage_patch_x87(const char* elf_path, DosImage& img)
{
    constexpr std::uint32_t DOSIMAGE_X87_MAGIC = 0x37584648; // "HFX7"
    if (img.patches_size < 12 || img.patches_at < img.base || img.patches_at - img.base > img.file_bytes - 12)
        return;
    std::uint8_t* table = img.bytes.data() + (img.patches_at - img.base);
    if (dosimage_u32(img.bytes, img.patches_at - img.base) != DOSIMAGE_X87_MAGIC)
        dosimage_fail("dos_x87_patches is not the runtime's table");
    const std::uint32_t capacity = dosimage_u32(img.bytes, img.patches_at - img.base + 4);
    if (12 + capacity * 8ull > img.patches_size)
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
        std::uint8_t* entry = table + 12 + n * 8;
        for (int i = 0; i < 4; i++)
            entry[i] = static_cast<std::uint8_t>(offset >> (8 * i));
        entry[4] = static_cast<std::uint8_t>(bytes);
        entry[5] = static_cast<std::uint8_t>(bytes >> 8);
        n++;
    }
    for (int i = 0; i < 4; i++)
        table[8 + i] = static_cast<std::uint8_t>(n >> (8 * i));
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

}  // namespace

int main(int argc, char** argv)
{
    report_set_name("hf_dosimage");
    const char* stub_path = nullptr;
    const char* in_path = nullptr;
    const char* out_path = nullptr;
    std::uint32_t stack = DOSIMAGE_DEFAULT_STACK;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--stub" && i + 1 < argc) {
            stub_path = argv[++i];
        } else if (a == "--stack" && i + 1 < argc) {
            char* end = nullptr;
            const unsigned long v = std::strtoul(argv[++i], &end, 0);
            if (*end != '\0' || v < 4096 || v > DOSIMAGE_MAX_BYTES)
                dosimage_usage_fail("--stack wants a byte count from 4096 to 64 MiB");
            stack = static_cast<std::uint32_t>((v + 15) & ~15ul);
        } else if (a == "--help") {
            std::printf("usage: hf_dosimage --stub STUB.BIN [--stack BYTES] PROGRAM.ELF OUT.EXE\n");
            return 0;
        } else if (!in_path) {
            in_path = argv[i];
        } else if (!out_path) {
            out_path = argv[i];
        } else {
            dosimage_usage_fail("unexpected argument " + a);
        }
    }
    if (!stub_path || !in_path || !out_path)
        dosimage_usage_fail("usage: hf_dosimage --stub STUB.BIN [--stack BYTES] PROGRAM.ELF OUT.EXE");

    std::vector<std::uint8_t> stub, elf;
    if (!files_read(stub_path, &stub))
        dosimage_fail(std::string("cannot read ") + stub_path);
    if (!files_read(in_path, &elf))
        dosimage_fail(std::string("cannot read ") + in_path);
    dosimage_check_stub(stub);
    DosImage img = dosimage_parse(elf);
    dosimage_patch_x87(in_path, img);

    std::vector<std::uint8_t> out = stub;
    dosimage_put_u32(out, DOSIMAGE_MAGIC);
    dosimage_put_u32(out, img.base);
    dosimage_put_u32(out, img.file_bytes);
    dosimage_put_u32(out, img.bss_bytes);
    dosimage_put_u32(out, img.entry);
    dosimage_put_u32(out, stack);
    dosimage_put_u32(out, static_cast<std::uint32_t>(img.relocs.size()));
    dosimage_put_u32(out, 0);
    out.insert(out.end(), img.bytes.begin(), img.bytes.end());
    for (std::uint32_t r : img.relocs)
        dosimage_put_u32(out, r);

    std::FILE* f = std::fopen(out_path, "wb");
    if (!f)
        dosimage_fail(std::string("cannot write ") + out_path);
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) {
        std::remove(out_path);
        dosimage_fail(std::string("cannot write ") + out_path);
    }
    return 0;
}

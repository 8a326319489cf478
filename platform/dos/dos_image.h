// dos_image.h - the two binary formats between hf_dosimage and a DOS
// program: the image header the loader reads, and the table of patched x87
// instructions the runtime reads.
//
// Written once, here: hf_dosimage (tools/dosimage/dosimage.cpp) writes both,
// the runtime (platform/dos/dos_cpu.cpp) reads the table, and the loader
// (platform/dos/stub.asm) reads the header through dos_image.inc, which
// `hf_dosimage --nasm-include FILE` writes from this file when the stub is
// assembled.  All fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

/* ---- the image: what follows the stub in an executable ----
 *
 * The header, then `file_bytes` bytes of code and data, copied as they
 * stand, then `reloc_count` 32-bit offsets into them: each a 32-bit word
 * that holds an address inside the image, to which the loader adds
 * (load address - link_base).  Above the file bytes the loader zeroes
 * `bss_bytes`, and above those (16-byte aligned) lies the stack, whose top
 * is the DosStart block (dos_start.h). */
struct DosImageHeader {
    std::uint32_t magic;        /* DOS_IMAGE_MAGIC */
    std::uint32_t link_base;    /* the address the ELF was linked at */
    std::uint32_t file_bytes;   /* code and data */
    std::uint32_t bss_bytes;    /* zeroed after the file bytes */
    std::uint32_t entry;        /* the entry, from the start of the image */
    std::uint32_t stack_bytes;  /* the stack, above the bss */
    std::uint32_t reloc_count;  /* the offsets after the file bytes */
    std::uint32_t reserved;     /* 0 */
};

constexpr std::uint32_t DOS_IMAGE_MAGIC = 0x32334648; /* "HF32" */
/* Any size in the header above this is damage; far beyond any program. */
constexpr std::uint32_t DOS_IMAGE_MAX_BYTES = 64u << 20;
/* The stack a program gets unless it asks for another size. */
constexpr std::uint32_t DOS_IMAGE_DEFAULT_STACK = 1u << 20;
/* The least stack a program can ask for. */
constexpr std::uint32_t DOS_IMAGE_LEAST_STACK = 64u << 10;

static_assert(sizeof(DosImageHeader) == 32, "the loader reads 32 bytes");
static_assert(offsetof(DosImageHeader, link_base) == 4 && offsetof(DosImageHeader, file_bytes) == 8 &&
                  offsetof(DosImageHeader, bss_bytes) == 12 && offsetof(DosImageHeader, entry) == 16 &&
                  offsetof(DosImageHeader, stack_bytes) == 20 && offsetof(DosImageHeader, reloc_count) == 24,
              "the fields are where the loader reads them");

/* ---- the x87 patch table: the runtime's dos_x87_patches ----
 *
 * hf_dosimage turns each x87 instruction of the Pentium Pro in the code
 * into UD2 and lists it here, sorted by offset; the runtime's
 * invalid-opcode handler finds the faulting offset in the list and carries
 * out the instruction from its two bytes. */
struct DosX87Patch {
    std::uint32_t offset; /* of the instruction, from the start of the image */
    std::uint8_t op;      /* its bytes: DA, DB or DF */
    std::uint8_t modrm;   /* C0 to FF */
    std::uint16_t pad;
};

constexpr std::uint32_t DOS_X87_MAGIC = 0x37584648; /* "HFX7" */
constexpr std::uint32_t DOS_X87_CAPACITY = 512;

struct DosX87Patches {
    std::uint32_t magic;    /* DOS_X87_MAGIC: hf_dosimage checks it */
    std::uint32_t capacity; /* the entries there is room for */
    std::uint32_t count;    /* the entries hf_dosimage wrote */
    DosX87Patch entries[DOS_X87_CAPACITY];
};

static_assert(sizeof(DosX87Patch) == 8, "hf_dosimage writes 8 bytes an entry");
static_assert(offsetof(DosX87Patches, count) == 8 && offsetof(DosX87Patches, entries) == 12,
              "hf_dosimage writes the count and the entries there");

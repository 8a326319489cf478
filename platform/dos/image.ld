/* image.ld - the layout of a 32-bit DOS program image.
 *
 * One block from LINK_BASE: code, read-only data (with the exception
 * tables), the frame tables the unwinder reads (.eh_frame, and the search
 * table ld --eh-frame-hdr makes of it), the constructor table, data, then
 * bss.  hf_dosimage copies everything up to the end of .data into
 * the image, records the size of .bss, and lists every 32-bit absolute
 * address (R_386_32, kept by --emit-relocs) so that the loader can move the
 * block to wherever the DPMI host gave it memory.  Every symbol is defined
 * inside an output section so that it moves with the image.  A DOS program
 * has one thread: thread-local storage is refused here, at the link.
 */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

LINK_BASE = 0x00400000;

SECTIONS
{
    . = LINK_BASE;
    .text : {
        __image_start = .;
        *(.text.start)
        *(.text .text.* .gnu.linkonce.t.*)
    }
    .rodata : ALIGN(16) {
        *(.rodata .rodata.* .gnu.linkonce.r.*)
        *(.gcc_except_table .gcc_except_table.*)
    }
    .eh_frame_hdr : ALIGN(4) {
        __eh_frame_hdr_start = .;
        *(.eh_frame_hdr)
    }
    .eh_frame : ALIGN(4) {
        __eh_frame_start = .;
        KEEP(*(.eh_frame))
        LONG(0) /* the end of the frame tables */
    }
    .init_array : ALIGN(4) {
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array .ctors))
        __init_array_end = .;
    }
    .fini_array : ALIGN(4) {
        __fini_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.fini_array.*)))
        KEEP(*(.fini_array .dtors))
        __fini_array_end = .;
    }
    .data : ALIGN(16) {
        *(.data .data.* .gnu.linkonce.d.*)
        *(.got .got.plt)
        __data_end = .;
    }
    .bss : ALIGN(16) {
        __bss_start = .;
        *(.bss .bss.* .gnu.linkonce.b.*)
        *(COMMON)
        . = ALIGN(16);
        __bss_end = .;
    }
    .tdata : { *(.tdata .tdata.* .gnu.linkonce.td.*) }
    .tbss : { *(.tbss .tbss.* .gnu.linkonce.tb.*) }
    ASSERT(SIZEOF(.tdata) + SIZEOF(.tbss) == 0,
           "thread_local: a DOS program has one thread and no thread-local storage")
    /* The C++ library's locales, which every stream needs (the headers of
     * the stream classes come in with other headers, so it is the link
     * that tells). */
    ASSERT(!DEFINED(_ZNSt6locale13_S_initializeEv),
           "iostreams and std::locale: a DOS program has the C locale only and no streams; write with printf and read with the fopen family (<cstdio>)")
    /DISCARD/ : {
        *(.note .note.* .comment .gnu.hash .hash .dynsym .dynstr .interp)
    }
}

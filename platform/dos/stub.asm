; stub.asm - the real-mode start of a hanframe DOS executable.
;
; The executable is this MZ program followed by a 32-bit image (made by
; tools/dosimage).  DOS loads only the stub; the stub
;   1. checks for a 386 or later,
;   2. enters protected mode as a 32-bit DPMI client, through the DPMI host
;      that is already there (int 2Fh AX=1687h) or else through its own
;      minimal host (host.asm; refused when a memory manager holds the
;      processor in V86 mode, since then only a DPMI host can switch),
;   3. as a client (the same code for either host): makes flat code and
;      data descriptors, takes memory for the image (0501h), reads the image
;      from the end of its own file through DOS (0300h, a transfer buffer in
;      this segment), applies the relocations, zeroes bss and stack, and
;      jumps to the image's entry with EBX pointing at a DosStart block
;      (dos_start.h).
;
; Everything lives in one 64 KB segment: code, data, the GDT and IDT of our
; own host, its tables, stacks and the transfer buffer.  Real-mode code and
; the host's protected-mode code use the same offsets (the host's selectors
; have the segment's base).
;
; Build: nasm -f bin -I platform/dos/ -o stub.bin platform/dos/stub.asm

        cpu     386

MZ_HEADER_BYTES equ 32
START_STACK_BYTES equ 4096      ; the start-up stack, also the loader's in protected mode
XFER_BYTES      equ 16384       ; the loader's transfer buffer for DOS reads
PATH_BYTES      equ 160         ; the program's own path, from its environment

DOSSTART_BYTES  equ 32

; The image header after the stub (platform/dos/dos_image.h): its magic,
; size, largest believable sizes and field offsets, DOS_IMAGE_*.
%include "dos_image.inc"

; The DPMI real-mode call structure (0300h), offsets.
RMS_EDI         equ 00h
RMS_ESI         equ 04h
RMS_EBP         equ 08h
RMS_RESERVED    equ 0Ch
RMS_EBX         equ 10h
RMS_EDX         equ 14h
RMS_ECX         equ 18h
RMS_EAX         equ 1Ch
RMS_FLAGS       equ 20h
RMS_ES          equ 22h
RMS_DS          equ 24h
RMS_FS          equ 26h
RMS_GS          equ 28h
RMS_IP          equ 2Ah
RMS_CS          equ 2Ch
RMS_SP          equ 2Eh
RMS_SS          equ 30h
RMS_BYTES       equ 32h
RMS_SLOT        equ 34h         ; the structure rounded up to a dword

; BSS_ALIGN n: pads the bss section to a multiple of n (alignb would set a
; section attribute the bin format does not allow on a nobits section; the
; section itself starts 16-byte aligned).
%macro BSS_ALIGN 1
        resb    (%1 - ($ - $$) % %1) % %1
%endmacro

; ---------------------------------------------------------------------------
; MZ header: no relocations, CS = SS = the load segment, and exactly as much
; memory as code, data and stacks need, so that the rest stays free for DOS
; blocks (0100h).
        bits    16
        section mzhdr start=0 vstart=0
        db      'MZ'
        dw      STUB_BYTES % 512                ; bytes in the last page
        dw      (STUB_BYTES + 511) / 512        ; pages in the file
        dw      0                               ; relocation entries
        dw      MZ_HEADER_BYTES / 16            ; header paragraphs
        dw      (BSS_BYTES + 31) / 16           ; extra paragraphs needed
        dw      (BSS_BYTES + 31) / 16           ; ... and wanted: no more
        dw      0                               ; SS, relative to the load segment
        dw      start_stack_top                 ; SP
        dw      0                               ; checksum (unused)
        dw      start                           ; IP
        dw      0                               ; CS, relative to the load segment
        dw      1Ch                             ; relocation table offset
        dw      0                               ; overlay number
        times   MZ_HEADER_BYTES - ($ - $$) db 0

        section text start=MZ_HEADER_BYTES vstart=0 align=16
text_start:

; ---------------------------------------------------------------------------
; Real-mode start.  DOS gives DS = ES = PSP, CS:IP and SS:SP from the header.
start:
        mov     bx, es                  ; the PSP, kept while bss is cleared
        mov     ax, cs
        mov     ds, ax
        mov     es, ax
        cld
        ; DOS does not clear the memory past the load module: bss is ours
        ; to zero (all but the stack we are running on).
        mov     di, bss_start
        mov     cx, start_stack_base - bss_start
        xor     al, al
        rep     stosb
        mov     [psp_seg], bx
        mov     [host_seg], ds
        ; Give back to DOS whatever it allocated beyond our needs.
        mov     es, bx
        mov     ax, bss_end + 15
        shr     ax, 4
        mov     bx, ds
        sub     bx, [psp_seg]
        add     bx, ax
        mov     ah, 4Ah
        int     21h                     ; failure only means we keep more
        mov     es, [psp_seg]
        mov     ax, [es:2Ch]            ; environment segment, read before any
        mov     [env_seg], ax           ; host turns it into a selector

        call    cpu_check_386
        jnc     .is_386
        mov     dx, msg_need386
        jmp     rm_fail
.is_386:
        call    find_own_path

        ; A DPMI host already there?
        mov     ax, 1687h
        int     2Fh
        test    ax, ax
        jnz     .no_dpmi
        test    bl, 1                   ; bit 0: 32-bit programs supported
        jnz     .dpmi_32
        mov     dx, msg_dpmi16
        jmp     rm_fail
.dpmi_32:
        mov     [dpmi_entry], di
        mov     [dpmi_entry + 2], es
        test    si, si                  ; paragraphs of private data it wants
        jz      .enter_dpmi
        mov     bx, si
        mov     ah, 48h
        int     21h
        jnc     .have_private
        mov     dx, msg_dpmi_mem
        jmp     rm_fail
.have_private:
        mov     es, ax
.enter_dpmi:
        mov     ax, 1                   ; a 32-bit client
        call    far [dpmi_entry]
        jnc     client_start            ; now in protected mode
        mov     dx, msg_dpmi_enter
        jmp     rm_fail

.no_dpmi:
        ; Without a host, only real mode lets us switch ourselves: in V86
        ; mode (PE set while we run as a DOS program) a memory manager is
        ; in charge, and it offers no DPMI.
        smsw    ax
        test    al, 1
        jz      .real_mode
        mov     dx, msg_v86
        jmp     rm_fail
.real_mode:
        call    host_start              ; our own host; returns in protected mode
        jmp     client_start

; rm_fail:
;  Writes the message at DS:DX to standard error and ends with status 1.
;  Real mode, before any host is up.
rm_fail:
        call    rm_write_err
        mov     ax, 4C01h
        int     21h

; asciz_len:
;  CX = the length of the zero-terminated string at DS:DX.  Plain 16-bit
;  code: the real-mode start and the protected-mode client both call it.
asciz_len:
        push    di
        mov     di, dx
        xor     cx, cx
.len:   cmp     byte [di], 0
        je      .done
        inc     di
        inc     cx
        jmp     .len
.done:  pop     di
        ret

; rm_write_err:
;  Writes the zero-terminated message at DS:DX to standard error (handle 2).
rm_write_err:
        push    ax
        push    bx
        push    cx
        call    asciz_len
        mov     bx, 2
        mov     ah, 40h
        int     21h
        pop     cx
        pop     bx
        pop     ax
        ret

; cpu_check_386:
;  CF clear on a 386 or later.  An 8086 keeps flags bits 12-15 set; a 286
;  in real mode keeps them clear.  The flags are put back as they were.
cpu_check_386:
        pushf
        pushf
        pop     ax
        and     ax, 0FFFh               ; try to clear bits 12-15
        push    ax
        popf
        pushf
        pop     ax
        and     ax, 0F000h
        cmp     ax, 0F000h
        je      .old
        mov     ax, 7000h               ; try to set NT and IOPL
        push    ax
        popf
        pushf
        pop     ax
        test    ax, 7000h
        jz      .old
        popf
        clc
        ret
.old:   popf
        stc
        ret

; find_own_path:
;  Copies the program's own path from the end of its environment (DOS 3+:
;  the strings, an empty one, a word count, then the path) into prog_path.
;  Leaves prog_path empty when there is none; the loader then says so.
find_own_path:
        push    ds
        push    es
        mov     ax, ds
        mov     es, ax
        mov     di, prog_path
        mov     byte [di], 0
        mov     ax, [env_seg]
        test    ax, ax
        jz      .done
        mov     ds, ax
        xor     si, si
.skip:  cmp     si, 7FF0h               ; an environment is at most 32 KB
        jae     .done
        lodsb
        test    al, al
        jnz     .skip                   ; to the end of this string
        cmp     byte [si], 0
        jne     .skip                   ; next string
        inc     si                      ; past the empty one
        lodsw                           ; count of strings after it
        test    ax, ax
        jz      .done
        mov     cx, PATH_BYTES - 1
.copy:  lodsb
        stosb
        test    al, al
        jz      .done
        loop    .copy
        mov     byte [es:di], 0
.done:  pop     es
        pop     ds
        ret

; ---------------------------------------------------------------------------
; The client: 16-bit protected-mode code in this segment, under any host.
; CS, DS and SS are selectors for this segment, ES for the PSP.  As a
; 32-bit client, every DPMI call takes 32-bit registers (ES:EDI, EDX), so
; their high halves are cleared before use.
;
; client_start runs the loader's steps in order, each a routine below.  A
; step keeps nothing in registers for the next (what it finds it leaves in
; the variables in bss), and one that fails ends the program with its
; message through client_fail, so a step that returns has done its work.
client_start:
        cld
        movzx   esp, sp                 ; the stack selector may be 16-bit: no
                                        ; high half, before the first call
        mov     ax, ds
        mov     es, ax
        call    client_1_descriptors
        call    client_2_open
        call    client_3_header
        call    client_4_memory
        call    client_5_read
        call    client_6_relocate
        call    client_7_close
        call    client_8_clear
        call    client_9_dosstart
        call    client_10_enter         ; does not return

; client_1_descriptors:
;  Two descriptors at the client's privilege level: flat 32-bit code and
;  data, base 0, limit 4 GB (flat_code, flat_data).
client_1_descriptors:
        mov     ax, cs
        and     ax, 3                   ; the client's privilege level
        mov     [client_dpl], al
        xor     ax, ax
        mov     cx, 2
        int     31h
        jc      .no_desc
        mov     [flat_code], ax
        mov     bx, ax
        mov     ax, 0003h               ; selector increment
        int     31h
        add     ax, bx
        mov     [flat_data], ax
        mov     bx, [flat_code]
        mov     cl, [client_dpl]
        shl     cl, 5
        or      cl, 9Ah                 ; present, code, readable
        mov     ch, 0C0h                ; 4 KB granularity, 32-bit
        call    client_flat_desc
        jc      .no_desc
        mov     bx, [flat_data]
        mov     cl, [client_dpl]
        shl     cl, 5
        or      cl, 92h                 ; present, data, writable
        mov     ch, 0C0h                ; 4 KB granularity, big
        call    client_flat_desc
        jc      .no_desc
        ret
.no_desc:
        mov     dx, msg_desc
        jmp     client_fail

; client_2_open:
;  Our own file (prog_path) opened for reading (file_handle).
client_2_open:
        cmp     byte [prog_path], 0
        jne     .open
        mov     dx, msg_noself
        jmp     client_fail
.open:  mov     eax, 3D00h              ; open for reading
        mov     edx, prog_path
        call    client_dos
        jnc     .opened
        mov     dx, msg_open
        jmp     client_fail
.opened:
        mov     [file_handle], ax
        ret

; client_3_header:
;  The image header at the end of the stub, read and checked, and the
;  layout of the block the image needs (img_file ... img_block).
client_3_header:
        mov     eax, 4200h              ; seek from the start
        movzx   ebx, word [file_handle]
        mov     ecx, STUB_BYTES >> 16
        mov     edx, STUB_BYTES & 0FFFFh
        call    client_dos
        jc      client_damaged
        mov     ecx, DOS_IMAGE_HEADER_BYTES
        call    client_read
        jc      client_damaged
        cmp     dword [xfer], DOS_IMAGE_MAGIC
        jne     client_damaged
        ; Every size is checked before it is used, so that a damaged file
        ; cannot make the loader write outside the block it takes.
        mov     eax, [xfer + DOS_IMAGE_FILE_BYTES]
        mov     [img_file], eax
        cmp     eax, DOS_IMAGE_MAX_BYTES
        ja      client_damaged
        mov     ebx, [xfer + DOS_IMAGE_BSS_BYTES]
        cmp     ebx, DOS_IMAGE_MAX_BYTES
        ja      client_damaged
        mov     ecx, [xfer + DOS_IMAGE_STACK_BYTES]
        cmp     ecx, DOS_IMAGE_MAX_BYTES
        ja      client_damaged
        mov     edx, [xfer + DOS_IMAGE_ENTRY]
        cmp     edx, eax
        jae     client_damaged
        mov     [img_entry], edx
        mov     edx, [xfer + DOS_IMAGE_RELOC_COUNT]
        mov     [img_relocs], edx
        mov     esi, eax
        shr     esi, 2
        cmp     edx, esi
        ja      client_damaged
        mov     esi, [xfer + DOS_IMAGE_LINK_BASE]
        mov     [img_link], esi
        ; Layout of the block: file bytes, bss, stack (16-byte aligned
        ; top), DosStart.
        add     eax, ebx
        add     eax, 15
        and     eax, ~15
        add     ecx, 15
        and     ecx, ~15
        add     eax, ecx
        mov     [img_end], eax
        add     eax, DOSSTART_BYTES + 4096  ; room to align the start to a page
        mov     [img_block], eax
        ret

; client_4_memory:
;  Memory for the image (0501h): img_handle, and img_base, where the
;  image goes in that block.
client_4_memory:
        mov     ax, 0501h
        mov     bx, [img_block + 2]
        mov     cx, [img_block]
        int     31h
        jnc     .have_mem
        mov     dx, msg_nomem
        jmp     client_fail
.have_mem:
        mov     [img_handle], di
        mov     [img_handle + 2], si
        shl     ebx, 16
        mov     bx, cx
        add     ebx, 4095               ; page-aligned, as the link base is
        and     ebx, ~4095
        mov     [img_base], ebx
        ret

; client_5_read:
;  The image's file bytes into the block, through the transfer buffer.
client_5_read:
        mov     es, [flat_data]
        xor     ebp, ebp                ; bytes done
.read:  mov     ecx, [img_file]
        sub     ecx, ebp
        jz      .read_done
        cmp     ecx, XFER_BYTES
        jbe     .read_part
        mov     ecx, XFER_BYTES
.read_part:
        call    client_read
        jc      client_damaged
        mov     esi, xfer
        mov     edi, [img_base]
        add     edi, ebp
        add     ebp, ecx
        a32 rep movsb
        jmp     .read
.read_done:
        ret

; client_6_relocate:
;  The relocations, read after the file bytes: each is the offset of a
;  32-bit word in the file bytes that holds an address of the image, which
;  moves by the distance from the link base to img_base.
client_6_relocate:
        mov     es, [flat_data]
        mov     ebp, [img_base]
        sub     ebp, [img_link]         ; the distance the image moved
        mov     edi, [img_file]
        sub     edi, 4                  ; the last offset a word fits at
        mov     edx, [img_relocs]
.reloc_chunk:
        test    edx, edx
        jz      .reloc_done
        mov     ecx, edx
        cmp     ecx, XFER_BYTES / 4
        jbe     .reloc_part
        mov     ecx, XFER_BYTES / 4
.reloc_part:
        sub     edx, ecx
        push    ecx
        shl     ecx, 2
        call    client_read
        pop     ecx
        jc      client_damaged
        mov     si, xfer
.reloc_one:
        mov     eax, [si]
        cmp     eax, edi
        ja      client_damaged          ; outside the file bytes
        add     eax, [img_base]
        add     [es:eax], ebp
        add     si, 4
        loop    .reloc_one
        jmp     .reloc_chunk
.reloc_done:
        ret

; client_7_close:
;  Our file closed: everything has been read.
client_7_close:
        mov     eax, 3E00h
        movzx   ebx, word [file_handle]
        call    client_dos
        ret

; client_8_clear:
;  The image's bss and stack, after its file bytes, zeroed.
client_8_clear:
        mov     es, [flat_data]
        mov     edi, [img_base]
        add     edi, [img_file]
        mov     ecx, [img_end]
        sub     ecx, [img_file]
        xor     al, al
        a32 rep stosb
        ret

; client_9_dosstart:
;  The DosStart block (dos_start.h), above the stack.
client_9_dosstart:
        mov     es, [flat_data]
        mov     edi, [img_base]
        add     edi, [img_end]
        mov     dword [es:edi + 0], DOSSTART_BYTES
        mov     ax, [psp_seg]
        mov     [es:edi + 4], ax
        mov     ax, [env_seg]
        mov     [es:edi + 6], ax
        mov     ax, [flat_code]
        mov     [es:edi + 8], ax
        mov     ax, [flat_data]
        mov     [es:edi + 10], ax
        mov     eax, [img_base]
        mov     [es:edi + 12], eax
        mov     [es:edi + 16], edi      ; image_end: end of stack = this block
        movzx   ax, byte [own_host]
        mov     [es:edi + 20], ax
        mov     word [es:edi + 22], 0
        mov     eax, [img_handle]
        mov     [es:edi + 24], eax
        mov     dword [es:edi + 28], 0
        ret

; client_10_enter:
;  Into the image, for good: the flat selectors in every segment register,
;  ESP at the top of its stack (16-byte aligned, just below the DosStart
;  block), EBX = the DosStart block, and the entry reached as a far return.
client_10_enter:
        mov     edi, [img_base]
        add     edi, [img_end]
        mov     ebx, edi                ; EBX = the DosStart block
        mov     eax, [img_base]
        add     eax, [img_entry]
        movzx   ecx, word [flat_code]
        mov     dx, [flat_data]
        cli
        mov     ss, dx
        mov     esp, edi                ; the top of the stack, 16-byte aligned
        push    ecx
        push    eax
        mov     ds, dx
        mov     es, dx
        mov     fs, dx
        mov     gs, dx
        xor     eax, eax
        xor     ecx, ecx
        xor     edx, edx
        xor     esi, esi
        xor     edi, edi
        xor     ebp, ebp
        sti
        o32 retf

; client_damaged:
;  For the steps that read the image: the file is damaged or truncated.
client_damaged:
        mov     dx, msg_damaged
        jmp     client_fail

; client_flat_desc:
;  Makes selector BX flat: base 0, limit 4 GB, access rights CX (DPMI
;  0007h, 0009h, 0008h).  CF on failure.
client_flat_desc:
        push    cx
        mov     ax, 0007h
        xor     cx, cx
        xor     dx, dx
        int     31h
        pop     cx
        jc      .done
        mov     ax, 0009h
        int     31h
        jc      .done
        mov     ax, 0008h
        mov     cx, 0FFFFh
        mov     dx, 0FFFFh
        int     31h
.done:  ret

; client_dos:
;  DOS (int 21h) in real mode through DPMI 0300h, with EAX, EBX, ECX, EDX
;  as given and DS = ES = this segment, so that DX points into it.
;  Returns EAX, EBX, ECX, EDX from DOS and CF as DOS left it.
client_dos:
        push    es
        push    edi
        push    eax
        push    ecx
        mov     ax, ds
        mov     es, ax
        mov     edi, rmregs
        mov     ecx, RMS_BYTES
        xor     al, al
        a32 rep stosb
        pop     ecx
        pop     eax
        mov     [rmregs + RMS_EAX], eax
        mov     [rmregs + RMS_EBX], ebx
        mov     [rmregs + RMS_ECX], ecx
        mov     [rmregs + RMS_EDX], edx
        mov     ax, [host_seg]
        mov     [rmregs + RMS_DS], ax
        mov     [rmregs + RMS_ES], ax
        mov     edi, rmregs
        mov     ax, 0300h
        mov     bx, 0021h
        xor     cx, cx
        int     31h
        mov     eax, [rmregs + RMS_EAX]
        mov     ebx, [rmregs + RMS_EBX]
        mov     ecx, [rmregs + RMS_ECX]
        mov     edx, [rmregs + RMS_EDX]
        bt      word [rmregs + RMS_FLAGS], 0    ; DOS's carry
        pop     edi
        pop     es
        ret

; client_read:
;  Reads exactly ECX bytes (at most XFER_BYTES) of our file into xfer.
;  CF when DOS fails or the file ends first.  Keeps ECX.
client_read:
        push    eax
        push    ebx
        push    edx
        push    ecx
        mov     eax, 3F00h
        movzx   ebx, word [file_handle]
        mov     edx, xfer
        call    client_dos
        pop     ecx
        jc      .done
        cmp     ax, cx
        jne     .short
        clc
        jmp     .done
.short: stc
.done:  pop     edx
        pop     ebx
        pop     eax
        ret

; client_fail:
;  Writes the message at DS:DX to standard error through DOS and ends
;  with status 1 (int 21h AH=4Ch from protected mode: the host cleans up).
client_fail:
        call    asciz_len
        movzx   ecx, cx
        movzx   edx, dx
        mov     eax, 4000h
        mov     ebx, 2
        call    client_dos
        mov     ax, 4C01h
        int     21h

; ---------------------------------------------------------------------------
; Our own DPMI host.
%include "host.asm"

; ---------------------------------------------------------------------------
; Messages (stderr, one line each).
msg_need386     db "This program needs a 386 or later processor.", 13, 10, 0
msg_v86         db "The processor is in V86 mode under a memory manager that offers no DPMI host: cannot switch to protected mode.", 13, 10, 0
msg_dpmi16      db "The DPMI host cannot run 32-bit programs.", 13, 10, 0
msg_dpmi_mem    db "Not enough conventional memory for the DPMI host.", 13, 10, 0
msg_dpmi_enter  db "The DPMI host refused the switch to protected mode.", 13, 10, 0
msg_desc        db "The DPMI host gave no descriptors.", 13, 10, 0
msg_noself      db "Cannot find this program's own file (no path in the environment).", 13, 10, 0
msg_open        db "Cannot open this program's own file.", 13, 10, 0
msg_damaged     db "This program's file is damaged or truncated: no valid 32-bit image at its end.", 13, 10, 0
msg_nomem       db "Not enough extended memory for the program.", 13, 10, 0

        align   16
text_end:

; ---------------------------------------------------------------------------
; Uninitialised data: zeroed at start.
        section bss nobits vfollows=text valign=16
bss_start:
psp_seg         resw 1
env_seg         resw 1
host_seg        resw 1          ; this segment, as real-mode code sees it
dpmi_entry      resd 1          ; a present host's mode switch entry
own_host        resb 1          ; 1 when our own host runs
client_dpl      resb 1
flat_code       resw 1
flat_data       resw 1
file_handle     resw 1
                BSS_ALIGN 4
img_file        resd 1
img_entry       resd 1
img_relocs      resd 1
img_link        resd 1
img_end         resd 1          ; offset of the stack top = DosStart
img_block       resd 1          ; bytes asked of 0501h
img_base        resd 1          ; linear load address
img_handle      resd 1          ; 0501h handle
rmregs          resb RMS_SLOT   ; the loader's 0300h structure
prog_path       resb PATH_BYTES
                BSS_ALIGN 16
xfer            resb XFER_BYTES
        HOST_BSS
                BSS_ALIGN 16
start_stack_base resb START_STACK_BYTES
start_stack_top:
bss_end:

STUB_BYTES      equ MZ_HEADER_BYTES + (text_end - text_start)
BSS_BYTES       equ bss_end - bss_start

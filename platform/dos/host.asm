; host.asm - our own minimal DPMI 0.9 host, included by stub.asm.
;
; It runs when DOS is in real mode and no DPMI host answers int 2Fh 1687h
; (DOSBox by default).  It takes the extended memory (XMS, else int 15h
; AH=88h), turns A20 on, and runs the client in flat 32-bit protected mode.
;
; Design:
; - Host and client both run at ring 0, without paging: linear = physical,
;   no task switches, no stack switches.  An interrupt or a DPMI call runs
;   on whatever stack was in use (the client's flat stack); only the mode
;   switches need stacks of their own.
; - One GDT (no LDT): fixed selectors for the host, then a pool that 0000h
;   and 0100h hand out.  The host's selectors have the base of this
;   segment, so its code uses the same offsets in every mode.
; - The IDT points every vector at a small stub.  Vectors 0-7 (but NMI) are
;   CPU exceptions; 08h-0Fh are both exceptions and IRQ 0-7, told apart by
;   the master PIC's in-service register (below); the rest go to the
;   client's handler for that vector if it set one with 0205h, else to our
;   default: int 31h DPMI, int 21h AH=4Ch termination, any other software
;   interrupt and any IRQ reflected to real mode.
; - IRQs that arrive while the processor is in real mode (inside a DOS or
;   BIOS call) are caught by our real-mode stubs in the IVT: when the
;   client has a protected-mode handler for that IRQ they switch up and run
;   it, else they chain to the real-mode handler.  So a client handler sees
;   every interrupt, whichever mode the processor was in.
; - Every exit (int 21h 4Ch, a CPU exception, a failure while starting)
;   goes through host_shutdown_rm: the IVT entries we changed, the PIC's
;   masks (and any interrupt left in service), A20 and the XMS block are put
;   back before DOS ends the program.
;
; Why not remap the PIC away from the exception vectors while in protected
; mode?  The PIC would have to be re-initialised on every switch to real
; mode and back (each DOS call, each reflected interrupt), with values we
; can only assume (ICW3/ICW4 cannot be read back), and an exit by a crash
; would leave it remapped.  Reading the in-service register costs two port
; writes and a read per IRQ and never changes the PIC.  What it cannot tell
; apart: a fault whose vector equals an IRQ that is in service at that very
; moment (say a general protection fault, 0Dh, inside the handler of
; IRQ 5), and a software INT 08h-0Fh.  Vector 0Fh with no IRQ 7 in service
; is the PIC's spurious interrupt (the CPU never raises exception 15).
;
; The host is assembled from the parts below, in this order: the order is
; the layout of its code in the stub's segment, and each part's routines
; are told in the part.  What the parts share (the selectors, the sizes of
; the tables and stacks, the ways between the modes, the descriptor writer)
; is defined here, before them.
;   host_start.inc     bringing the host up, from real mode
;   host_xms_a20.inc   the extended memory (XMS or int 15h) and A20
;   host_tables.inc    the GDT, the IDT and our hooks in the IVT
;   host_restore.inc   putting the machine back, and DOS's termination hook
;   host_irq_up.inc    IRQs in real mode, switched up to the client's handler
;   host_dispatch.inc  every vector in protected mode: the IDT's stubs, IRQ
;                      or exception, client or default, reflection down
;   host_rm_call.inc   real-mode code run from protected mode (rm_invoke)
;   host_dpmi.inc      the DPMI functions (int 31h)
;   host_mem.inc       the extended memory blocks behind 0501h and 0502h
;   host_exc.inc       CPU exceptions, and the exit from protected mode
;   host_data.inc      the host's tables and strings, and HOST_BSS

SEL_HCODE32     equ 08h         ; host code, 32-bit, base = this segment
SEL_HDATA       equ 10h         ; host data, base = this segment
SEL_FLAT        equ 18h         ; flat data, base 0, 4 GB (host's view of memory)
SEL_HCODE16     equ 20h         ; 16-bit code, base = this segment: the client's
                                ; first CS and the step down to real mode
SEL_HDATA16     equ 28h         ; 16-bit data, base = this segment, 64 KB: the
                                ; client's first DS/SS, and what the segment
                                ; registers hold when PE is cleared
SEL_PSP         equ 30h         ; the PSP: the client's first ES
SEL_POOL        equ 38h         ; first selector the client can be given
POOL_COUNT      equ 64
GDT_BYTES       equ SEL_POOL + POOL_COUNT * 8

MEM_BLOCKS      equ 64          ; 0501h blocks at once
RM_STACK_BYTES  equ 12288       ; real-mode stacks for nested mode switches
RM_LEVEL_BYTES  equ 1536        ; what real-mode code gets at each level

RMK_INT         equ 0           ; real-mode call entered as an interrupt
RMK_FAR         equ 1           ; ... as a far call (0301h)
RMK_IRET        equ 2           ; ... with an interrupt frame, flags as given (0302h)

; ---------------------------------------------------------------------------
; TO_PROTECTED_MODE target:
;  From the host's real-mode code (DS = host_seg, interrupts off) up to
;  32-bit protected mode at SEL_HCODE32:target.  The host's GDT and IDT
;  are loaded again first: real-mode code may have loaded its own.
%macro TO_PROTECTED_MODE 1
        o32 lgdt [gdtr]
        o32 lidt [pm_idtr]
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     dword SEL_HCODE32:%1
%endmacro

; ---------------------------------------------------------------------------
; TO_REAL_MODE target, segment_word:
;  From 16-bit protected mode (CS = SEL_HCODE16, interrupts off) down to
;  real mode at host_seg:target.  Every segment cache is loaded with
;  real-mode-like limits first, then the real-mode IDT, then PE is cleared
;  and a far jump reloads CS.  The jump's segment is the word labelled
;  segment_word, which the host's start fills in with host_seg.
%macro TO_REAL_MODE 2
        mov     ax, SEL_HDATA16         ; real-mode-like limits in every cache
        mov     ds, ax
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        mov     ss, ax
        lidt    [rm_idtr]
        mov     eax, cr0
        and     al, 0FEh
        mov     cr0, eax
        db      0EAh                    ; jmp far host_seg:target
        dw      %1
%2:
        dw      0
%endmacro

; ---------------------------------------------------------------------------
; DESC_WRITE ptr:
;  Writes the descriptor at [ptr]: EAX = base, EBX = limit in bytes (a limit
;  above 1 MB is kept in pages and sets G), CL = access rights, CH = flags
;  nibble (bit 6 D/B, bit 4 AVL) in its high bits.  EAX is kept; EBX and
;  CH are not.
%macro DESC_WRITE 1
        cmp     ebx, 0FFFFFh
        jbe     %%bytes
        shr     ebx, 12
        or      ch, 80h
        jmp     %%store
%%bytes:
        and     ch, 7Fh
%%store:
        mov     [%1], bx                ; limit 15:0
        mov     [%1 + 2], ax            ; base 15:0
        ror     eax, 16
        mov     [%1 + 4], al            ; base 23:16
        mov     [%1 + 7], ah            ; base 31:24
        ror     eax, 16
        mov     [%1 + 5], cl            ; access rights
        shr     ebx, 16
        and     bl, 0Fh
        and     ch, 0F0h
        or      bl, ch
        mov     [%1 + 6], bl            ; G, D/B, AVL, limit 19:16
%endmacro

host_begin:
%include "host_start.inc"
%include "host_xms_a20.inc"
%include "host_tables.inc"
%include "host_restore.inc"
%include "host_irq_up.inc"
%include "host_dispatch.inc"
%include "host_rm_call.inc"
%include "host_dpmi.inc"
%include "host_mem.inc"
%include "host_exc.inc"
%include "host_data.inc"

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

A20_WAS_ON      equ 1
A20_XMS         equ 2
A20_BIOS        equ 3
A20_PORT92      equ 4
A20_KBC         equ 5

EXIT_EXCEPTION_BASE equ 128     ; status after CPU exception n: 128 + n

; The DPMI call frame in dpmi_main: pushad, then the client's ES and DS,
; then the interrupt frame.
F_EDI           equ 0
F_ESI           equ 4
F_EBX           equ 16
F_EDX           equ 20
F_ECX           equ 24
F_EAX           equ 28
F_ES            equ 32
F_DS            equ 36
F_EIP           equ 40
F_CS            equ 44
F_EFLAGS        equ 48

host_begin:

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

; ---------------------------------------------------------------------------
; host_start (real mode):
;  Brings our host up and returns in protected mode as a DPMI host's entry
;  would: CS = 16-bit selector of this segment (same offsets), DS = SS =
;  data selector of this segment, ES = PSP selector, interrupts enabled.
;  On failure it prints why and ends the program with status 1.
        bits    16
host_start:
        mov     byte [own_host], 1
        ; DOS's termination address for us (PSP:0Ah): see host_term_hook.
        push    es
        mov     es, [psp_seg]
        mov     eax, [es:0Ah]
        mov     [orig_int22], eax
        mov     word [es:0Ah], host_term_hook
        mov     ax, [host_seg]
        mov     [es:0Ch], ax
        pop     es
        call    host_cpu_type
        call    host_xmem_take
        jc      host_init_fail
        call    host_a20_on
        jc      host_init_fail
        movzx   eax, word [host_seg]
        shl     eax, 4
        mov     [host_lin], eax
        ; The far jumps that land in real mode carry this segment.
        mov     ax, [host_seg]
        mov     [..@rmi_jump_seg], ax
        mov     [..@up_jump_seg], ax
        mov     [..@exit_jump_seg], ax
        call    host_gdt_build
        call    host_idt_build
        in      al, 21h
        mov     [pic_mask_master], al
        in      al, 0A1h
        mov     [pic_mask_slave], al
        mov     dword [rm_sp_top], rm_stack_top
        call    host_hooks_install
        ; Up.
        cli
        o32 lgdt [gdtr]
        o32 lidt [pm_idtr]
        pushfd
        and     dword [esp], ~4000h     ; NT clear: iretd must never mean a task return
        popfd
        mov     eax, cr0
        or      al, 1
        mov     cr0, eax
        jmp     SEL_HCODE16:.pm16
.pm16:  mov     ax, SEL_HDATA16
        mov     ds, ax
        mov     ss, ax                  ; same base: SP stays good
        mov     ax, SEL_PSP
        mov     es, ax
        xor     ax, ax
        mov     fs, ax
        mov     gs, ax
        sti
        ret

; host_init_fail (real mode): DX = message.
host_init_fail:
        mov     [exit_msg], dx
        mov     byte [exit_status], 1
        jmp     host_shutdown_rm

; host_cpu_type:
;  3 for a 386, 4 for a 486 or later (the AC flag can be set), for 0400h.
host_cpu_type:
        mov     byte [cpu_type], 3
        pushfd
        pushfd
        pop     eax
        mov     ecx, eax
        xor     eax, 40000h
        push    eax
        popfd
        pushfd
        pop     eax
        popfd
        xor     eax, ecx
        test    eax, 40000h
        jz      .done
        mov     byte [cpu_type], 4
.done:  ret

; host_xmem_take:
;  The extended memory the 0501h blocks come from: the largest XMS block,
;  locked so that it has a physical address, or without an XMS driver all
;  that int 15h AH=88h reports above 1 MB.  CF and DX = message on failure.
host_xmem_take:
        mov     ax, 4300h
        int     2Fh
        cmp     al, 80h
        jne     .bios
        push    es
        mov     ax, 4310h
        int     2Fh
        mov     [xms_entry], bx
        mov     [xms_entry + 2], es
        pop     es
        mov     ah, 08h                 ; largest free block in KB -> AX
        xor     bl, bl
        call    far [xms_entry]
        test    ax, ax
        jz      .none
        mov     [xms_kb], ax
        mov     dx, ax
        mov     ah, 09h                 ; allocate DX KB -> handle DX
        call    far [xms_entry]
        cmp     ax, 1
        jne     .refused
        mov     [xms_handle], dx
        mov     byte [xms_have], 1
        mov     ah, 0Ch                 ; lock -> linear address DX:BX
        call    far [xms_entry]
        cmp     ax, 1
        jne     .refused
        mov     byte [xms_locked], 1
        shl     edx, 16
        mov     dx, bx
        mov     eax, edx
        movzx   ebx, word [xms_kb]
        shl     ebx, 10
        add     ebx, eax
        jmp     .have
.bios:  mov     ah, 88h                 ; KB above 1 MB -> AX
        clc
        int     15h
        jc      .none
        test    ax, ax
        jz      .none
        movzx   ebx, ax
        shl     ebx, 10
        mov     eax, 100000h
        add     ebx, eax
.have:  add     eax, 4095               ; whole pages
        and     eax, ~4095
        and     ebx, ~4095
        cmp     eax, ebx
        jae     .none
        mov     [pool_base], eax
        mov     [pool_end], ebx
        clc
        ret
.none:  mov     dx, msg_no_xmem
        stc
        ret
.refused:
        mov     dx, msg_xms
        stc
        ret

; host_a20_on:
;  A20 enabled: by the XMS driver (local enable, undone at exit), else the
;  first of the BIOS, port 92h and the keyboard controller that works.
;  The method is kept for host_a20_restore.  CF and DX = message on failure.
host_a20_on:
        cmp     byte [xms_have], 1
        jne     .direct
        mov     ah, 05h                 ; local enable A20
        call    far [xms_entry]
        cmp     ax, 1
        jne     .fail
        mov     byte [a20_method], A20_XMS
        clc
        ret
.direct:
        call    host_a20_test
        jnz     .was_on
        mov     ax, 2401h
        int     15h
        call    host_a20_wait
        jnz     .bios
        in      al, 92h
        or      al, 2
        and     al, 0FEh                ; bit 0 would reset the machine
        out     92h, al
        call    host_a20_wait
        jnz     .port92
        call    host_kbc_wait
        mov     al, 0D1h                ; write output port
        out     64h, al
        call    host_kbc_wait
        mov     al, 0DFh                ; ... with A20 on
        out     60h, al
        call    host_kbc_wait
        call    host_a20_wait
        jnz     .kbc
.fail:  mov     dx, msg_a20
        stc
        ret
.was_on:
        mov     byte [a20_method], A20_WAS_ON
        clc
        ret
.bios:  mov     byte [a20_method], A20_BIOS
        clc
        ret
.port92:
        mov     byte [a20_method], A20_PORT92
        clc
        ret
.kbc:   mov     byte [a20_method], A20_KBC
        clc
        ret

; host_a20_test:
;  ZF clear when A20 is on: the byte at 0000:0500h is not also the byte at
;  FFFF:0510h (= 100500h).  Both bytes are put back.
host_a20_test:
        push    ds
        push    es
        push    ax
        xor     ax, ax
        mov     ds, ax
        dec     ax
        mov     es, ax
        mov     al, [ds:0500h]
        mov     ah, [es:0510h]
        push    ax
        mov     byte [ds:0500h], 00h
        mov     byte [es:0510h], 0FFh
        cmp     byte [ds:0500h], 0FFh   ; equal: the address wrapped, A20 off
        pop     ax
        mov     [es:0510h], ah
        mov     [ds:0500h], al
        pop     ax
        pop     es
        pop     ds
        ret

; host_a20_wait:
;  host_a20_test, given a while to take effect (the keyboard controller
;  and some port 92h gates are slow).
host_a20_wait:
        push    cx
        mov     cx, 4000h
.again: call    host_a20_test
        jnz     .done
        loop    .again
.done:  pop     cx
        ret

; host_kbc_wait:
;  Waits, a bounded while, until the keyboard controller's input buffer
;  is empty.
host_kbc_wait:
        push    cx
        push    ax
        mov     cx, 0FFFFh
.again: in      al, 64h
        test    al, 2
        jz      .done
        loop    .again
.done:  pop     ax
        pop     cx
        ret

; host_a20_restore:
;  Puts A20 back as it was before host_a20_on.
host_a20_restore:
        mov     al, [a20_method]
        mov     byte [a20_method], 0
        cmp     al, A20_XMS
        jne     .bios
        mov     ah, 06h                 ; local disable A20
        call    far [xms_entry]
        ret
.bios:  cmp     al, A20_BIOS
        jne     .port92
        mov     ax, 2400h
        int     15h
        ret
.port92:
        cmp     al, A20_PORT92
        jne     .kbc
        in      al, 92h
        and     al, 0FCh
        out     92h, al
        ret
.kbc:   cmp     al, A20_KBC
        jne     .done
        call    host_kbc_wait
        mov     al, 0D1h
        out     64h, al
        call    host_kbc_wait
        mov     al, 0DDh                ; output port with A20 off
        out     60h, al
        call    host_kbc_wait
.done:  ret

; host_xms_release:
;  Unlocks and frees the XMS block, if we hold one.
host_xms_release:
        cmp     byte [xms_locked], 0
        je      .free
        mov     byte [xms_locked], 0
        mov     ah, 0Dh
        mov     dx, [xms_handle]
        call    far [xms_entry]
.free:  cmp     byte [xms_have], 0
        je      .done
        mov     byte [xms_have], 0
        mov     ah, 0Ah
        mov     dx, [xms_handle]
        call    far [xms_entry]
.done:  ret

; host_gdt_build:
;  The fixed descriptors and the pseudo-descriptors for LGDT/LIDT.  The
;  pool is zero (bss): free.
host_gdt_build:
        mov     eax, [host_lin]
        mov     ebx, 0FFFFh
        mov     cx, 409Ah               ; present code, readable; D = 32-bit
        DESC_WRITE gdt + SEL_HCODE32
        mov     ebx, 0FFFFh
        mov     cx, 0092h               ; present data, writable
        DESC_WRITE gdt + SEL_HDATA
        mov     ebx, 0FFFFh
        mov     cx, 009Ah               ; 16-bit code
        DESC_WRITE gdt + SEL_HCODE16
        mov     ebx, 0FFFFh
        mov     cx, 0092h               ; 16-bit data, real-mode-like limit
        DESC_WRITE gdt + SEL_HDATA16
        xor     eax, eax
        mov     ebx, 0FFFFFFFFh
        mov     cx, 0C092h              ; flat data, B = 32-bit stack
        DESC_WRITE gdt + SEL_FLAT
        movzx   eax, word [psp_seg]
        shl     eax, 4
        mov     ebx, 0FFh
        mov     cx, 0092h
        DESC_WRITE gdt + SEL_PSP
        mov     word [gdtr], GDT_BYTES - 1
        mov     eax, [host_lin]
        add     eax, gdt
        mov     [gdtr + 2], eax
        mov     word [pm_idtr], 256 * 8 - 1
        mov     eax, [host_lin]
        add     eax, idt
        mov     [pm_idtr + 2], eax
        ret

; host_idt_build:
;  Every IDT gate to its stub; every protected-mode vector to its default:
;  the stub itself (dispatch_common then knows it is not the client's), or
;  for the sixteen IRQ vectors their reflecting handler.
host_idt_build:
        xor     cx, cx
        mov     di, idt
        mov     si, pm_vectors
.gate:  mov     ax, cx
        shl     ax, 3
        add     ax, idt_stubs
        mov     [di], ax                ; offset 15:0
        mov     word [di + 2], SEL_HCODE32
        mov     word [di + 4], 8E00h    ; present, DPL 0, 32-bit interrupt gate
        mov     word [di + 6], 0        ; offset 31:16: every host offset is < 64 KB
        mov     [si], ax
        mov     word [si + 2], 0
        mov     word [si + 4], SEL_HCODE32
        add     di, 8
        add     si, 8
        inc     cx
        cmp     cx, 256
        jb      .gate
        xor     bx, bx
.irq:   movzx   si, byte [irq_vectors + bx]
        shl     si, 3
        mov     ax, bx
        shl     ax, 3
        add     ax, irq_dflt_stubs
        mov     [pm_vectors + si], ax
        inc     bx
        cmp     bx, 16
        jb      .irq
        ret

; host_hooks_install:
;  Our real-mode stubs into the sixteen IRQ vectors; what was there is kept
;  twice: to put back at exit, and as where each stub chains to.
host_hooks_install:
        push    es
        cli
        xor     ax, ax
        mov     es, ax
        xor     si, si
.one:   movzx   bx, byte [irq_vectors + si]
        shl     bx, 2
        mov     di, si
        shl     di, 2
        mov     eax, [es:bx]
        mov     [irq_orig + di], eax
        mov     [irq_rm_chain + di], eax
        mov     di, si
        add     di, di
        mov     ax, [rm_hook_table + di]
        mov     [es:bx], ax
        mov     ax, [host_seg]
        mov     [es:bx + 2], ax
        inc     si
        cmp     si, 16
        jb      .one
        mov     byte [hooks_in], 1
        sti
        pop     es
        ret

; host_shutdown_rm (real mode, DS = SS = this segment):
;  Puts back everything the host changed, writes the exit message if there
;  is one, and ends the program with exit_status.  A failure while
;  starting comes here too.
host_shutdown_rm:
        call    host_restore_rm
        mov     ax, ds
        mov     es, ax
        movzx   esp, sp                 ; no high half from protected mode for DOS
        sti
        mov     dx, [exit_msg]
        test    dx, dx
        jz      .quiet
        call    rm_write_err
.quiet: mov     ah, 4Ch
        mov     al, [exit_status]
        int     21h

; host_term_hook (real mode): DOS's termination address for our PSP.  When
; DOS ends the program on its own, from real mode (Ctrl+C or Ctrl+Break in
; a DOS call, Abort after a critical error, a 4Ch made in real mode), it
; comes here after closing our files and freeing our memory, which still
; holds this code and data: nothing runs in between.  Puts back what the
; host changed, and the vector DOS set from our PSP, then goes on where DOS
; would have, every register as DOS left it.  After our own exit it finds
; nothing left to undo.
host_term_hook:
        pushf
        push    ds
        push    es
        pushad
        mov     ax, cs
        mov     ds, ax
        call    host_restore_rm
        xor     ax, ax
        mov     es, ax
        mov     eax, [orig_int22]
        mov     [es:22h * 4], eax
        popad
        pop     es
        pop     ds
        popf
        jmp     far [cs:orig_int22]

; host_restore_rm (real mode, DS = this segment):
;  The IVT entries, the PIC, A20 and the XMS block as they were.  Each step
;  undoes only what was done and marks it undone.  Interrupts are left
;  disabled.
host_restore_rm:
        cli
        cmp     byte [hooks_in], 0
        je      .vectors_done
        mov     byte [hooks_in], 0
        xor     ax, ax
        mov     es, ax
        xor     si, si
.irq:   movzx   bx, byte [irq_vectors + si]
        shl     bx, 2
        mov     di, si
        shl     di, 2
        mov     eax, [irq_orig + di]
        mov     [es:bx], eax
        inc     si
        cmp     si, 16
        jb      .irq
        xor     bx, bx                  ; vectors the client set with 0201h
.saved: bt      [rm_saved_map], bx
        jnc     .next
        mov     di, bx
        shl     di, 2
        mov     eax, [rm_saved + di]
        mov     [es:di], eax
.next:  inc     bx
        cmp     bx, 256
        jb      .saved
        ; The interrupt controller: an interrupt still in service (the
        ; program ended inside a handler) is ended, then the masks are
        ; as they were.
        mov     dx, 0A0h
        call    host_pic_end_all
        mov     dx, 20h
        call    host_pic_end_all
        mov     al, [pic_mask_master]
        out     21h, al
        mov     al, [pic_mask_slave]
        out     0A1h, al
.vectors_done:
        call    host_a20_restore
        call    host_xms_release
        ret

; host_pic_end_all:
;  DX = command port of a PIC: one non-specific EOI per bit set in its
;  in-service register.
host_pic_end_all:
        mov     al, 0Bh                 ; OCW3: read ISR
        out     dx, al
        in      al, dx
        mov     ah, al
        mov     al, 0Ah                 ; OCW3: back to IRR
        out     dx, al
        mov     cx, 8
.bit:   shr     ah, 1
        jnc     .next
        mov     al, 20h
        out     dx, al
.next:  loop    .bit
        ret

; ---------------------------------------------------------------------------
; Real-mode IRQ stubs (in the IVT while the host runs).  With a client
; handler for the IRQ and real-mode stack to spare, switch up and run it;
; else go on to the real-mode handler.
%macro RM_IRQ_HOOK 1
rm_irq_%1:
        cmp     byte [cs:irq_pm_set + %1], 0
        je      %%chain
        cmp     word [cs:rm_sp_top], rm_stack_base + RM_LEVEL_BYTES
        jb      %%chain                 ; nested too deep: real mode takes it
        push    word %1
        jmp     rm_up_common
%%chain:
        jmp     far [cs:irq_rm_chain + %1 * 4]
%endmacro

%assign k 0
%rep 16
        RM_IRQ_HOOK k
%assign k k + 1
%endrep

rm_hook_table:
%assign k 0
%rep 16
        dw      rm_irq_ %+ k
%assign k k + 1
%endrep

; rm_up_common (real mode, IF = 0): the interrupted stack holds the IRQ
; number, then IP, CS, FLAGS.  Saves the real-mode state on our stack,
; runs the client's handler in protected mode on the protected-mode stack
; that was left when real mode was entered, and returns.
rm_up_common:
        mov     [cs:up_tmp_sp], sp
        mov     [cs:up_tmp_ss], ss
        mov     [cs:up_tmp_esp], esp    ; all of it: the code we interrupt may use ESP
        mov     ss, [cs:host_seg]
        movzx   esp, word [cs:rm_sp_top]
        push    word [cs:up_tmp_ss]
        push    dword [cs:up_tmp_esp]
        pushad
        push    ds
        push    es
        push    fs
        push    gs
        mov     ax, cs
        mov     ds, ax
        push    word [rm_sp_top]
        push    word [rm_frame]
        mov     [rm_sp_top], sp         ; nested real-mode calls go below this
        les     bx, [up_tmp_sp]
        mov     bx, [es:bx]             ; the IRQ number
        mov     [up_k], bx
        TO_PROTECTED_MODE up_pm

        bits    32
up_pm:  mov     ax, SEL_HDATA
        mov     ds, ax
        xor     eax, eax                ; real-mode values are no selectors
        mov     es, ax
        mov     fs, ax
        mov     gs, ax
        lss     esp, [pm_save_esp]
        push    dword 2                 ; flags as an interrupt gate leaves them, whatever
        popfd                           ; real-mode code had: IF, DF and NT clear
        movzx   ebx, word [up_k]
        movzx   ebx, byte [irq_vectors + ebx]
        pushfd                          ; as an interrupt: flags, CS, EIP
        call    far [pm_vectors + ebx * 8]
        cli
        mov     ax, SEL_HDATA
        mov     ds, ax
        jmp     SEL_HCODE16:up_rm16

        bits    16
up_rm16:
        TO_REAL_MODE up_rm, ..@up_jump_seg
up_rm:  mov     ax, cs
        mov     ds, ax
        mov     ss, ax
        mov     sp, [rm_sp_top]
        pop     word [rm_frame]
        pop     word [rm_sp_top]
        pop     gs
        pop     fs
        pop     es
        pop     ds
        popad
        pop     dword [cs:up_tmp_esp]
        pop     word [cs:up_tmp_ss]
        mov     ss, [cs:up_tmp_ss]
        mov     esp, [cs:up_tmp_esp]
        add     sp, 2                   ; the IRQ number
        iret

; ---------------------------------------------------------------------------
; Protected mode, 32-bit host code.
        bits    32

; The IDT's stubs, 8 bytes each.
        align   8
idt_stubs:
%assign n 0
%rep 256
  %if n < 8 && n != 2
        db      6Ah, n                  ; push byte n
        jmp     near exc_entry
  %elif n >= 8 && n < 16
        jmp     near irq_check_ %+ n
  %else
        db      6Ah, n                  ; push byte n (sign-extended; low byte used)
        jmp     near dispatch_common
  %endif
        times   idt_stubs + (n + 1) * 8 - $ nop
%assign n n + 1
%endrep

; Vectors 08h-0Fh: an IRQ if its bit is in service at the master PIC, else
; a CPU exception (see the top of this file).
%macro IRQ_CHECK 1
irq_check_%1:
        push    eax
        mov     al, 0Bh                 ; OCW3: the next read gives the ISR
        out     20h, al
        in      al, 20h
        mov     ah, al
        mov     al, 0Ah                 ; OCW3: back to the IRR, as the BIOS has it
        out     20h, al
        test    ah, 1 << (%1 - 8)
        pop     eax
        jz      %%not_irq
        jmp     far [cs:pm_vectors + %1 * 8]
%%not_irq:
  %if %1 == 15
        iretd                           ; spurious IRQ 7: no EOI is due
  %else
        db      6Ah, %1
        jmp     exc_entry
  %endif
%endmacro

%assign n 8
%rep 8
        IRQ_CHECK n
%assign n n + 1
%endrep

; The default protected-mode handlers of the IRQ vectors: reflect to the
; real-mode handler.  8 bytes each.
        align   8
irq_dflt_stubs:
%assign k 0
%rep 16
        db      6Ah, k
        jmp     near irq_reflect
        times   irq_dflt_stubs + (k + 1) * 8 - $ nop
%assign k k + 1
%endrep

; dispatch_common: [esp] = vector, then the interrupt frame.  The client's
; handler when it set one (entered with the frame untouched, through a far
; return so that no register changes), else our default.
dispatch_common:
        sub     esp, 4
        push    ds
        push    eax
        push    ebx
        mov     ax, SEL_HDATA
        mov     ds, ax
        movzx   ebx, byte [esp + 16]
        lea     eax, [idt_stubs + ebx * 8]
        cmp     eax, [pm_vectors + ebx * 8]
        jne     .client
        cmp     word [pm_vectors + ebx * 8 + 4], SEL_HCODE32
        jne     .client
        pop     ebx
        pop     eax
        pop     ds
        add     esp, 4
        cmp     byte [esp], 31h
        je      dpmi_main
        cmp     byte [esp], 21h
        je      int21_default
        jmp     soft_reflect
.client:
        mov     eax, [pm_vectors + ebx * 8]
        mov     [esp + 12], eax
        movzx   eax, word [pm_vectors + ebx * 8 + 4]
        mov     [esp + 16], eax
        pop     ebx
        pop     eax
        pop     ds
        retf

; int21_default: int 21h from protected mode.  AH=4Ch ends the program;
; anything else is reflected (the runtime calls DOS through 0300h).
int21_default:
        cmp     ah, 4Ch
        jne     soft_reflect
        xor     esi, esi
        jmp     host_exit_pm

; soft_reflect: [esp] = vector, then the interrupt frame.  The software
; interrupt runs in real mode with the client's general registers and
; flags (DS = ES = this segment); its general registers and arithmetic
; flags come back.
soft_reflect:
        pushad
        push    ds
        push    es
        mov     ax, SEL_HDATA
        mov     ds, ax
        sub     esp, RMS_SLOT
        mov     ebp, esp
        ; [ebp + RMS_SLOT + 8 + 0..31] = pushad, then the vector, EIP, CS, EFLAGS
%define SR(x) ebp + RMS_SLOT + 8 + x
        mov     eax, [SR(0)]
        mov     [ebp + RMS_EDI], eax
        mov     eax, [SR(4)]
        mov     [ebp + RMS_ESI], eax
        mov     eax, [SR(8)]
        mov     [ebp + RMS_EBP], eax
        mov     dword [ebp + RMS_RESERVED], 0
        mov     eax, [SR(16)]
        mov     [ebp + RMS_EBX], eax
        mov     eax, [SR(20)]
        mov     [ebp + RMS_EDX], eax
        mov     eax, [SR(24)]
        mov     [ebp + RMS_ECX], eax
        mov     eax, [SR(28)]
        mov     [ebp + RMS_EAX], eax
        mov     ax, [SR(44)]            ; the client's flags
        mov     [ebp + RMS_FLAGS], ax
        mov     ax, [host_seg]
        mov     [ebp + RMS_ES], ax
        mov     [ebp + RMS_DS], ax
        xor     eax, eax
        mov     [ebp + RMS_FS], eax     ; FS, GS
        mov     [ebp + RMS_IP], eax     ; IP, CS
        mov     [ebp + RMS_SP], eax     ; SP, SS: the host's stack
        movzx   ebx, byte [SR(32)]
        call    rm_target_of
        mov     al, RMK_INT
        mov     di, ss
        mov     es, di
        mov     edi, ebp
        call    rm_invoke
        mov     eax, [ebp + RMS_EDI]
        mov     [SR(0)], eax
        mov     eax, [ebp + RMS_ESI]
        mov     [SR(4)], eax
        mov     eax, [ebp + RMS_EBP]
        mov     [SR(8)], eax
        mov     eax, [ebp + RMS_EBX]
        mov     [SR(16)], eax
        mov     eax, [ebp + RMS_EDX]
        mov     [SR(20)], eax
        mov     eax, [ebp + RMS_ECX]
        mov     [SR(24)], eax
        mov     eax, [ebp + RMS_EAX]
        mov     [SR(28)], eax
        movzx   eax, word [ebp + RMS_FLAGS]
        and     eax, 08D5h              ; OF SF ZF AF PF CF
        and     dword [SR(44)], ~08D5h
        or      [SR(44)], eax
%undef SR
        add     esp, RMS_SLOT
        pop     es
        pop     ds
        popad
        add     esp, 4
        iretd

; irq_reflect: [esp] = IRQ number, then the interrupt frame.  The IRQ goes
; to its real-mode handler (the one in the IVT before us, or set by 0201h),
; entered as an interrupt with IF clear.
irq_reflect:
        pushad
        push    ds
        push    es
        mov     ax, SEL_HDATA
        mov     ds, ax
        movzx   ebx, byte [esp + 40]
        mov     edx, [irq_rm_chain + ebx * 4]
        sub     esp, RMS_SLOT
        mov     ax, ss
        mov     es, ax
        mov     edi, esp
        xor     eax, eax
        mov     ecx, RMS_SLOT / 4
        rep     stosd
        mov     edi, esp
        mov     word [es:edi + RMS_FLAGS], 0002h
        mov     al, RMK_INT
        call    rm_invoke
        add     esp, RMS_SLOT
        pop     es
        pop     ds
        popad
        add     esp, 4
        iretd

; rm_target_of: BL = vector; EDX = where a real-mode interrupt BL goes: the
; chain behind our stub for an IRQ vector, else the IVT entry.
rm_target_of:
        call    irq_index
        jc      .ivt
        mov     edx, [irq_rm_chain + eax * 4]
        ret
.ivt:   push    gs
        mov     dx, SEL_FLAT
        mov     gs, dx
        movzx   edx, bl
        mov     edx, [gs:edx * 4]
        pop     gs
        ret

; irq_index: BL = vector; EAX = its IRQ (0-15) and CF clear, or CF set.
irq_index:
        movzx   eax, bl
        cmp     al, 08h
        jb      .no
        cmp     al, 10h
        jb      .master
        cmp     al, 70h
        jb      .no
        cmp     al, 78h
        jae     .no
        sub     eax, 70h - 8
        clc
        ret
.master:
        sub     eax, 8
        clc
        ret
.no:    stc
        ret

; ---------------------------------------------------------------------------
; rm_invoke:
;  Runs real-mode code with the registers of a DPMI real-mode call
;  structure at ES:EDI (any selector), and leaves there the registers and
;  flags it returns with.  EDX = real-mode far address (segment:offset),
;  AL = RMK_INT / RMK_FAR / RMK_IRET (the frame the code returns through).
;  The code runs on the structure's SS:SP, or when that is 0 on our
;  real-mode stack: each nested call gets RM_LEVEL_BYTES of it.  Keeps
;  every register.
rm_invoke:
        pushfd
        cli
        pushad
        push    ds
        push    es
        push    fs
        push    gs
        mov     bx, SEL_HDATA
        mov     ds, bx
        push    dword [pm_save_esp]     ; the level we interrupt
        push    dword [pm_save_ss]
        push    dword [rm_sp_top]
        push    dword [rm_frame]
        movzx   ebx, word [rm_sp_top]
        sub     ebx, RMS_SLOT           ; this level's copy of the structure
        lea     ecx, [ebx - RM_LEVEL_BYTES]
        cmp     ecx, rm_stack_base
        jb      host_fail_rm_stack
        mov     [rm_frame], ebx
        mov     [rm_sp_top], ecx
        mov     [rm_kind], al
        mov     [rm_target], edx
        push    ds                      ; copy the structure in
        push    es
        pop     ds
        pop     es
        mov     esi, edi
        mov     edi, ebx
        mov     ecx, RMS_BYTES
        cld
        rep     movsb
        push    es
        pop     ds
        mov     [pm_save_esp], esp
        mov     [pm_save_ss], ss
        jmp     SEL_HCODE16:.rm16

        bits    16
.rm16:  TO_REAL_MODE .rm, ..@rmi_jump_seg
.rm:    mov     ax, cs
        mov     ds, ax
        mov     ss, ax
        movzx   esp, word [rm_frame]    ; the level's stack, below its structure; no
        mov     si, sp                  ; high half left for 32-bit real-mode code
        mov     ax, [si + RMS_SS]
        or      ax, [si + RMS_SP]
        jz      .stack
        mov     ss, [si + RMS_SS]
        movzx   esp, word [si + RMS_SP]
.stack: cmp     byte [rm_kind], RMK_FAR
        je      .far
        push    word [si + RMS_FLAGS]   ; the frame the code returns through
.far:   push    cs
        push    word .back
        push    word [rm_target + 2]    ; where to go, for the retf below
        push    word [rm_target]
        mov     ax, [si + RMS_FLAGS]
        cmp     byte [rm_kind], RMK_INT
        jne     .flags
        and     ax, ~0300h              ; an interrupt clears IF and TF
.flags: push    ax
        push    word [si + RMS_DS]
        mov     es, [si + RMS_ES]
        mov     fs, [si + RMS_FS]
        mov     gs, [si + RMS_GS]
        mov     eax, [si + RMS_EAX]
        mov     ebx, [si + RMS_EBX]
        mov     ecx, [si + RMS_ECX]
        mov     edx, [si + RMS_EDX]
        mov     edi, [si + RMS_EDI]
        mov     ebp, [si + RMS_EBP]
        mov     esi, [si + RMS_ESI]
        pop     ds
        popf
        retf
.back:  cli                             ; returned: registers into the structure
        pushf
        mov     [cs:rm_save_esi], esi
        mov     si, [cs:rm_frame]
        mov     [cs:si + RMS_EAX], eax
        mov     [cs:si + RMS_EBX], ebx
        mov     [cs:si + RMS_ECX], ecx
        mov     [cs:si + RMS_EDX], edx
        mov     [cs:si + RMS_EDI], edi
        mov     [cs:si + RMS_EBP], ebp
        mov     eax, [cs:rm_save_esi]
        mov     [cs:si + RMS_ESI], eax
        pop     ax
        mov     [cs:si + RMS_FLAGS], ax
        mov     [cs:si + RMS_DS], ds
        mov     [cs:si + RMS_ES], es
        mov     [cs:si + RMS_FS], fs
        mov     [cs:si + RMS_GS], gs
        mov     ax, cs
        mov     ds, ax
        TO_PROTECTED_MODE .pm

        bits    32
.pm:    mov     ax, SEL_HDATA
        mov     ds, ax
        lss     esp, [pm_save_esp]
        ; [esp]: rm_frame, rm_sp_top, pm_save_ss, pm_save_esp of the outer
        ; level, GS, FS, ES, DS, pushad (EDI first), EFLAGS
        movzx   esi, word [rm_frame]
        mov     es, [esp + 24]
        mov     edi, [esp + 32]
        mov     ecx, RMS_BYTES
        cld
        rep     movsb
        pop     dword [rm_frame]
        pop     dword [rm_sp_top]
        pop     dword [pm_save_ss]
        pop     dword [pm_save_esp]
        pop     gs
        pop     fs
        pop     es
        pop     ds
        popad
        popfd
        ret

; host_dos: DOS from inside the host.  EAX, EBX as for DOS, CX = real-mode
; ES.  Returns EAX, EBX and CF as DOS left them.
host_dos:
        push    es
        push    edi
        push    edx
        push    ecx
        sub     esp, RMS_SLOT
        mov     edi, esp
        push    eax
        mov     ax, ss
        mov     es, ax
        xor     eax, eax
        mov     ecx, RMS_SLOT / 4
        rep     stosd
        pop     eax
        mov     edi, esp
        mov     ecx, [esp + RMS_SLOT]   ; CX as given
        mov     [es:edi + RMS_EAX], eax
        mov     [es:edi + RMS_EBX], ebx
        mov     [es:edi + RMS_ES], cx
        push    ebx
        mov     bl, 21h
        call    rm_target_of
        pop     ebx
        mov     al, RMK_INT
        call    rm_invoke
        mov     eax, [es:edi + RMS_EAX]
        mov     ebx, [es:edi + RMS_EBX]
        bt      word [es:edi + RMS_FLAGS], 0
        lea     esp, [esp + RMS_SLOT]   ; lea keeps CF
        pop     ecx
        pop     edx
        pop     edi
        pop     es
        ret

; ---------------------------------------------------------------------------
; dpmi_main: int 31h.  [esp] = 31h, then the interrupt frame.  Each function
; reads the caller's registers from the frame and writes its results there;
; CF in the returned flags says failure, with the error code in AX.
dpmi_main:
        add     esp, 4
        push    ds
        push    es
        pushad
        mov     ebp, esp
        mov     ax, SEL_HDATA
        mov     ds, ax
        cld
        mov     ax, [ebp + F_EAX]
        mov     esi, dpmi_table
.find:  mov     cx, [esi]
        cmp     word [esi + 2], 0       ; the end of the table
        je      .none
        cmp     cx, ax
        je      .found
        add     esi, 4
        jmp     .find
.none:  mov     ax, 8001h               ; unsupported function
        jmp     dpmi_err
.found: movzx   eax, word [esi + 2]
        jmp     eax

dpmi_ok:
        and     dword [ebp + F_EFLAGS], ~1
        jmp     dpmi_done
dpmi_err:
        mov     [ebp + F_EAX], ax
        or      dword [ebp + F_EFLAGS], 1
dpmi_done:
        mov     esp, ebp
        popad
        pop     es
        pop     ds
        iretd

dpmi_bad_value:
        mov     ax, 8021h
        jmp     dpmi_err
dpmi_bad_selector:
        mov     ax, 8022h
        jmp     dpmi_err

; pool_take: ECX descriptors in a row from the pool, each a present data
; segment with base and limit 0.  EAX = index of the first, CF if none.
pool_take:
        push    edx
        push    esi
        push    edi
        xor     esi, esi
.try:   lea     eax, [esi + ecx]
        cmp     eax, POOL_COUNT
        ja      .none
        xor     edx, edx
.check: cmp     byte [desc_used + esi + edx], 0
        jne     .next
        inc     edx
        cmp     edx, ecx
        jb      .check
        xor     edx, edx
.take:  mov     byte [desc_used + esi + edx], 1
        lea     eax, [esi + edx]
        lea     edi, [gdt + SEL_POOL + eax * 8]
        mov     dword [edi], 0
        mov     dword [edi + 4], 00009200h      ; present data, DPL 0
        inc     edx
        cmp     edx, ecx
        jb      .take
        mov     eax, esi
        clc
        jmp     .done
.next:  lea     esi, [esi + edx + 1]
        jmp     .try
.none:  stc
.done:  pop     edi
        pop     esi
        pop     edx
        ret

; pool_sel: AX = selector (RPL ignored); EDI = its descriptor, EAX = pool
; index; CF when it is not a pool selector that was handed out.
pool_sel:
        movzx   eax, ax
        test    al, 4                   ; LDT selectors: none here
        jnz     .bad
        and     al, ~3
        sub     eax, SEL_POOL
        jb      .bad
        shr     eax, 3
        cmp     eax, POOL_COUNT
        jae     .bad
        cmp     byte [desc_used + eax], 0
        je      .bad
        lea     edi, [gdt + SEL_POOL + eax * 8]
        clc
        ret
.bad:   stc
        ret

; any_sel: AX = selector (RPL ignored); EDI = its descriptor in the GDT;
; CF for the null selector, LDT selectors, selectors past the GDT and
; free pool entries.
any_sel:
        movzx   eax, ax
        test    al, 4
        jnz     .bad
        and     al, ~3
        jz      .bad
        cmp     eax, SEL_POOL
        jb      .fixed
        push    eax
        call    pool_sel
        pop     eax
        ret
.fixed: lea     edi, [gdt + eax]
        clc
        ret
.bad:   stc
        ret

; desc_base: EDI = descriptor; EAX = its base.
desc_base:
        mov     al, [edi + 7]
        mov     ah, al
        mov     al, [edi + 4]
        shl     eax, 16
        mov     ax, [edi + 2]
        ret

; 0000h: allocate CX descriptors.
f_0000: movzx   ecx, word [ebp + F_ECX]
        test    ecx, ecx
        jz      dpmi_bad_value
        call    pool_take
        jc      .none
        lea     eax, [SEL_POOL + eax * 8]
        mov     [ebp + F_EAX], ax
        jmp     dpmi_ok
.none:  mov     ax, 8011h               ; descriptor unavailable
        jmp     dpmi_err

; 0001h: free descriptor BX.  A segment register of the caller that holds
; it is cleared, as the selector is no longer valid.
f_0001: mov     ax, [ebp + F_EBX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     byte [desc_used + eax], 0
        mov     dword [edi], 0
        mov     dword [edi + 4], 0
        mov     ax, [ebp + F_EBX]
        and     ax, ~3
        mov     cx, [ebp + F_ES]
        and     cx, ~3
        cmp     cx, ax
        jne     .ds
        mov     dword [ebp + F_ES], 0
.ds:    mov     cx, [ebp + F_DS]
        and     cx, ~3
        cmp     cx, ax
        jne     .done
        mov     dword [ebp + F_DS], 0
.done:  jmp     dpmi_ok

; 0003h: selector increment.
f_0003: mov     word [ebp + F_EAX], 8
        jmp     dpmi_ok

; 0006h: base of BX -> CX:DX.
f_0006: mov     ax, [ebp + F_EBX]
        call    any_sel
        jc      dpmi_bad_selector
        call    desc_base
        mov     [ebp + F_EDX], ax
        shr     eax, 16
        mov     [ebp + F_ECX], ax
        jmp     dpmi_ok

; 0007h: base of BX = CX:DX.
f_0007: mov     ax, [ebp + F_EBX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     ax, [ebp + F_EDX]
        mov     [edi + 2], ax
        mov     ax, [ebp + F_ECX]
        mov     [edi + 4], al
        mov     [edi + 7], ah
        jmp     dpmi_ok

; 0008h: limit of BX = CX:DX.  Above 1 MB the limit is kept in pages, so
; its low 12 bits must be set.
f_0008: mov     ax, [ebp + F_EBX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     bx, [ebp + F_ECX]
        shl     ebx, 16
        mov     bx, [ebp + F_EDX]
        cmp     ebx, 0FFFFFh
        jbe     .bytes
        mov     eax, ebx
        and     eax, 0FFFh
        cmp     eax, 0FFFh
        jne     dpmi_bad_value
        shr     ebx, 12
        or      byte [edi + 6], 80h
        jmp     .store
.bytes: and     byte [edi + 6], 7Fh
.store: mov     [edi], bx
        shr     ebx, 16
        and     bl, 0Fh
        and     byte [edi + 6], 0F0h
        or      [edi + 6], bl
        jmp     dpmi_ok

; 0009h: access rights of BX = CL (access byte), CH (G, D/B, AVL in bits
; 7, 6, 4).  Only code and data segments; the DPL is made 0, the level
; every client of this host runs at.
f_0009: mov     ax, [ebp + F_EBX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     cx, [ebp + F_ECX]
        test    cl, 10h
        jz      dpmi_bad_value
        and     cl, 9Fh
        mov     [edi + 5], cl
        and     ch, 0D0h
        mov     al, [edi + 6]
        and     al, 0Fh
        or      al, ch
        mov     [edi + 6], al
        jmp     dpmi_ok

; 000Ah: a data descriptor with the base and limit of BX -> AX.
f_000A: mov     ax, [ebp + F_EBX]
        call    any_sel
        jc      dpmi_bad_selector
        mov     esi, edi
        mov     ecx, 1
        call    pool_take
        jc      f_0000.none
        lea     edi, [gdt + SEL_POOL + eax * 8]
        mov     ecx, [esi]
        mov     [edi], ecx
        mov     ecx, [esi + 4]
        mov     [edi + 4], ecx
        mov     cl, [edi + 5]
        and     cl, 0F0h                ; keep P, DPL, S
        or      cl, 02h                 ; data, writable
        mov     [edi + 5], cl
        lea     eax, [SEL_POOL + eax * 8]
        mov     [ebp + F_EAX], ax
        jmp     dpmi_ok

; 000Bh: descriptor BX -> ES:EDI.
f_000B: mov     ax, [ebp + F_EBX]
        call    any_sel
        jc      dpmi_bad_selector
        mov     esi, edi
        mov     edi, [ebp + F_EDI]
        mov     ecx, 8
        rep     movsb
        jmp     dpmi_ok

; 000Ch: descriptor BX = ES:EDI (code or data, DPL made 0).
f_000C: mov     ax, [ebp + F_EBX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     esi, [ebp + F_EDI]
        test    byte [es:esi + 5], 10h
        jz      dpmi_bad_value
        mov     eax, [es:esi]
        mov     [edi], eax
        mov     eax, [es:esi + 4]
        mov     [edi + 4], eax
        and     byte [edi + 5], 9Fh
        jmp     dpmi_ok

; 0100h: BX paragraphs of conventional memory -> AX = segment, DX =
; selector.  On failure AX = DOS's error and BX = the largest block.
f_0100: mov     ecx, 1
        call    pool_take
        jc      f_0000.none
        mov     esi, eax
        movzx   ebx, word [ebp + F_EBX]
        mov     eax, 4800h
        call    host_dos
        jnc     .have
        mov     [ebp + F_EBX], bx
        mov     byte [desc_used + esi], 0
        jmp     dpmi_err                ; AX = DOS's error
.have:  mov     [ebp + F_EAX], ax
        lea     edi, [gdt + SEL_POOL + esi * 8]
        movzx   eax, ax
        shl     eax, 4
        movzx   ebx, word [ebp + F_EBX]
        shl     ebx, 4
        dec     ebx                     ; 0 paragraphs: limit 0 (one byte), harmless
        jns     .limit
        xor     ebx, ebx
.limit: mov     cx, 0092h
        DESC_WRITE edi
        lea     eax, [SEL_POOL + esi * 8]
        mov     [ebp + F_EDX], ax
        jmp     dpmi_ok

; 0101h: free the conventional block of selector DX.
f_0101: mov     ax, [ebp + F_EDX]
        call    pool_sel
        jc      dpmi_bad_selector
        mov     esi, eax
        call    desc_base
        shr     eax, 4
        mov     ecx, eax                ; real-mode ES = the block
        mov     eax, 4900h
        call    host_dos
        jc      dpmi_err
        lea     edi, [gdt + SEL_POOL + esi * 8]
        mov     byte [desc_used + esi], 0
        mov     dword [edi], 0
        mov     dword [edi + 4], 0
        jmp     dpmi_ok

; 0200h: real-mode vector BL -> CX:DX.  For an IRQ vector this is the
; handler behind our stub.
f_0200: mov     bl, [ebp + F_EBX]
        call    rm_target_of
        mov     [ebp + F_EDX], dx
        shr     edx, 16
        mov     [ebp + F_ECX], dx
        jmp     dpmi_ok

; 0201h: real-mode vector BL = CX:DX.  For an IRQ vector our stub stays and
; chains to it; any other vector is written, its first value kept to put
; back at exit.
f_0201: mov     bl, [ebp + F_EBX]
        mov     dx, [ebp + F_ECX]
        shl     edx, 16
        mov     dx, [ebp + F_EDX]
        call    irq_index
        jc      .ivt
        mov     [irq_rm_chain + eax * 4], edx
        jmp     dpmi_ok
.ivt:   push    gs
        mov     ax, SEL_FLAT
        mov     gs, ax
        movzx   ebx, bl
        bts     [rm_saved_map], ebx
        jc      .write
        mov     eax, [gs:ebx * 4]
        mov     [rm_saved + ebx * 4], eax
.write: mov     [gs:ebx * 4], edx
        pop     gs
        jmp     dpmi_ok

; 0204h: protected-mode vector BL -> CX:EDX.
f_0204: movzx   ebx, byte [ebp + F_EBX]
        mov     eax, [pm_vectors + ebx * 8]
        mov     [ebp + F_EDX], eax
        mov     ax, [pm_vectors + ebx * 8 + 4]
        mov     [ebp + F_ECX], ax
        jmp     dpmi_ok

; 0205h: protected-mode vector BL = CX:EDX (CX a present code selector).
; For an IRQ, whether it now differs from our default decides whether our
; real-mode stub switches up for it.
f_0205: mov     ax, [ebp + F_ECX]
        call    any_sel
        jc      dpmi_bad_selector
        mov     al, [edi + 5]
        and     al, 98h
        cmp     al, 98h                 ; present, code
        jne     dpmi_bad_selector
        movzx   ebx, byte [ebp + F_EBX]
        mov     eax, [ebp + F_EDX]
        mov     cx, [ebp + F_ECX]
        mov     [pm_vectors + ebx * 8], eax
        mov     [pm_vectors + ebx * 8 + 4], cx
        call    irq_index
        jc      .done
        mov     esi, eax
        shl     eax, 3
        add     eax, irq_dflt_stubs
        cmp     eax, [ebp + F_EDX]
        jne     .set
        cmp     cx, SEL_HCODE32
        jne     .set
        mov     byte [irq_pm_set + esi], 0
        jmp     .done
.set:   mov     byte [irq_pm_set + esi], 1
.done:  jmp     dpmi_ok

; 0300h: simulate a real-mode interrupt BL; 0301h: call a real-mode far
; procedure; 0302h: call one that returns with iret.  ES:EDI = the
; structure.  Copying stack words (CX) is not offered.
f_0300: mov     ah, RMK_INT
        jmp     f_rm_call
f_0301: mov     ah, RMK_FAR
        jmp     f_rm_call
f_0302: mov     ah, RMK_IRET
f_rm_call:
        cmp     word [ebp + F_ECX], 0
        jne     dpmi_bad_value
        mov     edi, [ebp + F_EDI]
        mov     [rm_kind_next], ah
        cmp     ah, RMK_INT
        jne     .proc
        mov     bl, [ebp + F_EBX]
        call    rm_target_of            ; (changes EAX)
        jmp     .call
.proc:  mov     dx, [es:edi + RMS_CS]
        shl     edx, 16
        mov     dx, [es:edi + RMS_IP]
.call:  mov     al, [rm_kind_next]
        call    rm_invoke
        jmp     dpmi_ok

; 0400h: version 0.90, 32-bit host, interrupts reflected in real mode, the
; PICs at 08h and 70h.
f_0400: mov     word [ebp + F_EAX], 005Ah
        mov     word [ebp + F_EBX], 0003h
        mov     al, [cpu_type]
        mov     [ebp + F_ECX], al
        mov     word [ebp + F_EDX], 0870h
        jmp     dpmi_ok

; 0500h: free memory information at ES:EDI (48 bytes): the largest block;
; every other field is "unknown" (-1).
f_0500: call    mem_largest
        mov     edi, [ebp + F_EDI]
        stosd
        mov     eax, -1
        mov     ecx, 11
        rep     stosd
        jmp     dpmi_ok

; 0501h: a block of BX:CX bytes -> BX:CX = linear address, SI:DI = handle.
f_0501: mov     ax, [ebp + F_EBX]
        shl     eax, 16
        mov     ax, [ebp + F_ECX]
        call    mem_alloc
        jc      .none
        mov     [ebp + F_ECX], ax
        mov     [ebp + F_EDI], ax
        shr     eax, 16
        mov     [ebp + F_EBX], ax
        mov     [ebp + F_ESI], ax
        jmp     dpmi_ok
.none:  mov     ax, 8013h               ; physical memory unavailable
        jmp     dpmi_err

; 0502h: free the block with handle SI:DI.
f_0502: mov     ax, [ebp + F_ESI]
        shl     eax, 16
        mov     ax, [ebp + F_EDI]
        call    mem_free
        jnc     dpmi_ok
        mov     ax, 8023h               ; invalid handle
        jmp     dpmi_err

; 0600h-0603h: locking: without paging nothing ever moves.
f_lock: jmp     dpmi_ok

; 0900h/0901h/0902h: the caller's interrupt flag (the real IF: the client
; runs at ring 0) -> AL as it was; cleared, set, or left.
f_0900: call    f_vif_get
        and     dword [ebp + F_EFLAGS], ~200h
        jmp     dpmi_ok
f_0901: call    f_vif_get
        or      dword [ebp + F_EFLAGS], 200h
        jmp     dpmi_ok
f_0902: call    f_vif_get
        jmp     dpmi_ok
f_vif_get:
        mov     eax, [ebp + F_EFLAGS]
        shr     eax, 9
        and     al, 1
        mov     [ebp + F_EAX], al
        ret

; mem_alloc: EAX bytes (rounded up to pages) from the pool -> EAX =
; address, CF if no gap is big enough.  Blocks are kept sorted by address;
; the first gap that fits is taken.
mem_alloc:
        test    eax, eax
        jz      .fail
        add     eax, 4095
        jc      .fail
        and     eax, ~4095
        cmp     dword [mem_count], MEM_BLOCKS
        jae     .fail
        mov     edx, [pool_base]        ; end of the previous block
        xor     ecx, ecx
.scan:  cmp     ecx, [mem_count]
        jae     .tail
        mov     ebx, [mem_base + ecx * 4]
        sub     ebx, edx
        cmp     ebx, eax
        jae     .insert
        mov     edx, [mem_base + ecx * 4]
        add     edx, [mem_size + ecx * 4]
        inc     ecx
        jmp     .scan
.tail:  mov     ebx, [pool_end]
        sub     ebx, edx
        cmp     ebx, eax
        jb      .fail
.insert:
        mov     esi, [mem_count]
.shift: cmp     esi, ecx
        jbe     .put
        mov     ebx, [mem_base + esi * 4 - 4]
        mov     [mem_base + esi * 4], ebx
        mov     ebx, [mem_size + esi * 4 - 4]
        mov     [mem_size + esi * 4], ebx
        dec     esi
        jmp     .shift
.put:   mov     [mem_base + ecx * 4], edx
        mov     [mem_size + ecx * 4], eax
        inc     dword [mem_count]
        mov     eax, edx
        clc
        ret
.fail:  stc
        ret

; mem_free: EAX = handle (the block's address); CF if there is no such block.
mem_free:
        xor     ecx, ecx
.find:  cmp     ecx, [mem_count]
        jae     .fail
        cmp     [mem_base + ecx * 4], eax
        je      .drop
        inc     ecx
        jmp     .find
.drop:  dec     dword [mem_count]
.shift: cmp     ecx, [mem_count]
        jae     .done
        mov     ebx, [mem_base + ecx * 4 + 4]
        mov     [mem_base + ecx * 4], ebx
        mov     ebx, [mem_size + ecx * 4 + 4]
        mov     [mem_size + ecx * 4], ebx
        inc     ecx
        jmp     .shift
.done:  clc
        ret
.fail:  stc
        ret

; mem_largest: EAX = the largest gap in the pool.
mem_largest:
        xor     eax, eax
        mov     edx, [pool_base]
        xor     ecx, ecx
.scan:  cmp     ecx, [mem_count]
        jae     .tail
        mov     ebx, [mem_base + ecx * 4]
        sub     ebx, edx
        cmp     ebx, eax
        jbe     .next
        mov     eax, ebx
.next:  mov     edx, [mem_base + ecx * 4]
        add     edx, [mem_size + ecx * 4]
        inc     ecx
        jmp     .scan
.tail:  mov     ebx, [pool_end]
        sub     ebx, edx
        cmp     ebx, eax
        jbe     .done
        mov     eax, ebx
.done:  ret

; ---------------------------------------------------------------------------
; exc_entry: a CPU exception.  [esp] = vector, then for 08h and 0Ah-0Eh the
; error code, then EIP, CS, EFLAGS.  Ends the program with one line naming
; the exception and where it happened, status 128 + vector.
exc_entry:
        mov     ax, SEL_HDATA
        mov     ds, ax
        mov     es, ax
        cld
        movzx   ebx, byte [ss:esp]
        and     ebx, 0Fh
        lea     ebp, [esp + 4]
        xor     edx, edx
        xor     ecx, ecx                ; 1: there is an error code
        cmp     bl, 08h
        je      .code
        cmp     bl, 0Ah
        jb      .msg
        cmp     bl, 0Eh
        ja      .msg
.code:  mov     edx, [ss:ebp]
        add     ebp, 4
        inc     ecx
.msg:   push    ecx
        mov     edi, exc_msg
        mov     esi, str_exc_head
        call    str_put
        mov     eax, ebx
        mov     ecx, 2
        call    hex_put
        mov     esi, str_exc_open
        call    str_put
        movzx   esi, word [exc_names + ebx * 2]
        call    str_put
        mov     esi, str_exc_at
        call    str_put
        movzx   eax, word [ss:ebp + 4]
        mov     ecx, 4
        call    hex_put
        mov     al, ':'
        stosb
        mov     eax, [ss:ebp]
        mov     ecx, 8
        call    hex_put
        pop     ecx
        test    ecx, ecx
        jz      .end
        mov     esi, str_exc_code
        call    str_put
        mov     eax, edx
        mov     ecx, 4
        call    hex_put
.end:   mov     esi, str_crlf
        call    str_put
        lea     eax, [ebx + EXIT_EXCEPTION_BASE]
        mov     esi, exc_msg
        jmp     host_exit_pm

; str_put: copies the string at DS:ESI to ES:EDI with its terminating zero;
; EDI is left at the zero.
str_put:
        lodsb
        stosb
        test    al, al
        jnz     str_put
        dec     edi
        ret

; hex_put: ECX hex digits of EAX at ES:EDI; EDI advanced.
hex_put:
        push    edx
        add     edi, ecx
        push    edi
.digit: dec     edi
        mov     edx, eax
        and     edx, 0Fh
        mov     dl, [hex_digits + edx]
        mov     [edi], dl
        shr     eax, 4
        loop    .digit
        pop     edi
        pop     edx
        ret

; host_fail_rm_stack: nested mode switches used up the real-mode stacks.
host_fail_rm_stack:
        mov     al, 255
        mov     esi, msg_rm_stack
        ; fall through

; host_exit_pm: ends the program from protected mode.  AL = status, ESI =
; offset of the message for stderr, or 0.  Any stack, any nesting.
host_exit_pm:
        cli
        mov     bx, SEL_HDATA
        mov     ds, bx
        mov     [exit_status], al
        mov     [exit_msg], si
        jmp     SEL_HCODE16:.rm16
        bits    16
.rm16:  TO_REAL_MODE .rm, ..@exit_jump_seg
.rm:    mov     ax, cs
        mov     ds, ax
        mov     es, ax
        mov     ss, ax
        mov     sp, rm_stack_top
        jmp     host_shutdown_rm

; ---------------------------------------------------------------------------
; Host data.
        align   4
rm_idtr         dw 3FFh                 ; the real-mode IVT
                dd 0
irq_vectors     db 08h, 09h, 0Ah, 0Bh, 0Ch, 0Dh, 0Eh, 0Fh
                db 70h, 71h, 72h, 73h, 74h, 75h, 76h, 77h
hex_digits      db "0123456789ABCDEF"

        align   2
dpmi_table:
        dw      0000h, f_0000
        dw      0001h, f_0001
        dw      0003h, f_0003
        dw      0006h, f_0006
        dw      0007h, f_0007
        dw      0008h, f_0008
        dw      0009h, f_0009
        dw      000Ah, f_000A
        dw      000Bh, f_000B
        dw      000Ch, f_000C
        dw      0100h, f_0100
        dw      0101h, f_0101
        dw      0200h, f_0200
        dw      0201h, f_0201
        dw      0204h, f_0204
        dw      0205h, f_0205
        dw      0300h, f_0300
        dw      0301h, f_0301
        dw      0302h, f_0302
        dw      0400h, f_0400
        dw      0500h, f_0500
        dw      0501h, f_0501
        dw      0502h, f_0502
        dw      0600h, f_lock
        dw      0601h, f_lock
        dw      0602h, f_lock
        dw      0603h, f_lock
        dw      0900h, f_0900
        dw      0901h, f_0901
        dw      0902h, f_0902
        dw      0FFFFh, 0

exc_names:
        dw      exc_0, exc_1, exc_2, exc_3, exc_4, exc_5, exc_6, exc_7
        dw      exc_8, exc_9, exc_A, exc_B, exc_C, exc_D, exc_E, exc_F
exc_0           db "divide error", 0
exc_1           db "debug", 0
exc_2           db "non-maskable interrupt", 0
exc_3           db "breakpoint", 0
exc_4           db "overflow", 0
exc_5           db "bound range exceeded", 0
exc_6           db "invalid opcode", 0
exc_7           db "coprocessor not available", 0
exc_8           db "double fault", 0
exc_9           db "coprocessor segment overrun", 0
exc_A           db "invalid TSS", 0
exc_B           db "segment not present", 0
exc_C           db "stack fault", 0
exc_D           db "general protection fault", 0
exc_E           db "page fault", 0
exc_F           db "reserved", 0
str_exc_head    db "CPU exception ", 0
str_exc_open    db "h (", 0
str_exc_at      db ") at ", 0
str_exc_code    db ", error code ", 0
str_crlf        db 13, 10, 0

msg_no_xmem     db "No extended memory is free.", 13, 10, 0
msg_xms         db "The XMS driver refused its extended memory.", 13, 10, 0
msg_a20         db "Cannot turn the A20 line on.", 13, 10, 0
msg_rm_stack    db "DPMI host: too many nested switches to real mode.", 13, 10, 0

host_end:

; The host's uninitialised data, placed in the stub's bss section.
%macro HOST_BSS 0
                BSS_ALIGN 8
gdt             resb GDT_BYTES
idt             resb 256 * 8
pm_vectors      resb 256 * 8    ; per vector: offset (dd), selector (dw), pad
rm_saved        resd 256        ; real-mode vectors before the client's 0201h
rm_saved_map    resb 32         ; which of them are kept
irq_orig        resd 16         ; the IRQ vectors as they were before us
irq_rm_chain    resd 16         ; where our real-mode stubs go on to
irq_pm_set      resb 16         ; 1: the client has a handler for the IRQ
desc_used       resb POOL_COUNT
                BSS_ALIGN 4
mem_base        resd MEM_BLOCKS
mem_size        resd MEM_BLOCKS
mem_count       resd 1
pool_base       resd 1
pool_end        resd 1
host_lin        resd 1          ; linear address of this segment
gdtr            resw 3
pm_idtr         resw 3
                BSS_ALIGN 4
pm_save_esp     resd 1          ; protected-mode stack when real mode was entered
pm_save_ss      resd 1
rm_sp_top       resd 1          ; top of the free real-mode stack
rm_frame        resd 1          ; the innermost rm_invoke's structure copy
rm_target       resd 1
rm_save_esi     resd 1
xms_entry       resd 1
orig_int22      resd 1          ; DOS's termination address as our PSP had it
xms_kb          resw 1
xms_handle      resw 1
up_tmp_sp       resw 1          ; (with up_tmp_ss: a far pointer for les)
up_tmp_ss       resw 1
up_tmp_esp      resd 1
up_k            resw 1
exit_msg        resw 1
rm_kind         resb 1
rm_kind_next    resb 1          ; f_rm_call's kind while it finds the target
xms_have        resb 1
xms_locked      resb 1
a20_method      resb 1
hooks_in        resb 1
pic_mask_master resb 1
pic_mask_slave  resb 1
cpu_type        resb 1
exit_status     resb 1
exc_msg         resb 128
                BSS_ALIGN 16
rm_stack_base   resb RM_STACK_BYTES
rm_stack_top:
%endmacro

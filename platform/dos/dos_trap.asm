; dos_trap.asm - the invalid-opcode handler that lets the image run the
; instructions of later processors (dos_cpu.cpp says which and why).
;
; dos_trap_ud is a DPMI 0.9 exception handler for vector 6, installed by
; dos_cpu_install with function 0203h.  The host far-calls it with the
; registers as they were at the fault and its frame on the stack (return
; CS:EIP, error code, then the fault's EIP, CS, EFLAGS, ESP, SS), on a stack
; that may be its own.  It copies the registers and the frame into
; dos_trap_frame, moves onto a stack of the image (C++ takes the stack and
; the data to be one address space), and asks dos_cpu_emulate.  When that
; carried the instruction out, the registers and EIP/EFLAGS/ESP it left go
; back into the frame and the handler returns to the host, which goes on
; after the instruction; else everything is as it was and the handler jumps
; on to the one that was there before (the host's, which ends the program
; naming the exception).

        bits 32

DOS_TRAP_STACK_BYTES equ 8192

; Offsets from EBP after pushad, GS, ES and DS: the host's frame.
T_RET_EIP       equ 44
T_ERROR         equ 52
T_EIP           equ 56
T_CS            equ 60
T_EFLAGS        equ 64
T_ESP           equ 68
T_SS            equ 72

        section .text

        global dos_trap_ud
        global dos_trap_previous
        global dos_trap_frame
        extern dos_flat_data_sel
        extern dos_cpu_emulate
        extern dos_unchecked_gs

dos_trap_ud:
        push    ds
        push    es
        push    gs
        pushad
        mov     ebp, esp
        mov     ax, [cs:dos_flat_data_sel]
        mov     ds, ax
        mov     es, ax
        mov     gs, [dos_unchecked_gs]  ; its own stack is below the program's
        cld
        ; the eight registers, in pushad's order, then EIP, EFLAGS, ESP, CS, SS
        xor     ecx, ecx
.save:  mov     eax, [ss:ebp + ecx * 4]
        mov     [dos_trap_frame + ecx * 4], eax
        inc     ecx
        cmp     ecx, 8
        jb      .save
        mov     eax, [ss:ebp + T_EIP]
        mov     [dos_trap_frame + 32], eax
        mov     eax, [ss:ebp + T_EFLAGS]
        mov     [dos_trap_frame + 36], eax
        mov     eax, [ss:ebp + T_ESP]
        mov     [dos_trap_frame + 40], eax
        movzx   eax, word [ss:ebp + T_CS]
        mov     [dos_trap_frame + 44], eax
        movzx   eax, word [ss:ebp + T_SS]
        mov     [dos_trap_frame + 48], eax

        mov     [dos_trap_host_esp], esp
        mov     [dos_trap_host_ss], ss
        mov     ax, ds
        mov     ss, ax
        mov     esp, dos_trap_stack_top
        push    dos_trap_frame
        call    dos_cpu_emulate
        lss     esp, [dos_trap_host_esp]
        test    eax, eax
        jz      .chain

        xor     ecx, ecx
.back:  mov     eax, [dos_trap_frame + ecx * 4]
        mov     [ss:ebp + ecx * 4], eax
        inc     ecx
        cmp     ecx, 8
        jb      .back
        mov     eax, [dos_trap_frame + 32]
        mov     [ss:ebp + T_EIP], eax
        mov     eax, [dos_trap_frame + 36]
        mov     [ss:ebp + T_EFLAGS], eax
        mov     eax, [dos_trap_frame + 40]
        mov     [ss:ebp + T_ESP], eax
        popad
        pop     gs
        pop     es
        pop     ds
        retf

.chain: popad
        pop     gs
        pop     es
        pop     ds
        jmp     far [cs:dos_trap_previous]

        section .data
        align 4
; The handler 0202h gave before ours: offset, then selector.
dos_trap_previous:
        dd      0
        dw      0, 0

        section .bss
        align 16
dos_trap_frame:
        resd    13
dos_trap_host_esp:
        resd    1
dos_trap_host_ss:
        resd    1
        alignb  16
dos_trap_stack:
        resb    DOS_TRAP_STACK_BYTES
dos_trap_stack_top:

        section .note.GNU-stack noalloc noexec nowrite progbits

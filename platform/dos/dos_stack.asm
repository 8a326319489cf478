; dos_stack.asm - __morestack, where a function that finds the stack past
; its limit goes (dos_stack.cpp).
;
; The caller has pushed its frame size and argument size and called: its
; stack is nearly spent.  The end of the program runs on a stack of its
; own, with the unchecked GS, and never comes back.

        bits 32

DOS_OVERFLOW_STACK_BYTES equ 16384

        section .text

        global __morestack
        extern dos_stack_overflow
        extern dos_unchecked_gs

__morestack:
        cli
        mov esp, dos_overflow_stack + DOS_OVERFLOW_STACK_BYTES
        mov gs, [dos_unchecked_gs]
        sti
        cld
        call dos_stack_overflow
.hang:  jmp .hang

        section .bss
        alignb 16
dos_overflow_stack:
        resb DOS_OVERFLOW_STACK_BYTES

        section .note.GNU-stack noalloc noexec nowrite progbits

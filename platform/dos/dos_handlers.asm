; dos_handlers.asm - the interrupt entries behind pc_handler_ptr.
;
; The toolkit's interrupt handlers are plain C++ functions.  Each one is
; installed through a stub of its own (a slot of dos_handler_fns): the stub
; keeps every register, loads the flat data selector into DS, ES and FS and
; the selector of no stack limit into GS (dos_stack.cpp: a handler may run on
; a stack below the program's),
; moves onto a stack of the image when the host entered it on another stack
; segment (C++ takes the stack and the data to be one address space), calls
; the function and returns with iretd.  A stub entered on the image's own
; stack (an interrupt that came in on the tail of another) stays on it; one
; that nests inside another on a host stack moves in below the outer one's
; frame (dos_irq_top), so the two never share bytes.
;
; The slots are defined here alone: their count (dos_handler_slots), each
; one's function (dos_handler_fns, zero while free) and stub entry
; (dos_handler_stubs), all read by pc_handler_ptr (dos_pc.cpp).

        bits 32

DOS_HANDLER_SLOTS equ 8
DOS_IRQ_STACK_BYTES equ 16384

        section .text

        global dos_handler_slots
        global dos_handler_stubs
        global dos_handler_fns
        extern dos_flat_data_sel
        extern dos_unchecked_gs

%macro STUB 1
dos_stub_%1:
        push dword %1
        jmp dos_stub_common
%endmacro

%assign slot 0
%rep DOS_HANDLER_SLOTS
        STUB slot
%assign slot slot + 1
%endrep

dos_stub_common:
        pushad
        push ds
        push es
        push fs
        push gs
        mov ebx, [esp + 48]         ; the slot, pushed by the stub
        mov ax, [cs:dos_flat_data_sel]
        mov ds, ax
        mov es, ax
        mov fs, ax
        mov gs, [dos_unchecked_gs]
        xor ecx, ecx
        mov cx, ss
        mov edx, esp
        cmp cx, ax
        je .on_our_stack
        mov ss, ax
        mov esp, [dos_irq_top]
.on_our_stack:
        and esp, -16
        sub esp, 4
        push dword [dos_irq_top]
        push ecx                    ; the stack the host entered on
        push edx
        mov [dos_irq_top], esp      ; an interrupt that nests moves in below
        cld
        call [dos_handler_fns + ebx * 4]
        pop edx
        pop ecx
        pop dword [dos_irq_top]
        mov ss, cx
        mov esp, edx                ; no interrupt comes between the two
        pop gs
        pop fs
        pop es
        pop ds
        popad
        add esp, 4
        iretd

        section .rodata
        align 4
; How many slots there are.
dos_handler_slots:
        dd DOS_HANDLER_SLOTS

        section .data
        align 4
; The entry of each slot's stub.
dos_handler_stubs:
%assign slot 0
%rep DOS_HANDLER_SLOTS
        dd dos_stub_ %+ slot
%assign slot slot + 1
%endrep

; Where the next switch onto the image's interrupt stack puts ESP.
dos_irq_top:
        dd dos_irq_stack + DOS_IRQ_STACK_BYTES

        section .bss
        alignb 4
; The function each slot's stub calls.
dos_handler_fns:
        resd DOS_HANDLER_SLOTS
        alignb 16
dos_irq_stack:
        resb DOS_IRQ_STACK_BYTES

        section .note.GNU-stack noalloc noexec nowrite progbits

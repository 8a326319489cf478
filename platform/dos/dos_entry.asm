; dos_entry.asm - the image's entry and the calls into the DPMI host.
;
; _start is entered with flat selectors in every segment register, the stack
; at the top of the image's block and EBX pointing at the DosStart block
; (dos_start.h).  It sets up the stack's limit (dos_stack_start, before any
; function that checks it) and hands the block to dos_crt_start, which never
; returns.

        bits 32
        section .text.start progbits alloc exec

        global _start
        global dos_int31
        global dos_terminate
        extern dos_crt_start
        extern dos_stack_start

_start:
        cld
        and esp, -16
        mov esi, ebx
        call dos_stack_start
        test eax, eax
        jnz .limit
        mov eax, 255                ; no selector for the limit: nothing can run
        push eax
        call dos_terminate
.limit: sub esp, 12                 ; the call below finds a 16-byte aligned stack
        push esi
        call dos_crt_start
.hang:  jmp .hang

        section .text

; int dos_int31(DosRegs* r)
;   loads EAX, EBX, ECX, EDX, ESI, EDI from r, calls the host, stores them
;   back; returns 1 when the host set the carry flag, else 0.
dos_int31:
        push ebp
        push ebx
        push esi
        push edi
        mov ebp, [esp + 20]
        mov eax, [ebp + 0]
        mov ebx, [ebp + 4]
        mov ecx, [ebp + 8]
        mov edx, [ebp + 12]
        mov esi, [ebp + 16]
        mov edi, [ebp + 20]
        push ebp
        int 31h
        pop ebp                     ; pop and mov leave the flags alone
        mov [ebp + 0], eax
        mov [ebp + 4], ebx
        mov [ebp + 8], ecx
        mov [ebp + 12], edx
        mov [ebp + 16], esi
        mov [ebp + 20], edi
        sbb eax, eax
        neg eax
        pop edi
        pop esi
        pop ebx
        pop ebp
        ret

; void dos_terminate(int status)
;   int 21h AH=4Ch from protected mode: the host ends the program.
dos_terminate:
        mov eax, [esp + 4]
        mov ah, 4Ch
        int 21h
.hang:  jmp .hang

        section .note.GNU-stack noalloc noexec nowrite progbits

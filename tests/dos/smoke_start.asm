; smoke_start.asm - entry of the DOS smoke programs (tests only; the
; runtime's _start is platform/dos's).  Calls smoke_main(DosStart*) and ends
; with its result as the exit status.  Also the IRQ 0 handler of the tick
; smoke: counts, then chains to the saved handler as an interrupt would.
        bits    32
        section .text.start progbits alloc exec
        global  _start
        extern  smoke_main
_start:
        mov     ax, ds
        mov     [smoke_data_sel], ax
        ; The toolkit's modules (the cp949 program links one) are compiled
        ; to compare ESP with a limit at GS:30h on entry; GS gets a segment
        ; of 64 zero bytes, no limit.  The smoke programs' own code does
        ; not check.
        push    ebx
        mov     ax, 000Ah               ; a data selector like DS
        mov     bx, ds
        int     31h
        jc      .no_gs
        mov     bx, ax
        mov     edx, smoke_gs_block     ; its base
        mov     ecx, edx
        shr     ecx, 16
        mov     ax, 0007h
        int     31h
        jc      .no_gs
        xor     ecx, ecx                ; its limit: 63
        mov     edx, 63
        mov     ax, 0008h
        int     31h
        jc      .no_gs
        mov     gs, bx
.no_gs: pop     ebx
        sub     esp, 12                 ; the call finds ESP 16-byte aligned
        push    ebx
        call    smoke_main
        mov     ah, 4Ch
        int     21h

        section .text
; Where a check that found the stack past its limit would go: with no
; limit, never.
        global  __morestack
__morestack:
        mov     ax, 4CFEh
        int     21h

        global  smoke_tick_stub
smoke_tick_stub:
        push    ds
        push    eax
        mov     ax, [cs:smoke_data_sel] ; CS has base 0: the variable's address
        mov     ds, ax
        inc     dword [smoke_tick_count]
        pushfd                          ; entered with DF set: C code here would
        pop     eax                     ; copy backwards
        test    eax, 400h
        jz      .df_clear
        inc     dword [smoke_tick_df]
.df_clear:
        pop     eax
        pop     ds
        pushfd                          ; flags, CS, EIP: the frame the saved
        call    far [cs:smoke_tick_saved] ; handler's iretd returns through
        iretd

; A protected-mode software interrupt handler (0205h): counts and returns.
        global  smoke_soft_stub
smoke_soft_stub:
        push    ds
        push    eax
        mov     ax, [cs:smoke_data_sel]
        mov     ds, ax
        inc     dword [smoke_soft_count]
        pop     eax
        pop     ds
        iretd

        section .data
        align   16
smoke_gs_block:
        times 64 db 0
        global  smoke_soft_count
smoke_soft_count:
        dd      0
        global  smoke_tick_saved
        global  smoke_tick_count
        global  smoke_tick_df
        global  smoke_data_sel
        align   4
smoke_tick_saved:
        dd      0                       ; offset
        dd      0                       ; selector
smoke_tick_count:
        dd      0
smoke_tick_df:
        dd      0
smoke_data_sel:
        dw      0

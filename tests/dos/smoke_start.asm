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
        sub     esp, 12                 ; the call finds ESP 16-byte aligned
        push    ebx
        call    smoke_main
        mov     ah, 4Ch
        int     21h

        section .text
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

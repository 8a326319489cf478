; fakedpmi.asm - FAKEDPMI.COM, a stand-in DPMI host for the tests: stays
; resident and answers int 2Fh AX=1687h, so that the stub's use of a host
; that is there can be tried where DOSBox has none.
;   FAKEDPMI 16    a host that offers 16-bit clients only
;   FAKEDPMI FAIL  a 32-bit host whose mode switch entry fails (it also asks
;                  for private data, which the stub must allocate)
; When asked, it makes the caller's standard error a copy of its standard
; output, so that the stub's one-line refusal lands in a redirected file.
        cpu     386
        bits    16
        org     100h
start:  jmp     install

old2f   dd      0
mode    db      0                       ; 1: 16-bit only; 2: the entry fails

handler:
        cmp     ax, 1687h
        je      .ours
        jmp     far [cs:old2f]
.ours:  push    bx
        push    cx
        mov     ah, 46h                 ; force duplicate: handle 2 = handle 1
        mov     bx, 1
        mov     cx, 2
        int     21h
        pop     cx
        pop     bx
        xor     ax, ax                  ; a host is there
        xor     bx, bx
        xor     si, si
        cmp     byte [cs:mode], 1
        je      .answer
        mov     bx, 1                   ; 32-bit clients
        mov     si, 10h                 ; 16 paragraphs of private data
.answer:
        mov     cl, 3                   ; a 386
        mov     dx, 005Ah               ; version 0.90
        push    cs
        pop     es
        mov     di, entry
        iret

entry:  stc                             ; the switch failed
        retf

install:
        mov     si, 81h
.blank: lodsb
        cmp     al, ' '
        je      .blank
        mov     byte [mode], 1
        cmp     al, '1'
        je      .hook
        mov     byte [mode], 2
.hook:  mov     ax, 352Fh
        int     21h
        mov     [old2f], bx
        mov     [old2f + 2], es
        mov     dx, handler
        mov     ax, 252Fh
        int     21h
        mov     dx, install + 15        ; keep the PSP and the handler
        shr     dx, 4
        mov     ax, 3100h
        int     21h

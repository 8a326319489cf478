; ivtdump.asm - IVTDUMP.COM: writes what a DOS program leaves behind for the
; next one: the IRQ vectors (08h-0Fh, 70h-77h), vector 66h, the PIC masks,
; whether A20 is on and the largest free XMS block in KB (0 without XMS),
; one value a line in hex.  The tests run it before
; and after a program and compare.
        cpu     386
        bits    16
        org     100h
        cld
        xor     ax, ax
        mov     es, ax
        mov     si, vectors
.vec:   lodsb
        cmp     al, 0FFh
        je      .pic
        movzx   bx, al
        shl     bx, 2
        mov     eax, [es:bx]
        mov     cx, 8
        call    put_hex
        jmp     .vec
.pic:   in      al, 21h
        mov     ah, al
        in      al, 0A1h
        movzx   eax, ax
        mov     cx, 4
        call    put_hex
        ; A20: does FFFF:0510h alias 0000:0500h?
        push    ds
        xor     ax, ax
        mov     ds, ax
        dec     ax
        mov     es, ax
        mov     bl, [ds:0500h]
        mov     bh, [es:0510h]
        mov     byte [ds:0500h], 0
        mov     byte [es:0510h], 0FFh
        mov     al, [ds:0500h]
        mov     [es:0510h], bh
        mov     [ds:0500h], bl
        pop     ds
        xor     ah, ah
        cmp     al, 0FFh
        setne   al                      ; 1: no wrap, A20 on
        movzx   eax, al
        mov     cx, 1
        call    put_hex
        ; XMS: the largest free block, so that a block left allocated shows.
        mov     ax, 4300h
        int     2Fh
        cmp     al, 80h
        jne     .xms_done
        mov     ax, 4310h
        int     2Fh
        mov     [xms], bx
        mov     [xms + 2], es
        mov     ah, 08h
        xor     bl, bl
        call    far [xms]
        mov     [xms_free], ax
.xms_done:
        movzx   eax, word [xms_free]
        mov     cx, 4
        call    put_hex
        mov     ax, 4C00h
        int     21h

; put_hex: CX hex digits of EAX, then CR LF, to standard output.
put_hex:
        mov     edx, eax
        mov     bx, cx
        shl     bx, 2
        mov     cl, 32
        sub     cl, bl
        shl     edx, cl                 ; the digits wanted at the top
        mov     cx, bx
        shr     cx, 2
.digit: rol     edx, 4
        mov     al, dl
        and     al, 0Fh
        add     al, '0'
        cmp     al, '9'
        jbe     .out
        add     al, 'A' - '9' - 1
.out:   push    dx
        mov     dl, al
        mov     ah, 02h
        int     21h
        pop     dx
        loop    .digit
        mov     ah, 02h
        mov     dl, 13
        int     21h
        mov     dl, 10
        int     21h
        ret

xms     dd 0
xms_free dw 0
vectors db 08h, 09h, 0Ah, 0Bh, 0Ch, 0Dh, 0Eh, 0Fh
        db 70h, 71h, 72h, 73h, 74h, 75h, 76h, 77h, 66h, 0FFh

; err2out.asm - ERR2OUT.COM, a test helper: runs a program with its standard
; error going where standard output goes, so that `ERR2OUT PROG ARGS > FILE`
; keeps both (COMMAND.COM redirects only standard output).  Ends with the
; program's exit status, or 254 when it cannot be started.
;   nasm -f bin err2out.asm -o ERR2OUT.COM

        org 100h

start:
        mov sp, stack_top
        mov ah, 4Ah                 ; keep only this program's 64 KB
        mov bx, 1000h
        int 21h

        mov ah, 46h                 ; handle 2 becomes a copy of handle 1
        mov bx, 1
        mov cx, 2
        int 21h

        ; The first word of the tail is the program, the rest its tail.
        mov si, 81h
        xor cx, cx
        mov cl, [80h]
        mov di, program
.skip:  jcxz .named
        lodsb
        dec cx
        cmp al, ' '
        je .skip
        cmp al, 9
        je .skip
.name:  cmp al, 13
        je .named
        stosb
        jcxz .named
        lodsb
        dec cx
        cmp al, ' '
        je .named
        cmp al, 9
        jne .name
.named: mov byte [di], 0
        cmp di, program
        je .fail
        ; The rest, blanks and all, with its length and a carriage return.
        mov di, tail + 1
        rep movsb
        mov al, 13
        stosb
        mov ax, di
        sub ax, tail + 2
        mov [tail], al

        mov [params + 4], cs
        mov [params + 8], cs
        mov [params + 12], cs
        mov ax, 4B00h
        mov dx, program
        mov bx, params
        int 21h
        cli
        mov ax, cs                  ; DOS 2 loses SS:SP across EXEC
        mov ss, ax
        mov sp, stack_top
        sti
        jc .fail
        mov ah, 4Dh
        int 21h
        mov ah, 4Ch
        int 21h
.fail:  mov ah, 40h
        mov bx, 1
        mov cx, failed_len
        mov dx, failed
        int 21h
        mov ax, 4CFEh
        int 21h

failed  db "err2out: the program cannot be started", 13, 10
failed_len equ $ - failed

params  dw 0                        ; environment: the parent's
        dw tail, 0                  ; command tail
        dw fcb, 0                   ; first FCB
        dw fcb, 0                   ; second FCB
fcb     times 16 db 0
program times 128 db 0
tail    times 130 db 0
        times 512 db 0
stack_top:

; hfrun.asm - HFRUN.COM, the real-mode helper `hanframe dos` puts on drive
; D: and DOS runs: it starts the program with handle 1 in D:\OUT.TXT and
; handle 2 in D:\ERR.TXT, and writes D:\ST.TXT: the program's exit status,
; then 0 (or DOS's error, then 1, when the program could not be started).
; The program's path (ASCIIZ, 128 bytes) and its command tail (a length,
; the text and a carriage return, 128 bytes) follow the code, where
; dos_helper_image puts them.  The tool holds these bytes
; (tools/hanframe/dos/dos_helper.cpp); a test assembles this file and
; compares.
;   nasm -f bin -o HFRUN.COM hfrun.asm
        org 100h
start:  mov sp, stack_top
        mov ah, 4Ah                 ; keep 64 KB, the rest for the program
        mov bx, 1000h
        int 21h
        mov dx, out_name
        mov cx, 1
        call redirect
        mov dx, err_name
        mov cx, 2
        call redirect
        mov [params + 4], cs        ; the segments of the tail and the FCBs
        mov [params + 8], cs
        mov [params + 12], cs
        mov ax, 4B00h               ; load and run
        mov dx, program
        mov bx, params
        int 21h
        cli
        mov bx, cs                  ; DOS 2 loses SS:SP across EXEC
        mov ss, bx
        mov sp, stack_top
        sti
        mov byte [status + 1], 1
        mov [status], al
        jc .write
        mov ah, 4Dh                 ; the program's exit status
        int 21h
        mov [status], al
        mov byte [status + 1], 0
.write: mov ah, 3Ch
        xor cx, cx
        mov dx, status_name
        int 21h
        jc .end
        mov bx, ax
        mov ah, 40h
        mov cx, 2
        mov dx, status
        int 21h
        mov ah, 3Eh
        int 21h
.end:   mov ax, 4C00h
        int 21h

redirect:                           ; handle CX becomes the new file DX
        push cx
        mov ah, 3Ch
        xor cx, cx
        int 21h
        pop cx
        jc .done
        mov bx, ax
        mov ah, 46h
        int 21h
        mov ah, 3Eh
        int 21h
.done:  ret

status      db 0, 0
params      dw 0, tail, 0, fcb, 0, fcb, 0   ; EXEC's block: environment, tail, two FCBs
fcb         times 16 db 0
out_name    db "D:\OUT.TXT", 0
err_name    db "D:\ERR.TXT", 0
status_name db "D:\ST.TXT", 0
program     equ $                   ; the path field (128 bytes)
tail        equ program + 128       ; the command-tail field (128 bytes)
stack_top   equ tail + 128 + 1024

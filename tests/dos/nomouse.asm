; nomouse.asm - NOMOUSE.COM, a test helper: leaves the PC without a mouse
; driver, as one that never loaded one.  `NOMOUSE` sets the interrupt 33h
; vector to 0000:0000, as a PC whose BIOS fills unused vectors with zeros;
; `NOMOUSE I` points it at an IRET that stays resident, as a BIOS that
; points them at a dummy handler.  A program started after it finds no
; driver: its reset (AX = 0) comes back with AX still 0.
;   nasm -f bin nomouse.asm -o NOMOUSE.COM

        org 100h

start:
        mov al, [80h]               ; the tail's length
        or al, al
        jz .zero
        mov ah, 25h                 ; vector 33h = DS:DX, the IRET below
        mov al, 33h
        mov dx, dummy
        int 21h
        mov ax, 3100h               ; stay resident: the PSP and the IRET
        mov dx, (dummy - start + 100h + 15) / 16 + 1
        int 21h
.zero:
        push ds
        xor dx, dx
        mov ds, dx
        mov ax, 2533h               ; vector 33h = 0000:0000
        int 21h
        pop ds
        mov ax, 4C00h
        int 21h

dummy:  iret

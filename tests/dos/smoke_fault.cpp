// smoke_fault.cpp - a CPU exception in the client, chosen by the command
// line (UD invalid opcode, GP general protection, DE divide error).  The
// host is to end the program with one line naming the exception and its
// address, and status 128 + vector.  RX instead has DOS end the program
// from real mode (int 21h AH=4Ch through 0300h, as Ctrl+C or a critical
// error's Abort would): status 7, and the host must still clean up.  Standard error is first made a copy
// of standard output so that the line lands in a redirected file.
#include "smoke.h"

extern "C" int smoke_main(const DosStart* start)
{
    if (!smoke_init())
        return 2;
    DosRealRegs rm{};
    rm.eax = 0x4600;  // force duplicate: handle 2 becomes handle 1
    rm.ebx = 1;
    rm.ecx = 2;
    smoke_dos(rm);

    const std::uint8_t* tail = smoke_linear<std::uint8_t>(start->psp_segment * 16u + 0x80);
    char what[3] = {0, 0, 0};
    for (int i = 1, n = 0; i <= tail[0] && n < 2; i++)
        if (tail[i] != ' ')
            what[n++] = static_cast<char>(tail[i]);
    smoke_puts("fault ");
    smoke_puts(what);
    smoke_puts("\r\n");

    if (what[0] == 'U' && what[1] == 'D')
        asm volatile("ud2");
    if (what[0] == 'G' && what[1] == 'P')
        asm volatile("movw $0x1234, %%ax\n\tmovw %%ax, %%ds" ::: "eax");
    if (what[0] == 'D' && what[1] == 'E')  // in assembly: the compiler may turn 1 / x into x == 1
        asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\txorl %%edx, %%edx\n\tdivl %%ecx" ::: "eax", "ecx", "edx");
    if (what[0] == 'R' && what[1] == 'X') {
        DosRealRegs end{};
        end.eax = 0x4C07;
        smoke_dos(end);
    }
    smoke_puts("no fault\r\n");
    return 0;
}

// dos_process.cpp - the process calls beneath newlib: getpid and kill
// (where raise and abort end), and what DOS has not (fork, execve, wait,
// link, fcntl), each failing with ENOSYS.
#include <cerrno>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/dos/dos_rt.h"

extern "C" {

int getpid()
{
    return 1;
}

/* raise() and abort() end here when no handler takes the signal. */
int kill(int pid, int sig)
{
    if (pid != 1)
        return dos_sys_fail(ESRCH);
    if (sig == 0)
        return 0;
    switch (sig) {
    case SIGABRT: dos_fatal("abnormal program termination");
    case SIGFPE: dos_fatal("floating-point exception");
    case SIGSEGV: dos_fatal("segmentation fault");
    case SIGILL: dos_fatal("illegal instruction");
    case SIGINT: dos_fatal("interrupted");
    default: dos_fatal("ended by a signal");
    }
}

int fork()
{
    return dos_sys_fail(ENOSYS);
}

int execve(const char*, char* const*, char* const*)
{
    return dos_sys_fail(ENOSYS);
}

int wait(int*)
{
    return dos_sys_fail(ENOSYS);
}

int link(const char*, const char*)
{
    return dos_sys_fail(ENOSYS);
}

int fcntl(int, int, ...)
{
    return dos_sys_fail(ENOSYS);
}

} // extern "C"

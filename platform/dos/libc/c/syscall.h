/* syscall.h - the futex call the C++ library's atomic waits name.  Only a
 * second thread would wait; the runtime's syscall fails with ENOSYS. */
#ifndef HF_DOS_SYSCALL_H
#define HF_DOS_SYSCALL_H
#define SYS_futex 240
#ifdef __cplusplus
extern "C"
#endif
long syscall(long number, ...);
#endif

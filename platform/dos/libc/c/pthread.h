/* pthread.h - newlib's, and the waits on a given clock that the C++
 * library's mutex and lock wrappers name (POSIX 2024). */
#ifndef HF_DOS_PTHREAD_H
#define HF_DOS_PTHREAD_H
#include_next <pthread.h>
#ifdef __cplusplus
extern "C" {
#endif
int pthread_cond_clockwait(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
int pthread_mutex_clocklock(pthread_mutex_t*, clockid_t, const struct timespec*);
int pthread_rwlock_clockrdlock(pthread_rwlock_t*, clockid_t, const struct timespec*);
int pthread_rwlock_clockwrlock(pthread_rwlock_t*, clockid_t, const struct timespec*);
#ifdef __cplusplus
}
#endif
#endif

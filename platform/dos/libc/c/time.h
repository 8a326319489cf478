/* time.h - newlib's, and C11's timespec_get, which newlib 3.3 lacks (the
 * runtime gives it). */
#ifndef HF_DOS_TIME_H
#define HF_DOS_TIME_H
#include_next <time.h>
#ifndef TIME_UTC
#define TIME_UTC 1
#ifdef __cplusplus
extern "C"
#endif
int timespec_get(struct timespec* ts, int base);
#endif
#endif

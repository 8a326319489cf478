// dos_assert.cpp - where a failed assert() ends on DOS: one line,
// "NAME: FILE:LINE: FUNCTION: assertion 'EXPRESSION' failed", the text mode
// back and status 255, as every fatal error of the runtime (newlib's own
// prints through a printf of its own, then aborts).
#include "platform/dos/dos_rt.h"

/* The link gives newlib and the program this for __assert_func
 * (--wrap, toolchain.cmake). */
extern "C" [[noreturn]] void __wrap___assert_func(const char* file, int line, const char* function, const char* expression)
{
    dos_fatalf("%s:%d: %s%sassertion '%s' failed", file ? file : "?", line, function ? function : "",
               function ? ": " : "", expression ? expression : "?");
}

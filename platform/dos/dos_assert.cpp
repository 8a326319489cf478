// dos_assert.cpp - where a failed assert() ends on DOS: one line,
// "NAME: FILE:LINE: FUNCTION: assertion 'EXPRESSION' failed", the text mode
// back and status 255, as every fatal error of the runtime (newlib's own
// prints through a printf of its own, then aborts).  The program's asserts
// and newlib's come through __assert_func, the C++ library's (built for a
// Linux C library) through __assert_fail.
#include "platform/dos/dos_rt.h"

/* The link gives newlib and the program this for __assert_func
 * (--wrap, toolchain.cmake). */
extern "C" [[noreturn]] void __wrap___assert_func(const char* file, int line, const char* function, const char* expression)
{
    dos_fatalf("%s:%d: %s%sassertion '%s' failed", file ? file : "?", line, function ? function : "",
               function ? ": " : "", expression ? expression : "?");
}

extern "C" [[noreturn]] void __assert_fail(const char* expression, const char* file, unsigned line,
                                           const char* function)
{
    __wrap___assert_func(file, static_cast<int>(line), function, expression);
}

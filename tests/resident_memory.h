// resident_memory.h - the resident memory of the test process, for the load
// tests: measured before and after a load, it shows whether the load made
// the process grow.
#pragma once

#include <cstdio>
#include <unistd.h>

/* test_resident_kb:
 *  the resident set of this process in KB (the second field of
 *  /proc/self/statm, in pages); 0 when it cannot be read.
 */
inline long test_resident_kb()
{
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return 0;
    long size = 0, resident = 0;
    const int got = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

/* Growth of the resident set that counts as none: the allocator and the
 * C library may touch a few more pages of what they already hold. */
constexpr long TEST_RESIDENT_SLACK_KB = 512;

/* Whether the resident set tells growth at all: AddressSanitizer keeps
 * freed blocks in its quarantine, resident, for a while, and the other
 * sanitizers have shadow memory of their own; their builds report the
 * figures but do not judge them (LeakSanitizer finds leaks there). */
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool TEST_RESIDENT_TELLS = false;
#else
constexpr bool TEST_RESIDENT_TELLS = true;
#endif

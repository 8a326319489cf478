// dos_clock.cpp - the clock beneath newlib and std::chrono:
// gettimeofday, clock_gettime and timespec_get from DOS's date and time
// (int 21h 2Ah, 2Ch), times (clock) and CLOCK_MONOTONIC from the BIOS tick
// count.  DOS's clock is local time; with no time zone known it is taken
// as UTC.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <sys/time.h>
#include <sys/times.h>

#include "platform/dos/dos_rt.h"
#include "platform/pc.h"

namespace {

/* dos_date_time:
 *  DOS's date and time (int 21h 2Ah, 2Ch) as seconds since 1970 and
 *  hundredths; the date is read again after the time, so that a midnight
 *  in between does not give the old day's date with the new day's time.
 */
void dos_date_time(long long* seconds, int* hundredths)
{
    DosRealRegs date{}, clock{}, again{};
    do {
        date = DosRealRegs{};
        date.eax = 0x2A00;
        dos_int21(&date);
        clock = DosRealRegs{};
        clock.eax = 0x2C00;
        dos_int21(&clock);
        again = DosRealRegs{};
        again.eax = 0x2A00;
        dos_int21(&again);
    } while ((again.edx & 0xFFFF) != (date.edx & 0xFFFF) || (again.ecx & 0xFFFF) != (date.ecx & 0xFFFF));
    std::tm t{};
    t.tm_year = static_cast<int>(date.ecx & 0xFFFF) - 1900;
    t.tm_mon = static_cast<int>((date.edx >> 8) & 0xFF) - 1;
    t.tm_mday = static_cast<int>(date.edx & 0xFF);
    t.tm_hour = static_cast<int>((clock.ecx >> 8) & 0xFF);
    t.tm_min = static_cast<int>(clock.ecx & 0xFF);
    t.tm_sec = static_cast<int>((clock.edx >> 8) & 0xFF);
    *seconds = dos_seconds_of(t);
    *hundredths = static_cast<int>(clock.edx & 0xFF) % 100;
}

/* dos_ticks:
 *  BIOS clock ticks (65536 / 1193182 s each) since the first call: the
 *  count at 0040:006Ch, which starts again at midnight, with a day added
 *  each time it is seen to have gone back.
 */
std::uint64_t dos_ticks()
{
    constexpr std::uint32_t DOS_TICKS_PER_DAY = 0x1800B0;
    static std::uint32_t first = 0, last = 0;
    static std::uint64_t days = 0;
    static bool started = false;
    std::uint32_t now;
    std::memcpy(&now, pc_phys_ptr(0x46C), sizeof now);
    if (!started) {
        first = last = now;
        started = true;
    }
    if (now < last)
        days++;
    last = now;
    return days * DOS_TICKS_PER_DAY + now - first;
}

} // namespace

extern "C" {

int gettimeofday(struct timeval* tv, void*)
{
    long long seconds;
    int hundredths;
    dos_date_time(&seconds, &hundredths);
    if (tv) {
        tv->tv_sec = seconds;
        tv->tv_usec = hundredths * 10000;
    }
    return 0;
}

int clock_gettime(clockid_t clock, struct timespec* ts)
{
    if (!ts)
        return dos_sys_fail(EFAULT);
    if (clock == CLOCK_REALTIME) {
        long long seconds;
        int hundredths;
        dos_date_time(&seconds, &hundredths);
        ts->tv_sec = seconds;
        ts->tv_nsec = hundredths * 10000000L;
        return 0;
    }
    if (clock == CLOCK_MONOTONIC) {
        /* 1193182 / 65536 ticks a second. */
        const std::uint64_t ns = dos_ticks() * 65536ull * 1000000000ull / 1193182ull;
        ts->tv_sec = static_cast<time_t>(ns / 1000000000ull);
        ts->tv_nsec = static_cast<long>(ns % 1000000000ull);
        return 0;
    }
    return dos_sys_fail(EINVAL);
}

int timespec_get(struct timespec* ts, int base)
{
    return base == TIME_UTC && clock_gettime(CLOCK_REALTIME, ts) == 0 ? base : 0;
}

/* clock() divides by CLOCKS_PER_SEC: times' unit is the same. */
clock_t times(struct tms* t)
{
    const auto elapsed = static_cast<clock_t>(dos_ticks() * 65536ull * CLOCKS_PER_SEC / 1193182ull);
    if (t) {
        t->tms_utime = elapsed;
        t->tms_stime = 0;
        t->tms_cutime = 0;
        t->tms_cstime = 0;
    }
    return elapsed;
}

} // extern "C"

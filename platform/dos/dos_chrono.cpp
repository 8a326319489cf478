// dos_chrono.cpp - the clocks of std::chrono on DOS.
//
// libstdc++'s own system_clock::now and steady_clock::now call
// clock_gettime with a Linux C library's 32-bit struct timespec; newlib's
// has a 64-bit time_t.  These take their place in the link, on the
// runtime's clock_gettime (dos_sys.cpp): DOS's date and time for the
// system clock, the BIOS tick count for the steady one.
#include <chrono>
#include <ctime>

namespace std::chrono::_V2 {

system_clock::time_point system_clock::now() noexcept
{
    struct timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return time_point(duration(chrono::seconds(ts.tv_sec) + chrono::nanoseconds(ts.tv_nsec)));
}

steady_clock::time_point steady_clock::now() noexcept
{
    struct timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return time_point(duration(chrono::seconds(ts.tv_sec) + chrono::nanoseconds(ts.tv_nsec)));
}

} // namespace std::chrono::_V2

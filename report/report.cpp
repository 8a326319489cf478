// report.cpp - the one printer of "NAME: message" lines.
#include "report/report.h"

#include <cstdio>
#include <cstddef>

namespace {

// Keeps one program name and one output stream for the whole process, and every message passes
// through report_vline, which reads both at the time of the call.
char report_program_name[64] = "hanframe";
std::FILE* report_stream = nullptr;
// Tells a stream never chosen, which means stderr, from one set to nullptr, which means silence.
bool report_stream_set = false;

} // namespace

void report_set_name(const char* name)
{
    if (!name || !*name)
        return;
    std::size_t n = 0;
    // Stops at 63 bytes, leaving the last for the terminator.
    for (; name[n] && n < sizeof report_program_name - 1; n++)
        report_program_name[n] = name[n];
    report_program_name[n] = 0;
}

const char* report_name()
{
    return report_program_name;
}

void report_set_stream(std::FILE* out)
{
    report_stream = out;
    report_stream_set = true;
}

void report_vline(const char* format, va_list args)
{
    std::FILE* out = report_stream_set ? report_stream : stderr;
    if (!out)
        return;
    std::fprintf(out, "%s: ", report_program_name);
    std::vfprintf(out, format, args);
    std::fputc('\n', out);
}

int report_fail(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report_vline(format, args);
    va_end(args);
    return REPORT_FAIL_STATUS;
}

int report_usage(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report_vline(format, args);
    va_end(args);
    return REPORT_USAGE_STATUS;
}

void report_warn(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    report_vline(format, args);
    va_end(args);
}

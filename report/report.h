// report.h - the one-line messages of hanframe's programs, tools and
// modules: "NAME: message" on standard error, NAME being the running
// program's or command's own.
//
// A program's runner sets the name from its command line, so a warning
// from a module (a font or picture file that cannot be read) names the
// program the user started, not the toolkit.
#pragma once

#include <cstdarg>
#include <cstdio>

/* report_set_name:
 *  The name put before every message from now on ("hanframe-demo",
 *  "hanframe iconv", "DEMO"); "hanframe" until it is set.  The string is
 *  copied (at most 63 bytes of it).
 */
void report_set_name(const char* name);

/* report_name:
 *  The name put before every message.
 */
const char* report_name();

/* report_set_stream:
 *  Where the lines go from now on: standard error until it is set;
 *  nullptr silences them (a fuzz target that feeds bad input by the
 *  million).
 */
void report_set_stream(std::FILE* out);

/* The exit statuses of every program and command: 0 it did what it was
 * asked; REPORT_FAIL_STATUS it could not (a file, a font, the text, the
 * machine); REPORT_USAGE_STATUS the command line is wrong (an unknown
 * option, command or argument, one missing or one too many, a value that
 * is not one the option takes), and nothing was done. */
constexpr int REPORT_FAIL_STATUS = 1;
constexpr int REPORT_USAGE_STATUS = 2;

/* report_fail:
 *  Prints "NAME: MESSAGE" as one line on standard error and returns
 *  REPORT_FAIL_STATUS, for `return report_fail(...)` where an error ends a
 *  command.
 */
int report_fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* report_usage:
 *  The same line, for a wrong command line: returns REPORT_USAGE_STATUS.
 */
int report_usage(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* report_warn:
 *  Prints the same line for a problem the program goes on after.
 */
void report_warn(const char* format, ...) __attribute__((format(printf, 1, 2)));

/* report_vline:
 *  The line of report_fail and report_warn, from a va_list.
 */
void report_vline(const char* format, va_list args);

// dos_crt.cpp - the start and the end of a DOS program.
//
// dos_crt_start is called by _start (dos_entry.asm) with the block the
// real-mode start left.  It takes the transfer buffer, sets up the stack's
// limit (dos_stack.cpp), runs the static constructors, builds argc and argv
// from the PSP's command tail (argv[0] from the program path behind the
// environment) and environ from the environment, names the program's
// messages after its file (report_set_name), calls main and ends with
// exit.  Before the constructors it installs the handler that carries out
// the later processors' instructions the C++ library uses (dos_cpu.cpp).
// exit is newlib's: the atexit handlers and static destructors in reverse,
// the streams flushed, then _exit here, which puts back what the platform
// changed and ends through int 21h 4Ch.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/dos/dos_rt.h"
#include "report/report.h"

const DosStart* dos_start_block = nullptr;
/* Read by the interrupt stubs (dos_handlers.asm). */
extern "C" std::uint16_t dos_flat_data_sel;
std::uint16_t dos_flat_data_sel = 0;

extern "C" {
extern void (*__init_array_start[])();
extern void (*__init_array_end[])();
extern void (*__fini_array_start[])();
extern void (*__fini_array_end[])();
int dos_main(int argc, char** argv) __asm__("main");
[[noreturn]] void dos_crt_start(const DosStart* start);
void* __dso_handle = nullptr;
}

namespace {

constexpr int DOS_MAX_ARGS = 64;
constexpr std::uint32_t DOS_ENV_LIMIT = 32768; /* an environment is at most 32 KB */

char dos_arg_text[256]; /* 126 tail bytes and a 0 after each word */
char dos_program_path[128] = "PROG";
char* dos_argv[DOS_MAX_ARGS + 1];

/* dos_read_program_path:
 *  the program's path, which DOS puts after the environment's strings and
 *  their closing empty string, behind a word that counts the strings that
 *  follow (1); false when DOS put none there.
 */
bool dos_read_program_path(std::uint16_t env_segment)
{
    if (env_segment == 0)
        return false;
    const char* env = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(env_segment) * 16);
    std::uint32_t at = 0;
    while (at + 1 < DOS_ENV_LIMIT && !(env[at] == 0 && env[at + 1] == 0))
        at++;
    if (at + 1 >= DOS_ENV_LIMIT)
        return false;
    at += 2;
    const auto count = static_cast<std::uint16_t>(static_cast<std::uint8_t>(env[at]) |
                                                  (static_cast<std::uint8_t>(env[at + 1]) << 8));
    if (count == 0)
        return false;
    at += 2;
    std::size_t n = 0;
    while (n + 1 < sizeof dos_program_path && at + n < DOS_ENV_LIMIT && env[at + n]) {
        dos_program_path[n] = env[at + n];
        n++;
    }
    if (n == 0)
        return false;
    dos_program_path[n] = 0;
    return true;
}

/* dos_split_tail:
 *  the command tail's words into argv (from argv[1]); blanks separate
 *  words, and double quotes keep blanks inside one.  Returns argc.
 */
int dos_split_tail(std::uint16_t psp_segment)
{
    const auto* psp = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(psp_segment) * 16);
    std::size_t length = static_cast<std::uint8_t>(psp[0x80]);
    if (length > 126)
        length = 126;
    const char* tail = psp + 0x81;
    int argc = 1;
    std::size_t out = 0;
    std::size_t i = 0;
    while (i < length && tail[i] != '\r') {
        while (i < length && (tail[i] == ' ' || tail[i] == '\t'))
            i++;
        if (i >= length || tail[i] == '\r')
            break;
        if (argc < DOS_MAX_ARGS)
            dos_argv[argc++] = dos_arg_text + out;
        bool quoted = false;
        while (i < length && tail[i] != '\r' && (quoted || (tail[i] != ' ' && tail[i] != '\t'))) {
            if (tail[i] == '"')
                quoted = !quoted;
            else
                dos_arg_text[out++] = tail[i];
            i++;
        }
        dos_arg_text[out++] = 0;
    }
    dos_argv[argc] = nullptr;
    return argc;
}

/* dos_read_environment:
 *  environ: one pointer to each "NAME=value" string of the environment
 *  block, which stays where DOS put it for the program's lifetime.  setenv
 *  and putenv copy the array before they change it.
 */
void dos_read_environment(std::uint16_t env_segment)
{
    static char* dos_no_environment[1] = {nullptr};
    environ = dos_no_environment;
    if (env_segment == 0)
        return;
    char* env = reinterpret_cast<char*>(static_cast<std::uintptr_t>(env_segment) * 16);
    std::uint32_t count = 0;
    for (std::uint32_t at = 0; at < DOS_ENV_LIMIT && env[at]; count++)
        at += static_cast<std::uint32_t>(strnlen(env + at, DOS_ENV_LIMIT - at)) + 1;
    auto** list = static_cast<char**>(std::malloc((count + 1) * sizeof(char*)));
    if (!list)
        return;
    std::uint32_t at = 0;
    for (std::uint32_t i = 0; i < count; i++) {
        list[i] = env + at;
        at += static_cast<std::uint32_t>(strnlen(env + at, DOS_ENV_LIMIT - at)) + 1;
    }
    list[count] = nullptr;
    environ = list;
}

/* dos_set_report_name:
 *  the name the program's messages go under: its file's name without the
 *  folder and the extension ("C:\\RUN\\DEMO.EXE" is DEMO); left as it is
 *  when DOS did not tell the path.
 */
void dos_set_report_name(const char* path)
{
    if (!path || !*path)
        return;
    const char* start = path;
    for (const char* p = path; *p; p++)
        if (*p == '\\' || *p == '/' || *p == ':')
            start = p + 1;
    char name[16];
    std::size_t n = 0;
    while (start[n] && start[n] != '.' && n + 1 < sizeof name) {
        name[n] = start[n];
        n++;
    }
    name[n] = 0;
    if (n > 0)
        report_set_name(name);
}

/* The destructors of __attribute__((destructor)), after those of the
 * static objects registered later. */
void dos_run_fini_array()
{
    for (void (**fn)() = __fini_array_end; fn > __fini_array_start;)
        (*--fn)();
}

} // namespace

void dos_exit(int status)
{
    dos_cpu_remove();
    dos_pc_restore();
    dos_io_finish();
    dos_terminate(status);
}

void dos_fatal(const char* message)
{
    dos_fatalf("%s", message ? message : "fatal error");
}

void dos_fatalf(const char* format, ...)
{
    dos_text_mode();
    va_list args;
    va_start(args, format);
    report_vline(format, args);
    va_end(args);
    dos_exit(255);
}

extern "C" {

void dos_crt_start(const DosStart* start)
{
    dos_start_block = start;
    dos_flat_data_sel = start->flat_data_sel;
    dos_lock(start->image_base, start->image_end - start->image_base);
    if (!dos_io_init())
        dos_terminate(255); /* nothing can be said without a transfer buffer */
    dos_cpu_install();
    dos_cxx_start();
    if (dos_read_program_path(start->env_segment))
        dos_set_report_name(dos_program_path);
    dos_read_environment(start->env_segment);
    atexit(dos_run_fini_array);
    for (void (**fn)() = __init_array_start; fn < __init_array_end; fn++)
        (*fn)();
    dos_argv[0] = dos_program_path;
    const int argc = dos_split_tail(start->psp_segment);
    exit(dos_main(argc, dos_argv));
}

/* newlib's exit ends here. */
void _exit(int status)
{
    dos_exit(status);
}

} // extern "C"

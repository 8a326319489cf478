// commands.h - the subcommands of the hanframe tool.
//
// Each cmd_*.cpp registers one subcommand with a HfCommandRegistrar at
// static-initialisation time; main dispatches on the first argument.
#pragma once

struct HfCommand {
    const char* name;     /* first argument that selects it */
    const char* usage;    /* one line: arguments and options */
    const char* summary;  /* one line: what it does */
    /* argv[0] is the subcommand's name; returns the exit status. */
    int (*run)(int argc, char** argv);
};

struct HfCommandRegistrar {
    explicit HfCommandRegistrar(const HfCommand& command);
};

/* Prints "hanframe NAME: MESSAGE" on stderr as the one line of an error and
 * returns 1, for `return hf_fail(...)`. */
int hf_fail(const char* command, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

/* hf_display_to_png:
 *  presents fb on the emulated display (mode set by the caller), reads back
 *  what the display shows, returns to text mode, stops the machine and
 *  writes the picture as PNG; 0, or 1 after one error line.
 */
int hf_display_to_png(const char* command, const unsigned char* fb, const char* out);

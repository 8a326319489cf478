// runner.h - the host's runner: hf_main's options, key scripts, the
// --hangul typing and the printing of results.
//
// hf_main (platform/program.h) runs a program in the window front end on
// the real-time emulated PC, or headless on the stepped one with a key
// script typed into it and its frames written as PNG.  It sits above the
// toolkit: the --hangul typing goes through the line editor's layout and the
// result is printed through the Hangul module's conversions.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host/host.h"
#include "runner/runner_text.h"

/* runner_keys.cpp */
/* A key a script names in braces, and the PC key it stands for. */
struct RunnerKeyName {
    const char* name; /* "Enter", "F9", ... (without the braces) */
    HostPcKey key;    /* the PC key it stands for */
};

/* runner_key_names:
 *  The one table of key names, for every PC that types scripts; *count
 *  is its number of rows.
 */
const RunnerKeyName* runner_key_names(std::size_t* count);

/* runner_key_of_name:
 *  The PC key of a name of the table (case-sensitive); make 0 for none.
 */
HostPcKey runner_key_of_name(const std::string& name);

/* A step of the mouse a script names in braces before ":X,Y"
 * ({Click:120,30}). */
struct RunnerPointerName {
    const char* name;     /* "Move", "Click", "Press", "Release" */
    HostPointerStep step; /* what the pointer and its left button do */
};

/* runner_pointer_names:
 *  The steps of the mouse, beside the key names in the same file, for
 *  every PC that types scripts; *count is their number.
 */
const RunnerPointerName* runner_pointer_names(std::size_t* count);

/* runner_pointer_of_name:
 *  The step a name stands for (case-sensitive); HOST_POINTER_NONE for none.
 */
HostPointerStep runner_pointer_of_name(const std::string& name);

/* The US-layout key that types a character, and whether Shift is held. */
struct RunnerCharKey {
    HostPcKey key;      /* make 0: no key types the character */
    std::uint8_t shift; /* 1: Shift is held for it */
};

/* runner_key_of_char:
 *  The key that types a printable ASCII character on a US keyboard (an
 *  upper-case letter or a shifted symbol holds Shift); make 0 for one no
 *  key types.
 */
RunnerCharKey runner_key_of_char(char c);

/* runner_key_describe:
 *  A key of a script as a script writes it, for messages: "{F9}",
 *  "{Shift+Space}", "K", "{Ctrl+s}", "{Wait}", "{Click:120,30}"; a key no
 *  name or character stands for as its scan code.
 */
std::string runner_key_describe(const HostScriptKey& key);

/* runner_script.cpp */
/* runner_script_parse:
 *  Appends the keys of a key script: each character is the US-layout key
 *  that types it (an upper-case letter or a shifted symbol holds Shift), a
 *  name in braces is one key ({Enter}, {Backspace}, {Right}, {Space},
 *  {Shift+Space}, {Shift+t}, {Ctrl+s}, {Ctrl+Shift+End}, ...), Shift and
 *  Ctrl held around it as the name says; keys joined by + in braces are a
 *  chord, held down together ({f+j+m}); {Wait} is a step of the typist
 *  without a key (make 0); {Move:X,Y}, {Click:X,Y}, {Press:X,Y} and
 *  {Release:X,Y} are steps of the mouse and its left button at pixel (X, Y)
 *  of the 640x480 screen.  False, with a one-line reason, on a malformed
 *  script; an unknown key name's reason lists the names there are.
 */
bool runner_script_parse(const std::string& script, std::vector<HostScriptKey>* keys, std::string* error);

/* runner_script_key_names:
 *  The key names a script can use in braces, separated by spaces.
 */
std::string runner_script_key_names();

/* The keys the --keys and --hangul options of a command line add up to,
 * and the line editor's mode (0 English, 1 Hangul) followed through them:
 * each Shift+Space switches it, so --hangul types a text in the mode the
 * keys before it left. */
struct RunnerScript {
    std::vector<HostScriptKey> keys; /* in the order they are typed */
    std::uint8_t mode = 0;           /* the editor's mode after them */
};

/* runner_script_add_keys:
 *  --keys SCRIPT: appends the script's keys; false after the one line of
 *  an error.
 */
bool runner_script_add_keys(RunnerScript* script, const char* text);

/* runner_script_add_hangul:
 *  --hangul TEXT: appends the keys that type the UTF-8 text in the current
 *  layout; false after the one line of an error.
 */
bool runner_script_add_hangul(RunnerScript* script, const char* text);

/* runner_options.cpp */
/* One option of a command's table. */
struct RunnerOption {
    const char* name;       /* "--keys" */
    const char* value_name; /* "SCRIPT"; nullptr: the option takes no value */
    /* Takes the option's value (nullptr for one without) into the
     * command's options; false after printing the one line of an error. */
    bool (*handle)(void* options, const char* value);
    const char* help; /* its line of --help */
    bool first;       /* taken before the others, wherever it stands before "--" */
};

/* A command's options, and what becomes of its other arguments. */
struct RunnerOptionTable {
    const RunnerOption* options; /* the rows */
    std::size_t count;           /* their number */
    /* Takes an argument that is no option (after_dashes: one after "--");
     * false after printing the one line of an error. */
    bool (*argument)(void* options, const char* arg, bool after_dashes);
};

/* runner_options_parse:
 *  argv[1..] through the table into the command's options: the options
 *  marked first, then the rest in order.  An option's value is the next
 *  argument; every other argument, and each after "--", goes to
 *  table.argument; an argument starting "--" that is no option is refused
 *  (see NAME --help, NAME being report_name()).  False after the one line
 *  of the first error.
 */
bool runner_options_parse(const RunnerOptionTable& table, int argc, char** argv, void* options);

/* runner_options_find:
 *  The row of an option's name; nullptr for none.
 */
const RunnerOption* runner_options_find(const RunnerOptionTable& table, const char* arg);

/* runner_options_print:
 *  The table's lines of help, as `--help` prints them.
 */
void runner_options_print(const RunnerOptionTable& table, std::FILE* out);

/* runner_layout_choose:
 *  --layout NAME: the line editor's layout, and the one --hangul types
 *  in; false after the one line of an error.
 */
bool runner_layout_choose(const char* name);

/* runner_png_at_parse:
 *  --png-at's N:FILE, N a number from 1 and FILE not empty; false when the
 *  value is not of that form (each command gives its own line, saying
 *  what its N counts).
 */
bool runner_png_at_parse(const char* value, unsigned long long* n, std::string* file);

/* runner_fonts.cpp */
/* runner_fonts_folder:
 *  The folder `--fonts NAME` means, for a program that runs from base:
 *  NAME itself when it is a path (it has a '/') or a folder, whose fonts
 *  then say the rest; else the face NAME's folder base/fonts/NAME.  False,
 *  with *error the one line that says so and names the faces built there,
 *  when it is neither.
 */
bool runner_fonts_folder(const std::string& base, const std::string& name, std::string* folder,
                         std::string* error);

/* runner_main.cpp */
/* runner_is_option:
 *  True when arg is one of hf_main's own options; *takes_value tells
 *  whether the next argument is its value.
 */
bool runner_is_option(const char* arg, bool* takes_value);

/* runner_print_options:
 *  The lines of help for hf_main's options, as `--help` prints them.
 */
void runner_print_options(std::FILE* out);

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

/* runner_script.cpp */
/* runner_script_parse:
 *  Appends the keys of a key script: each character is the US-layout key
 *  that types it (an upper-case letter or a shifted symbol holds Shift), a
 *  name in braces is one key ({Enter}, {Backspace}, {Right}, {Space},
 *  {Shift+Space}, {Shift+t}, {Ctrl+s}, {Ctrl+Shift+End}, ...), Shift and
 *  Ctrl held around it as the name says; {Wait} is a step of the typist
 *  without a key (make 0).  False, with a one-line reason, on a malformed script; an
 *  unknown key name's reason lists the names there are.
 */
bool runner_script_parse(const std::string& script, std::vector<HostScriptKey>* keys, std::string* error);

/* runner_script_key_names:
 *  The key names a script can use in braces, separated by spaces.
 */
std::string runner_script_key_names();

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

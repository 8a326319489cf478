// runner_keys.cpp - the key names of key scripts, one table for every PC.
//
// A script names a PC key in braces ({Enter}, {F9}) or by the US-layout
// character it types ("a", "K", "!"): the names are the table below, the
// characters the keyboard driver's table of US keycaps (kbd_chars.h).
// The mouse's steps ({Click:X,Y} and the others) are named in a table
// beside them.
// Both give the PC key (scan code set 1) and nothing else: each PC that
// types a script types that key its own way, the headless emulated PC as
// its set-1 bytes, DOSBox as the X key that reaches it as that key, a page
// as the KeyboardEvent.code at its place, and each such table is held to
// these by a test.
#include <cstdio>

#include "input/kbd_chars.h"
#include "runner/runner.h"

namespace {

/* Keys a script can name in braces, in the order the error lines list
 * them.  Return, Esc and KP6 name keys another name has too; KP6 is the
 * keypad's 6 (the right arrow without E0h). */
const RunnerKeyName runner_key_names_table[] = {
    {"Enter", {0x1C, 0}},
    {"Return", {0x1C, 0}},
    {"Backspace", {0x0E, 0}},
    {"Tab", {0x0F, 0}},
    {"Space", {0x39, 0}},
    {"Escape", {0x01, 0}},
    {"Esc", {0x01, 0}},
    {"Right", {0x4D, 1}},
    {"Left", {0x4B, 1}},
    {"Up", {0x48, 1}},
    {"Down", {0x50, 1}},
    {"Home", {0x47, 1}},
    {"End", {0x4F, 1}},
    {"Delete", {0x53, 1}},
    {"Insert", {0x52, 1}},
    {"KP6", {0x4D, 0}},
    {"LeftShift", {0x2A, 0}},
    {"RightShift", {0x36, 0}},
    {"Ctrl", {0x1D, 0}},
    {"Alt", {0x38, 0}},
    {"F1", {0x3B, 0}},
    {"F2", {0x3C, 0}},
    {"F3", {0x3D, 0}},
    {"F4", {0x3E, 0}},
    {"F5", {0x3F, 0}},
    {"F6", {0x40, 0}},
    {"F7", {0x41, 0}},
    {"F8", {0x42, 0}},
    {"F9", {0x43, 0}},
    {"F10", {0x44, 0}},
    {"F11", {0x57, 0}},
    {"F12", {0x58, 0}},
    {"PageUp", {0x49, 1}},
    {"PageDown", {0x51, 1}},
};

/* The steps of the mouse, each at a pixel of the 640x480 screen. */
const RunnerPointerName runner_pointer_names_table[] = {
    {"Move", HOST_POINTER_MOVE},
    {"Click", HOST_POINTER_CLICK},
    {"Press", HOST_POINTER_PRESS},
    {"Release", HOST_POINTER_RELEASE},
};

} // namespace

const RunnerKeyName* runner_key_names(std::size_t* count)
{
    *count = sizeof runner_key_names_table / sizeof runner_key_names_table[0];
    return runner_key_names_table;
}

HostPcKey runner_key_of_name(const std::string& name)
{
    for (const RunnerKeyName& n : runner_key_names_table)
        if (name == n.name)
            return n.key;
    return HostPcKey{0, 0};
}

const RunnerPointerName* runner_pointer_names(std::size_t* count)
{
    *count = sizeof runner_pointer_names_table / sizeof runner_pointer_names_table[0];
    return runner_pointer_names_table;
}

HostPointerStep runner_pointer_of_name(const std::string& name)
{
    for (const RunnerPointerName& p : runner_pointer_names_table)
        if (name == p.name)
            return p.step;
    return HOST_POINTER_NONE;
}

RunnerCharKey runner_key_of_char(char c)
{
    /* The keycaps' rows are in make-code order, so a character two keys
     * type (the keypad's '*', '-' and '+') is the main block's key. */
    for (const KbdCharRow& r : kbd_char_rows) {
        if (r.plain == static_cast<unsigned char>(c))
            return RunnerCharKey{{r.code, 0}, 0};
        if (r.shifted == static_cast<unsigned char>(c))
            return RunnerCharKey{{r.code, 0}, 1};
    }
    return RunnerCharKey{{0, 0}, 0};
}

std::string runner_key_describe(const HostScriptKey& key)
{
    for (const RunnerPointerName& p : runner_pointer_names_table)
        if (key.pointer == p.step)
            return "{" + std::string(p.name) + ":" + std::to_string(key.x) + "," + std::to_string(key.y) + "}";
    if (key.make == 0)
        return "{Wait}";
    const std::string ctrl = key.ctrl ? "Ctrl+" : "";
    const std::string shift = key.shift ? "Shift+" : "";
    for (const RunnerKeyName& n : runner_key_names_table)
        if (n.key.make == key.make && n.key.extended == key.extended)
            return "{" + ctrl + shift + n.name + "}";
    const char c = static_cast<char>(kbd_key_char(key.make, key.shift));
    const RunnerCharKey typed = runner_key_of_char(c);
    /* With Ctrl the character goes in braces, where a '}' cannot. */
    if (!key.extended && c && typed.key.make == key.make && typed.shift == key.shift && !(key.ctrl && c == '}'))
        return key.ctrl ? "{Ctrl+" + std::string(1, c) + "}" : std::string(1, c);
    char code[48];
    std::snprintf(code, sizeof code, "%s%sthe scan code %s%02X", ctrl.c_str(), shift.c_str(), key.extended ? "E0 " : "",
                  key.make);
    return code;
}

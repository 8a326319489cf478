// runner_script.cpp - key scripts: what the headless typist types.
//
// A script is US-layout characters, each typed by the key that types it on
// a US keyboard (Shift held for upper-case letters and shifted symbols),
// and key names in braces.  {Wait} is a step of the typist without a key.
#include <cstdio>

#include "runner/runner.h"

namespace {

struct RunnerNamedKey {
    const char* name;
    std::uint8_t make;
    std::uint8_t extended;
};

/* Keys a script can name in braces (after "Shift+", "Ctrl+" or both). */
const RunnerNamedKey runner_named_keys[] = {
    {"Enter", 0x1C, 0},     {"Return", 0x1C, 0},     {"Backspace", 0x0E, 0}, {"Tab", 0x0F, 0},
    {"Space", 0x39, 0},     {"Escape", 0x01, 0},     {"Esc", 0x01, 0},       {"Right", 0x4D, 1},
    {"Left", 0x4B, 1},      {"Up", 0x48, 1},         {"Down", 0x50, 1},      {"Home", 0x47, 1},
    {"End", 0x4F, 1},       {"Delete", 0x53, 1},     {"Insert", 0x52, 1},    {"KP6", 0x4D, 0},
    {"LeftShift", 0x2A, 0}, {"RightShift", 0x36, 0}, {"Ctrl", 0x1D, 0},      {"Alt", 0x38, 0},
    {"F1", 0x3B, 0},        {"F3", 0x3D, 0},         {"F9", 0x43, 0},        {"F10", 0x44, 0},
    {"F12", 0x58, 0},       {"PageUp", 0x49, 1},     {"PageDown", 0x51, 1},
};

/* US layout: the key that types each printable ASCII character, and
 * whether Shift is held for it. */
struct RunnerUsKey {
    std::uint8_t make;
    std::uint8_t shift;
};

RunnerUsKey runner_us_key(char c)
{
    static const char unshifted[] = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
    static const char shifted[] = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
    static const std::uint8_t makes[] = {
        0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, /* 1 - = */
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, /* q - ] */
        0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, /* a - ` */
        0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35,       /* \ - / */
    };
    if (c == ' ')
        return RunnerUsKey{0x39, 0};
    for (std::size_t i = 0; i < sizeof makes; i++) {
        if (unshifted[i] == c)
            return RunnerUsKey{makes[i], 0};
        if (shifted[i] == c)
            return RunnerUsKey{makes[i], 1};
    }
    return RunnerUsKey{0, 0};
}

/* runner_script_printable:
 *  a part of a script as it can stand in a one-line message: control
 *  characters become \xNN.
 */
std::string runner_script_printable(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

std::string runner_script_key_names()
{
    std::string names = "Wait";
    for (const RunnerNamedKey& n : runner_named_keys)
        names += std::string(" ") + n.name;
    return names;
}

bool runner_script_parse(const std::string& script, std::vector<HostScriptKey>* keys, std::string* error)
{
    for (std::size_t i = 0; i < script.size(); i++) {
        const char c = script[i];
        if (c != '{') {
            const RunnerUsKey k = runner_us_key(c);
            if (!k.make) {
                *error = "no key types " + runner_text_char_at(script.c_str(), i) + " at byte " + std::to_string(i) +
                         " of the key script";
                return false;
            }
            keys->push_back(HostScriptKey{k.make, 0, k.shift, 0});
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string::npos) {
            *error = "the key script has '{' without '}' at byte " + std::to_string(i);
            return false;
        }
        std::string name = script.substr(i + 1, close - i - 1);
        std::uint8_t shift = 0, ctrl = 0;
        for (;;) {
            if (name.rfind("Shift+", 0) == 0 && name.size() > 6) {
                shift = 1;
                name = name.substr(6);
            } else if (name.rfind("Ctrl+", 0) == 0 && name.size() > 5) {
                ctrl = 1;
                name = name.substr(5);
            } else {
                break;
            }
        }
        if (name == "Wait" && !shift && !ctrl) {
            keys->push_back(HostScriptKey{0, 0, 0, 0});
            i = close;
            continue;
        }
        HostScriptKey key{0, 0, shift, ctrl};
        for (const RunnerNamedKey& n : runner_named_keys)
            if (name == n.name)
                key = HostScriptKey{n.make, n.extended, shift, ctrl};
        if (!key.make && name.size() == 1) {
            const RunnerUsKey k = runner_us_key(name[0]);
            key = HostScriptKey{k.make, 0, static_cast<std::uint8_t>(shift | k.shift), ctrl};
        }
        if (!key.make) {
            *error = "unknown key {" + runner_script_printable(script.substr(i + 1, close - i - 1)) +
                     "} in the key script (the names, which are case-sensitive: " + runner_script_key_names() +
                     ", a single character, and Shift+ or Ctrl+ before any of them)";
            return false;
        }
        keys->push_back(key);
        i = close;
    }
    return true;
}

// host_headless.cpp - the emulated PC without a display: scripted keys in,
// frames out.
//
// Runs in stepped mode, so the same script always gives the same frames.
// Each frame the program completes, and each time it waits for a key, lets
// 1/60 s of virtual time pass and is one step of the typist: a step sends
// the scan codes of at most one key.  A key goes down in one step and up in
// the next, and a quiet step follows (three after Enter), so the program has
// taken it before the next one comes; a Shift goes down with its key and up
// three steps later, after the key has been typed.  {Wait} in a script is a
// step without a key: a program that shows something and then waits for a
// key gets to its wait before the next key comes.
#include <cstdio>
#include <map>

#include "platform/host/host.h"
#include "platform/host/png_io.h"

namespace {

constexpr std::uint64_t HOST_STEP_NS = 1000000000ull / 60;

struct HostNamedKey {
    const char* name;
    std::uint8_t make;
    std::uint8_t extended;
};

/* Keys a script can name in braces (after an optional "Shift+"). */
const HostNamedKey host_named_keys[] = {
    {"Enter", 0x1C, 0},     {"Return", 0x1C, 0},   {"Backspace", 0x0E, 0}, {"Tab", 0x0F, 0},
    {"Space", 0x39, 0},     {"Escape", 0x01, 0},   {"Esc", 0x01, 0},       {"Right", 0x4D, 1},
    {"Left", 0x4B, 1},      {"Up", 0x48, 1},       {"Down", 0x50, 1},      {"Home", 0x47, 1},
    {"End", 0x4F, 1},       {"Delete", 0x53, 1},   {"Insert", 0x52, 1},    {"KP6", 0x4D, 0},
    {"LeftShift", 0x2A, 0}, {"RightShift", 0x36, 0}, {"Ctrl", 0x1D, 0},    {"Alt", 0x38, 0},
    {"F1", 0x3B, 0},        {"F10", 0x44, 0},      {"PageUp", 0x49, 1},    {"PageDown", 0x51, 1},
};

/* US layout: the key that types each printable ASCII character, and
 * whether Shift is held for it. */
struct HostUsKey {
    std::uint8_t make;
    std::uint8_t shift;
};

HostUsKey host_us_key(char c)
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
        return HostUsKey{0x39, 0};
    for (std::size_t i = 0; i < sizeof makes; i++) {
        if (unshifted[i] == c)
            return HostUsKey{makes[i], 0};
        if (shifted[i] == c)
            return HostUsKey{makes[i], 1};
    }
    return HostUsKey{0, 0};
}

/* host_script_printable:
 *  a part of a script as it can stand in a one-line message: control
 *  characters become \xNN.
 */
std::string host_script_printable(const std::string& text)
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

HostHeadlessOptions host_options;
std::vector<std::vector<std::uint8_t>> host_steps; /* scan codes per step */
std::size_t host_step_next = 0;
std::uint64_t host_frames = 0;
std::uint64_t host_waited = 0; /* steps after the script ran out */
std::vector<std::uint8_t> host_last_rgb;
std::map<std::uint64_t, bool> host_written;
std::string host_error;

void host_headless_build_steps()
{
    host_steps.clear();
    for (const HostScriptKey& k : host_options.keys) {
        if (k.make == 0) { /* {Wait}: a step without a key */
            host_steps.push_back({});
            continue;
        }
        std::vector<std::uint8_t> press, release;
        if (k.shift)
            press.push_back(0x2A);
        host_pc_key_bytes(HostPcKey{k.make, k.extended}, true, &press);
        host_pc_key_bytes(HostPcKey{k.make, k.extended}, false, &release);
        host_steps.push_back(press);
        host_steps.push_back(release);
        host_steps.push_back({});
        /* Enter usually ends a stage of the program (the editor returns and
         * the result is shown): give it the time to get to its next wait. */
        if (k.make == 0x1C) {
            host_steps.push_back({});
            host_steps.push_back({});
        }
        if (k.shift) {
            host_steps.push_back({0xAA});
            host_steps.push_back({});
        }
    }
}

/* host_headless_step:
 *  one step of the typist, then 1/60 s of virtual time.
 */
void host_headless_step()
{
    host_key_flush();
    if (host_step_next < host_steps.size()) {
        host_key_send(host_steps[host_step_next]);
        host_step_next++;
    } else if (++host_waited > host_options.patience_frames) {
        std::fprintf(stderr,
                     "%s: the key script ran out while the program still waits for keys "
                     "(after %llu frames)\n",
                     host_runner_name, static_cast<unsigned long long>(host_frames));
        pc_exit(3);
    }
    pc_emu_advance_ns(HOST_STEP_NS);
}

bool host_headless_write(const std::string& path)
{
    std::string error;
    if (!png_write_rgb(path, host_last_rgb.data(), 640, 480, &error)) {
        host_error = error;
        return false;
    }
    return true;
}

bool host_headless_open()
{
    host_headless_build_steps();
    host_step_next = 0;
    host_frames = 0;
    host_waited = 0;
    host_last_rgb.assign(640 * 480 * 3, 0);
    host_written.clear();
    host_error.clear();
    return true;
}

void host_headless_close()
{
}

void host_headless_show_frame()
{
    host_frames++;
    pc_emu_scan_out(host_last_rgb.data());
    for (const auto& [frame, path] : host_options.pngs) {
        if (frame == host_frames) {
            if (!host_headless_write(path)) {
                std::fprintf(stderr, "%s: %s\n", host_runner_name, host_error.c_str());
                pc_exit(1);
            }
            host_written[frame] = true;
        }
    }
    host_headless_step();
}

void host_headless_pump()
{
    host_headless_step();
}

} // namespace

bool host_script_parse(const std::string& script, std::vector<HostScriptKey>* keys, std::string* error)
{
    for (std::size_t i = 0; i < script.size(); i++) {
        const char c = script[i];
        if (c != '{') {
            const HostUsKey k = host_us_key(c);
            if (!k.make) {
                *error = "no key types the character at position " + std::to_string(i + 1) + " of the key script";
                return false;
            }
            keys->push_back(HostScriptKey{k.make, 0, k.shift});
            continue;
        }
        const std::size_t close = script.find('}', i);
        if (close == std::string::npos) {
            *error = "the key script has '{' without '}' at position " + std::to_string(i + 1);
            return false;
        }
        std::string name = script.substr(i + 1, close - i - 1);
        std::uint8_t shift = 0;
        if (name.rfind("Shift+", 0) == 0) {
            shift = 1;
            name = name.substr(6);
        }
        if (name == "Wait" && !shift) {
            keys->push_back(HostScriptKey{0, 0, 0});
            i = close;
            continue;
        }
        HostScriptKey key{0, 0, shift};
        for (const HostNamedKey& n : host_named_keys)
            if (name == n.name)
                key = HostScriptKey{n.make, n.extended, shift};
        if (!key.make && name.size() == 1) {
            const HostUsKey k = host_us_key(name[0]);
            key = HostScriptKey{k.make, 0, static_cast<std::uint8_t>(shift | k.shift)};
        }
        if (!key.make) {
            *error = "unknown key {" + host_script_printable(script.substr(i + 1, close - i - 1)) + "} in the key script";
            return false;
        }
        keys->push_back(key);
        i = close;
    }
    return true;
}

void host_headless_configure(const HostHeadlessOptions& options)
{
    host_options = options;
}

bool host_headless_finish(std::string* error)
{
    for (const auto& [frame, path] : host_options.pngs) {
        if (frame == 0) {
            if (host_frames == 0) {
                *error = "the program presented no frame to write to " + path;
                return false;
            }
            if (!host_headless_write(path)) {
                *error = host_error;
                return false;
            }
        } else if (!host_written[frame]) {
            *error = "the program presented only " + std::to_string(host_frames) + " frames, so there is no frame " +
                     std::to_string(frame) + " for " + path;
            return false;
        }
    }
    return true;
}

const HostDriver host_headless = {
    "headless", host_headless_open, host_headless_close, host_headless_pump, host_headless_show_frame, nullptr,
};

// host_headless.cpp - the emulated PC without a display: scripted keys in,
// frames out.
//
// Runs in stepped mode, so the same script always gives the same frames.
// Each frame the program completes, and each time it waits for a key, lets
// 1/60 s of virtual time pass and is one step of the typist: a step sends
// the scan codes of at most one key.  A key goes down in one step and up in
// the next, and a quiet step follows (three after Enter), so the program has
// taken it before the next one comes; a Shift or a Ctrl goes down with its
// key and up three steps later, after the key has been typed.  The keys of
// a chord go down one a step and then up one a step, the last first.  {Wait} in a script is a
// step without a key: a program that shows something and then waits for a
// key gets to its wait before the next key comes.  A step of the mouse
// moves the pointer there first; a click presses the left button in one
// step and lets it go in the next, and a quiet step follows it, as a key.
#include <cstdio>
#include <map>

#include "platform/host/host.h"
#include "png/png_io.h"
#include "report/report.h"

namespace {

constexpr std::uint64_t HOST_STEP_NS = 1000000000ull / 60;

HostHeadlessOptions host_options;
/* One step of the typist: scan codes, and what the mouse does. */
struct HostStep {
    std::vector<std::uint8_t> bytes;
    std::uint8_t pointer = HOST_POINTER_NONE; /* MOVE, PRESS or RELEASE here */
    std::int16_t x = 0, y = 0;
};
std::vector<HostStep> host_steps;
std::size_t host_step_next = 0;
std::uint64_t host_frames = 0;
std::uint64_t host_waited = 0; /* steps after the script ran out */
std::vector<std::uint8_t> host_last_rgb;
std::map<std::uint64_t, bool> host_written;
std::string host_error;

/* host_headless_chord_steps:
 *  The steps of a chord, keys[0..n): each key down, a step each (Shift
 *  with the first that holds it), then each up, the last first, then the
 *  Shift and a quiet step.
 */
void host_headless_chord_steps(const HostScriptKey* keys, std::size_t n)
{
    bool shift = false;
    for (std::size_t i = 0; i < n; i++) {
        std::vector<std::uint8_t> press;
        if (keys[i].shift && !shift)
            press.push_back(0x2A);
        shift = shift || keys[i].shift;
        host_pc_key_bytes(HostPcKey{keys[i].make, keys[i].extended}, true, &press);
        host_steps.push_back(HostStep{press});
    }
    for (std::size_t i = n; i-- > 0;) {
        std::vector<std::uint8_t> release;
        host_pc_key_bytes(HostPcKey{keys[i].make, keys[i].extended}, false, &release);
        host_steps.push_back(HostStep{release});
    }
    host_steps.push_back({});
    if (shift) {
        host_steps.push_back(HostStep{{0xAA}});
        host_steps.push_back({});
    }
}

void host_headless_build_steps()
{
    host_steps.clear();
    const std::vector<HostScriptKey>& keys = host_options.keys;
    for (std::size_t i = 0; i < keys.size(); i++) {
        const HostScriptKey& k = keys[i];
        if (k.pointer != HOST_POINTER_NONE) {
            const bool click = k.pointer == HOST_POINTER_CLICK;
            host_steps.push_back(HostStep{{}, click ? std::uint8_t{HOST_POINTER_PRESS} : k.pointer, k.x, k.y});
            if (click)
                host_steps.push_back(HostStep{{}, HOST_POINTER_RELEASE, k.x, k.y});
            if (k.pointer != HOST_POINTER_MOVE)
                host_steps.push_back({});
            continue;
        }
        if (k.make == 0) { /* {Wait}: a step without a key */
            host_steps.push_back({});
            continue;
        }
        if (k.with_next) {
            std::size_t n = 1;
            while (i + n < keys.size() && keys[i + n - 1].with_next && keys[i + n].make)
                n++;
            host_headless_chord_steps(&keys[i], n);
            i += n - 1;
            continue;
        }
        std::vector<std::uint8_t> press, release;
        if (k.ctrl)
            press.push_back(0x1D);
        if (k.shift)
            press.push_back(0x2A);
        host_pc_key_bytes(HostPcKey{k.make, k.extended}, true, &press);
        host_pc_key_bytes(HostPcKey{k.make, k.extended}, false, &release);
        host_steps.push_back(HostStep{press});
        host_steps.push_back(HostStep{release});
        host_steps.push_back({});
        /* Enter usually ends a stage of the program (the editor returns and
         * the result is shown): give it the time to get to its next wait. */
        if (k.make == 0x1C) {
            host_steps.push_back({});
            host_steps.push_back({});
        }
        if (k.shift) {
            host_steps.push_back(HostStep{{0xAA}});
            host_steps.push_back({});
        }
        if (k.ctrl) {
            host_steps.push_back(HostStep{{0x9D}});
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
        const HostStep& step = host_steps[host_step_next];
        host_key_send(step.bytes);
        if (step.pointer != HOST_POINTER_NONE)
            pc_emu_mouse_move(step.x, step.y);
        if (step.pointer == HOST_POINTER_PRESS || step.pointer == HOST_POINTER_RELEASE)
            pc_emu_mouse_button(0, step.pointer == HOST_POINTER_PRESS);
        host_step_next++;
    } else if (++host_waited > host_options.patience_frames) {
        std::fprintf(stderr,
                     "%s: the key script ran out while the program still waits for keys "
                     "(after %llu frames)\n",
                     report_name(), static_cast<unsigned long long>(host_frames));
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
                std::fprintf(stderr, "%s: %s\n", report_name(), host_error.c_str());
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
    nullptr,
};
